#pragma once

// A terminal's store and a fake back office serving a shop of a few hundred
// products, for the download tests; everything lives in temporary folders.

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/Sesion.h"
#include "core/store/BaseDatos.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "sesion/InicioSesion.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/PantallasGrabadas.h"
#include "sync/ContextoDescarga.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::pruebas {

// Records what a download shows; the lock goes to the settings file as the
// window's does.
class PantallaGrabadora : public sync::PantallaSincronizacion {
 public:
  void Inicio(const QString& titulo, const QString& entidad, int total) override;
  void Titulo(const QString& titulo) override;
  void Cuenta(int actual, const QString& entidad, int total) override;
  void Mensaje(const QString& texto) override;
  void LimpiarAlmacenes() override;
  void AgregarAlmacen(const QString& almacen) override;
  void CambiaEstatusControl(int valor) override;

  QStringList titulos;
  QStringList mensajes;
  std::function<void()> alMostrarMensaje;  // runs as each message shows
  QStringList almacenes;
  QList<int> bloqueos;
  QHash<QString, int> ultimaCuenta;  // per entity
};

class TiendaPrueba {
 public:
  explicit TiendaPrueba(int productos = 300);

  // The shop's fixture file in its own copy of the shop.
  QString Archivo(const QString& nombre) const;
  // Changes the cells of the rows whose `columna` is `valor`; appends a row
  // made from the first such row when `nueva` is set.
  void CambiarFilas(const QString& archivo, const QString& columna, const QString& valor,
                    const QHash<QString, QString>& cambios, bool nueva = false);
  // A new back office on the shop as it now stands (the old one caches it);
  // the settings' WSDL points at it.
  void ReiniciarBackoffice();

  sync::ParametrosDescarga Parametros() const;
  // The login of the user of Parametros(), with the same values as typed, on
  // a connection of its own to this store; `descarga` stands in for the
  // first user's complete download (empty: the real one).
  ResultadoInicioSesion IniciarSesion(const DescargaCompleta& descarga = {});

  int Contar(const QString& tabla, const QString& condicion = {});
  QString Valor(const QString& sql);
  QString ControlBloqueo() const;

  CarpetaProgramaTemporal carpeta;
  QTemporaryDir tienda;
  std::unique_ptr<BackofficeFalso> backoffice;
  bd::Conexion conexion;
  PantallaGrabadora pantalla;
  Sesion sesion;
  PantallaGrabada pantallaLogin;
  EnganchesInicioSesion enganches;
};

}  // namespace zarvo::pruebas
