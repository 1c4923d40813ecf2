/*
 * Sends text to printers by two routes, raw bytes through CUPS or a ticket painted on a QPrinter,
 * and can also paint a ticket into a PNG. For painted tickets, AbrirCola() or AbrirPdf() supplies
 * the document, then DibujarTicket() paints it, ends the painter and asks Terminado() for the
 * outcome. DisponerTicket() gives the line positions both for that drawing and for the PDF's page
 * height, so a change there moves both. The PNG has its own simpler layout of fixed-height rows.
 */
#include "platform/SalidaTicket.h"

#include <cups/cups.h>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace zarvo::plataforma {

// Copies plain characters and decodes two escapes, a backslash with x and two hex digits or with
// three decimal digits. Both \x1B@ and \027@ give the bytes 1B 40. Any other use of a backslash, a
// doubled one included, rejects the whole text.
std::optional<QByteArray> InterpretarCadenaImpresora(const QString& cadena) {
  QByteArray bytes;
  for (qsizetype i = 0; i < cadena.size();) {
    if (cadena[i] != QLatin1Char('\\')) {
      // Only the low byte is kept: U+20AC becomes AC.
      bytes.append(char(cadena[i].unicode() & 0xFF));
      ++i;
      continue;
    }
    const bool hexadecimal =
        i + 1 < cadena.size() && (cadena[i + 1] == QLatin1Char('x') || cadena[i + 1] == QLatin1Char('X'));
    const QString digitos = hexadecimal ? cadena.mid(i + 2, 2) : cadena.mid(i + 1, 3);
    // mid() returns fewer characters at the end of the text, so a cut-off code such as \x1 fails
    // on its length.
    bool numero = digitos.size() == (hexadecimal ? 2 : 3);
    for (const QChar c : digitos)
      numero = numero && (hexadecimal ? QStringLiteral("0123456789abcdefABCDEF").contains(c) : c.isDigit());
    if (!numero) return std::nullopt;
    // Three decimal digits can exceed a byte, and the mask wraps them: \300 gives 44.
    bytes.append(char(digitos.toInt(nullptr, hexadecimal ? 16 : 10) & 0xFF));
    // Both escape forms are four characters long.
    i += 4;
  }
  return bytes;
}

bool EnviarCadenaImpresora(Impresoras& impresoras, const QString& cola, const QString& cadena,
                           QString& razon) {
  const std::optional<QByteArray> bytes = InterpretarCadenaImpresora(cadena);
  // One malformed code stops everything, so the printer never gets part of a command.
  if (!bytes) {
    razon = QStringLiteral("la cadena para la impresora tiene un código que no es un número");
    return false;
  }
  return impresoras.EnviarCrudo(cola, *bytes, razon);
}

namespace {

class DocumentoImpresora final : public DocumentoTicket {
 public:
  QPrinter impresora{QPrinter::ScreenResolution};
  QPaintDevice* Dispositivo() override { return &impresora; }
  bool Terminado(QString& razon) override {
    // The state means something only after the painter has ended, which is when DibujarTicket()
    // asks.
    if (impresora.printerState() != QPrinter::Error) return true;
    razon = QStringLiteral("la impresora no aceptó el documento");
    return false;
  }
  void Abortar() override { impresora.abort(); }
};

}  // namespace

std::unique_ptr<DocumentoTicket> ImpresorasSistema::AbrirCola(const QString& cola, QString& razon) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(cola);
  // An unknown queue is refused here, before any QPrinter is set up.
  if (info.isNull()) {
    razon = QStringLiteral("no existe la impresora \"%1\"").arg(cola);
    return nullptr;
  }
  auto documento = std::make_unique<DocumentoImpresora>();
  documento->impresora.setPrinterName(info.printerName());
  // The printer's first resolution, as the ticket's geometry expects.
  const QList<int> resoluciones = documento->impresora.supportedResolutions();
  if (!resoluciones.isEmpty()) documento->impresora.setResolution(resoluciones.first());
  return documento;
}

std::unique_ptr<DocumentoTicket> ImpresorasSistema::AbrirPdf(const QString& archivo, qsizetype lineas,
                                                             bool logo, QString&) {
  auto documento = std::make_unique<DocumentoImpresora>();
  QPrinter& pdf = documento->impresora;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(archivo);
  // Lines run down one page, as on a paper roll: the page grows with them.
  const QRectF ultima =
      DisponerTicket(std::max<qsizetype>(lineas, 1), 1, logo ? std::optional(QSize(1, 1)) : std::nullopt)
          .Lineas.last();
  // Text is centred in a rectangle that starts at the top of the page, so the last line prints at
  // half its height. Sixty lines without a logo give a height of 3000, hence 1500 + 100 = 1600
  // units, about 423 mm at 96 per inch. An empty ticket is measured as one line, because last()
  // needs an element.
  const double altoMm = (ultima.height() / 2 + 100) / pdf.resolution() * 25.4;
  // Never shorter than A4, whose width it keeps.
  pdf.setPageSize(QPageSize(QSizeF(210, std::max(297.0, altoMm)), QPageSize::Millimeter));
  return documento;
}

