#pragma once

#include <QString>

#include "payment/CargaTicket.h"

namespace zarvo {

namespace bd {
class Conexion;
}  // namespace bd

namespace plataforma {
class Impresoras;
}  // namespace plataforma

class Avisos;

// The printer choice that writes each ticket as a PDF file instead.
inline const QString kImpresoraPdf = QStringLiteral("#PDF");

// ESC/POS: initialise, then a partial cut; initialise, then pulse drawer pin
// 0 for 100 ms on and 250 ms off.
inline const QString kCadenaCortarPapel = QStringLiteral("\\x1B@\\x0A\\x0D\\x1Bi\\x0A\\x0D");
inline const QString kCadenaAbrirCajon =
    QStringLiteral("\\x1B@\\x0A\\x0D\\027\\112\\000\\100\\250\\x0A\\x0D");

struct DestinoTicket {
  QString Impresora;  // the ticket printer chosen; empty for none; kImpresoraPdf
  QString Usuario;    // as typed at login: whose font settings and logo
  int IdEmpresa = 0;
  QString RutaBaseDatos;  // the store's folder: PDF tickets go to its "Tickets"
};

// The ticket printer the user (login name, trimmed and lower-cased) chose in
// the settings; empty when none is stored or it is "NA", the stored "no
// printer".
QString ImpresoraTicketUsuario(bd::Conexion& conexion, const QString& usuario);

// The ticket's preview, "Formato.png" in the store's folder (owner-only),
// for the page that shows it. Its path, or the empty text after showing
// "Excepción: " and the cause.
QString GenerarImagenTicket(const QStringList& lineas, const QString& rutaBaseDatos, Avisos& avisos);

// Prints ticket texts on the chosen printer: one job for the text, then at
// most one raw job for the paper cut and one for the cash drawer, each sent
// once. Failures are shown (" Error Impresión Ticket: " and "Favor de
// verificar...") and never retried. Main thread only.
class ImpresionTicket {
 public:
  ImpresionTicket(bd::Conexion& conexion, Avisos& avisos, plataforma::Impresoras& impresoras)
      : conexion_(conexion), avisos_(avisos), impresoras_(impresoras) {}

  // Only a generated ticket prints (a failed generation already said why).
  // True when the text and every raw job it called for were taken. The text
  // that could not be drawn still opens the drawer when asked (change is
  // due) but cuts nothing. A call made while a print runs (a second press
  // reaching the event loop) does nothing and gives false.
  bool ImprimirTicket(const TicketGenerado& ticket, const DestinoTicket& destino);

  // The file of the last PDF ticket written; empty when none.
  const QString& UltimoPdf() const { return ultimoPdf_; }

 private:
  bool Imprimir(const TicketGenerado& ticket, const DestinoTicket& destino, QStringList& errores);
  QString NuevoPdf(const QString& rutaBaseDatos);

  bd::Conexion& conexion_;
  Avisos& avisos_;
  plataforma::Impresoras& impresoras_;
  bool imprimiendo_ = false;
  QString ultimoPdf_;
};

}  // namespace zarvo
