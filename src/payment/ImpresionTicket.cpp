/*
 * Prints a generated ticket to a printer queue or a PDF file, and draws its preview image.
 * ImprimirTicket is the outer layer: it turns away nested calls, runs Imprimir and reports what
 * went wrong. Imprimir chooses the destination, draws the text, and for a queue then sends the raw
 * strings for cutter and drawer. A failure arrives either as a cause text, where empty means
 * success, or as an exception, and both kinds end in the one errores list that is logged and shown
 * after the attempt.
 */
#include "payment/ImpresionTicket.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <stdexcept>

#include "core/Avisos.h"
#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "platform/SalidaTicket.h"

namespace zarvo {
namespace {

// A print that could not be done; its message names the cause.
class ErrorImpresion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Wraps a cause text in an exception so that TextoExcepcion words it just as it words the ones
// caught in ImprimirTicket.
QString Error(const QString& razon) {
  return TextoExcepcion(ErrorImpresion(razon.toStdString()), QStringLiteral(" Error Impresión Ticket: "));
}

constexpr QFileDevice::Permissions kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool ImprimeLogo(bd::Conexion& conexion, int idEmpresa) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT LogoTipo FROM IdsConfiguracionTicket WHERE TipoConfiguracionTicket = 1 AND IdEmpresa = "
      ":PIdEmpresa");
  s.Enlazar("PIdEmpresa", idEmpresa);
  // Only the exact text "-1" turns the logo on; no row for the company, or another value, means
  // none.
  return s.Siguiente() && s.Texto("LogoTipo") == QLatin1String("-1");
}

struct Letra {
  QString Fuente;
  int Puntos = 0;
  QByteArray Logo;
};

Letra LetraUsuario(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia s =
      conexion.Preparar("SELECT Fuente, Puntos, LogoEmpresa FROM IdsConfiguracion WHERE Usuario = :PUsuario");
  s.Enlazar("PUsuario", usuario.trimmed().toLower());
  // A user without a row gets an empty font name, 0 points and no logo, which Imprimir hands on as
  // they are.
  if (!s.Siguiente()) return {};
  return {s.Texto("Fuente"), s.Entero("Puntos"), s.Datos("LogoEmpresa")};
}

}  // namespace

// The file name is fixed, so each call aims at the same path and a caller should not keep it as a
// lasting copy.
QString GenerarImagenTicket(const QStringList& lineas, const QString& rutaBaseDatos, Avisos& avisos) {
  const QString archivo = QDir(rutaBaseDatos).filePath(QStringLiteral("Formato.png"));
  const QString razon = plataforma::GuardarImagenTicket(lineas, archivo);
  if (razon.isEmpty()) return archivo;
  avisos.Mostrar(QStringLiteral("Excepción: ") + razon);
  return QString();
}

bool ImpresionTicket::ImprimirTicket(const TicketGenerado& ticket, const DestinoTicket& destino) {
  if (imprimiendo_ || !ticket.Generado) return false;
  imprimiendo_ = true;
  EscribirLogOperaciones(QStringLiteral("Se mandó el ticket a la impresora"));
  QStringList errores;
  bool correcto = false;
  try {
    correcto = Imprimir(ticket, destino, errores);
  } catch (const std::exception& e) {
    errores.append(TextoExcepcion(e, QStringLiteral(" Error Impresión Ticket: ")));
  }
  for (const QString& error : errores) {
    EscribirLogExcepciones(error);
    avisos_.Mostrar(error);
  }
  // The general advice comes once, after the separate causes, however many there were.
  if (!errores.isEmpty())
    avisos_.Mostrar(QStringLiteral(
        "Favor de verificar que su impresora este activa y se encuentre configurada correctamente"));
  EscribirLogOperaciones(QStringLiteral("Se finalizó el envio del ticket a la impresora"));
  // Cleared only after the messages have been shown, so a second press handled while one of them
  // is open is still turned away. The catch above matters here: an exception leaving early would
  // keep the flag set and block later tickets.
  imprimiendo_ = false;
  return correcto && errores.isEmpty();
}