bool ImpresorasSistema::EnviarCrudo(const QString& cola, const QByteArray& bytes, QString& razon) {
  const QByteArray nombre = cola.toUtf8();
  const int trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.constData(), "Printer Test", 0, nullptr);
  // CUPS numbers jobs from 1; zero means that none was created.
  if (trabajo == 0) {
    razon = QString::fromUtf8(cupsLastErrorString());
    return false;
  }
  // The whole command in one write: a command cut half-way could leave the
  // printer waiting for the rest of an escape sequence.
  const bool enviado = cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, "Printer Test",
                                         CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE &&
                       cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) ==
                           HTTP_STATUS_CONTINUE;
  // Called even after a failed write, to close the request on the shared default connection.
  const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.constData()) == IPP_STATUS_OK;
  if (enviado && terminado) return true;
  // Read before the cancel below, which is a CUPS request too and would replace the last error.
  razon = QString::fromUtf8(cupsLastErrorString());
  cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
  return false;
}

// Each line's rectangle starts at the top and is 50 taller than the one before. As the text is
// centred vertically, lines sit 25 apart: at 25, 50, 75 and so on.
DisposicionTicket DisponerTicket(qsizetype lineas, int anchoPagina, std::optional<QSize> logo) {
  DisposicionTicket d;
  double y = 50;
  if (logo) {
    // A square logo gets wider side margins: on a page 600 wide it spans 380, any other shape 500.
    const double margen = logo->width() == logo->height() ? 110 : 50;
    d.Logo = QRectF(QPointF(margen, 0), QPointF(anchoPagina - margen, 350));
    // The first line is then centred at 400, below the logo's bottom edge at 350.
    y = 800;
  }
  for (qsizetype i = 0; i < lineas; ++i, y += 50) d.Lineas.append(QRectF(0, 0, anchoPagina, y));
  return d;
}

QString DibujarTicket(DocumentoTicket& documento, const QStringList& lineas, const QString& fuente,
                      int puntos, const QByteArray& logo) {
  QPaintDevice* dispositivo = documento.Dispositivo();
  QPainter pintor;
  if (!dispositivo || !pintor.begin(dispositivo)) {
    documento.Abortar();
    return QStringLiteral("no se pudo iniciar el documento de impresión");
  }
  pintor.setPen(QPen(Qt::black, 1));
  pintor.setBrush(Qt::black);
  QFont letra = pintor.font();
  // An empty family or a size of zero or less keeps the painter's default.
  if (!fuente.isEmpty()) letra.setFamily(fuente);
  if (puntos > 0) letra.setPointSize(puntos);
  pintor.setFont(letra);

  const QImage imagen = logo.isEmpty() ? QImage() : QImage::fromData(logo);
  // Unreadable logo bytes count as no logo, so the lines start at the top instead of below a gap.
  const std::optional<QSize> tamano = imagen.isNull() ? std::nullopt : std::optional<QSize>(imagen.size());
  const DisposicionTicket d = DisponerTicket(lineas.size(), dispositivo->width(), tamano);
  if (d.Logo) pintor.drawImage(*d.Logo, imagen);
  for (qsizetype i = 0; i < lineas.size(); ++i)
    pintor.drawText(d.Lineas[i], Qt::AlignCenter | Qt::TextWordWrap, lineas[i]);
  // Ending the painter completes the document, so it must come before Terminado().
  if (!pintor.end()) {
    documento.Abortar();
    return QStringLiteral("no se pudo terminar el documento de impresión");
  }
  QString razon;
  if (!documento.Terminado(razon)) return razon;
  return QString();
}

QString GuardarImagenTicket(const QStringList& lineas, const QString& archivo) {
  QFont letra(QStringLiteral("Courier New"), 9);
  letra.setStyleHint(QFont::Monospace);
  const QFontMetrics medida(letra);
  // Room for 40 wide characters plus 8 pixels, and at least 180. Longer lines do not widen the
  // picture.
  const int ancho = std::max(180, medida.horizontalAdvance(QString(40, QLatin1Char('M'))) + 8);
  // 15 pixels per line, so three lines take 45; the minimum of 1 avoids a null image, which could
  // not be saved.
  const int alto = std::max(1, 15 * int(lineas.size()));
  QImage imagen(ancho, alto, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  QPainter pintor(&imagen);
  pintor.setPen(Qt::black);
  pintor.setFont(letra);
  for (qsizetype i = 0; i < lineas.size(); ++i)
    pintor.drawText(QRect(0, 15 * int(i), ancho, 15), Qt::AlignCenter, lineas[i]);
  pintor.end();

  // Owner-only before any byte is written: the ticket names the customer.
  QFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return salida.errorString();
  salida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!imagen.save(&salida, "PNG")) return QStringLiteral("no se pudo escribir la imagen %1").arg(archivo);
  return QString();
}

}  // namespace zarvo::plataforma
