/*
 * Builds the utilities page and mails either the logs or a copy of the store to a recipient typed
 * in a dialog. IniciarEnvio checks the terminal on the main thread, then a worker fetches the
 * sending account and prepares the archive, and AbrirDialogo keeps both for btnEnviarCorreoClick,
 * whose own worker sends the mail. EstadoOcupado(true) holds from the first click until the mail
 * is sent, the dialog is closed or a step fails, so each way out has to release it. Account,
 * archive and date live in members between those steps and are dropped when the dialog ends.
 */
#include "core/ui/PantallaUtilerias.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "backoffice/soap/ErrorSoap.h"
#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "core/Trabajos.h"
#include "core/modules/Conectividad.h"
#include "core/modules/LNConfiguracion.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/BotonRectangulo.h"
#include "core/ui/CadenaFoco.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/EtiquetaUltimaSincronizacion.h"
#include "core/ui/GerenteUtilerias.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/SelectorArchivoQt.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/UtileriasBaseDatos.h"
#include "core/ui/Ventana.h"

namespace zarvo::ui {
namespace {

const QString kSinInternet = QStringLiteral("Favor de verificar su conexión a internet.");

QLabel* Etiqueta(const char* nombre, const QString& texto, QWidget* padre) {
  auto* etiqueta = new QLabel(texto, padre);
  etiqueta->setObjectName(QLatin1String(nombre));
  return etiqueta;
}
// The system number the mail service knows the terminal by.
constexpr int kIdSistema = 3;

// The account to send with: the address is both the sender and the user.
CuentaCorreo CuentaDeEnvio(const backoffice::DatosEnvioCorreos& datos) {
  CuentaCorreo cuenta;
  cuenta.Servidor = datos.ServidorSMTP.trimmed();
  // Port text that is not a number becomes 0, which ActualizarBotonEnviar refuses: "587" gives
  // 587, while "smtp" or an empty text gives 0 and the send button stays disabled.
  bool numero = false;
  cuenta.Puerto = datos.PuertoServidorSMTP.trimmed().toInt(&numero);
  if (!numero) cuenta.Puerto = 0;
  cuenta.Usuario = datos.Email.trimmed();
  cuenta.Clave = datos.ClaveEmail;
  // A stored Boolean: a number other than 0, or "True" in any letter case.
  const QString ssl = datos.UsaSSL.trimmed();
  const int valor = ssl.toInt(&numero);
  // So "1" and "TRUE" turn SSL on, while "0", "false" and an empty text leave it off.
  cuenta.UsaSSL = numero ? valor != 0 : ssl.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
  return cuenta;
}

// What the preparing worker hands back: the sending account (none when the
// service has none for the account key), the archive, or the error shown.
struct Preparacion {
  std::optional<backoffice::DatosEnvioCorreos> datos;
  QString archivo;
  QString error;
};

}  // namespace

// ------------------------------------------------------------ mail dialog

// The mail dialog: the recipient of a support mail. Only its page drives it.
class DialogoEnvioCorreo : public QFrame {
 public:
  explicit DialogoEnvioCorreo(QWidget* parent = nullptr);

