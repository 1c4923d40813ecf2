// Ticket output: which jobs reach the printer and in what order, what a
// failure shows, where the lines and the logo fall, the raw command strings,
// and the PDF tickets.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "ImpresorasGrabadas.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "payment/ImpresionTicket.h"
#include "support/AvisosGrabador.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/VentasGuardadas.h"

using namespace zarvo;

namespace {

// A raw job as the recorder logs it: the word "crudo", the queue, then the bytes sent in hex. The
// bytes are those kCadenaCortarPapel turns into, and kCajon holds those of kCadenaAbrirCajon, so a
// change to either string has to be made here too.
const QString kCorte = QStringLiteral("crudo Caja1 1b 40 0a 0d 1b 69 0a 0d");
const QString kCajon = QStringLiteral("crudo Caja1 1b 40 0a 0d 1b 70 00 64 fa 0a 0d");
// The general advice that closes the list of notices when a print to a queue fails. The notices
// with the actual reasons come before it.
const QString kFavor = QStringLiteral(
    "Favor de verificar que su impresora este activa y se encuentre configurada correctamente");

// A plain red picture encoded as PNG in memory. The logo tests depend on its proportions and on
// its bytes being decodable, not on what it shows.
QByteArray Png(int ancho, int alto) {
  QImage imagen(ancho, alto, QImage::Format_RGB32);
  imagen.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  imagen.save(&buffer, "PNG");
  return bytes;
}

// Runs the real ticket printing against a database in a temporary folder, with the printers and
// the notices replaced by recorders. The member impresion is built from conexion, avisos and
// impresoras, so it has to stay declared after them. Each test starts from a printable ticket
// without cut, drawer or logo and changes only what it needs.
class ImpresionTicketTest : public ::testing::Test {
 protected:
  ImpresionTicketTest() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("t.s3db")), "clave");
    CrearTablasBD(conexion);
    Usuario(QByteArray());
    Logotipo(false);
    ticket.Generado = true;
    ticket.Lineas = {QStringLiteral("Abarrotes Núñez"), QString(), QStringLiteral("Total: $ 60.00")};
    destino.Impresora = QStringLiteral("Caja1");
    // Blanks and a capital on purpose: the stored row says 'cajero1', and the logo test gets its
    // picture only if that row is still found.
    destino.Usuario = QStringLiteral("  Cajero1 ");
    destino.IdEmpresa = 1;
    destino.RutaBaseDatos = carpeta.Ruta();
  }
  // Replaces the user's settings row. Deleting first keeps a single row, so a test can call this
  // again with another logo after the constructor has stored an empty one.
  void Usuario(const QByteArray& logo) {
    conexion.Ejecutar("DELETE FROM IdsConfiguracion");
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO IdsConfiguracion (ID, Usuario, Fuente, Puntos, LogoEmpresa) "
        "VALUES (1, 'cajero1', 'DejaVu Sans Mono', 9, :PLogo)");
    s.EnlazarDatos("PLogo", logo).Ejecutar();
  }
  // Replaces the ticket layout row in the same way. Its company is 1, like destino.IdEmpresa, and
  // the flag says whether the layout asks for a logo.
  void Logotipo(bool si) {
    conexion.Ejecutar("DELETE FROM IdsConfiguracionTicket");
    TConfiguracionTicket k;
    k.TipoConfiguracionTicket = 1;
    k.IdEmpresa = 1;
    k.IdTicketServidor = 1;
    k.LogoTipo = si;
    pruebas::VentasGuardadas(conexion).ConfiguracionTicket(k);
  }
  bool Imprimir() { return impresion.ImprimirTicket(ticket, destino); }

  pruebas::CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  pruebas::AvisosGrabador avisos;
  pruebas::ImpresorasGrabadas impresoras;
  ImpresionTicket impresion{conexion, avisos, impresoras};
  TicketGenerado ticket;
  DestinoTicket destino;
};

TEST_F(ImpresionTicketTest, WithoutAPrinterNothingIsSent) {
  // Cut and drawer are both requested, so the empty job list shows that the raw jobs are held back
  // as well as the text.
  ticket.CortarPapel = ticket.AbrirCajon = true;
  destino.Impresora.clear();
  EXPECT_FALSE(Imprimir());
  EXPECT_EQ(impresoras.trabajos, QStringList());
  EXPECT_EQ(avisos.mensajes,
            QStringList{QStringLiteral("No hay impresoras asignadas, favor de verificar su configuración")});
}

