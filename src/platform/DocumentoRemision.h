#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;
class QWidget;

namespace zarvo::plataforma {

// The remission page: A4 with 10 mm margins, paginated, the picture
// "logo" of the text (when readable) from the logo bytes.
void PrepararDocumentoRemision(QTextDocument& documento, const QString& html, const QByteArray& logo);

// The first page as a 1275 x 1650 picture, written owner-only (it names the
// customer). The empty text, or the reason it could not be written.
QString GuardarImagenRemision(const QString& html, const QByteArray& logo, const QString& archivo);

// The print preview, modal; the printer is chosen there and printing from
// it prints every page.
void MostrarVistaPreviaRemision(const QString& html, const QByteArray& logo, QWidget* padre);

}  // namespace zarvo::plataforma