bool ImpresionTicket::Imprimir(const TicketGenerado& ticket, const DestinoTicket& destino,
                               QStringList& errores) {
  const bool conLogo = ImprimeLogo(conexion_, destino.IdEmpresa);
  if (destino.Impresora.isEmpty()) {
    // Nothing goes into errores here, so the cashier sees this message without the advice to check
    // the printer.
    avisos_.Mostrar(QStringLiteral("No hay impresoras asignadas, favor de verificar su configuración"));
    return false;
  }
  const Letra letra = LetraUsuario(conexion_, destino.Usuario);
  // The company's setting decides whether a logo prints; the picture itself comes from the user's
  // row.
  const QByteArray logo = conLogo ? letra.Logo : QByteArray();
  const bool pdf = destino.Impresora == kImpresoraPdf;

  QString razon;
  std::unique_ptr<plataforma::DocumentoTicket> documento;
  QString archivo;
  if (pdf) {
    archivo = NuevoPdf(destino.RutaBaseDatos);
    documento = impresoras_.AbrirPdf(archivo, ticket.Lineas.size(), !logo.isEmpty(), razon);
  } else {
    documento = impresoras_.AbrirCola(destino.Impresora, razon);
  }
  // A queue that cannot be opened takes no raw job either.
  if (!documento) {
    // NuevoPdf has already created the file, so it would stay behind empty.
    if (pdf) QFile::remove(archivo);
    errores.append(Error(razon));
    return false;
  }
  razon = plataforma::DibujarTicket(*documento, ticket.Lineas, letra.Fuente, letra.Puntos, logo);
  // The document is released before its target is used again, be it the file's permissions or
  // removal, or raw jobs to the same queue.
  documento.reset();
  const bool dibujado = razon.isEmpty();
  if (!dibujado) errores.append(Error(razon));
  if (pdf) {
    if (dibujado) {
      QFile::setPermissions(archivo, kSoloDueno);
      ultimoPdf_ = archivo;
    } else {
      QFile::remove(archivo);
    }
    // A PDF ends here, so CortarPapel and AbrirCajon have no effect for it.
    return dibujado;
  }

  bool crudos = true;
  const auto enviar = [&](const QString& cadena) {
    QString motivo;
    if (plataforma::EnviarCadenaImpresora(impresoras_, destino.Impresora, cadena, motivo)) return;
    errores.append(Error(motivo));
    // Records the failure without stopping, so a cut that fails does not keep the drawer from
    // opening.
    crudos = false;
  };
  if (ticket.CortarPapel && dibujado) enviar(kCadenaCortarPapel);
  if (ticket.AbrirCajon) enviar(kCadenaAbrirCajon);
  return dibujado && crudos;
}

// A new file of its own in "Tickets", created owner-only before the PDF
// writer fills it: the ticket holds customer data beside an encrypted store.
QString ImpresionTicket::NuevoPdf(const QString& rutaBaseDatos) {
  QDir carpeta(QDir(rutaBaseDatos).filePath(QStringLiteral("Tickets")));
  if (!carpeta.mkpath(QStringLiteral(".")))
    throw ErrorImpresion(QStringLiteral("no se pudo crear la carpeta %1").arg(carpeta.path()).toStdString());
  // A folder needs the execute permission to be entered, which a file does not.
  QFile::setPermissions(carpeta.path(), kSoloDueno | QFileDevice::ExeOwner);
  const QString base = QStringLiteral("Ticket-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  for (int n = 1;; ++n) {
    const QString nombre =
        carpeta.filePath(base + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".pdf"));
    QFile archivo(nombre);
    // NewOnly makes the check and the creation one step: a name already taken fails to open
    // instead of being overwritten. The names tried are base.pdf, base-2.pdf, base-3.pdf and so
    // on.
    if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      archivo.setPermissions(kSoloDueno);
      return nombre;
    }
    // If the file exists, the name was taken and the next number is tried. If it does not, the
    // folder cannot be written, and without this throw the loop would go on forever.
    if (!archivo.exists())
      throw ErrorImpresion(QStringLiteral("no se pudo crear el archivo %1: %2")
                               .arg(nombre, archivo.errorString())
                               .toStdString());
  }
}

QString ImpresoraTicketUsuario(bd::Conexion& conexion, const QString& usuario) {
  bd::Sentencia s = conexion.Preparar(
      "SELECT ImpresoraTicket FROM IdsConfiguracion WHERE LOWER(TRIM(Usuario)) = :PUsuario ORDER BY ID LIMIT "
      "1");
  s.Enlazar("PUsuario", usuario.trimmed().toLower());
  // With several rows for one user, the lowest ID wins. "NA" is compared after trimming and with
  // exact case.
  const QString impresora = s.Siguiente() ? s.Texto("ImpresoraTicket").trimmed() : QString();
  return impresora == QLatin1String("NA") ? QString() : impresora;
}

}  // namespace zarvo