TEST_F(ImpresionTicketTest, ATicketThatWasNotGeneratedPrintsNothing) {
  ticket.Generado = false;
  ticket.AbrirCajon = true;
  EXPECT_FALSE(Imprimir());
  EXPECT_EQ(impresoras.trabajos, QStringList());
  // Unlike a missing printer, a ticket that was not generated ends without any notice.
  EXPECT_EQ(avisos.mensajes, QStringList());
}

TEST_F(ImpresionTicketTest, TheTextThenTheCutThenTheDrawerEachOnce) {
  struct {
    bool corta, abre;
    QStringList trabajos;
  } casos[] = {
      {false, false, {QStringLiteral("ticket Caja1")}},
      {true, false, {QStringLiteral("ticket Caja1"), kCorte}},
      {false, true, {QStringLiteral("ticket Caja1"), kCajon}},
      {true, true, {QStringLiteral("ticket Caja1"), kCorte, kCajon}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("corta %1 abre %2").arg(c.corta).arg(c.abre).toStdString());
    // The recorder keeps adding to its lists, so they are emptied before each case.
    impresoras.trabajos.clear();
    impresoras.textos.clear();
    ticket.CortarPapel = c.corta;
    ticket.AbrirCajon = c.abre;
    EXPECT_TRUE(Imprimir());
    EXPECT_EQ(impresoras.trabajos, c.trabajos);
    // The ticket has three lines, but the empty one in the middle does not appear among the
    // recorded texts.
    EXPECT_EQ(impresoras.textos,
              (QStringList{QStringLiteral("Abarrotes Núñez"), QStringLiteral("Total: $ 60.00")}));
    EXPECT_EQ(avisos.mensajes, QStringList());
  }
  // The font and its size come from the user's row in IdsConfiguracion.
  EXPECT_EQ(impresoras.letra.family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(impresoras.letra.pointSize(), 9);
}

// The cash drawer still opens (change is due); the paper is not cut under a
// ticket that did not print.
TEST_F(ImpresionTicketTest, AFailedDrawingIsShownOpensTheDrawerAndCutsNothing) {
  // Each case makes one stage fail, in the order a print goes through them: start, end, acceptance
  // by the queue. All three flags are set again on each pass, so no failure carries over to the
  // next case.
  struct {
    const char* nombre;
    bool empieza, termina, aceptado;
    QString razon;
  } casos[] = {
      {"painter never started", false, true, true, QStringLiteral("no se pudo iniciar el documento")},
      {"document did not end", true, false, true, QStringLiteral("no se pudo terminar el documento")},
      {"queue refused the job", true, true, false, QStringLiteral("la cola rechazó el trabajo")},
  };
  ticket.CortarPapel = ticket.AbrirCajon = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    impresoras.trabajos.clear();
    avisos.mensajes.clear();
    impresoras.pintorEmpieza = c.empieza;
    impresoras.pintorTermina = c.termina;
    impresoras.documentoAceptado = c.aceptado;
    EXPECT_FALSE(Imprimir());
    // Only the absence of the cut and the drawer in last place are required; whether the failed
    // ticket itself leaves an entry is left open.
    EXPECT_FALSE(impresoras.trabajos.contains(kCorte));
    EXPECT_EQ(impresoras.trabajos.last(), kCajon);
    ASSERT_EQ(avisos.mensajes.size(), 2);
    EXPECT_TRUE(avisos.mensajes[0].startsWith(QStringLiteral("ErrorImpresion Error Impresión Ticket: ")))
        << avisos.mensajes[0].toStdString();
    EXPECT_TRUE(avisos.mensajes[0].contains(c.razon)) << avisos.mensajes[0].toStdString();
    EXPECT_EQ(avisos.mensajes[1], kFavor);
  }
}

TEST_F(ImpresionTicketTest, AMissingQueueTakesNoJobAtAll) {
  ticket.CortarPapel = ticket.AbrirCajon = true;
  // Differs from a failed drawing: with no queue to send to, the drawer job is not tried either.
  impresoras.colaExiste = false;
  EXPECT_FALSE(Imprimir());
  EXPECT_EQ(impresoras.trabajos, QStringList());
  ASSERT_EQ(avisos.mensajes.size(), 2);
  EXPECT_TRUE(avisos.mensajes[0].contains(QStringLiteral("no existe la impresora \"Caja1\"")));
}

