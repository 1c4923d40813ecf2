#pragma once

#include <QFrame>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "backoffice/MotorEnvioCorreoLumeqSysSW.h"
#include "core/modules/EnvioSoporte.h"
#include "core/ui/Servicios.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarvo {
class SelectorArchivo;
}

namespace zarvo::ui {

class DialogoEnvioCorreo;
class GerenteUtilerias;
class UtileriasBaseDatos;

// What the manager key unlocks when "Generar respaldo de datos" asks for it.
inline constexpr int kAccionRespaldoBD = 7;

// The utilities screen `tbItemUtilerias`: the store's folder and status
// check, and mailing the logs or a copy of the store to support.
class PantallaUtilerias : public QWidget {
  Q_OBJECT
 public:
  explicit PantallaUtilerias(
      Servicios<SesionTienda, Modales, Teclado, Ocupacion, Registros, PartesVentana> ventana,
      QWidget* parent = nullptr);
  ~PantallaUtilerias() override;

  // The sending account that the mail service at urlServicioCorreo gives
  // for the account key; nullopt when it has none; throws when the call
  // fails. Called on a worker thread; the mail service unless replaced.
  using ObtenerCuenta = std::function<std::optional<backoffice::DatosEnvioCorreos>(
      const QString& urlServicioCorreo, const QString& cuentaLicencia)>;
  ObtenerCuenta ObtenerCuentaEnvio;
  // Sends one message; called on a worker thread.
  std::shared_ptr<EnvioCorreo> Correo;
  // The connectivity check (the back office's host); called on the main thread.
  std::function<bool()> HayConexion;
  // Opens an address with the system's default handler.
  std::function<void(const QUrl&)> AbrirUrl;

  UtileriasBaseDatos* BaseDatos() const { return baseDatos_; }
  // The mail dialog `RecFondoEnvioCorreos`.
  QFrame* RecFondoEnvioCorreos() const;
  // The archive the open dialog carries; empty when none.
  const QString& ArchivoPreparado() const { return archivo_; }

  void spdbtnEnviarLogsClick();
  void spdbtnGenerarBackBDClick();
  // The store's copy, once the manager key is accepted.
  void EnviarRespaldo();
  void MostrarEstatusBD();
  bool VerificarUsuariosActivos();
  void btnEnviarCorreoClick();
  void btnCerrarModalEnvioCorreosClick();
  void imgAyudaClick();

 private:
  QPushButton* spdbtnGenerarBackBD;
  QPushButton* spdbtnEnviarLogs;
  QLabel* lblGenerarBackBD;
  QLabel* lblEnviarLogs;

  void IniciarEnvio(TipoEnvio tipo);
  void EstadoOcupado(bool ocupado);
  void MostrarMensajePanel(const QString& texto);
  void ActualizarBotonEnviar();
  void AbrirDialogo(TipoEnvio tipo, const backoffice::DatosEnvioCorreos& datos, const QString& archivo);
  // error empty: the message was accepted.
  void TerminarEnvio(const QString& error);
  void BorrarTemporales();

  SesionTienda& tienda_;
  Modales& modales_;
  Teclado& teclado_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  PartesVentana& partes_;
  UtileriasBaseDatos* baseDatos_;
  GerenteUtilerias* gerente_;
  DialogoEnvioCorreo* dialogo_;
  TipoEnvio tipo_ = TipoEnvio::Logs;  // BanderaEnvioCorreo
  CuentaCorreo cuenta_;               // in memory only
  QString remitente_;
  QString archivo_;
  QString carpetaBaseDatos_;
  QDate fechaArchivo_;
  bool enviando_ = false;
  std::unique_ptr<SelectorArchivo> selector_;
};

}  // namespace zarvo::ui
