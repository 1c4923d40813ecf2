/*
 * Drives the utilities screen as a user would, clicking its buttons and waiting for the dialog or
 * a message, to mail the logs or a copy of the store's database. Utilerias builds the window, the
 * seeded store, the log files and the fake SMTP server, and connects them. A mailing has two
 * stages: Preparar makes the archive and opens the dialog, then Enviar sends it to the recipient
 * typed there. The tests compare what the server received with the archive read from disk, which
 * must be read before sending because success deletes it. Other tests cover the account lookup and
 * the conditions that stop a mailing.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <thread>

#include "CorreoLeido.h"
#include "core/Logs.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/ModoGerente.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PanelesLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "fakes/smtp/ServidorSmtpFalso.h"
#include "support/DireccionSinServidor.h"
#include "support/Espera.h"
#include "ui/ControlesPantallas.h"
#include "ui/TiendaPrueba.h"
#include "ui/VentanaPrueba.h"

using namespace zarvo;
using Servidor = zarvo::pruebas::ServidorSmtpFalso;

namespace {

// An upper limit, not a delay: the waits return as soon as their condition holds, so a large value
// only slows down a failing test.
constexpr int kEsperaMs = 60000;
const QString kDestinatario = QStringLiteral("soporte@ejemplo.test");

// Returns an empty array when the file cannot be opened; tests that depend on the content check it
// separately.
QByteArray Bytes(const QString& ruta) {
  QFile archivo(ruta);
  return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Names and bytes of the entries of a zip held in memory.
QMap<QString, QByteArray> Entradas(const QByteArray& zip) {
  QMap<QString, QByteArray> entradas;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* fuente =
      zip_source_buffer_create(zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0, &error);
  // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive is more likely to fail
  // here than to be read in part.
  zip_t* archivo = fuente ? zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archivo) {
    ADD_FAILURE() << "not a readable zip";
    // A failed open leaves the source with the caller; after a successful one the archive owns it
    // and zip_close releases it.
    if (fuente) zip_source_free(fuente);
    return entradas;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archivo, 0); ++i) {
    zip_stat_t info;
    zip_stat_index(archivo, static_cast<zip_uint64_t>(i), 0, &info);
    // Sized by the uncompressed length, because zip_fread delivers the data already expanded.
    QByteArray datos(static_cast<qsizetype>(info.size), '\0');
    zip_file_t* entrada = zip_fopen_index(archivo, static_cast<zip_uint64_t>(i), 0);
    zip_fread(entrada, datos.data(), info.size);
    zip_fclose(entrada);
    // The map sorts by name, so tests comparing keys do not depend on the order in which entries
    // were added.
    entradas.insert(QString::fromUtf8(info.name), datos);
  }
  zip_close(archivo);
  return entradas;
}

// The utilities screen of a terminal where "ana" is the one user logged in,
// mailing through the fake SMTP server.
struct Utilerias : pruebas::Ventana {
  // cuentaDelServicio: the account comes from the mail service, not the fake server.
  explicit Utilerias(Servidor::Opciones opciones = {}, bool cuentaDelServicio = false) : servidor(opciones) {
    // The store is filled before the screen is used: the manager key, the other user and the
    // registers the tests refer to come from its tables.
    pruebas::SembrarTienda(ventana->almacen().DatosLumeqsysVR());
    Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("ana"));
    // This value is sent to the mail service as NickName when the real account lookup is used.
    sesion.CuentaServicioWeb = QStringLiteral("demo");
    u = ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"));
    // Replaces the real connection check, so the tests do not depend on the machine's network; one
    // case later makes it answer false.
    u->HayConexion = [] { return true; };
    // Makes the screen trust the test CA; without it each delivery would stop at the TLS step.
    u->Correo = std::make_shared<CorreoSmtp>(QString::fromStdString(Servidor::RutaCA()));
    const Servidor::Opciones acepta;  // the account the server accepts
    // The settings are text here, port included, and "True" selects STARTTLS, the default mode of
    // the fake server.
    cuenta = {QStringLiteral("localhost"), QString::number(servidor.Puerto()),
              QString::fromStdString(acepta.usuario), QString::fromStdString(acepta.clave),
              QStringLiteral("True")};
    if (!cuentaDelServicio)
      u->ObtenerCuentaEnvio = [this](const QString&, const QString&) { return std::optional(cuenta); };
    // Both logs get one line that contains the file's own name, so there is something to archive
    // from the start.
    for (const char* log : {kLogExcepciones, kLogOperaciones}) {
      QFile archivo(carpeta.Archivo(QLatin1String(log)));
      archivo.open(QIODevice::WriteOnly);
      archivo.write(QByteArray("01/02/2024 10:00:00-") + log + "\r\n");
    }
    ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->setCurrentWidget(u);
    // The window must be shown, since isVisible is false for any widget whose parents are hidden,
    // and the helpers below depend on it.
    ventana->show();
  }
  QFrame* Dialogo() { return u->RecFondoEnvioCorreos(); }
  // Presses a mailing button and waits for the dialog or a message.
  bool Preparar(QPushButton* boton) {
    // Old messages are cleared first, or one left from an earlier action would end the wait at
    // once.
    avisos->mensajes.clear();
    QTest::mouseClick(boton, Qt::LeftButton);
    // True means only that something happened. A message without the dialog also counts, so a test
    // that needs the dialog must check that it is visible.
    return QTest::qWaitFor([&] { return Dialogo()->isVisible() || !avisos->mensajes.isEmpty(); }, kEsperaMs);
  }
  // Sends to the recipient and waits for the outcome's message.
  QString Enviar(const QString& destinatario = kDestinatario) {
    avisos->mensajes.clear();
    Controles(u).edtDestinatario->setText(destinatario);
    // The texts in parentheses are not program messages: they make a failed comparison say whether
    // the button was disabled or no answer came.
    if (!Controles(u).btnEnviarCorreo->isEnabled()) return QStringLiteral("(Enviar disabled)");
    QTest::mouseClick(Controles(u).btnEnviarCorreo, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !avisos->mensajes.isEmpty(); }, kEsperaMs))
      return QStringLiteral("(no answer)");
    return avisos->mensajes.join('\n');
  }
  // Idle means that both mailing buttons are shown and enabled, the progress label is hidden and
  // the tabs can be used again. A test that finds this false has caught a mailing still in
  // progress.
  bool Ocioso() const {
    return Controles(u).spdbtnEnviarLogs->isVisible() && Controles(u).spdbtnEnviarLogs->isEnabled() &&
           Controles(u).spdbtnGenerarBackBD->isVisible() && Controles(u).spdbtnGenerarBackBD->isEnabled() &&
           !Controles(u).lblEnviarLogs->isVisible() &&
           ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->isEnabled();
  }
  // Joins both logs, so a search for a password or a notice does not depend on which file holds
  // it.
  QString Logs() const {
    return carpeta.Leer(QLatin1String(kLogExcepciones)) + carpeta.Leer(QLatin1String(kLogOperaciones));
  }

  Servidor servidor;
  backoffice::DatosEnvioCorreos cuenta;
  ui::PantallaUtilerias* u = nullptr;
};

// For 1 February 2024 "ddMMyyyy" gives 01022024, as used in file names, and "dd/MM/yyyy" gives
// 01/02/2024, as used in the body.
QString Hoy(const char* formato) { return QDate::currentDate().toString(QLatin1String(formato)); }

TEST(EnvioSoporte, TheLogsArriveWithTheSubjectTheBodyAndTheArchive) {
  Utilerias v;
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  ASSERT_TRUE(v.Dialogo()->isVisible()) << v.avisos->mensajes.join('\n').toStdString();
  EXPECT_EQ(Controles(v.u).lblTituloEnviarLogs->text(), QStringLiteral("Enviar Logs"));
  // The screen stays busy for as long as the dialog is open, not just while the archive is being
  // made.
  EXPECT_FALSE(v.Ocioso());
  // No recipient has been typed yet, so sending must not be possible.
  EXPECT_FALSE(Controles(v.u).btnEnviarCorreo->isEnabled());
  const QString zip = v.u->ArchivoPreparado();
  EXPECT_EQ(QFileInfo(zip).fileName(), QStringLiteral("LOGS_") + Hoy("ddMMyyyy") + QStringLiteral(".zip"));
  // Kept in memory because the file is deleted once the mail has gone out, and the attachment is
  // compared with it afterwards.
  const QByteArray bytesZip = Bytes(zip);
  EXPECT_EQ(Entradas(bytesZip).keys(),
            (QStringList{QLatin1String(kLogExcepciones), QLatin1String(kLogOperaciones)}));

  EXPECT_EQ(v.Enviar(), QStringLiteral("Correo enviado con éxito"));
  const auto recibidos = v.servidor.Mensajes();
  ASSERT_EQ(recibidos.size(), 1u);
  EXPECT_EQ(recibidos[0].destinatarios, std::vector<std::string>{kDestinatario.toStdString()});
  const auto correo = pruebas::LeerCorreo(recibidos[0].datos);
  EXPECT_EQ(correo.asunto, QStringLiteral("Logs de Operaciones y Excepciones"));
  EXPECT_EQ(correo.encabezados.value("from"), v.cuenta.Email.toLatin1());
  ASSERT_EQ(correo.partes.size(), 2);
  EXPECT_EQ(QString::fromUtf8(correo.partes[0].contenido),
            QStringLiteral("Fecha de envío: ") + Hoy("dd/MM/yyyy"));
  EXPECT_EQ(correo.partes[1].nombreAdjunto, QFileInfo(zip).fileName());
  // Equality with the prepared archive shows that the file was attached as it was, not built again
  // or altered on the way.
  EXPECT_EQ(correo.partes[1].contenido, bytesZip);

  EXPECT_FALSE(v.Dialogo()->isVisible());
  EXPECT_TRUE(v.Ocioso());
  // Success removes the archive, so no copy of the logs stays behind on the terminal.
  EXPECT_FALSE(QFileInfo::exists(zip));
  EXPECT_TRUE(v.Logs().contains(QStringLiteral("Se enviaron Logs al correo: ") + kDestinatario));
  // The sending is written to the log, and that entry must not carry the account's password.
  EXPECT_FALSE(v.Logs().contains(v.cuenta.ClaveEmail));
}

TEST(EnvioSoporte, AFailedAttemptShowsAnErrorAndTheRetryStillCarriesTheArchive) {
  Servidor::Opciones opciones;
  // Only this recipient is refused; the default one is still accepted, which lets one dialog see a
  // failure and then a success.
  opciones.destinatarioRechazado = "rechazado@ejemplo.test";
  Utilerias v(opciones);
  const QString claveBuena = v.cuenta.ClaveEmail;
  // Set before the mailing starts, because the account is obtained while it is being prepared and
  // not when Enviar is pressed.
  v.cuenta.ClaveEmail = QStringLiteral("clave-equivocada");
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  ASSERT_TRUE(v.Dialogo()->isVisible());

  // The server refuses the login: an error, never the success message.
  const QString rechazo = v.Enviar();
  // The text begins with the type of the error followed by its message, the same pattern that the
  // service failures further down are checked for.
  EXPECT_TRUE(rechazo.startsWith(QStringLiteral("ErrorCorreo Error: "))) << rechazo.toStdString();
  EXPECT_FALSE(rechazo.contains(QStringLiteral("éxito")));
  EXPECT_FALSE(rechazo.contains(QStringLiteral("clave-equivocada")));
  EXPECT_TRUE(v.servidor.Mensajes().empty());
  // A failed attempt keeps the dialog open and the button enabled, so the user can try again
  // without preparing everything anew.
  EXPECT_TRUE(v.Dialogo()->isVisible());
  EXPECT_TRUE(Controles(v.u).btnEnviarCorreo->isEnabled());
  EXPECT_FALSE(v.Logs().contains(QStringLiteral("clave-equivocada")));
  // What the user saw must also be in the exceptions log, word for word.
  EXPECT_TRUE(v.carpeta.Leer(QLatin1String(kLogExcepciones)).contains(rechazo));

  // Closing the dialog drops the archive; a new mailing makes it again.
  const QString zip = v.u->ArchivoPreparado();
  QTest::mouseClick(Controles(v.u).btnCerrarModalEnvioCorreos, Qt::LeftButton);
  EXPECT_FALSE(QFileInfo::exists(zip));
  EXPECT_TRUE(v.Ocioso());
  // The good password takes effect only through a new mailing, hence the closing above and the new
  // Preparar below.
  v.cuenta.ClaveEmail = claveBuena;
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  const QByteArray bytesZip = Bytes(v.u->ArchivoPreparado());
  // Bytes gives an empty array for a missing file, so without this check the final comparison
  // could pass on two empty values.
  ASSERT_FALSE(bytesZip.isEmpty());

  // The recipient is refused once; the second attempt from the same dialog
  // still carries the archive.
  EXPECT_TRUE(
      v.Enviar(QStringLiteral("rechazado@ejemplo.test")).startsWith(QStringLiteral("ErrorCorreo Error: ")));
  EXPECT_EQ(v.Enviar(), QStringLiteral("Correo enviado con éxito"));
  const auto recibidos = v.servidor.Mensajes();
  // Two of the three attempts failed, so exactly one accepted message shows that no failure left a
  // message behind.
  ASSERT_EQ(recibidos.size(), 1u);
  const auto correo = pruebas::LeerCorreo(recibidos[0].datos);
  ASSERT_EQ(correo.partes.size(), 2);
  EXPECT_EQ(correo.partes[1].contenido, bytesZip);
}

TEST(EnvioSoporte, TheStoresCopyNeedsTheManagerKeyAndOpensWithTheStoresKeyWhileAnotherConnectionWrites) {
  Utilerias v;
  ui::PanelClaveGerente* clave = v.ventana->Gerente().recfondoModoGerente;
  QTest::mouseClick(Controles(v.u).spdbtnGenerarBackBD, Qt::LeftButton);
  // Unlike the logs, the copy first asks for the manager key; the pending action is kept in the
  // session so that the panel knows what to continue with.
  EXPECT_TRUE(clave->isVisible());
  EXPECT_EQ(v.sesion.AccionModoGerente, ui::kAccionRespaldoBD);
  Controles(clave).edtClave->setText(QStringLiteral("0000"));
  // A wrong key leaves an error on the panel, and cancelling must bring the screen back to idle
  // without opening the mailing dialog.
  QTest::mouseClick(Controles(clave).btnAceptar, Qt::LeftButton);
  EXPECT_EQ(Controles(clave).lblError->text(), QStringLiteral("La clave gerente no es correcta"));
  QTest::mouseClick(Controles(clave).btnCancelar, Qt::LeftButton);
  EXPECT_TRUE(pruebas::Esperar([&] { return v.Ocioso(); }, kEsperaMs));
  EXPECT_FALSE(v.Dialogo()->isVisible());

  // Another connection keeps writing while the copy is taken.
  const AlmacenLocal::Origen origen = v.ventana->almacen().OrigenTrabajo();
  std::atomic<bool> seguir{true};
  std::atomic<int> escritas{0};
  std::thread escritor([&] {
    // The thread opens a connection of its own, so its writes compete with the copy as those of a
    // separate user of the database would.
    bd::Conexion otra = bd::Conexion::Abrir(origen.Ruta, origen.Clave);
    while (seguir) {
      otra.Preparar("INSERT INTO IdsZonas (idZona, Nombre) VALUES (:PId, 'zona')")
          .Enlazar("PId", ++escritas)
          .Ejecutar();
    }
  });
  // Waits until more than twenty inserts have been started, so the copy is taken while writing is
  // well under way.
  ASSERT_TRUE(QTest::qWaitFor([&] { return escritas > 20; }, kEsperaMs));
  QTest::mouseClick(Controles(v.u).spdbtnGenerarBackBD, Qt::LeftButton);
  Controles(clave).edtClave->setText(pruebas::kClaveGerente);
  // Preparar is given the panel's accept button here, since that click is what starts the copy
  // once the key is right.
  const bool preparado = v.Preparar(Controles(clave).btnAceptar);
  // The writer is stopped and joined before the result is asserted: a fatal assertion returns from
  // the test, and destroying a std::thread that is still joinable ends the program.
  seguir = false;
  escritor.join();
  ASSERT_TRUE(preparado);
  ASSERT_TRUE(v.Dialogo()->isVisible()) << v.avisos->mensajes.join('\n').toStdString();
  EXPECT_EQ(Controles(v.u).lblTituloEnviarLogs->text(), QStringLiteral("Enviar respaldo de datos"));
  EXPECT_FALSE(v.sesion.ModoGerenteActivo);  // the key unlocked the copy only

  const QString zip = v.u->ArchivoPreparado();
  EXPECT_EQ(QFileInfo(zip).fileName(), QStringLiteral("BD_") + Hoy("ddMMyyyy") + QStringLiteral(".zip"));
  const QByteArray bytesZip = Bytes(zip);
  const auto entradas = Entradas(bytesZip);
  ASSERT_EQ(entradas.keys(), QStringList{QStringLiteral("ZarvoPOSDesconectado1.s3db")});
  const QByteArray copiaBytes = entradas.first();
  // An unencrypted SQLite file begins with this text, so finding it would mean that the store's
  // data left the terminal readable by anyone.
  EXPECT_FALSE(copiaBytes.startsWith("SQLite format 3"));
  const QString copia = v.carpeta.Archivo(QStringLiteral("copia-leida.s3db"));
  QFile salida(copia);
  ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
  salida.write(copiaBytes);
  // Closed so that all the bytes are on disk before the database is opened by its path.
  salida.close();
  {
    // The inner block closes this connection before the same file is opened again with a wrong
    // key.
    bd::Conexion leida = bd::Conexion::Abrir(copia, origen.Clave);
    bd::Sentencia integridad = leida.Preparar("PRAGMA integrity_check");
    // Opening with the store's key is not enough: the integrity check reads through the database
    // and answers "ok" only when it finds no damage.
    ASSERT_TRUE(integridad.Siguiente());
    EXPECT_EQ(integridad.Texto("integrity_check"), QStringLiteral("ok"));
    // A row seeded before the copy shows that the store's own data is there, not only the zones
    // written during the test.
    EXPECT_EQ(pruebas::Valor(leida, QStringLiteral("SELECT Usuario AS v FROM IdsConfiguracion WHERE ID = 2")),
              QStringLiteral("beto"));
    // One consistent state: the zones written one by one, none missing.
    EXPECT_EQ(pruebas::Valor(leida, QStringLiteral("SELECT count(*) = max(idZona) AS v FROM IdsZonas")),
              QStringLiteral("1"));
  }
  // The copy must refuse another key, which shows that it is really protected by the store's key.
  EXPECT_THROW(bd::Conexion::Abrir(copia, QByteArray("otra-clave")), bd::ErrorBD);

  EXPECT_EQ(v.Enviar(), QStringLiteral("Correo enviado con éxito"));
  const auto recibidos = v.servidor.Mensajes();
  ASSERT_EQ(recibidos.size(), 1u);
  const auto correo = pruebas::LeerCorreo(recibidos[0].datos);
  EXPECT_EQ(correo.asunto, QStringLiteral("BD"));
  ASSERT_EQ(correo.partes.size(), 2);
  EXPECT_EQ(correo.partes[1].contenido, bytesZip);
  // The database copy that went into the archive must not stay in the program folder beside it.
  EXPECT_FALSE(QFileInfo::exists(v.carpeta.Archivo(QStringLiteral("ZarvoPOSDesconectado1.s3db"))));
}

TEST(EnvioSoporte, TheSendingAccountComesFromTheMailService) {
  pruebas::BackofficeFalso backoffice;
  // Started before its address is read, as the session needs the address of a running service.
  backoffice.Iniciar();
  // The second argument leaves the screen's own account lookup in place, so the request goes to
  // the fake service.
  Utilerias v({}, true);
  v.sesion.UrlServicioCorreo = backoffice.UrlBase();
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  ASSERT_TRUE(v.Dialogo()->isVisible()) << v.avisos->mensajes.join('\n').toStdString();
  // Preparing one mailing must ask for the account exactly once; the request is then checked by
  // its operation and parameters.
  ASSERT_EQ(backoffice.Peticiones().size(), 1);
  const auto peticion = backoffice.Peticiones().first();
  EXPECT_EQ(peticion.operacion, QStringLiteral("ObtenerConfiguracionCuentaEnvioParaEscritorio"));
  EXPECT_EQ(peticion.Parametro(QStringLiteral("NickName")), QStringLiteral("demo"));
  EXPECT_EQ(peticion.Parametro(QStringLiteral("IdSistema")), QStringLiteral("3"));
  Controles(v.u).edtDestinatario->setText(kDestinatario);
  EXPECT_TRUE(Controles(v.u).btnEnviarCorreo->isEnabled());  // the account is complete
  // The dialog is closed because the next mailing has to start from an idle screen.
  QTest::mouseClick(Controles(v.u).btnCerrarModalEnvioCorreos, Qt::LeftButton);

  // An account key the service does not know, and a service that fails.
  v.sesion.CuentaServicioWeb = QStringLiteral("desconocida");
  // Preparar succeeds here through the message; the checks that follow confirm that the dialog
  // stayed closed.
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  EXPECT_EQ(v.avisos->mensajes,
            QStringList{QStringLiteral("No se encontraron datos para el envío de correos")});
  EXPECT_FALSE(v.Dialogo()->isVisible());
  EXPECT_TRUE(v.Ocioso());
  pruebas::BackofficeFalso::Guion falla;
  falla.modo = pruebas::BackofficeFalso::Guion::Modo::Falla;
  falla.mensaje = QStringLiteral("Servicio no disponible");
  // Scripted only now, so that the earlier requests got the service's normal answers.
  backoffice.Programar(QStringLiteral("*"), falla);
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  ASSERT_EQ(v.avisos->mensajes.size(), 1);
  EXPECT_TRUE(v.avisos->mensajes[0].startsWith(QStringLiteral("ESoapFalla Error: ")));
  EXPECT_TRUE(v.avisos->mensajes[0].contains(QStringLiteral("Servicio no disponible")));
  EXPECT_TRUE(v.Ocioso());
  EXPECT_TRUE(v.carpeta.Leer(QLatin1String(kLogExcepciones)).contains(QStringLiteral("ESoapFalla Error: ")));
}

TEST(EnvioSoporte, NothingIsPreparedWhenAMailingCannotStart) {
  // preparar spoils one condition on a fresh screen. A case ends either with a panel left open and
  // no message, or with messages and no panel, in which case panel is null.
  struct Caso {
    const char* caso;
    std::function<void(Utilerias&)> preparar;
    QStringList mensajes;
    const char* panel;  // the panel left open, if any
  };
  const Caso casos[] = {
      {"no connection",
       [](Utilerias& v) { v.u->HayConexion = [] { return false; }; },
       {},
       "recFondoMensajeLogin2"},
      {"another user active",
       [](Utilerias& v) {
         // Marks each row of the table as active, so besides "ana" another user now appears to be
         // logged in.
         v.ventana->almacen().DatosLumeqsysVR().Ejecutar("UPDATE IdsConfiguracion SET Activo = 1");
       },
       {},
       "rectFondoUsuariosActivos"},
      {"outside synchronisation",
       [](Utilerias& v) {
         // Writes the configuration file with the database path kept and TimerBloqueo added, so
         // the screen still finds its store while the block applies.
         v.carpeta.EscribirConfiguracion(
             pruebas::ConRutaBD(v.carpeta, {{QStringLiteral("TimerBloqueo"), QStringLiteral("1")}}));
       },
       {},
       "rectProcesoDeSincronizacionAutomaticoIniciado"},
      {"no log files",
       [](Utilerias& v) {
         for (const char* log : {kLogExcepciones, kLogOperaciones})
           QFile::remove(v.carpeta.Archivo(QLatin1String(log)));
       },
       {QStringLiteral("No hay archivos para enviar")},
       nullptr},
      {"the mail service fails",
       [](Utilerias& v) {
         v.u->ObtenerCuentaEnvio = [](const QString&,
                                      const QString&) -> std::optional<backoffice::DatosEnvioCorreos> {
           // An exception from the lookup must not escape the click; it is expected as a message
           // made of its type and its text.
           throw std::runtime_error("sin respuesta");
         };
       },
       {QStringLiteral("runtime_error Error: sin respuesta")},
       nullptr},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // A new window and server for each case, so that a changed table, file or callback does not
    // carry over to the next one.
    Utilerias v;
    caso.preparar(v);
    v.avisos->mensajes.clear();
    QTest::mouseClick(Controles(v.u).spdbtnEnviarLogs, Qt::LeftButton);
    // Waits for the idle state and not with Preparar, which would time out in the cases that show
    // neither the dialog nor a message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.Ocioso(); }, kEsperaMs));
    EXPECT_EQ(v.avisos->mensajes, caso.mensajes);
    EXPECT_FALSE(v.Dialogo()->isVisible());
    // An empty path means that no archive is held, so a stopped mailing leaves nothing to send or
    // to clean up.
    EXPECT_TRUE(v.u->ArchivoPreparado().isEmpty());
    if (caso.panel) {
      EXPECT_TRUE(v.ventana->findChild<QWidget*>(QLatin1String(caso.panel))->isVisible());
    }
  }
  {
    Utilerias v;
    // A usable address: the connection, not the address, is what fails.
    v.carpeta.EscribirConfiguracion(
        pruebas::ConRutaBD(v.carpeta, {{QStringLiteral("WSDL"), pruebas::UrlSinServidor()}}));
    v.u->HayConexion = [] { return false; };
    // With a configured address and no connection, the panel must blame the internet connection,
    // which the text below confirms.
    QTest::mouseClick(Controles(v.u).spdbtnEnviarLogs, Qt::LeftButton);
    EXPECT_EQ(Controles(v.ventana->login().recFondoMensajeLogin2()).lblMsgLogin2->text(),
              QStringLiteral("Favor de verificar su conexión a internet."));
  }

  // The notice names the other active users and their registers.
  Utilerias v;
  v.ventana->almacen().DatosLumeqsysVR().Ejecutar("UPDATE IdsConfiguracion SET Activo = 1");
  QTest::mouseClick(Controles(v.u).spdbtnEnviarLogs, Qt::LeftButton);
  QListWidget* lista = Controles(v.ventana->login().rectFondoUsuariosActivos()).lstUsuariosActivos;
  // "ana" is marked active as well, yet the list holds a single entry: the user at this terminal
  // is not counted among the others.
  ASSERT_EQ(lista->count(), 1);
  EXPECT_EQ(lista->item(0)->text(), QStringLiteral("BETO En Caja: CAJA 2"));
}

TEST(EnvioSoporte, EnviarWaitsForOnePlainRecipient) {
  Utilerias v;
  ASSERT_TRUE(v.Preparar(Controles(v.u).spdbtnEnviarLogs));
  QLineEdit* destinatario = Controles(v.u).edtDestinatario;
  // Blanks around an address are accepted, but a domain without a dot, a line break inside the
  // text or a second address keeps the button disabled.
  const std::pair<const char*, bool> casos[] = {
      {"", false},
      {"soporte@ejemplo", false},
      {"soporte@ejemplo.test", true},
      {"  soporte@ejemplo.test  ", true},
      {"soporte@ejemplo.test\r\nBcc: intruso@otro.test", false},
      {"soporte@ejemplo.test,otro@ejemplo.test", false},
  };
  for (const auto& [texto, habilitado] : casos) {
    SCOPED_TRACE(texto);
    destinatario->setText(QString::fromUtf8(texto));
    // The field itself drops the outer blanks, while a line break inside the text is kept, so it
    // is the address check that has to refuse it.
    EXPECT_EQ(destinatario->text(), QString::fromUtf8(texto).trimmed());
    EXPECT_EQ(Controles(v.u).btnEnviarCorreo->isEnabled(), habilitado);
  }
}

}  // namespace