TEST_F(ImpresionTicketTest, ARawJobErrorIsShownAndNotSentAgain) {
  ticket.CortarPapel = ticket.AbrirCajon = true;
  impresoras.crudoFalla = true;
  EXPECT_FALSE(Imprimir());
  // The cut's failure does not stop the drawer job, and each of them appears once, so there is no
  // retry. The result is still false although the text was printed.
  EXPECT_EQ(impresoras.trabajos, (QStringList{QStringLiteral("ticket Caja1"), kCorte, kCajon}));
  // One notice for the cut, one for the drawer, then the general advice.
  ASSERT_EQ(avisos.mensajes.size(), 3);
  EXPECT_TRUE(avisos.mensajes[0].contains(QStringLiteral("client-error-not-possible")));
  EXPECT_TRUE(avisos.mensajes[1].contains(QStringLiteral("client-error-not-possible")));
  EXPECT_EQ(avisos.mensajes[2], kFavor);
}

// A second press that reaches the event loop while the first print runs.
TEST_F(ImpresionTicketTest, APressDuringAPrintDoesNothing) {
  ticket.AbrirCajon = true;
  // Starts as true so that the false expected below can only come from the nested call having run
  // and been turned away.
  bool segunda = true;
  impresoras.alAbrir = [&] {
    impresoras.alAbrir = nullptr;
    segunda = impresion.ImprimirTicket(ticket, destino);
  };
  EXPECT_TRUE(Imprimir());
  EXPECT_FALSE(segunda);
  // One ticket and one drawer job: the nested press added nothing to the log.
  EXPECT_EQ(impresoras.trabajos, (QStringList{QStringLiteral("ticket Caja1"), kCajon}));
  // Once done, the next press prints again.
  EXPECT_TRUE(Imprimir());
  EXPECT_EQ(impresoras.trabajos.count(QStringLiteral("ticket Caja1")), 2);
}

TEST_F(ImpresionTicketTest, TheLogoPrintsOnlyWhenTheLayoutAsksAndTheUserHasOne) {
  // A square logo is drawn 110 units in from each side and one twice as wide as high 50 units in,
  // both 350 high. Without a logo, with bytes that are no picture, or with a layout that does not
  // ask for it, no image is drawn and the ticket still prints.
  struct {
    bool logotipo;
    QByteArray logo;
    QList<QRectF> imagenes;
  } casos[] = {
      {true,
       Png(20, 20),
       {QRectF(QPointF(110, 0), QPointF(pruebas::DispositivoGrabador::kAncho - 110, 350))}},
      {true, Png(40, 20), {QRectF(QPointF(50, 0), QPointF(pruebas::DispositivoGrabador::kAncho - 50, 350))}},
      {true, QByteArray(), {}},
      {true, QByteArray("no es una imagen"), {}},
      {false, Png(20, 20), {}},
  };
  for (const auto& c : casos) {
    Logotipo(c.logotipo);
    Usuario(c.logo);
    impresoras.imagenes.clear();
    EXPECT_TRUE(Imprimir());
    EXPECT_EQ(impresoras.imagenes, c.imagenes);
  }
}

