#pragma once

// An empty terminal store and a back office that answers each call with a
// text the test gives: for the downloads of one catalogue.

#include <QString>
#include <memory>

#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/ContextoDescarga.h"

namespace zarvo::pruebas {

struct AlmacenDescarga {
  AlmacenDescarga() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("tienda.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    parametros.credenciales = {QStringLiteral("demo"), QStringLiteral("cajero1"), QStringLiteral("secreto1")};
    parametros.urlServiciosWeb = QStringLiteral("http://backoffice/");
    parametros.transporte = transporte;
  }
  void Ejecutar(const char* sql) { conexion.Ejecutar(sql); }
  // The first column of the first row, as a number.
  int Contar(const QString& sql) {
    bd::Sentencia s = conexion.Preparar(sql.toUtf8());
    s.Siguiente();
    return int(s.Entero64En(0));
  }
  QString Valor(const char* sql) {
    bd::Sentencia s = conexion.Preparar(sql);
    return s.Siguiente() ? s.TextoEn(0) : QString();
  }
  QString Log() const { return carpeta.Leer(QStringLiteral("LogExcepcionesPosDesconectado.txt")); }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  std::shared_ptr<TransporteFalso> transporte = std::make_shared<TransporteFalso>();
  sync::ParametrosDescarga parametros;
  PantallaGrabadora pantalla;
};

}  // namespace zarvo::pruebas