  QLabel* lblTituloEnviarLogs;
  QLineEdit* edtDestinatario;
  QFrame* RecEnviarCorreo;
  QPushButton* btnEnviarCorreo;
  QPushButton* btnCerrarModalEnvioCorreos;
};

DialogoEnvioCorreo::DialogoEnvioCorreo(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RecFondoEnvioCorreos"));
  setFixedWidth(460);
  EstiloRectanguloBlanco(this);
  auto* encabezado = new QFrame(this);
  encabezado->setObjectName(QStringLiteral("recEncabezadoEnvioCorreos"));
  lblTituloEnviarLogs = Etiqueta("lblTituloEnviarLogs", QStringLiteral("Enviar Logs"), encabezado);
  btnCerrarModalEnvioCorreos = new QPushButton(QStringLiteral("X"), encabezado);
  btnCerrarModalEnvioCorreos->setObjectName(QStringLiteral("btnCerrarModalEnvioCorreos"));
  btnCerrarModalEnvioCorreos->setFixedWidth(40);
  auto* filaEncabezado = new QHBoxLayout(encabezado);
  filaEncabezado->addWidget(lblTituloEnviarLogs, 1);
  filaEncabezado->addWidget(btnCerrarModalEnvioCorreos);

  edtDestinatario = new QLineEdit(this);
  edtDestinatario->setObjectName(QStringLiteral("edtDestinatario"));
  edtDestinatario->setPlaceholderText(QStringLiteral("ejemplo@dominio.com"));
  btnEnviarCorreo = BotonEnRectangulo("RecEnviarCorreo", "btnEnviarCorreo", QStringLiteral("Enviar"), this,
                                      &RecEnviarCorreo);
  // Disabled until ActualizarBotonEnviar has found both a complete account and an acceptable
  // recipient.
  btnEnviarCorreo->setEnabled(false);

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(encabezado);
  columna->addWidget(edtDestinatario);
  columna->addWidget(RecEnviarCorreo);
  hide();
}

// ------------------------------------------------------- utilities screen

PantallaUtilerias::PantallaUtilerias(
    Servicios<SesionTienda, Modales, Teclado, Ocupacion, Registros, PartesVentana> ventana, QWidget* parent)
    : QWidget(parent),
      tienda_(ventana),
      modales_(ventana),
      teclado_(ventana),
      ocupacion_(ventana),
      registros_(ventana),
      partes_(ventana),
      selector_(std::make_unique<SelectorArchivoQt>(this)) {
  setObjectName(QStringLiteral("tbItemUtilerias"));
  setWindowTitle(QStringLiteral("Utilerías"));
  // The defaults of the replaceable hooks. HayConexion, AbrirUrl and ObtenerCuentaEnvio are tested
  // for being empty before they are called, and an empty HayConexion counts as having no
  // connection.
  HayConexion = [] { return CheckInternet(); };
  AbrirUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  Correo = std::make_shared<CorreoSmtp>();
  ObtenerCuentaEnvio = [](const QString& url, const QString& cuentaLicencia) {
    return backoffice::GetService1Soap(url).ObtenerConfiguracionCuentaEnvioParaEscritorio(cuentaLicencia,
                                                                                          kIdSistema);
  };

  // Created before gerente_, which takes a reference to it, and before the menu entry and the
  // damaged-store handler that call it.
  baseDatos_ =
      new UtileriasBaseDatos(ventana.De<SesionTienda>().almacen(), ventana.De<SesionTienda>().sesion(),
                             ventana.De<SesionTienda>().avisos(), *selector_, this);
  // The manager-mode buttons; they also answer the status check's key.
  gerente_ = new GerenteUtilerias(ventana.De<Registros>().Gerente(), *baseDatos_, this);
  // Runs the backup under the same action key that spdbtnGenerarBackBDClick passes when it asks
  // for the manager's key. The zero timer lets the current call return first, because IniciarEnvio
  // disables the pages again and must do so after the modal has finished with them.
  ventana.De<Registros>().Gerente().RegistrarAccion(
      kAccionRespaldoBD, {this,
                          [this] {
                            // Once the modal has given the pages back.
                            QTimer::singleShot(0, this, &PantallaUtilerias::EnviarRespaldo);
                          },
                          {},
                          {},
                          true});
  QFrame* recGenerarBackBD = nullptr;
  spdbtnGenerarBackBD =
      BotonEnRectangulo("recGenerarBackBD", "spdbtnGenerarBackBD",
                        QStringLiteral("Generar respaldo de datos"), this, &recGenerarBackBD);
  lblGenerarBackBD = Etiqueta("lblGenerarBackBD", QStringLiteral("Generar respaldo de datos"), this);
  QFrame* recEnviarLogs = nullptr;
  spdbtnEnviarLogs = BotonEnRectangulo("recEnviarLogs", "spdbtnEnviarLogs", QStringLiteral("Enviar Logs"),
                                       this, &recEnviarLogs);
  lblEnviarLogs = Etiqueta("lblEnviarLogs", QStringLiteral("Enviar Logs"), this);
  // These labels stand in for the two buttons while a mail is being prepared or sent;
  // EstadoOcupado swaps one pair for the other.
  for (QLabel* etiqueta : {lblGenerarBackBD, lblEnviarLogs}) {
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->hide();
  }

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(gerente_);
  columna->addWidget(baseDatos_);
  auto* envios = new QHBoxLayout;
  envios->addWidget(recGenerarBackBD);
  envios->addWidget(lblGenerarBackBD);
  envios->addWidget(recEnviarLogs);
  envios->addWidget(lblEnviarLogs);
  columna->addLayout(envios);
  columna->addStretch();
  columna->addWidget(EtiquetaUltimaSinc(ventana, QStringLiteral("lblFechaUltimaSincUtilerias"), this));

  // The dialog is a child of the floating layer and not of this page, so disabling the pages in
  // EstadoOcupado does not have to reach it.
  dialogo_ = new DialogoEnvioCorreo(ventana.De<Modales>().CapaFlotante());
  // The side menu's "Utilerías" shows the store's folder as the settings file has it.
  ventana.De<Registros>().Menu().RegistrarEntrada(
      EntradaMenu::Utilerias, {Pagina::Utilerias, {}, [this] { baseDatos_->MostrarUbicacion(); }});
  // A store that failed the start-up check goes to the status check (the
  // manager key first, then the verdict and the restore tool) before anyone
  // logs in.
  ventana.De<Registros>().RegistrarAlmacenDanado([this] { baseDatos_->spdbtnValidarEstatusBDClick(); });

  // Keyboard: the page, the status modal and the mail dialog.
  auto* cadena = new CadenaFoco(this, CadenaFoco::Tipo::Pantalla);
  gerente_->EncadenarFoco(*cadena);
  baseDatos_->EncadenarFoco(*cadena);
  cadena->Boton(spdbtnGenerarBackBD, recGenerarBackBD).Boton(spdbtnEnviarLogs, recEnviarLogs);
  baseDatos_->recFondoEstatusBD()->EncadenarFoco();
  (new CadenaFoco(dialogo_))
      ->Control(dialogo_->edtDestinatario,
                [this] {
                  if (!dialogo_->edtDestinatario->text().isEmpty() && dialogo_->btnEnviarCorreo->isEnabled())
                    dialogo_->btnEnviarCorreo->click();
                })
      .Boton(dialogo_->btnEnviarCorreo, dialogo_->RecEnviarCorreo)
      .Boton(dialogo_->btnCerrarModalEnvioCorreos)
      .Inicio(dialogo_->edtDestinatario);
  connect(spdbtnEnviarLogs, &QPushButton::clicked, this, &PantallaUtilerias::spdbtnEnviarLogsClick);
  connect(spdbtnGenerarBackBD, &QPushButton::clicked, this, &PantallaUtilerias::spdbtnGenerarBackBDClick);
  connect(dialogo_->btnEnviarCorreo, &QPushButton::clicked, this, &PantallaUtilerias::btnEnviarCorreoClick);
  connect(dialogo_->btnCerrarModalEnvioCorreos, &QPushButton::clicked, this,
          &PantallaUtilerias::btnCerrarModalEnvioCorreosClick);
  connect(dialogo_->edtDestinatario, &QLineEdit::textChanged, this, [this](const QString& texto) {
    if (texto != texto.trimmed()) dialogo_->edtDestinatario->setText(texto.trimmed());
    ActualizarBotonEnviar();
  });

  // The help button of the toolbar, and F12 on any page.
  auto* imgAyuda = new QToolButton;
  imgAyuda->setObjectName(QStringLiteral("imgAyuda"));
  // A plain sign: the platform's help icon is missing from many themes.
  imgAyuda->setText(QStringLiteral("?"));
  imgAyuda->setToolTip(QStringLiteral("Ayuda"));
  imgAyuda->setAutoRaise(true);
  ventana.De<PartesVentana>().AgregarABarra(imgAyuda);
  connect(imgAyuda, &QToolButton::clicked, this, &PantallaUtilerias::imgAyudaClick);
  ventana.De<Teclado>().RegistrarTeclaArriba(Qt::Key_F12, [this] {
    imgAyudaClick();
    return true;
  });
}

PantallaUtilerias::~PantallaUtilerias() = default;

void PantallaUtilerias::imgAyudaClick() {
  // The address is read on each request, so nothing is cached here; with an empty one the button
  // and F12 do nothing.
  const QString direccion = configuracion::LeerURLManual();
  if (!direccion.isEmpty() && AbrirUrl) AbrirUrl(QUrl(direccion));
}

void PantallaUtilerias::MostrarEstatusBD() { baseDatos_->MostrarEstatusBD(); }

// ---------------------------------------------------------- screen state

void PantallaUtilerias::EstadoOcupado(bool ocupado) {
  // The parent is hidden, not just the button, so that the rectangle drawn around it disappears
  // too.
  spdbtnGenerarBackBD->parentWidget()->setVisible(!ocupado);
  spdbtnEnviarLogs->parentWidget()->setVisible(!ocupado);
  lblGenerarBackBD->setVisible(ocupado);
  lblEnviarLogs->setVisible(ocupado);
  modales_.HabilitarPaginas(!ocupado);
  // IniciarEnvio disables the pressed button before calling this with true, so the release has to
  // enable the buttons as well as show them.
  if (!ocupado) {
    spdbtnGenerarBackBD->setEnabled(true);
    spdbtnEnviarLogs->setEnabled(true);
  }
}

void PantallaUtilerias::MostrarMensajePanel(const QString& texto) { partes_.MostrarErrorLogin(texto); }

// Returns true only when exactly one active user is listed. An empty list returns false without
// opening anything, and two or more open the notice with the names of the others. The notice is
// emptied first so that names from an earlier check do not remain.
bool PantallaUtilerias::VerificarUsuariosActivos() {
  AvisoUsuariosActivos* aviso = &partes_.UsuariosActivos();
  aviso->MostrarUsuarios({});
  const QList<UsuarioActivo> activos = ObtenerUsuariosActivos(tienda_.almacen().DatosLumeqsysVR());
  const QString usuario = tienda_.UsuarioLogin();
  QStringList otros;
  for (const UsuarioActivo& activo : activos) {
    // Only the stored name is trimmed and the comparison is case-sensitive; upper case is applied
    // just for display. A user "maria " at register "c2" is listed as "MARIA En Caja: C2".
    if (activo.Usuario.trimmed() != usuario)
      otros << activo.Usuario.toUpper().trimmed() + QStringLiteral(" En Caja: ") +
                   activo.NumeroCaja.toUpper().trimmed();
  }
  if (activos.size() == 1) return true;
  if (activos.isEmpty()) return false;
  aviso->MostrarUsuarios(otros);
  modales_.MostrarModal(aviso);
  return false;
}

// ------------------------------------------------------- preparing a mail

QFrame* PantallaUtilerias::RecFondoEnvioCorreos() const { return dialogo_; }

// Unlike the backup, the logs go straight to IniciarEnvio without asking for a manager's key.
void PantallaUtilerias::spdbtnEnviarLogsClick() { IniciarEnvio(TipoEnvio::Logs); }

void PantallaUtilerias::spdbtnGenerarBackBDClick() {
  // The store's copy leaves the terminal: a manager's key first.
  registros_.Gerente().MostrarModalClaveGerente(
      kAccionRespaldoBD, QStringLiteral("Se abrió modal modo gerente en pantalla utilerías"), true, true);
}

void PantallaUtilerias::EnviarRespaldo() { IniciarEnvio(TipoEnvio::BaseDatos); }

void PantallaUtilerias::IniciarEnvio(TipoEnvio tipo) {
  (tipo == TipoEnvio::Logs ? spdbtnEnviarLogs : spdbtnGenerarBackBD)->setEnabled(false);
  // From here every early return, the catch below included, must call EstadoOcupado(false), or the
  // pages would stay disabled with the buttons hidden.
  EstadoOcupado(true);
  AlmacenLocal::Origen origen;
  try {
    if (!HayConexion || !HayConexion()) {
      EstadoOcupado(false);
      MostrarMensajePanel(AvisoSinConexion(kSinInternet));
      return;
    }
    // The order matters: while a synchronisation runs, the first test already stops the send and
    // the active users are not read. VerificarUsuariosActivos shows its own notice, so nothing
    // more is reported here.
    if (tienda_.VerificarSeEstaSincronizando() || !VerificarUsuariosActivos()) {
      EstadoOcupado(false);
      return;
    }
    // Path and key are taken once, for the checks and for the worker. Logs can be sent with an
    // empty path, in which case the folder comes from the session; a path such as /datos/tienda.db
    // gives the folder /datos.
    origen = tienda_.almacen().OrigenTrabajo();
    if (tipo == TipoEnvio::Logs && LogsExistentes().isEmpty()) {
      tienda_.avisos().Mostrar(QStringLiteral("No hay archivos para enviar"));
      EstadoOcupado(false);
      return;
    }
    // A backup, in contrast, needs a real file: an empty path, a missing file or a directory ends
    // here, before the service is asked for an account.
    if (tipo == TipoEnvio::BaseDatos && (origen.Ruta.isEmpty() || !QFileInfo(origen.Ruta).isFile())) {
      tienda_.avisos().Mostrar(QStringLiteral("Archivo de base de datos no encontrado"));
      EstadoOcupado(false);
      return;
    }
  } catch (const std::exception& e) {
    const QString texto = TextoExcepcion(e, QStringLiteral(" Error: "));
    EscribirLogExcepciones(texto);
    tienda_.avisos().Mostrar(texto);
    EstadoOcupado(false);
    return;
  }

  tipo_ = tipo;
  // The worker gets values only: it never reads the screen or the session.
  const QString carpeta =
      origen.Ruta.isEmpty() ? tienda_.sesion().RutaBaseDatos : QFileInfo(origen.Ruta).absolutePath();
  const QString cuentaLicencia = tienda_.sesion().CuentaServicioWeb;
  const QString urlCorreo = tienda_.sesion().UrlServicioCorreo;
  // One date serves the clean-up, the archive and later fechaArchivo_. If the dialog is opened
  // before midnight and closed after it, BorrarTemporales still works with the date the archive
  // was prepared under.
  const QDate fecha = QDate::currentDate();
  const ObtenerCuenta obtener = ObtenerCuentaEnvio;
  ocupacion_.trabajos().IniciarConEspera(
      this, Trabajos::Espera::Progreso, QStringLiteral("Consultando la cuenta de correo de soporte…"),
      [tipo, origen, carpeta, urlCorreo, cuentaLicencia, fecha, obtener] {
        Preparacion hecha;
        // Failures are turned into text and logged here, so the result handler only has to show
        // them. ErrorSoap has its own catch, placed ahead of the general one, because its message
        // is built from the class name and text it carries.
        try {
          if (!obtener) throw std::runtime_error("El servicio de correo no está disponible");
          hecha.datos = obtener(urlCorreo, cuentaLicencia);
        } catch (const backoffice::soap::ErrorSoap& e) {
          hecha.error = QString::fromLatin1(e.NombreClase()) + QStringLiteral(" Error: ") + e.Mensaje();
          EscribirLogExcepciones(hecha.error);
        } catch (const std::exception& e) {
          hecha.error = TextoExcepcion(e, QStringLiteral(" Error: "));
          EscribirLogExcepciones(hecha.error);
        }
        if (hecha.error.isEmpty()) {
          try {
            // Earlier temporaries are cleared before the new archive is prepared; the other way
            // round, the clean-up could take the new file with it. With no account the archive is
            // not built at all, since it could not be sent.
            BorrarTemporalesEnvio(carpeta, fecha);
            if (hecha.datos) hecha.archivo = PrepararArchivoEnvio(tipo, origen.Ruta, origen.Clave, fecha);
          } catch (const std::exception& e) {
            // The log gets the plain error, while the user gets a text that also says which step
            // failed.
            EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error: ")));
            hecha.error =
                TextoExcepcion(e, QStringLiteral(" Error al consultar los datos de envío de correos "));
          }
        }
        return hecha;
      },
      [this, tipo, carpeta, fecha](const Preparacion& hecha) {
        // Three outcomes: an error and a missing account both report and release the screen, while
        // success opens the dialog and leaves the screen busy until the dialog ends.
        if (!hecha.error.isEmpty()) {
          tienda_.avisos().Mostrar(hecha.error);
          EstadoOcupado(false);
        } else if (!hecha.datos) {
          tienda_.avisos().Mostrar(QStringLiteral("No se encontraron datos para el envío de correos"));
          EstadoOcupado(false);
        } else {
          // Kept for BorrarTemporales, which runs much later, when these captured values are gone.
          carpetaBaseDatos_ = carpeta;
          fechaArchivo_ = fecha;
          AbrirDialogo(tipo, *hecha.datos, hecha.archivo);
        }
        // Harmless while the dialog is open: the rectangles holding both buttons are still hidden,
        // and they return only with EstadoOcupado(false).
        spdbtnGenerarBackBD->setEnabled(true);
        spdbtnEnviarLogs->setEnabled(true);
      },
      [this](const std::exception_ptr& error) {
        // Reached for what escapes the worker's own catches; no dialog has been opened, so the
        // screen is released here.
        const QString texto = TextoFallo(error, QStringLiteral(" Error: "));
        EscribirLogExcepciones(texto);
        tienda_.avisos().Mostrar(texto);
        EstadoOcupado(false);
      });
}

void PantallaUtilerias::AbrirDialogo(TipoEnvio tipo, const backoffice::DatosEnvioCorreos& datos,
                                     const QString& archivo) {
  tipo_ = tipo;
  // The account has to be in place before ActualizarBotonEnviar runs below, because the button
  // depends on it as much as on the recipient.
  cuenta_ = CuentaDeEnvio(datos);
  remitente_ = cuenta_.Usuario;
  archivo_ = archivo;
  dialogo_->lblTituloEnviarLogs->setText(
      tipo == TipoEnvio::Logs ? QStringLiteral("Enviar Logs") : QStringLiteral("Enviar respaldo de datos"));
  dialogo_->edtDestinatario->clear();
  // Called explicitly because clearing a field that is already empty emits no textChanged, and the
  // button would keep the state computed for the previous account.
  ActualizarBotonEnviar();
  modales_.MostrarModal(dialogo_);
  dialogo_->edtDestinatario->setFocus();
}

// --------------------------------------------------------------- sending

void PantallaUtilerias::ActualizarBotonEnviar() {
  const QString destinatario = dialogo_->edtDestinatario->text();
  const bool listo = !cuenta_.Servidor.isEmpty() && cuenta_.Puerto > 0 && !remitente_.isEmpty() &&
                     destinatario.contains(QLatin1Char('@')) && destinatario.contains(QLatin1Char('.')) &&
                     destinatario.size() >= 3 && !cuenta_.Usuario.isEmpty() && !cuenta_.Clave.isEmpty() &&
                     ValidarDireccionCorreo(destinatario).isEmpty();
  // The flag keeps the button disabled during a send even if something recomputes it meanwhile.
  dialogo_->btnEnviarCorreo->setEnabled(listo && !enviando_);
}

void PantallaUtilerias::btnEnviarCorreoClick() {
  if (enviando_) return;
  // The dialog stays open with its recipient and archive, so the user can try again once the
  // connection is back.
  if (!HayConexion || !HayConexion()) {
    MostrarMensajePanel(AvisoSinConexion(kSinInternet));
    return;
  }
  // Set before the worker starts and lowered only in TerminarEnvio; until then a second click and
  // the close button are both ignored.
  enviando_ = true;
  dialogo_->btnEnviarCorreo->setEnabled(false);
  dialogo_->edtDestinatario->setEnabled(false);
  dialogo_->btnCerrarModalEnvioCorreos->setEnabled(false);
  const QString destinatario = dialogo_->edtDestinatario->text();
  const MensajeCorreo mensaje =
      MensajeSoporte(tipo_, remitente_, destinatario, archivo_, QDate::currentDate());
  // The worker gets its own copies of message and account, and the shared pointer keeps the mail
  // sender alive even if Correo is replaced during the send.
  const CuentaCorreo cuenta = cuenta_;
  const std::shared_ptr<EnvioCorreo> correo = Correo;
  ocupacion_.trabajos().IniciarConEspera(
      this, Trabajos::Espera::Progreso, QStringLiteral("Enviando el correo a soporte…"),
      [mensaje, cuenta, correo] {
        QString error;
        try {
          const ResultadoCorreo resultado = correo->Enviar(cuenta, mensaje);
          // A send that reports failure without throwing is turned into an exception, so both
          // kinds are logged and returned the same way. The empty string means success to
          // TerminarEnvio.
          if (!resultado.Enviado()) throw ErrorCorreo(resultado.Mensaje.toStdString());
          EscribirLogOperaciones(QStringLiteral("Se enviaron Logs al correo: ") + mensaje.Destinatario);
        } catch (const std::exception& e) {
          error = TextoExcepcion(e, QStringLiteral(" Error: "));
          EscribirLogExcepciones(error);
        }
        return error;
      },
      [this](const QString& error) { TerminarEnvio(error); },
      [this](const std::exception_ptr& error) {
        const QString texto = TextoFallo(error, QStringLiteral(" Error: "));
        EscribirLogExcepciones(texto);
        TerminarEnvio(texto);
      });
}

// Both endings of the send arrive here, and an empty text means the mail went out. Lowering
// enviando_ comes before the last ActualizarBotonEnviar, which would otherwise leave the button
// disabled after a failure and block the retry.
void PantallaUtilerias::TerminarEnvio(const QString& error) {
  const bool enviado = error.isEmpty();
  enviando_ = false;
  dialogo_->edtDestinatario->setEnabled(true);
  dialogo_->btnCerrarModalEnvioCorreos->setEnabled(true);
  if (enviado) {
    BorrarTemporales();
    // Dropping the account removes the password from the screen object and also makes the final
    // ActualizarBotonEnviar disable the button. After a failure it is kept, as the retry needs it.
    cuenta_ = {};
    remitente_.clear();
    modales_.OcultarModal(dialogo_);
    EstadoOcupado(false);
    tienda_.avisos().Mostrar(QStringLiteral("Correo enviado con éxito"));
  } else {
    // The archive stays for another attempt from the same dialog.
    tienda_.avisos().Mostrar(error);
  }
  ActualizarBotonEnviar();
}

void PantallaUtilerias::btnCerrarModalEnvioCorreosClick() {
  // Closing during a send would delete the archive the worker may still be attaching.
  if (enviando_) return;
  modales_.OcultarModal(dialogo_);
  dialogo_->edtDestinatario->clear();
  EstadoOcupado(false);
  BorrarTemporales();
  // The next AbrirDialogo fills these again from a newly fetched account, so nothing of this one
  // is reused.
  cuenta_ = {};
  remitente_.clear();
}

void PantallaUtilerias::BorrarTemporales() {
  // Today's date is the fallback for when no archive date has been stored yet, as a default QDate
  // is invalid.
  BorrarTemporalesEnvio(carpetaBaseDatos_, fechaArchivo_.isValid() ? fechaArchivo_ : QDate::currentDate());
  archivo_.clear();
}

}  // namespace zarvo::ui
