#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPaintDevice;

namespace zarvo::plataforma {

// The bytes of a raw printer command string. "\x1B" (x in either case, two
// hexadecimal digits) and "\027" (three decimal digits, 027 is 27) are
// escapes; any other character gives its low 8 bits. nullopt when an escape
// is not a number: such a string is refused whole, before anything is sent.
std::optional<QByteArray> InterpretarCadenaImpresora(const QString& cadena);

// One document being drawn for the ticket printer.
class DocumentoTicket {
 public:
  virtual ~DocumentoTicket() = default;
  virtual QPaintDevice* Dispositivo() = 0;
  // After the painter ended: false (and the reason) when the system did not
  // take the document.
  virtual bool Terminado(QString& razon) = 0;
  // A drawing that failed half-way: the job is dropped.
  virtual void Abortar() = 0;
};

// What ticket printing needs from the printing system; tests give a recorder.
class Impresoras {
 public:
  virtual ~Impresoras() = default;
  // A new document on a print queue; null and the reason when it cannot open.
  virtual std::unique_ptr<DocumentoTicket> AbrirCola(const QString& cola, QString& razon) = 0;
  // A new document written to a PDF file, one page long enough for the
  // lines (and the logo).
  virtual std::unique_ptr<DocumentoTicket> AbrirPdf(const QString& archivo, qsizetype lineas, bool logo,
                                                    QString& razon) = 0;
  // One raw job holding the bytes as they are (no driver in between); false
  // and the reason when the job was not completely handed over.
  virtual bool EnviarCrudo(const QString& cola, const QByteArray& bytes, QString& razon) = 0;
};

// Sends a command string as one raw job on the queue. A string with a bad
// escape sends nothing and gives false with the reason.
bool EnviarCadenaImpresora(Impresoras& impresoras, const QString& cola, const QString& cadena,
                           QString& razon);

// The system's: CUPS queues and PDF files through Qt print support, raw jobs
// through libcups (document "Printer Test").
class ImpresorasSistema final : public Impresoras {
 public:
  std::unique_ptr<DocumentoTicket> AbrirCola(const QString& cola, QString& razon) override;
  std::unique_ptr<DocumentoTicket> AbrirPdf(const QString& archivo, qsizetype lineas, bool logo,
                                            QString& razon) override;
  bool EnviarCrudo(const QString& cola, const QByteArray& bytes, QString& razon) override;
};

// Where each piece of the ticket goes, in the device's units: every line is
// centred in a rectangle from the page top down to y, y starting at 50 (800
// under a logo) and growing by 50, so lines fall 25 units apart from 25 (400
// under the logo). A square logo is stretched into x 110 .. width - 110, any
// other into x 50 .. width - 50, always y 0 .. 350.
struct DisposicionTicket {
  std::optional<QRectF> Logo;
  QList<QRectF> Lineas;
};
DisposicionTicket DisponerTicket(qsizetype lineas, int anchoPagina, std::optional<QSize> logo);

// Draws the lines in black, font family fuente at size puntos (the device's
// default when empty or 0), under the logo when one is given and readable as
// an image. The empty text when the document was drawn and taken; otherwise
// the reason, the document dropped.
QString DibujarTicket(DocumentoTicket& documento, const QStringList& lineas, const QString& fuente,
                      int puntos, const QByteArray& logo);

// The preview of a ticket as a PNG file, owner-only: black monospaced text
// (Courier New, 9 points, or the system's fixed font) on white, 15 pixels per
// line and wide enough for 40 columns, each line centred. The empty text when
// written; otherwise the reason.
QString GuardarImagenTicket(const QStringList& lineas, const QString& archivo);

}  // namespace zarvo::plataforma
