#pragma once

// A small store of currencies and rates for the payment tests: company 1
// sells in MXN (id 1) and also takes USD (id 2); company 2 has its own USD.
// The clock is fixed at 10:00 local time on 5 March 2024, a day whose
// "05/03" reads as 3 May on a month-first machine.

#include <QDateTime>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/LNTiposCambio.h"
#include "support/CarpetaProgramaTemporal.h"

namespace zarvo::pruebas {

inline QDateTime Ahora() { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); }

struct AlmacenMonedas {
  AlmacenMonedas() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("monedas.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO IdsMonedas (IdMoneda, IdEmpresa, Clave, Descripcion, ParaCobro, ParaCambio, "
        "DescripcionPlural) VALUES (1, 1, 'MXN', 'Peso', '-1', '0', 'Pesos'), "
        "(2, 1, 'USD', 'Dolar', 'True', '-1', 'Dolares'), (3, 2, 'USD', 'Dolar B', '0', '0', 'Dolares B')");
    contexto.IdEmpresaActual = 1;
    contexto.IdMonedaEmpresa = 1;
    contexto.ClaveMonedaEmpresa = QStringLiteral("MXN");
  }
  void Tipo(int id, double valor, const QString& fechaAplica, int idEmpresa = 1,
            const QString& clave = QStringLiteral("USD")) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsTiposCambio (IdTipoCambio, Valor, FechaAplica, IdEmpresa, ClaveMoneda, "
        "IdTipoCambioWeb) "
        "VALUES (:PId, :PValor, :PFecha, :PIdEmpresa, :PClave, :PId)");
    s.Enlazar("PId", id).Enlazar("PValor", valor).Enlazar("PFecha", fechaAplica);
    s.Enlazar("PIdEmpresa", idEmpresa).Enlazar("PClave", clave);
    s.Ejecutar();
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  ContextoCaja contexto;
  QDateTime ahora = Ahora();
  LNTiposCambio tipos{conexion, contexto, [this] { return ahora; }};
};

}  // namespace zarvo::pruebas
