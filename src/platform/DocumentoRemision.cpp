/*
 * Lays out an HTML remission as a paginated QTextDocument and delivers it as a PNG or a print
 * preview. Both routes first go through PrepararDocumentoRemision(), so they share page size and
 * logo. Sizes are kept in document pixels, 96 per inch, and the PNG route scales them to its fixed
 * picture.
 */
#include "platform/DocumentoRemision.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>

namespace zarvo::plataforma {
namespace {

constexpr double kMargenMm = 10;

// A4 in the document's own pixels (96 per inch).
QSizeF PaginaA4() {
  const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  // 210 x 297 mm becomes about 793.7 x 1122.5 pixels.
  return mm * (96.0 / 25.4);
}
double Margen() { return kMargenMm * 96.0 / 25.4; }

}  // namespace

void PrepararDocumentoRemision(QTextDocument& documento, const QString& html, const QByteArray& logo) {
  QImage imagen;
  // Registered before the HTML is set, so an image whose source is "logo" finds it during layout;
  // unreadable bytes register nothing.
  if (!logo.isEmpty() && imagen.loadFromData(logo))
    documento.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo")), imagen);
  documento.setDocumentMargin(0);
  documento.setHtml(html);
  const double margen = Margen();
  // The page is the printable area alone: each 10 mm margin is about 37.8 pixels, leaving roughly
  // 718 x 1047.
  documento.setPageSize(PaginaA4() - QSizeF(2 * margen, 2 * margen));
}

QString GuardarImagenRemision(const QString& html, const QByteArray& logo, const QString& archivo) {
  QTextDocument documento;
  PrepararDocumentoRemision(documento, html, logo);
  QImage imagen(1275, 1650, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  {
    // The painter lives in this block so that it has let go of the image before the save.
    QPainter pintor(&imagen);
    const QSizeF pagina = PaginaA4();
    pintor.scale(imagen.width() / pagina.width(), imagen.height() / pagina.height());
    // Applied after the scale, so the margin is given in document pixels.
    pintor.translate(Margen(), Margen());
    // The clip rectangle is one page high, which keeps later pages out of the picture.
    documento.drawContents(&pintor, QRectF(QPointF(0, 0), documento.pageSize()));
  }
  QFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return salida.errorString();
  salida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!imagen.save(&salida, "PNG")) return QStringLiteral("no se pudo escribir la imagen %1").arg(archivo);
  return QString();
}

void MostrarVistaPreviaRemision(const QString& html, const QByteArray& logo, QWidget* padre) {
  QTextDocument documento;
  PrepararDocumentoRemision(documento, html, logo);
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMargenMm, kMargenMm, kMargenMm, kMargenMm),
                                      QPageLayout::Millimeter));
  QPrintPreviewDialog vista(&impresora, padre);
  QObject::connect(&vista, &QPrintPreviewDialog::paintRequested,
                   [&documento](QPrinter* destino) { documento.print(destino); });
  // Blocks until the dialog closes, so the lambda's reference to the local document stays valid.
  vista.exec();
}

}  // namespace zarvo::plataforma
