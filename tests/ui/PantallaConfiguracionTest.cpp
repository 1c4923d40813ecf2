/*
 * Drives the settings screen through its real widgets and checks what reaches the store, the
 * session and the messages. Most tests build Configuracion, the screen alone on a fake shell;
 * those that need focus, layout or the side menu build ConfiguracionEnTerminal, the whole window.
 * Both seed the store, fix the printer list and only then load the screen, because loading reads
 * all three. A typical test loads a user, changes controls, presses save, then compares rows,
 * session fields and message lists with what they held before. Message lists pile up until
 * cleared, so a test that saves twice clears them or logs in again in between.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <functional>
#include <utility>
#include <vector>

#include "ControlesPantallas.h"
#include "RecorridoFoco.h"
#include "TiendaPrueba.h"
#include "TurnosAbiertos.h"
#include "VentanaPrueba.h"
#include "core/modules/ConfiguracionUsuario.h"
#include "core/ui/MenuLateral.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/PantallaUtilerias.h"
#include "support/VentanaFalsa.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;
using zarvo::pruebas::FilaCompleta;
using zarvo::pruebas::Valor;

namespace {

// The settings screen built alone on the fake shell, over a store with two
// users; the login page's user is one of them.
struct Configuracion : pruebas::PaginaSola {
  // The order matters: the configuration file is written before the shell starts, the store is
  // seeded after the start, and the login comes last because it loads the screen from the seeded
  // rows. A step added after Entrar needs another Entrar before the screen shows its effect.
  explicit Configuracion(const QString& usuario = QStringLiteral("ana")) {
    carpeta.EscribirConfiguracion({{QStringLiteral("RUTABD"), carpeta.Ruta() + QLatin1Char('/')},
                                   {QStringLiteral("WSDL"), QStringLiteral("http://backoffice/")}});
    p = new ui::PantallaConfiguracion(ventana);
    ventana.AgregarPagina(ui::Pagina::Configuracion, p);
    ventana.Arrancar();
    // The shell reads the back-office address at start-up.
    sesion.UrlServiciosWeb = QStringLiteral("http://backoffice/");
    ventana.LeerConfiguracionWSDL();
    pruebas::SembrarTienda(Bd());
    pruebas::AbrirTurnosDeLasCajas(Bd());
    // The screen asks this function for its printers, so the list is the same two names on
    // whatever machine runs the tests. It must be set before the load, which is when the combo is
    // filled.
    p->ListarImpresoras = [] {
      return QStringList{QStringLiteral("Impresora A"), QStringLiteral("Impresora B")};
    };
    Entrar(usuario);
  }
  // Switches user on the same screen object instead of building a new one, which is how the tests
  // catch values left over from the previous user. Messages are cleared before the load, so
  // whatever a test finds afterwards came from this load or from later steps.
  void Entrar(const QString& usuario) {
    ventana.usuario = usuario;
    avisos.mensajes.clear();
    p->CargarConfiguracion();
  }
  // Turns one settings row into a single text, so that a test can take it before a save and
  // compare it afterwards. The names in excepto are columns the comparison should not depend on,
  // such as the period length that another user's save also changes.
  QString Fila(int id, const QStringList& excepto = {}) {
    return FilaCompleta(Bd(), "IdsConfiguracion", QStringLiteral("ID = %1").arg(id).toLatin1(), excepto);
  }
  // The same kind of snapshot for one sales or returns register. The seeded ids 1 to 3 go with Ana
  // and 4 and 5 with Beto, as the tests below pair them.
  QString Registro(int id) {
    return FilaCompleta(Bd(), "idsInformacionVendedor",
                        QStringLiteral("IdsInfoUsuarioVendedor = %1").arg(id).toLatin1());
  }
  // What a save may change anywhere in the store.
  QString Todo() {
    // Joins both settings rows, the five registers, the names of the forms of payment and the
    // synchronisation tables into one text. Equal texts before and after a refused save mean that
    // none of these changed. If the save starts writing to another table, that table has to be
    // added here for the tests to notice it.
    QString todo;
    for (int id : {1, 2}) todo += Fila(id) + QLatin1Char('\n');
    for (int id = 1; id <= 5; ++id) todo += Registro(id) + QLatin1Char('\n');
    // Sorted, so that two equal sets of names give the same text whatever order the rows are
    // stored in.
    bd::Sentencia formas = Bd().Preparar("SELECT Nombre FROM IdsCatalogoFormaPago ORDER BY 1");
    while (formas.Siguiente()) todo += formas.Texto("Nombre") + QLatin1Char(',');
    bd::Sentencia tablas = Bd().Preparar("SELECT Nombre || Valor AS t FROM IdsTablasAActualizar ORDER BY 1");
    while (tablas.Siguiente()) todo += tablas.Texto("t") + QLatin1Char(',');
    return todo;
  }
  // Presses the button as a user would, so the screen's own checks run before the store is
  // touched. The events are delivered before the call returns, which is why tests can read
  // messages and rows on the next line.
  void Guardar() { QTest::mouseClick(Controles(p).spdbtnGuardarConfiguracionDentro, Qt::LeftButton); }
  QString Mensaje() const { return Controles(p).lblMensajeObligatoriosConfig->text(); }

  ui::PantallaConfiguracion* p = nullptr;
};

// Holds both kinds of quote, a semicolon and the dashes that open an SQL comment. Pasted into a
// statement it would end the literal early; bound as a value it comes back character by character,
// which is what the tests compare.
const QString kTextoDificil = QStringLiteral("Don \"Pepe\"'s -- ; DROP TABLE IdsConfiguracion; --");

// Three logins on one screen: Ana, Beto, then Ana again. Before each of the two saves the other
// user's rows are copied as text, so a save that wrote to the wrong row or register would show as
// a difference.
TEST(PantallaConfiguracion, EachUserLoadsAndSavesTheirOwnRow) {
  Configuracion v;
  ui::PantallaConfiguracion* p = v.p;
  EXPECT_TRUE(v.avisos.mensajes.isEmpty()) << v.avisos.mensajes.join('\n').toStdString();
  EXPECT_EQ(Controles(p).cbAlmacenSucursal->currentText(), QStringLiteral("Centro"));
  EXPECT_EQ(Controles(p).cbNumeroCaja->currentText(), QStringLiteral("Caja 1"));
  EXPECT_EQ(Controles(p).edtSerieVentas->text(), QStringLiteral("A"));  // global invoicing: the sale series
  EXPECT_EQ(Controles(p).cmbCajaDevoluciones->currentText(), QStringLiteral("Dev 1"));
  EXPECT_EQ(Controles(p).edtFolioDevolucionesConfig->text(), QStringLiteral("5"));
  EXPECT_EQ(Controles(p).cbTicketImpresora->currentText(), QStringLiteral("Impresora B"));
  EXPECT_EQ(Controles(p).cbTipoFuenteTicket->currentText(), QStringLiteral("Cousine"));
  EXPECT_EQ(Controles(p).edtLinea[0]->text(), QStringLiteral("Ana 1"));
  EXPECT_TRUE(Controles(p).chbxTicketConf->isChecked());
  EXPECT_FALSE(Controles(p).chbxRemisionConf->isChecked());
  EXPECT_TRUE(Controles(p).chbxActivarDesactivarSincAuto->isChecked());
  EXPECT_EQ(Controles(p).lstbxMetodosPago->count(), 2);
  EXPECT_FALSE(Controles(p).ImgRemisionConf->pixmap().isNull());
  EXPECT_EQ(v.Mensaje(), QString());  // nothing is missing yet
  EXPECT_EQ(v.sesion.CajaActual.Caja, QStringLiteral("Caja 1"));
  EXPECT_EQ(v.sesion.IdEmpresaActual, 1);
  // Loading puts the period back to the last week.
  EXPECT_EQ(Valor(v.Bd(), "SELECT PeriodoSinc AS v FROM IdsConfiguracion WHERE ID = 1"),
            QStringLiteral("Una Semana"));

  // Ana saves typed texts with quotes and dashes, a new logo, new returns
  // numbers and a new scale address.
  const QString betoAntes = v.Fila(2, {QStringLiteral("TiempoSincronizacion")});
  const QString registrosBeto = v.Registro(4) + v.Registro(5);
  // Set from code, not by a key or a click, so the rule that one print method clears the other
  // does not act. Both boxes stay ticked and the row below stores "Ticket, Remisión".
  Controles(p).chbxRemisionConf->setChecked(true);
  Controles(p).edtLinea[0]->setText(kTextoDificil);
  // The array counts from 0 and the columns from 1: edtLinea[6] is stored in Linea7, as
  // edtLinea[0] is in Linea1.
  Controles(p).edtLinea[6]->setText(QStringLiteral("'--"));
  Controles(p).memObservacionesRemisionConf->setPlainText(QStringLiteral("Línea \"uno\"\n-- dos 'tres'"));
  Controles(p).edtSerieDevConfig->setText(QStringLiteral("D'A"));
  // The leading zeros test that the folio is stored as a number: "0042" is read back as 42, joined
  // to its series as "D'A/42".
  Controles(p).edtFolioDevolucionesConfig->setText(QStringLiteral("0042"));
  Controles(p).edtUrlBascula->setText(QStringLiteral(" https://nueva:8443 "));
  const QString archivoLogo = v.carpeta.Archivo(QStringLiteral("logo.png"));
  QFile logo(archivoLogo);
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.write(pruebas::LogoPng(Qt::blue));
  // Closing writes out the buffered bytes. Without it the screen could read an incomplete image
  // when the button is pressed.
  logo.close();
  // Answers with the path at once when the screen asks for an image, so the click below needs no
  // further input. The path is captured by copy and does not depend on the local variable.
  p->ElegirImagen = [archivoLogo] { return std::optional<QString>(archivoLogo); };
  QTest::mouseClick(Controles(p).spdbtnSeleccionarImagenRemision, Qt::LeftButton);
  v.Guardar();
  // An assertion rather than an expectation, because none of the row checks below mean anything if
  // the save was refused. Comparing the whole list also rules out a second message next to the
  // success.
  ASSERT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});

  bd::Conexion& bd = v.Bd();
  EXPECT_EQ(Valor(bd, "SELECT Linea1 AS v FROM IdsConfiguracion WHERE ID = 1"), kTextoDificil);
  EXPECT_EQ(Valor(bd, "SELECT Linea7 AS v FROM IdsConfiguracion WHERE ID = 1"), QStringLiteral("'--"));
  EXPECT_EQ(Valor(bd, "SELECT Observaciones AS v FROM IdsConfiguracion WHERE ID = 1"),
            QStringLiteral("Línea \"uno\"\n-- dos 'tres'"));
  EXPECT_EQ(Valor(bd, "SELECT TipoImpresion AS v FROM IdsConfiguracion WHERE ID = 1"),
            QStringLiteral("Ticket, Remisión"));
  EXPECT_EQ(Valor(bd,
                  "SELECT SerieVenta || '/' || FolioVenta AS v FROM idsInformacionVendedor WHERE "
                  "IdsInfoUsuarioVendedor = 3"),
            QStringLiteral("D'A/42"));
  EXPECT_EQ(Valor(bd, "SELECT UrlBascula AS v FROM idsInformacionVendedor WHERE IdsInfoUsuarioVendedor = 1"),
            QStringLiteral("https://nueva:8443"));
  bd::Sentencia logoAna = bd.Preparar("SELECT LogoEmpresa FROM IdsConfiguracion WHERE ID = 1");
  ASSERT_TRUE(logoAna.Siguiente());
  // Decodes the stored image and looks at one pixel instead of comparing bytes, so the check does
  // not depend on how the image was encoded when it was stored.
  EXPECT_EQ(QImage::fromData(logoAna.Datos("LogoEmpresa")).pixelColor(0, 0), QColor(Qt::blue));
  // Beto's row and registers are as they were (the synchronisation period
  // length is one for the whole terminal).
  EXPECT_EQ(v.Fila(2, {QStringLiteral("TiempoSincronizacion")}), betoAntes);
  EXPECT_EQ(v.Registro(4) + v.Registro(5), registrosBeto);
  // The session takes over the saved register too, with the blanks already trimmed, so the address
  // is in use without a new login.
  EXPECT_EQ(v.sesion.CajaActual.UrlBascula, QStringLiteral("https://nueva:8443"));

  // Beto logs in on the same terminal: nothing of Ana's stays on the screen.
  v.Entrar(QStringLiteral("beto"));
  EXPECT_EQ(Controles(p).cbAlmacenSucursal->currentText(), QStringLiteral("Norte"));
  EXPECT_EQ(Controles(p).edtSerieVentas->text(),
            QStringLiteral("FB"));  // no global invoicing: the invoice series
  EXPECT_EQ(Controles(p).edtLinea[0]->text(), QStringLiteral("Beto 1"));
  // Ana's seventh line, her remarks and her logo were all filled in a moment ago. Beto has none of
  // them, so the load has to empty these controls and not merely skip the columns without a value.
  EXPECT_EQ(Controles(p).edtLinea[6]->text(), QString());
  EXPECT_EQ(Controles(p).memObservacionesRemisionConf->toPlainText(), QString());
  EXPECT_TRUE(Controles(p).ImgRemisionConf->pixmap().isNull());
  EXPECT_FALSE(Controles(p).chbxTicketConf->isChecked());
  EXPECT_TRUE(Controles(p).chbxRemisionConf->isChecked());
  EXPECT_FALSE(Controles(p).chbxActivarDesactivarSincAuto->isChecked());
  EXPECT_EQ(Controles(p).cbTicketImpresora->currentText(), QStringLiteral("Impresora A"));
  EXPECT_EQ(v.sesion.IdEmpresaActual, 2);

  // The same check the other way round: now Ana's row and her three registers must survive Beto's
  // save.
  const QString anaAntes = v.Fila(1, {QStringLiteral("TiempoSincronizacion")});
  const QString registrosAna = v.Registro(1) + v.Registro(2) + v.Registro(3);
  Controles(p).edtLinea[1]->setText(QStringLiteral("Beto -- \"2\""));
  Controles(p).cbTipoFuenteTicket->setCurrentText(QStringLiteral("Space Mono"));
  v.Guardar();
  ASSERT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
  EXPECT_EQ(Valor(bd, "SELECT Linea2 || '|' || Fuente AS v FROM IdsConfiguracion WHERE ID = 2"),
            QStringLiteral("Beto -- \"2\"|Space Mono"));
  bd::Sentencia logoBeto = bd.Preparar("SELECT length(LogoEmpresa) AS n FROM IdsConfiguracion WHERE ID = 2");
  ASSERT_TRUE(logoBeto.Siguiente());
  // Length 0 shows that Beto's save did not write Ana's logo, which this same screen had displayed
  // before he logged in.
  EXPECT_EQ(logoBeto.Entero("n"), 0);
  EXPECT_EQ(v.Fila(1, {QStringLiteral("TiempoSincronizacion")}), anaAntes);
  EXPECT_EQ(v.Registro(1) + v.Registro(2) + v.Registro(3), registrosAna);

  // And Ana gets her own texts back.
  v.Entrar(QStringLiteral("ana"));
  EXPECT_EQ(Controles(p).edtLinea[0]->text(), kTextoDificil);
  EXPECT_EQ(Controles(p).edtLinea[1]->text(), QStringLiteral("Ana 2"));
}

TEST(PantallaConfiguracion, ASaveNamesTheRegistersSellerInTheToolbar) {
  Configuracion v;
  // The seller's id is read from the register's own row and then used as IdVendedorServidor below.
  // That link is how the save finds the name, so a fixed number here would break as soon as the
  // seeded data changed.
  const int idVendedor = Valor(v.Bd(),
                               "SELECT IdInfoVendedor AS v FROM idsInformacionVendedor WHERE Caja = 'Caja 1' "
                               "AND TipoCaja = 1")
                             .toInt();
  v.Bd()
      .Preparar(
          "INSERT INTO IdsVendedores (IdVendedorServidor, IdEmpresa, NombreUsuario) VALUES (:PId, 1, 'Ana "
          "Pérez')")
      .Enlazar("PId", idVendedor)
      .Ejecutar();
  v.Guardar();
  ASSERT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
  // The toolbar shows the seller's NombreUsuario from the new row, not the login name "ana".
  EXPECT_EQ(v.ventana.usuarioEnBarra, QStringLiteral("Ana Pérez"));
}

// The PDF choice is added after the printers, so its index moves with their number: 2 with two
// printers, 0 with none, 1 with one. What the store keeps is the mark "#PDF", neither the index
// nor the text shown, and each load has to turn the mark back into the right entry.
TEST(PantallaConfiguracion, TheNoPrinterChoiceFollowsThePrintersAndRoundTripsAsItsMark) {
  Configuracion v;
  ui::PantallaConfiguracion* p = v.p;
  const QString sinImpresora = QStringLiteral("Sin impresora (tickets en PDF)");
  // Two printers and the PDF choice.
  ASSERT_EQ(Controles(p).cbTicketImpresora->count(), 3);
  EXPECT_EQ(Controles(p).cbTicketImpresora->itemText(0),
            QStringLiteral("Impresora A"));  // printers keep their index
  EXPECT_EQ(Controles(p).cbTicketImpresora->itemText(1), QStringLiteral("Impresora B"));
  EXPECT_EQ(Controles(p).cbTicketImpresora->itemText(2), sinImpresora);
  EXPECT_EQ(Controles(p).cbTicketImpresora->currentIndex(), 1);

  Controles(p).cbTicketImpresora->setCurrentIndex(2);
  v.Guardar();
  ASSERT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
  EXPECT_EQ(Valor(v.Bd(), "SELECT ImpresoraTicket AS v FROM IdsConfiguracion WHERE ID = 1"),
            QStringLiteral("#PDF"));

  // Loaded again on a terminal without printers: the choice is still there.
  p->ListarImpresoras = [] { return QStringList(); };
  // Logging in again is what fills the combo from the new list; replacing the function alone
  // changes nothing on the screen.
  v.Entrar(QStringLiteral("ana"));
  ASSERT_EQ(Controles(p).cbTicketImpresora->count(), 1);
  EXPECT_EQ(Controles(p).cbTicketImpresora->currentText(), sinImpresora);

  // A real printer chosen again is stored by its name.
  p->ListarImpresoras = [] { return QStringList{QStringLiteral("Impresora A")}; };
  v.Entrar(QStringLiteral("ana"));
  // The choice is found again at index 1, behind the single printer, although it was saved when it
  // stood at index 2.
  EXPECT_EQ(Controles(p).cbTicketImpresora->currentIndex(), 1);
  Controles(p).cbTicketImpresora->setCurrentIndex(0);
  v.avisos.mensajes.clear();
  v.Guardar();
  ASSERT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
  EXPECT_EQ(Valor(v.Bd(), "SELECT ImpresoraTicket AS v FROM IdsConfiguracion WHERE ID = 1"),
            QStringLiteral("Impresora A"));
}

// The boxes take one method at a time, and "Ticket" is refused only while
// the printer list is empty: the PDF choice is somewhere to print.
TEST(PantallaConfiguracion, ThePrintMethodsExcludeEachOtherAndTicketNeedsSomewhereToPrint) {
  const QString sinImpresoras = QStringLiteral("No se encontraron impresoras en el sistema");
  struct Caso {
    // One row of the table: the printers offered, whether the PDF entry is selected beforehand,
    // which box is pressed, and the state of both boxes and the message expected afterwards. An
    // empty mensaje means that no message may appear.
    const char* caso;
    QStringList impresoras;
    bool pdfElegido;
    bool marcarTicket;  // else "Remisión"
    bool ticket, remision;
    QString mensaje;
    // Tells apart two situations that look alike: with no printers the combo still offers the PDF
    // entry, while here it is cleared after the load and has nothing to print to.
    bool listaVacia = false;  // the printer combo holds nothing at all
  };
  const Caso casos[] = {
      {"ticket clears remission", {QStringLiteral("Impresora A")}, false, true, true, false, {}},
      {"remission clears ticket", {QStringLiteral("Impresora A")}, false, false, false, true, {}},
      {"no printer, only the PDF choice offered: ticket taken", {}, false, true, true, false, {}},
      {"no printer, the PDF choice: ticket taken", {}, true, true, true, false, {}},
      {"no printer: remission still taken", {}, false, false, false, true, {}},
      {"an empty list: ticket refused, remission kept", {}, false, true, false, true, sinImpresoras, true},
  };
  // One screen serves every case, since each case logs in again and so starts from Ana's stored
  // row and an empty message list. Nothing is saved inside the loop, so that row stays as seeded.
  Configuracion v;
  ui::PantallaConfiguracion* p = v.p;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // The function keeps a reference to the table's element, not a copy. That holds because the
    // table outlives the screen's use of it, including the login after the loop, which still calls
    // the function of the last case and gets no printers.
    p->ListarImpresoras = [&c] { return c.impresoras; };
    v.Entrar(QStringLiteral("ana"));
    // The PDF entry is the last one, so count() - 1 finds it for any number of printers. An index
    // of -1 leaves the combo with nothing selected.
    Controles(p).cbTicketImpresora->setCurrentIndex(c.pdfElegido ? Controles(p).cbTicketImpresora->count() - 1
                                                                 : -1);
    if (c.listaVacia) Controles(p).cbTicketImpresora->clear();
    // Starts from the opposite state: the box about to be pressed is off and the other one is on.
    // For "ticket clears remission" that is ticket off and remission on, so a pass needs the key
    // both to tick one box and to clear the other.
    Controles(p).chbxTicketConf->setChecked(!c.marcarTicket);
    Controles(p).chbxRemisionConf->setChecked(c.marcarTicket);
    // The space key toggles the box as a user does, which sets off the exclusion and the printer
    // check. In the last case the tick is refused, so the remission set just above stays on.
    QTest::keyClick(c.marcarTicket ? Controles(p).chbxTicketConf : Controles(p).chbxRemisionConf,
                    Qt::Key_Space);
    EXPECT_EQ(Controles(p).chbxTicketConf->isChecked(), c.ticket);
    EXPECT_EQ(Controles(p).chbxRemisionConf->isChecked(), c.remision);
    EXPECT_EQ(v.avisos.mensajes, c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
  }
  // Both, as an older version stored them, load as the ticket alone.
  v.Bd().Ejecutar("UPDATE IdsConfiguracion SET TipoImpresion = 'Ticket, Remisión' WHERE ID = 1");
  // Loading applies the one-method rule too: when the stored text names both, the ticket wins.
  v.Entrar(QStringLiteral("ana"));
  EXPECT_TRUE(Controles(p).chbxTicketConf->isChecked());
  EXPECT_FALSE(Controles(p).chbxRemisionConf->isChecked());
}

// Each case spoils one field of a valid screen and saves. The save has to name just that field,
// turn just its mark red, show no notice and leave the store as it was.
TEST(PantallaConfiguracion, EachMissingFieldGivesItsOwnTextAndStoresNothing) {
  struct Caso {
    const char* caso;
    // Receives the set of pointers to the screen's widgets, so what it clears or selects changes
    // the live screen.
    std::function<void(pruebas::ControlesConfiguracion&)> quitar;
    const char* texto;
    // Null stands for a case in which none of the lblObligatorio marks turns red.
    const char* marca;  // the mark that turns red; none for the last three
  };
  // Copied into the case that uses it. Tomorrow is the nearest date that must be refused; today is
  // accepted, as the end of this test shows.
  const QDate manana = QDate::currentDate().addDays(1);
  // A field can count as missing while it holds something: the placeholder register is a selected
  // entry, a font size of 0 is a number, and the address is two blanks. The checks therefore have
  // to look at the value and not only at whether there is one.
  const Caso casos[] = {
      {"no branch", [](auto& p) { p.cbAlmacenSucursal->setCurrentIndex(-1); }, "Almacen",
       "lblObligatorioNumeroSucursal"},
      {"no sales register", [](auto& p) { p.cbNumeroCaja->setCurrentIndex(-1); }, "Caja Venta",
       "lblObligatorioCajaVenta"},
      {"placeholder sales register",
       [](auto& p) {
         // The placeholder is added as a real entry at the end and then selected, so the combo's
         // index is valid and only its text tells that there is no register.
         p.cbNumeroCaja->addItem(QStringLiteral("No cuenta con caja de venta asignada"));
         p.cbNumeroCaja->setCurrentIndex(p.cbNumeroCaja->count() - 1);
       },
       "Caja Venta", "lblObligatorioCajaVenta"},
      {"empty sales series", [](auto& p) { p.edtSerieVentas->clear(); }, "Serie Venta",
       "lblObligatorioSerieConfig"},
      {"empty sales folio", [](auto& p) { p.edtFolioVentas->clear(); }, "Folio Venta",
       "lblObligatorioFolioVentaConfig"},
      {"empty returns series", [](auto& p) { p.edtSerieDevConfig->clear(); }, "Serie Dev.",
       "lblObligatorioSerieDevolucion"},
      {"empty returns folio", [](auto& p) { p.edtFolioDevolucionesConfig->clear(); }, "No. Folio Dev.",
       "lblObligatorioFolioDevolucion"},
      {"no form of payment", [](auto& p) { p.lstbxMetodosPago->clear(); }, "Método de pago",
       "lblObligatorioMetodoPago"},
      {"no print method", [](auto& p) { p.chbxTicketConf->setChecked(false); },
       "Indique un método de impresión", nullptr},
      {"no printer", [](auto& p) { p.cbTicketImpresora->setCurrentIndex(-1); },
       "Indique una impresora para el Ticket", "lblObligatorioImpresora"},
      {"no font", [](auto& p) { p.cbTipoFuenteTicket->setCurrentIndex(-1); }, "Indique un tipo de fuente",
       "lblObligatorioFuente"},
      {"font size 0", [](auto& p) { p.edtTamanoFuenteTicket->setText(QStringLiteral("0")); },
       "Indique un tamaño de fuente", "lblObligatorioTamaño"},
      {"no back-office address", [](auto& p) { p.edtURLServicioWeb->setText(QStringLiteral("  ")); },
       "Indique una URL para los servicios web", nullptr},
      {"custom period starting tomorrow",
       [manana](auto& p) {
         // The custom period is chosen first, since the starting date counts only for that period.
         p.cmbPeriodoSincronizacion->setCurrentText(QStringLiteral("Personalizado"));
         p.deFechaInicial->setDate(manana);
       },
       "No puede asignar una fecha inicial mayor a la fecha actual", nullptr},
      {"no period",
       [](auto& p) { p.cmbPeriodoSincronizacion->setCurrentText(QStringLiteral("Seleccione..")); },
       "Es necesario indicar un periodo de sincronización", nullptr},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // A new screen for each case; on a shared one the field emptied by an earlier case would also
    // appear in the message.
    Configuracion v;
    const QString antes = v.Todo();
    pruebas::ControlesConfiguracion controles = Controles(v.p);
    caso.quitar(controles);
    v.Guardar();
    // The message is a heading, the missing fields and a full stop. Matching the whole text also
    // shows that no second field was reported; two fields are joined by a comma, as in "Serie
    // Venta, Folio Venta." below.
    EXPECT_EQ(v.Mensaje(), QStringLiteral("Los siguientes campos son obligatorios: ") +
                               QString::fromUtf8(caso.texto) + QLatin1Char('.'));
    EXPECT_EQ(v.Todo(), antes);
    EXPECT_TRUE(v.avisos.mensajes.isEmpty());
    // Goes through every label whose name starts with lblObligatorio, so a mark that turns red by
    // mistake fails the case as well. The null mark is tested first and makes the expected value
    // false for every label.
    for (QLabel* marca : v.p->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblObligatorio")))) {
      const bool roja = marca->styleSheet().contains(QStringLiteral("#FF0000"));
      EXPECT_EQ(roja, caso.marca && marca->objectName() == QString::fromUtf8(caso.marca))
          << marca->objectName().toStdString();
    }
    // The print method has no label of its own: the frame Rectangle6 turns red instead, and must
    // do so in that case alone.
    EXPECT_EQ(Controles(v.p).Rectangle6->styleSheet().contains(QStringLiteral("#FF0000")),
              QString::fromUtf8(caso.texto).contains(QStringLiteral("método de impresión")));
  }

  // A register without series and folios leaves both empty, and both fail.
  Configuracion v;
  Controles(v.p).cbNumeroCaja->setCurrentText(QStringLiteral("Caja 3"));
  // The series cannot be typed for this register, yet an empty series still stops the save.
  EXPECT_FALSE(Controles(v.p).edtSerieVentas->isEnabled());
  v.Guardar();
  EXPECT_EQ(v.Mensaje(), QStringLiteral("Los siguientes campos son obligatorios: Serie Venta, Folio Venta."));
  // The placeholder returns register skips the returns checks and writes no
  // returns register; a custom period starting today is stored.
  Controles(v.p).cbNumeroCaja->setCurrentText(QStringLiteral("Caja 1"));
  // Index 0 is the placeholder. The expected text below still starts with "Dev 1", so the returns
  // register stored earlier is kept and not overwritten with the placeholder.
  Controles(v.p).cmbCajaDevoluciones->setCurrentIndex(0);
  Controles(v.p).cmbPeriodoSincronizacion->setCurrentText(QStringLiteral("Personalizado"));
  Controles(v.p).deFechaInicial->setDate(QDate::currentDate());
  v.Guardar();
  // Nothing missing: no heading left alone above nothing.
  EXPECT_EQ(v.Mensaje(), QString());
  // Reads three columns as one text. The starting date is stored as day/month/year text, so a
  // change of format would show here.
  EXPECT_EQ(
      Valor(v.Bd(),
            "SELECT NumeroCajaDevolucion || '|' || PeriodoSinc || '|' || FechaInicioSinc AS v FROM "
            "IdsConfiguracion WHERE ID = 1"),
      QStringLiteral("Dev 1|Personalizado|") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Unlike a missing field, these failures come up while the values are converted or written, and
// are shown as a notice. Some strike after part of the work may already be done, so the test asks
// for the whole store and the session to be as they were, not only for the right text.
TEST(PantallaConfiguracion, AFailedSaveLeavesTheStoreAndTheSessionAsTheyWere) {
  struct Caso {
    const char* caso;
    // Runs after the other changes and before the snapshot, so a trigger or a renamed table
    // belongs to the starting state and does not count as something the save did.
    std::function<void(Configuracion&)> preparar;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"returns folio not a whole number",
       [](Configuracion& v) { Controles(v.p).edtFolioDevolucionesConfig->setText(QStringLiteral("12a")); },
       "El folio de devoluciones debe ser un número entero."},
      {"returns folio past the whole numbers the store keeps",
       [](Configuracion& v) {
         // One more than 2147483647, the largest signed 32-bit whole number. It is made of digits
         // only, so a check of the characters would let it through; the range has to be checked
         // too.
         Controles(v.p).edtFolioDevolucionesConfig->setText(QStringLiteral("2147483648"));
       },
       "El folio de devoluciones debe ser un número entero."},
      {"font size not a whole number",
       [](Configuracion& v) { Controles(v.p).edtTamanoFuenteTicket->setText(QStringLiteral("12a")); },
       "El tamaño de letra debe ser un número entero."},
      {"the store refuses a write half-way",
       [](Configuracion& v) {
         // The trigger makes every update of the registers fail with this text. In SQLite,
         // RAISE(ABORT) undoes the failing statement but leaves the transaction open, so anything
         // written before it goes away only if the save rolls back.
         v.Bd().Ejecutar(
             "CREATE TRIGGER falla BEFORE UPDATE ON idsInformacionVendedor BEGIN SELECT RAISE(ABORT, 'disco "
             "lleno'); END");
       },
       "ErrorBD error raised, with message : disco lleno"},
      {"the store refuses the tables to update",
       [](Configuracion& v) {
         // Fails in a different table, so at another point of the save, where the message has its
         // own prefix.
         v.Bd().Ejecutar(
             "CREATE TRIGGER falla BEFORE UPDATE ON IdsTablasAActualizar BEGIN SELECT RAISE(ABORT, 'disco "
             "lleno'); END");
       },
       "ErrorBD Error al guardar tablas a actualizar : disco lleno"},
      {"no sync period length", [](Configuracion& v) { Controles(v.p).TimeEdit1->setTime(QTime(0, 0)); },
       "Capture un tiempo de sincronización válido"},
      // Read before anything is stored: the session never mixes two companies.
      {"the chosen company's price-list currencies cannot be read",
       [](Configuracion& v) { v.Bd().Ejecutar("ALTER TABLE IdsEmpresasExtras RENAME TO Apartada"); },
       "LecturaFallida error raised, with message : No se pudo leer la moneda de las listas de precios: no "
       "such table: IdsEmpresasExtras"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Configuracion v;
    ui::PantallaConfiguracion* p = v.p;
    // A different branch and register chosen, and every field changed.
    Controles(p).cbAlmacenSucursal->setCurrentText(QStringLiteral("Centro"));
    Controles(p).cbNumeroCaja->setCurrentText(QStringLiteral("Caja 1"));
    // Together with the changes below, this gives the save something new to write in several
    // tables. A save that stopped half-way and kept its first part would then differ from the
    // snapshot.
    Controles(p).lstbxMetodosPago->addItem(QStringLiteral("Vales"));
    Controles(p).chbxRemisionConf->setChecked(true);
    Controles(p).edtLinea[3]->setText(kTextoDificil);
    Controles(p).edtUrlBascula->setText(QStringLiteral("https://cambiada:1"));
    // Flipped rather than set, so the value differs from the stored one whatever was loaded.
    Controles(p).casillasTablas[0]->setChecked(!Controles(p).casillasTablas[0]->isChecked());
    caso.preparar(v);
    const QString antes = v.Todo();
    const TCaja cajaAntes = v.sesion.CajaActual;
    const QString formatoAntes = v.sesion.FormatoNumero;
    const int monedaAntes = v.sesion.IdMonedaEmpresa;
    // A number that none of the logins here gives the session, where the users' companies are 1
    // and 2. If a failed save took over the chosen branch's company, the 77 would be gone.
    v.sesion.IdEmpresaActual = 77;
    v.Guardar();
    EXPECT_EQ(v.avisos.mensajes, QStringList{QString::fromUtf8(caso.mensaje)});
    EXPECT_EQ(v.Todo(), antes);
    EXPECT_EQ(v.sesion.IdEmpresaActual, 77);
    EXPECT_EQ(v.sesion.CajaActual.UrlBascula, cajaAntes.UrlBascula);
    EXPECT_EQ(v.sesion.FormatoNumero, formatoAntes);
    EXPECT_EQ(v.sesion.IdMonedaEmpresa, monedaAntes);
    // The remission box was ticked above, so a session updated before the save had succeeded would
    // show true here.
    EXPECT_FALSE(v.sesion.ImprimeRemision);
  }
}

TEST(PantallaConfiguracion, FormsOfPaymentUnknownToTheTerminalAreDroppedOnSave) {
  Configuracion v;
  // Put straight into the list, past the button and its checks, to bring a name to the save that
  // the terminal does not know.
  Controles(v.p).lstbxMetodosPago->addItem(QStringLiteral("Cheque"));  // not in IdsFormasPago
  Controles(v.p).cbMetodosPagoSel->setCurrentText(QStringLiteral("Tarjeta"));
  QTest::mouseClick(Controles(v.p).spdbtnAgregarMetodoPagoLista, Qt::LeftButton);
  // Tarjeta is already in the list, so the button refuses it; only the notice tells the user why
  // nothing was added.
  EXPECT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("El método ya se encuentra en la lista")});
  v.avisos.mensajes.clear();
  v.Guardar();
  // Each part is the id, the name and the reference flag run together: "2Tarjeta1" is id 2,
  // Tarjeta, flag 1. Cheque is absent and the two known forms keep the ids 1 and 2.
  EXPECT_EQ(Valor(v.Bd(),
                  "SELECT group_concat(IdCatalogoFormaPago || Nombre || UsaReferencia) AS v FROM "
                  "(SELECT * FROM IdsCatalogoFormaPago ORDER BY 1)"),
            QStringLiteral("1Efectivo0,2Tarjeta1"));

  // Removing a stored one deletes it at once; one never stored only leaves the list.
  Controles(v.p).lstbxMetodosPago->setCurrentRow(1);
  // Row 1 is Tarjeta, since rows count from 0. No save follows: the check below reads the store
  // straight after the click.
  QTest::mouseClick(Controles(v.p).spdbtneliminarRegistroMetodoPagoConf, Qt::LeftButton);
  // Only the last message is compared, because the list still holds the one from the save above.
  EXPECT_EQ(v.avisos.mensajes.last(), QStringLiteral("Forma de pago eliminada"));
  EXPECT_EQ(Valor(v.Bd(), "SELECT group_concat(Nombre) AS v FROM IdsCatalogoFormaPago"),
            QStringLiteral("Efectivo"));
  Controles(v.p).lstbxMetodosPago->addItem(QStringLiteral("Vales"));
  Controles(v.p).lstbxMetodosPago->setCurrentRow(1);
  QTest::mouseClick(Controles(v.p).spdbtneliminarRegistroMetodoPagoConf, Qt::LeftButton);
  // One entry is left, Efectivo. This also shows that the save had taken Cheque out of the list:
  // had it stayed, it would have been at row 1 and two entries would remain.
  EXPECT_EQ(Controles(v.p).lstbxMetodosPago->count(), 1);
  EXPECT_EQ(Valor(v.Bd(), "SELECT count(*) AS v FROM IdsCatalogoFormaPago"), QStringLiteral("1"));
}

TEST(PantallaConfiguracion, TheAccessCheckAfterSavingCountsTheUsersOwnPermissions) {
  Configuracion v;
  auto* paginas = v.ventana.findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
  // A bare widget under the sale page's name is enough, because the test only asks which page is
  // current after the save.
  auto* venta = new QWidget(paginas);
  venta->setObjectName(QStringLiteral("tbitemMainPos"));
  v.ventana.AgregarPagina(ui::Pagina::Venta, venta);
  // Starting on the settings page makes staying there different from being moved to the sale page.
  paginas->setCurrentWidget(v.p);
  bool preparada = false, conDevolucion = false;
  // Records that the screen asked for the sale page to be prepared, and with which argument. It
  // writes to locals of this test, so it must not be called after they are gone.
  v.p->PrepararPantallaVenta = [&](bool devolucion) { preparada = true, conDevolucion = devolucion; };

  // 500 is Ana's user id. With Beto's permissions still in the table, a check that counted every
  // row would find some and let her through.
  v.Bd().Ejecutar("DELETE FROM IdsPermisosAcceso WHERE IdUsuario = 500");  // beto keeps his
  v.Guardar();
  // The order of the two messages matters: the settings are saved first and stay saved, and only
  // then is the user stopped.
  EXPECT_EQ(v.avisos.mensajes,
            (QStringList{QStringLiteral("Configuración guardada con éxito"),
                         QStringLiteral("El usuario no cuenta con permisos de acceso al sistema!")}));
  EXPECT_EQ(paginas->currentWidget(), v.p);
  EXPECT_FALSE(preparada);

  // A single permission is enough to pass, so the check asks whether there is one and not for a
  // particular number of them.
  v.Bd().Ejecutar("INSERT INTO IdsPermisosAcceso (IdUsuario, IdPermiso) VALUES (500, 1)");
  v.avisos.mensajes.clear();
  v.Guardar();
  EXPECT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
  EXPECT_EQ(paginas->currentWidget(), venta);
  EXPECT_TRUE(preparada);
  EXPECT_TRUE(conDevolucion);
  EXPECT_EQ(v.sesion.CajaActual.Caja, QStringLiteral("Caja 1"));
  EXPECT_TRUE(v.sesion.ImprimeTicket);
}

}  // namespace

namespace {

// The settings and utilities screens of the whole terminal, "ana" on the
// login page.
struct ConfiguracionEnTerminal : pruebas::Ventana {
  // The real window takes the user from the login page's text, not from a field as the fake shell
  // does. That text therefore has to be set before the load. Messages from the start-up are
  // cleared just before it, so the tests see only those that follow.
  ConfiguracionEnTerminal() : Ventana({{QStringLiteral("WSDL"), QStringLiteral("http://backoffice/")}}) {
    pruebas::SembrarTienda(ventana->almacen().DatosLumeqsysVR());
    pruebas::AbrirTurnosDeLasCajas(ventana->almacen().DatosLumeqsysVR());
    p = ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"));
    p->ListarImpresoras = [] {
      return QStringList{QStringLiteral("Impresora A"), QStringLiteral("Impresora B")};
    };
    Controles(ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage")))
        .EditUsuario->setText(QStringLiteral("ana"));
    avisos->mensajes.clear();
    p->CargarConfiguracion();
  }
  // The window shown and active at 1366x768 on the settings page.
  ::testing::AssertionResult MostrarPagina() {
    // Needed by every test that works with focus or keys, since Qt reports no focus widget for the
    // application while its window is inactive. The result carries a text, so a failure says
    // whether the window or the page was the trouble.
    ventana->resize(1366, 768);
    ventana->show();
    // Activation is granted by the window system some time after show(), so it has to be waited
    // for.
    if (!QTest::qWaitForWindowActive(ventana.get())) return ::testing::AssertionFailure() << "not active";
    if (!ventana->MostrarPagina(ui::Pagina::Configuracion)) return ::testing::AssertionFailure() << "no page";
    return ::testing::AssertionSuccess();
  }
  ui::PantallaConfiguracion* p = nullptr;
};

// On a 1366x768 screen the page fits whole, its right column clear of the
// scroll bar; on a smaller one it is taller than its place: a keyboard user
// starts in the first combo and sees every control Tab reaches, down to
// "Guardar Configuración" (within the whole window's layout).
TEST(PantallaConfiguracion, TheFirstComboTakesTheFocusAndTheScrollFollowsTheTabsDownToSave) {
  ConfiguracionEnTerminal v;
  ASSERT_TRUE(v.MostrarPagina());
  EXPECT_EQ(pruebas::NombreFoco(), QStringLiteral("cbAlmacenSucursal"));
  {
    // A combo holding the focus shows it on its frame, and gives it up with the focus.
    QComboBox* almacen = Controles(v.p).cbAlmacenSucursal;
    // Draws the combo afresh at each call and reads the middle pixel of its top row, which lies on
    // the frame. The value compared is opaque, as its leading FF is the alpha part.
    const auto marco = [almacen] { return almacen->grab().toImage().pixel(almacen->width() / 2, 0); };
    EXPECT_EQ(marco(), 0xFF482681);
    pruebas::Tab();
    EXPECT_EQ(pruebas::NombreFoco(), QStringLiteral("cbNumeroCaja"));
    EXPECT_NE(marco(), 0xFF482681);
    // Puts the focus back at the start, so the walk below covers the page from the first combo.
    almacen->setFocus();
  }
  auto* area = v.p->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  // Translates the widget's rectangle into the coordinates of the visible area and asks for the
  // whole of it to be inside. A control cut off at an edge counts as not seen.
  const auto aLaVista = [area](QWidget* w) {
    const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(r);
  };
  QWidget* guardar = Controles(v.p).spdbtnGuardarConfiguracionDentro;
  for (QWidget* w : std::initializer_list<QWidget*>{guardar, Controles(v.p).edtLinea[0]})
    EXPECT_TRUE(aLaVista(w)) << w->objectName().toStdString();
  v.ventana->resize(1024, 600);
  // The new size reaches the layouts through events; measured without this, the positions could
  // still be the old ones.
  QCoreApplication::processEvents();
  // A condition for the rest: if the button were already in view, the walk would pass without any
  // scrolling having taken place.
  ASSERT_FALSE(aLaVista(guardar)) << "the page fits: nothing to scroll to";
  // The limit ends the loop when the Tab order never reaches the button, and the assertion after
  // it then reports that. Each stop is checked as it is reached, so a failure names the control
  // that was out of view.
  for (int tabs = 0; QApplication::focusWidget() != guardar && tabs < 60; ++tabs) {
    pruebas::Tab();
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(aLaVista(foco)) << foco->objectName().toStdString();
  }
  ASSERT_EQ(QApplication::focusWidget(), guardar);
  QTest::keyClick(guardar, Qt::Key_Return);
  EXPECT_EQ(v.avisos->mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
}

// Alt+G is "Guardar Configuración" alone: pressed anywhere on the page it
// saves, as Enter on the button does.
TEST(PantallaConfiguracion, AltGSavesFromAnywhereOnThePage) {
  ConfiguracionEnTerminal v;
  ASSERT_TRUE(v.MostrarPagina());
  // Counts the visible buttons that answer to Alt+G. Qt treats a letter shared by two of them as
  // ambiguous and then clicks neither, so exactly one is required. Buttons on pages that are not
  // showing are left out by isVisible.
  int conLaLetra = 0;
  for (const QAbstractButton* b : v.ventana->findChildren<QAbstractButton*>())
    if (b->isVisible() && QKeySequence::mnemonic(b->text()) == QKeySequence(Qt::ALT | Qt::Key_G))
      ++conLaLetra;
  EXPECT_EQ(conLaLetra, 1);
  // A text field is a demanding place to start from, because it takes letters itself.
  Controles(v.p).edtUrlBascula->setFocus();
  // A letter presses its button as a short animated click.
  QSignalSpy pulsado(Controles(v.p).spdbtnGuardarConfiguracionDentro, &QPushButton::clicked);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
  // The count is looked at first because wait() waits for a new signal. If the click had already
  // happened, waiting for another would run to the time limit and fail.
  ASSERT_TRUE(pulsado.count() > 0 || pulsado.wait(20000));
  EXPECT_EQ(v.avisos->mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
}

// A save that finds a field missing leaves the message and both buttons
// seen whole, the page's margin below them, whether the page fits its place
// or has to scroll (a window with the toolbar or a title bar at 1366x768, a
// smaller screen).
TEST(PantallaConfiguracion, AFailedSaveShowsTheMessageAndBothButtonsWhole) {
  // Each case takes more away: the message grows, and wraps in a narrower window.
  const std::pair<const char*, std::function<void(const pruebas::ControlesConfiguracion&)>> casos[] = {
      {"the print method", [](const auto& c) { c.chbxTicketConf->setChecked(false); }},
      {"and the register and the ticket's font",
       [](const auto& c) {
         // Nothing is put back between cases, so this one still has the print method missing from
         // the case before, and the next adds to both.
         c.cbNumeroCaja->setCurrentIndex(-1);
         c.cbTipoFuenteTicket->setCurrentIndex(-1);
         c.edtTamanoFuenteTicket->clear();
       }},
      {"and the branch, the address, the printer and the forms of payment",
       [](const auto& c) {
         c.cbAlmacenSucursal->setCurrentIndex(-1);
         c.edtURLServicioWeb->clear();
         c.cbTicketImpresora->setCurrentIndex(-1);
         c.lstbxMetodosPago->clear();
       }},
  };
  // Each size gets a new window, so the fields emptied by the three cases add up within one size
  // and start full again at the next.
  for (const QSize tamano : {QSize(1366, 768), QSize(1366, 720), QSize(1366, 700), QSize(1024, 600)}) {
    ConfiguracionEnTerminal v;
    ASSERT_TRUE(v.MostrarPagina());
    auto* area = v.p->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    const auto c = Controles(v.p);
    v.ventana->resize(tamano);
    QCoreApplication::processEvents();
    for (const auto& [caso, quitar] : casos) {
      SCOPED_TRACE(std::to_string(tamano.height()) + ": " + caso);
      // Back to the top, so that it is the save that brings the page to its end and not the
      // position left by the previous case. Where the page fits there is nothing to scroll: value
      // and maximum are both 0 and the check below still holds.
      area->verticalScrollBar()->setValue(0);
      quitar(c);
      QTest::mouseClick(c.spdbtnGuardarConfiguracionDentro, Qt::LeftButton);
      // The layouts settle over several passes of the event loop.
      QTest::qWait(100);
      ASSERT_FALSE(c.lblMensajeObligatoriosConfig->text().isEmpty());
      // At the page's end: its own margin shows below the buttons.
      EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
      // For the buttons the surrounding widget is measured, which is a stricter demand than the
      // button's own rectangle. The cast gives the braced list one element type; without it the
      // loop would not compile.
      for (QWidget* w :
           {static_cast<QWidget*>(c.lblMensajeObligatoriosConfig), c.spdbtnSincronizarConfig->parentWidget(),
            c.spdbtnGuardarConfiguracionDentro->parentWidget()}) {
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(r))
            << w->objectName().toStdString() << " bottom " << r.bottom() << " of "
            << area->viewport()->height();
      }
    }
  }
}

// Every choice in a combo of the page, by any road of keys, leaves the focus
// where the next Tab carries on: on the combo, or (Tab in its open list) on
// the next control the choice left available.
struct EleccionPorTeclas {
  const char* combo;
  // Pressed one after another, each on the widget that has the focus at that moment. One entry can
  // thus open the list, move inside it and leave it.
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;
  const char* elegido;
  const char* foco;       // after the keys
  const char* siguiente;  // after one more Tab
};

// Found by the test library through the parameter's type, so it has to stay in the same namespace
// as the struct. Failures then name the combo and the choice instead of printing raw bytes.
void PrintTo(const EleccionPorTeclas& caso, std::ostream* os) { *os << caso.combo << " -> " << caso.elegido; }

// Holds no state: each case builds a window of its own, so the choices of one case do not reach
// the next.
class EleccionPantallaConfiguracion : public ::testing::TestWithParam<EleccionPorTeclas> {};

TEST_P(EleccionPantallaConfiguracion, LeavesTheFocusWhereTheNextTabCarriesOn) {
  const EleccionPorTeclas& caso = GetParam();
  ConfiguracionEnTerminal v;
  ASSERT_TRUE(v.MostrarPagina());
  auto* combo = v.p->findChild<QComboBox*>(QLatin1String(caso.combo));
  ASSERT_NE(combo, nullptr);
  // Gives the focus the way Tab would, since a widget can react differently to a click or to a
  // call from code.
  combo->setFocus(Qt::TabFocusReason);
  for (const auto& [tecla, modificadores] : caso.teclas) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The target is looked up again for every key, because opening the list can move the focus
    // from the combo to the list.
    QTest::keyClick(QApplication::focusWidget(), tecla, modificadores);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(combo->currentText(), QString::fromUtf8(caso.elegido));
  // A list left open would take the next Tab for itself, and the last check would then measure the
  // wrong thing.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(pruebas::NombreFoco().toStdString(), caso.foco);
  pruebas::Tab();
  EXPECT_EQ(pruebas::NombreFoco().toStdString(), caso.siguiente);
}

constexpr auto kNada = Qt::NoModifier;

// The paths cover changing the choice with the list closed, opening it with F4, Alt+Down or Space,
// and leaving it with Return, Tab, Shift+Tab or Escape. Tab in the open list does two things at
// once: it takes the marked entry and moves on, so from cbNumeroCaja the focus is already on
// cmbCajaDevoluciones and one more Tab gives edtSerieDevConfig. Escape takes nothing, so the
// branch stays "Centro". End reaches the PDF choice because that entry comes last.
INSTANTIATE_TEST_SUITE_P(
    Caminos, EleccionPantallaConfiguracion,
    ::testing::Values(
        EleccionPorTeclas{
            "cbNumeroCaja", {{Qt::Key_Down, kNada}}, "Caja 3", "cbNumeroCaja", "cmbCajaDevoluciones"},
        EleccionPorTeclas{"cbNumeroCaja",
                          {{Qt::Key_F4, kNada}, {Qt::Key_Down, kNada}, {Qt::Key_Return, kNada}},
                          "Caja 3",
                          "cbNumeroCaja",
                          "cmbCajaDevoluciones"},
        EleccionPorTeclas{"cbNumeroCaja",
                          {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Down, kNada}, {Qt::Key_Tab, kNada}},
                          "Caja 3",
                          "cmbCajaDevoluciones",
                          "edtSerieDevConfig"},
        EleccionPorTeclas{"cmbCajaDevoluciones",
                          {{Qt::Key_F4, kNada}, {Qt::Key_Up, kNada}, {Qt::Key_Tab, Qt::ShiftModifier}},
                          "No cuenta con caja de devoluciones asignada",
                          "cbNumeroCaja",
                          "cmbCajaDevoluciones"},
        // The placeholder leaves the returns series and folio as they were.
        EleccionPorTeclas{"cmbCajaDevoluciones",
                          {{Qt::Key_Up, kNada}},
                          "No cuenta con caja de devoluciones asignada",
                          "cmbCajaDevoluciones",
                          "edtSerieDevConfig"},
        EleccionPorTeclas{"cbAlmacenSucursal",
                          {{Qt::Key_F4, kNada}, {Qt::Key_Escape, kNada}},
                          "Centro",
                          "cbAlmacenSucursal",
                          "cbNumeroCaja"},
        EleccionPorTeclas{"cbTicketImpresora",
                          {{Qt::Key_Space, kNada}, {Qt::Key_End, kNada}, {Qt::Key_Tab, kNada}},
                          "Sin impresora (tickets en PDF)",
                          "cbTipoFuenteTicket",
                          "edtTamañoFuenteTicket"}));

TEST(PantallasDelMenu, TheSideMenuShowsEachScreenReady) {
  ConfiguracionEnTerminal v;
  v.carpeta.EscribirConfiguracion(pruebas::ConRutaBD(v.carpeta, {}));
  // Emptied on purpose: finding two forms again at the end proves that opening the page from the
  // menu reloads it and does not merely bring it to the front.
  Controles(v.p).lstbxMetodosPago->clear();
  QTreeWidget* arbol = Controles(v.ventana->Menu()).treViewMenu;
  for (const char* texto : {"Configuración", "Utilerías"})
    new QTreeWidgetItem(arbol, {QString::fromUtf8(texto)});

  // Utilerías is entry 1, the second one added. It is visited first, so that going to the settings
  // afterwards is a real change of page. Making an item current is all it takes; no click is sent.
  arbol->setCurrentItem(arbol->topLevelItem(1));
  EXPECT_EQ(
      v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
      static_cast<QWidget*>(v.ventana->findChild<ui::PantallaUtilerias*>(QStringLiteral("tbItemUtilerias"))));
  EXPECT_EQ(v.ventana->findChild<QLineEdit*>(QStringLiteral("edtUbicacionBDLocal"))->text(),
            v.carpeta.Ruta() + QLatin1Char('/'));

  arbol->setCurrentItem(arbol->topLevelItem(0));
  EXPECT_EQ(v.ventana->findChild<QStackedWidget*>(QStringLiteral("TabControl1"))->currentWidget(),
            static_cast<QWidget*>(v.p));
  EXPECT_EQ(Controles(v.p).lstbxMetodosPago->count(), 2);  // loaded again
}

}  // namespace

// The stored flags come in several spellings: here -1 and "true" tick a box, while 0 and "FALSE"
// clear it, whatever the case of the letters. "Otra" has no box on the screen and must pass
// without a message.
TEST(PantallaConfiguracion, TheAutomaticSynchronisationBoxesReadEveryBooleanFormAndRefuseOthers) {
  Configuracion v;
  v.Bd().Ejecutar("DELETE FROM IdsTablasAActualizar");
  v.Bd().Ejecutar(
      "INSERT INTO IdsTablasAActualizar (Nombre, Valor) VALUES ('Clientes', '-1'), ('Ventas', '0'), "
      "('Zonas', 'FALSE'), ('Paises', 'true'), ('Otra', '0')");
  const auto casilla = [&](const char* nombre) { return v.p->findChild<QCheckBox*>(QLatin1String(nombre)); };
  // Cleared beforehand, so the tick expected below can only come from the stored -1.
  casilla("chbxClientes")->setChecked(false);
  v.p->CargarTablasSincAutomatica();
  EXPECT_TRUE(casilla("chbxClientes")->isChecked());
  EXPECT_FALSE(casilla("chbxVentas")->isChecked());
  EXPECT_FALSE(casilla("chbxZonas")->isChecked());
  EXPECT_TRUE(casilla("chbxPaises")->isChecked());
  EXPECT_TRUE(v.avisos.mensajes.isEmpty());

  // A value of no Boolean form is shown and leaves every box as it was.
  v.Bd().Ejecutar("UPDATE IdsTablasAActualizar SET Valor = 'quizá' WHERE Nombre = 'Ventas'");
  // The row for Zonas still says FALSE, so a load that worked would clear this tick. It stays,
  // which shows that one bad value in Ventas keeps the good rows from being applied as well.
  casilla("chbxZonas")->setChecked(true);
  v.p->CargarTablasSincAutomatica();
  EXPECT_TRUE(casilla("chbxZonas")->isChecked());
  // Stops the test if there is no message, because the next line reads the first element.
  ASSERT_EQ(v.avisos.mensajes.size(), 1);
  EXPECT_TRUE(v.avisos.mensajes[0].contains(
      QStringLiteral(" Error al insertar/actualizar tablas para sinc. automático : ")));

  QCheckBox* interruptor = Controles(v.p).chbxActivarDesactivarSincAuto;
  // Ana's switch loads as on, so each of the three values is a change and the text has to follow
  // it in both directions.
  for (bool activa : {false, true, false}) {
    interruptor->setChecked(activa);
    EXPECT_EQ(interruptor->text(), activa ? QStringLiteral("Si") : QStringLiteral("No"));
  }
}

// The automatic synchronisation's block is another program's: a new store
// gets every table "True" in the block's order, a second start only reads,
// nothing of the block shows, and a save still writes what was loaded.
TEST(PantallaConfiguracion, TheAutomaticSynchronisationTablesAreSeededReadAndSavedOutOfSight) {
  Configuracion v;
  // Reads the rows in the order of their ids, so the comparisons below cover the order in which
  // the tables were added as well as their values.
  const auto filas = [&v] {
    QStringList filas;
    bd::Sentencia s = v.Bd().Preparar(
        "SELECT Nombre || '=' || Valor AS t FROM IdsTablasAActualizar ORDER BY IdTablaAActualizar");
    while (s.Siguiente()) filas << s.Texto("t");
    return filas;
  };
  QStringList sembradas;
  for (const char* nombre :
       {"Artículos", "Clientes", "Formas de Pago", "Ventas", "Categoría Clientes", "Categoría Precios",
        "Estatus Clientes", "Estatus Venta", "Paises", "Impuesto Producto", "Zonas", "Métodos Pago"})
    sembradas << QString::fromUtf8(nombre) + QStringLiteral("=True");
  // Compared before the test touches the table, so this is what the start and the first load left
  // there.
  ASSERT_EQ(filas(), sembradas);

  // A second start reads the rows back and adds none; a name no box carries is left alone.
  v.Bd().Ejecutar("UPDATE IdsTablasAActualizar SET Valor = 'False' WHERE Nombre = 'Zonas'");
  v.Bd().Ejecutar("INSERT INTO IdsTablasAActualizar (Nombre, Valor) VALUES ('Zona', 'False')");
  v.p->CargarTablasSincAutomatica();
  EXPECT_TRUE(v.avisos.mensajes.isEmpty()) << v.avisos.mensajes.join('\n').toStdString();
  // The twelve seeded names and the added "Zona": reading again neither repeated a row nor removed
  // the one without a box.
  EXPECT_EQ(filas().size(), 13);
  const auto casilla = [&](const char* nombre) { return v.p->findChild<QCheckBox*>(QLatin1String(nombre)); };
  EXPECT_FALSE(casilla("chbxZonas")->isChecked());
  EXPECT_TRUE(casilla("chbxPaises")->isChecked());

  // Shown as a person sees it, the block and its hint are not there.
  v.ventana.MostrarPagina(ui::Pagina::Configuracion);
  for (const QWidget* w : std::initializer_list<const QWidget*>{
           casilla("chbxArticulos"), casilla("chbxMetodosPago"), Controles(v.p).TimeEdit1,
           Controles(v.p).chbxActivarDesactivarSincAuto,
           v.p->findChild<QLabel*>(QStringLiteral("lblTablasSincAutomatica"))}) {
    SCOPED_TRACE(w->objectName().toStdString());
    // Asks whether the widget would show if the page did, so the answer depends on what was hidden
    // inside the page and not on whether a window is on the screen.
    EXPECT_FALSE(w->isVisibleTo(v.p));
  }
  // The counterpart to the loop above: an ordinary field does show, so those results are not due
  // to the whole page being hidden.
  EXPECT_TRUE(Controles(v.p).edtURLServicioWeb->isVisibleTo(v.p));

  // The period and the switch loaded out of sight are what the save writes.
  v.Bd().Ejecutar("UPDATE IdsConfiguracion SET TiempoSincronizacion = 5400000 WHERE ID = 1");
  // Loads the period just written to the row. The save that follows gets it from the hidden
  // control, so finding 5400000 again shows that it made the trip unchanged.
  v.Entrar(QStringLiteral("ana"));
  v.Guardar();
  ASSERT_EQ(v.avisos.mensajes, QStringList{QStringLiteral("Configuración guardada con éxito")});
  QStringList guardadas = sembradas;
  // Counting from 0, Zonas is entry 10 of the seeded names. Its False was read into the hidden box
  // and written back, while the other eleven stay True.
  guardadas.replace(10, QStringLiteral("Zonas=False"));
  // Added last, so it has the highest id and comes at the end. The save leaves a row without a box
  // as it is.
  guardadas << QStringLiteral("Zona=False");
  EXPECT_EQ(filas(), guardadas);
  // Both columns joined with nothing between them: the period 5400000 followed by the switch,
  // stored as "Si".
  EXPECT_EQ(
      Valor(v.Bd(), "SELECT TiempoSincronizacion || ActivaSincAut AS v FROM IdsConfiguracion WHERE ID = 1"),
      QStringLiteral("5400000Si"));
}