// Whatever the font, lines are drawn 25 units apart, and a logo moves them
// all 375 units down (first line from 25 to 400).
TEST_F(ImpresionTicketTest, DrawnLinesFall25ApartAndUnderTheLogo) {
  ticket.Lineas = {QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")};
  ASSERT_TRUE(Imprimir());
  // Kept as a copy before the list is cleared, as the reference for the second print. Only
  // differences between heights are compared, so the test does not depend on where the font places
  // its first line.
  const QList<qreal> sinLogo = impresoras.alturas;
  ASSERT_EQ(sinLogo.size(), 3);
  EXPECT_DOUBLE_EQ(sinLogo[1] - sinLogo[0], 25);
  EXPECT_DOUBLE_EQ(sinLogo[2] - sinLogo[1], 25);

  Logotipo(true);
  Usuario(Png(20, 20));
  impresoras.alturas.clear();
  ASSERT_TRUE(Imprimir());
  ASSERT_EQ(impresoras.alturas.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(impresoras.alturas[i] - sinLogo[i], 375);
}

// Checks the layout calculation alone, without a printer: number of lines, page width and the size
// of the logo if there is one. Centres fall at 25, 50 and 75 without a logo, and at 400 and 425
// under one.
TEST(DisposicionTicket, LinesFall25UnitsApartAndUnderTheLogo) {
  const auto centro = [](const QRectF& r) { return r.center().y(); };
  const plataforma::DisposicionTicket sin = plataforma::DisponerTicket(3, 576, std::nullopt);
  EXPECT_FALSE(sin.Logo.has_value());
  ASSERT_EQ(sin.Lineas.size(), 3);
  EXPECT_EQ(centro(sin.Lineas[0]), 25);
  EXPECT_EQ(centro(sin.Lineas[1]), 50);
  EXPECT_EQ(centro(sin.Lineas[2]), 75);
  EXPECT_EQ(sin.Lineas[2].width(), 576);

  const plataforma::DisposicionTicket con = plataforma::DisponerTicket(2, 576, QSize(300, 300));
  // The width is what the margins leave: 576 - 2 * 110 = 356 for the square logo, and 576 - 2 * 50
  // = 476 for the wide one below. The logo's own 300 pixels are not the drawn width.
  EXPECT_EQ(con.Logo, QRectF(110, 0, 356, 350));
  EXPECT_EQ(centro(con.Lineas[0]), 400);
  EXPECT_EQ(centro(con.Lineas[1]), 425);
  EXPECT_EQ(plataforma::DisponerTicket(1, 576, QSize(300, 100)).Logo, QRectF(50, 0, 476, 350));
}

// An escape is a backslash with three decimal digits, or with x in either case and two hex digits.
// The digits are decimal, not octal: \027 is 27, hex 1b. A value above 255 keeps its low byte: 300
// - 256 = 44, hex 2c. Other characters become one byte, as ñ does with f1. An empty string gives
// empty bytes, which is not the same as nullopt, the answer to a malformed or cut-off escape.
TEST(CadenaImpresora, EscapesBecomeBytes) {
  struct {
    QString cadena;
    std::optional<QByteArray> bytes;
  } casos[] = {
      {kCadenaAbrirCajon, QByteArray::fromHex("1b400a0d1b700064fa0a0d")},
      {kCadenaCortarPapel, QByteArray::fromHex("1b400a0d1b690a0d")},
      {QStringLiteral("\\027"), QByteArray("\x1b")},
      {QStringLiteral("\\x1b\\X1B"), QByteArray("\x1b\x1b")},
      {QStringLiteral("A\\255"), QByteArray("A\xff")},
      {QStringLiteral("\\300"), QByteArray("\x2c")},  // low 8 bits of 300
      {QStringLiteral("ñ"), QByteArray("\xf1")},
      {QString(), QByteArray()},
      {QStringLiteral("\\xZZ"), std::nullopt},
      {QStringLiteral("\\02a"), std::nullopt},
      {QStringLiteral("\\x1"), std::nullopt},
      {QStringLiteral("fin\\"), std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cadena.toStdString());
    EXPECT_EQ(plataforma::InterpretarCadenaImpresora(c.cadena), c.bytes);
  }
}

TEST(CadenaImpresora, ABadEscapeSendsNothing) {
  pruebas::ImpresorasGrabadas impresoras;
  QString razon;
  // The string begins with a valid escape and fails only at its end, so the empty log shows that
  // the whole string is read before anything is sent.
  EXPECT_FALSE(plataforma::EnviarCadenaImpresora(impresoras, QStringLiteral("Caja1"),
                                                 QStringLiteral("\\x1B@\\xZZ"), razon));
  EXPECT_EQ(impresoras.trabajos, QStringList());
  EXPECT_FALSE(razon.isEmpty());
  EXPECT_TRUE(
      plataforma::EnviarCadenaImpresora(impresoras, QStringLiteral("Caja1"), kCadenaAbrirCajon, razon));
  EXPECT_EQ(impresoras.trabajos, QStringList{QStringLiteral("crudo Caja1 1b 40 0a 0d 1b 70 00 64 fa 0a 0d")});
}

TEST_F(ImpresionTicketTest, InPdfModeEachPrintIsOneOwnerOnlyFileAndNoRawJob) {
  destino.Impresora = kImpresoraPdf;
  // Both raw jobs are requested, yet the log below holds only the two "pdf" entries.
  ticket.CortarPapel = ticket.AbrirCajon = true;
  ASSERT_TRUE(Imprimir());
  // Read between the two prints, because UltimoPdf gives the latest file and the second print
  // replaces it.
  const QString primero = impresion.UltimoPdf();
  ASSERT_TRUE(Imprimir());
  const QString segundo = impresion.UltimoPdf();
  EXPECT_EQ(impresoras.trabajos, (QStringList{QStringLiteral("pdf"), QStringLiteral("pdf")}));
  EXPECT_EQ(avisos.mensajes, QStringList());

  const QDir tickets(carpeta.Archivo(QStringLiteral("Tickets")));
  // The files go to the folder Tickets under destino.RutaBaseDatos. Two files with different names
  // mean the second print did not overwrite the first.
  EXPECT_EQ(tickets.entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
  EXPECT_NE(primero, segundo);
  for (const QString& archivo : {primero, segundo}) {
    EXPECT_EQ(QFileInfo(archivo).absolutePath(), tickets.absolutePath());
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The signature a PDF file begins with, so an empty or foreign file does not pass.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    const QFileDevice::Permissions otros =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(f.permissions() & otros, QFileDevice::Permissions());
  }
}

TEST_F(ImpresionTicketTest, APdfThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  destino.Impresora = kImpresoraPdf;
  QFile estorbo(carpeta.Archivo(QStringLiteral("Tickets")));  // a file where the folder should be
  // With a plain file holding the name Tickets, the folder cannot be created, which forces the
  // failure without touching permissions.
  ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
  estorbo.close();
  EXPECT_FALSE(Imprimir());
  // Nothing was printed earlier in this test, so an empty path means the failed file was not
  // recorded as the last one.
  EXPECT_EQ(impresion.UltimoPdf(), QString());
  ASSERT_EQ(avisos.mensajes.size(), 2);
  EXPECT_TRUE(avisos.mensajes[0].contains(QStringLiteral(" Error Impresión Ticket: ")));
}

// True when the column has no ink from top to bottom. The comparison is exact, so even a faint
// grey pixel from smoothed text counts as ink.
bool ColumnaBlanca(const QImage& imagen, int x) {
  for (int y = 0; y < imagen.height(); ++y)
    if (imagen.pixelColor(x, y) != Qt::white) return false;
  return true;
}

TEST_F(ImpresionTicketTest, ThePreviewHoldsFortyColumnsUnclipped) {
  // Thirty lines of forty characters. The last is all W, a wide letter, so it reaches furthest
  // towards the edges if the font is not monospaced.
  QStringList lineas(29, QString(40, QLatin1Char('-')));
  lineas.append(QString(40, QLatin1Char('W')));
  const QString archivo = GenerarImagenTicket(lineas, carpeta.Ruta(), avisos);
  ASSERT_EQ(archivo, carpeta.Archivo(QStringLiteral("Formato.png")));
  const QImage imagen(archivo);
  ASSERT_FALSE(imagen.isNull());
  EXPECT_EQ(imagen.height(), 450);
  EXPECT_GE(imagen.width(), 180);
  // The widest line keeps blank edges: nothing was cut off either side.
  EXPECT_TRUE(ColumnaBlanca(imagen, 0));
  EXPECT_TRUE(ColumnaBlanca(imagen, imagen.width() - 1));
  // The middle column has to hold ink; without this check, an entirely blank picture would pass
  // the two edge checks.
  EXPECT_FALSE(ColumnaBlanca(imagen, imagen.width() / 2));
  const QFileDevice::Permissions otros =
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
  EXPECT_EQ(QFile::permissions(archivo) & otros, QFileDevice::Permissions());
  EXPECT_EQ(avisos.mensajes, QStringList());
}

TEST_F(ImpresionTicketTest, APreviewThatCannotBeWrittenIsShown) {
  // The folder does not exist, so the picture cannot be saved there. The caller gets an empty path
  // and a single notice, without the printer advice that follows a failed print.
  EXPECT_EQ(GenerarImagenTicket({QStringLiteral("x")}, carpeta.Archivo(QStringLiteral("no/existe")), avisos),
            QString());
  ASSERT_EQ(avisos.mensajes.size(), 1);
  EXPECT_TRUE(avisos.mensajes[0].startsWith(QStringLiteral("Excepción: ")))
      << avisos.mensajes[0].toStdString();
}

}  // namespace
