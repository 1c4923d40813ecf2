#pragma once

// A return in progress against the fake back office: sale 7001 of
// customer 1 (no discounts) holds PAN-CONCHA (104) 5 at 10.00 with 10 %
// off and no tax (45.00), and JABON-150 (103) 3 at 21.00 with IVA 16 %
// (63.00 + 10.08); the user returns on "DEV-1" of warehouse 1.

#include <gtest/gtest.h>

#include "TiendaDevolucion.h"
#include "backoffice/soap/ClienteSoap.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "returns/BusquedaVentaDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RegistroDevolucion.h"
#include "returns/RenglonesDevolucion.h"

namespace zarvo::pruebas {

inline const backoffice::soap::Credenciales kCredencialesCajero{
    QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};

class DevolucionEnCurso : public ::testing::Test {
 public:
  void SetUp() override {
    t.contexto.ClaveMoneda = QStringLiteral("MXN");
    t.contexto.DescripcionMoneda = QStringLiteral("PESOS");
    venta = t.Venta(7001, "V1", "09/03/2026 12:00:00", 1);
    t.Cobrada(t.Linea(venta, 104, 5, 10, 6001, 10), 45, 45);
    const int jabon = t.Linea(venta, 103, 3, 21, 6002);
    t.Cobrada(jabon, 63, 73.08);
    t.ImpuestoLinea(jabon, QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 10.08);
    servidor.Vendido(6001, 5, 45);
    servidor.Vendido(6002, 3, 73.08);
    ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, venta).value());
    const auto serieFolio = ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario).value();
    estado.SerieDevolucion = serieFolio.Serie;
    estado.FolioDevolucion = serieFolio.Folio;
  }

  // Records an item as the screen does and appends its row; the row, or
  // nullopt (with a failure) when the back office did not take it.
  std::optional<RenglonDevolucion> Agregar(const QString& codigo, double cantidad,
                                           EntradaDevolucion entrada = EntradaDevolucion::Manual) {
    auto preparada = PrepararRegistroDevolucion(
        t.conexion, t.contexto, estado, {entrada, codigo, cantidad}, renglones,
        {QStringLiteral("Ticket 1"), {}, 0, QStringLiteral("Roto"), 2}, AhoraDevolucion());
    if (const QString* error = std::get_if<QString>(&preparada)) {
      ADD_FAILURE() << error->toStdString();
      return std::nullopt;
    }
    const auto& solicitud = std::get<SolicitudRegistroDevolucion>(preparada);
    const ResultadoRegistroDevolucion r = RegistrarDevolucion(puerto, solicitud, {});
    AplicarRegistroDevolucion(estado, r);
    if (!r.LineaAceptada) {
      ADD_FAILURE() << r.Mensaje.toStdString();
      return std::nullopt;
    }
    renglones.append(RenglonDeRegistro(solicitud, r));
    return renglones.last();
  }

  QStringList Operaciones() const {
    QStringList ops;
    for (const auto& p : servidor.Peticiones()) ops << p.operacion;
    return ops;
  }
  QList<std::pair<QString, QString>> ParametrosDe(const QString& operacion, int vez = 0) const {
    for (const auto& p : servidor.Peticiones())
      if (p.operacion == operacion && vez-- == 0) return p.parametros;
    return {};
  }
  QString Parametro(const QString& operacion, const QString& nombre, int vez = 0) const {
    for (const auto& [clave, valor] : ParametrosDe(operacion, vez))
      if (clave == nombre) return valor;
    return QStringLiteral("<ninguno>");
  }
  // The ids of the lines the back office holds for the open return.
  QList<int> LineasEnBackoffice() {
    QList<int> ids;
    for (const auto& r : LeerRenglonesDevolucion(puerto, estado.IdDevolucionActual, {}))
      ids << r.IdDetalleDevolucion;
    return ids;
  }

  TiendaDevolucion t;
  BackofficeFalso servidor;
  int puertoServidor = servidor.Iniciar();
  PuertoDevolucionesSoap puerto{servidor.UrlBase(), kCredencialesCajero, QStringLiteral("WINDOWS")};
  EstadoDevolucion estado;
  QList<RenglonDevolucion> renglones;
  int venta = 0;
};

}  // namespace zarvo::pruebas
