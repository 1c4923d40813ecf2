/*
 * Turns the figures sent for a cut into compact JSON text and back. One record maps a form key to
 * its three wire texts; the other holds the header's data, its user and a list of forms. Sumar
 * builds that list before Texto writes it. Amounts, counts and dates are stored as strings,
 * written and parsed by the SOAP value helpers, so a stored figure has the wire's format. Writer
 * and reader share field names only as literals: a name changed in one must be changed in the
 * other.
 */
#include "sync/CifrasEnviadasCorte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "backoffice/soap/ValoresSoap.h"

namespace zarvo::sync {

namespace {

// Blank text, malformed JSON and JSON that is not an object, such as an array, all come back as an
// empty object, so callers have one case to test.
QJsonObject Objeto(const QString& texto) {
  if (texto.trimmed().isEmpty()) return {};
  const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
  return d.isObject() ? d.object() : QJsonObject();
}

QString Compacto(const QJsonObject& o) {
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// toString gives an empty string for a missing key and also for a JSON number: the amount has to
// be stored as "5.00", not as 5.
backoffice::soap::Decimal LeerDecimal(const QJsonValue& v) {
  backoffice::soap::Decimal d;
  backoffice::soap::Decimal::DesdeTexto(v.toString(), d);
  return d;
}

QDateTime LeerFecha(const QJsonValue& v) {
  QDateTime f;
  backoffice::soap::LeerFechaHora(v.toString(), f);
  return f;
}

}  // namespace

CifrasFormas CifrasFormas::Leer(const QString& texto) {
  CifrasFormas f;
  const QJsonObject o = Objeto(texto);
  // A member whose value is not an object still gets its key, with three empty texts, so De finds
  // it.
  for (auto it = o.begin(); it != o.end(); ++it) {
    const QJsonObject forma = it.value().toObject();
    // The three texts are matched by position to FormaEnviada's fields. All are QString, so a
    // swapped order would still compile.
    f.formas_.insert(it.key(), {forma.value(QLatin1String("Importe")).toString(),
                                forma.value(QLatin1String("Cambio")).toString(),
                                forma.value(QLatin1String("ValorTipoCambio")).toString()});
  }
  return f;
}

// No forms gives an empty string, not "{}", and Leer turns that back into no forms.
QString CifrasFormas::Texto() const {
  if (formas_.isEmpty()) return {};
  QJsonObject o;
  for (auto it = formas_.begin(); it != formas_.end(); ++it)
    o.insert(it.key(), QJsonObject{{QStringLiteral("Importe"), it->Importe},
                                   {QStringLiteral("Cambio"), it->Cambio},
                                   {QStringLiteral("ValorTipoCambio"), it->ValorTipoCambio}});
  return Compacto(o);
}

// On a key held by both, the entry of `otras` replaces this one and nothing is added up: 5.00 here
// and 7.00 there leaves 7.00.
void CifrasFormas::Unir(const CifrasFormas& otras) { formas_.insert(otras.formas_); }

void CifrasFormas::Poner(const QString& clave, const FormaEnviada& forma) { formas_.insert(clave, forma); }

void CifrasFormas::Quitar(const QString& clave) { formas_.remove(clave); }

// nullopt means the key is absent, which differs from a form kept with empty texts.
std::optional<FormaEnviada> CifrasFormas::De(const QString& clave) const {
  const auto it = formas_.find(clave);
  if (it == formas_.end()) return std::nullopt;
  return *it;
}

QString TextoFormaEnviada(const FormaEnviada& forma) {
  return QStringLiteral("importe %1, cambio %2, tipo de cambio %3")
      .arg(forma.Importe, forma.Cambio, forma.ValorTipoCambio);
}

// Forms stay in the order they were first added. The first call for a key fixes its name and its
// foreign flag; later calls only add to the amount: 100.00 and then 50.00 under one key leave a
// single entry of 150.00.
void EncabezadoEnviado::Sumar(const QString& clave, const QString& nombre, bool extranjera, double importe) {
  for (Forma& f : Formas)
    if (f.Clave == clave) {
      f.Importe += importe;
      return;
    }
  Formas.append({clave, nombre, extranjera, importe});
}

QString EncabezadoEnviado::Texto() const {
  using backoffice::soap::TextoEntero;
  QJsonArray formas;
  for (const Forma& f : Formas) {
    // Sums of binary amounts drift below a cent.
    const double importe = std::round(f.Importe * 1e6) / 1e6;
    // Only the written text is rounded, the sum in Formas stays as it was. For example 0.1 + 0.2
    // is held as 0.30000000000000004 and goes to the text as 0.3.
    formas.append(
        QJsonObject{{QStringLiteral("Clave"), f.Clave},
                    {QStringLiteral("Forma"), f.Nombre},
                    {QStringLiteral("Extranjera"), f.Extranjera},
                    {QStringLiteral("Importe"), backoffice::soap::Decimal::DesdeDouble(importe).Texto()}});
  }
  return Compacto(QJsonObject{
      {QStringLiteral("IdAlmacen"), TextoEntero(Datos.IdAlmacen)},
      {QStringLiteral("IdCaja"), TextoEntero(Datos.IdCaja)},
      {QStringLiteral("ImporteTotalVentas"), Datos.ImporteTotalVentas.Texto()},
      {QStringLiteral("CantidadVentas"), TextoEntero(Datos.CantidadVentas)},
      {QStringLiteral("ImporteTotalCancelado"), Datos.ImporteTotalCancelado.Texto()},
      {QStringLiteral("CantidadVentasCanceladas"), TextoEntero(Datos.CantidadVentasCanceladas)},
      {QStringLiteral("FechaCorte"), backoffice::soap::TextoFechaHora(Datos.FechaCorte)},
      {QStringLiteral("IdUsuarioRealizaCorte"), TextoEntero(Datos.IdUsuarioRealizaCorte)},
      {QStringLiteral("ImporteSaldoPendienteCredito"), Datos.ImporteSaldoPendienteCredito.Texto()},
      {QStringLiteral("FechaHoraAlta"), backoffice::soap::TextoFechaHora(Datos.FechaHoraAlta)},
      {QStringLiteral("EfectivoEntregado"), backoffice::soap::TextoFlotante(Datos.EfectivoEntregado)},
      {QStringLiteral("Efectivofinal"), backoffice::soap::TextoFlotante(Datos.Efectivofinal)},
      {QStringLiteral("Usuario"), Usuario},
      {QStringLiteral("Formas"), formas}});
}

// Only a record with no fields at all counts as nothing kept. Texto writes its full set of keys
// even for a header without forms, so what it wrote is never taken for none.
std::optional<EncabezadoEnviado> EncabezadoEnviado::Leer(const QString& texto) {
  const QJsonObject o = Objeto(texto);
  if (o.isEmpty()) return std::nullopt;
  // The value starts at 0 because the parser fills it through an out parameter.
  const auto entero = [&o](const char* campo) {
    int v = 0;
    backoffice::soap::LeerEntero(o.value(QLatin1String(campo)).toString(), v);
    return v;
  };
  const auto flotante = [&o](const char* campo) {
    float v = 0;
    backoffice::soap::LeerFlotante(o.value(QLatin1String(campo)).toString(), v);
    return v;
  };
  EncabezadoEnviado e;
  e.Datos.IdAlmacen = entero("IdAlmacen");
  e.Datos.IdCaja = entero("IdCaja");
  e.Datos.ImporteTotalVentas = LeerDecimal(o.value(QLatin1String("ImporteTotalVentas")));
  e.Datos.CantidadVentas = entero("CantidadVentas");
  e.Datos.ImporteTotalCancelado = LeerDecimal(o.value(QLatin1String("ImporteTotalCancelado")));
  e.Datos.CantidadVentasCanceladas = entero("CantidadVentasCanceladas");
  e.Datos.FechaCorte = LeerFecha(o.value(QLatin1String("FechaCorte")));
  e.Datos.IdUsuarioRealizaCorte = entero("IdUsuarioRealizaCorte");
  e.Datos.ImporteSaldoPendienteCredito = LeerDecimal(o.value(QLatin1String("ImporteSaldoPendienteCredito")));
  e.Datos.FechaHoraAlta = LeerFecha(o.value(QLatin1String("FechaHoraAlta")));
  e.Datos.EfectivoEntregado = flotante("EfectivoEntregado");
  e.Datos.Efectivofinal = flotante("Efectivofinal");
  e.Usuario = o.value(QLatin1String("Usuario")).toString();
  // A missing or non-array "Formas" reads as an empty array, leaving the header with no forms.
  for (const QJsonValue& v : o.value(QLatin1String("Formas")).toArray()) {
    const QJsonObject f = v.toObject();
    // The name is stored under "Forma", not "Nombre". Entries are appended as read, without going
    // through Sumar, so the stored order is kept and equal keys would not be merged.
    e.Formas.append({f.value(QLatin1String("Clave")).toString(), f.value(QLatin1String("Forma")).toString(),
                     f.value(QLatin1String("Extranjera")).toBool(),
                     LeerDecimal(f.value(QLatin1String("Importe"))).ToDouble()});
  }
  return e;
}

}  // namespace zarvo::sync
