/*
 * Checks a customer form before it is saved and gathers all that is wrong into one answer, instead
 * of stopping at the first fault. Empty required fields come first and open the message; then the
 * tax id and e-mail patterns, the length and the characters of the texts sent are tested, and each
 * failure adds a line below. The two patterns can also be asked for alone. No state is kept
 * between calls except the compiled patterns.
 */
#include "sale/ValidacionCliente.h"

#include <QRegularExpression>

#include "core/formats/Textos.h"

namespace zarvo {

namespace {

// Compiled once. Without Unicode properties \w and \s are ASCII, as the
// patterns were written for; letter case is significant.
const QRegularExpression& PatronRfc() {
  // Three or four capitals or digits, six digits, then up to three more, with hyphens and blanks
  // allowed between the groups. XAXX010101000 splits as XAXX, 010101 and 000; the same text in
  // small letters fails.
  static const QRegularExpression patron(
      QStringLiteral(R"(^([0-9A-Z]{3,4})\-*\s*([0-9]{6})\-*\s*([0-9A-Z]{0,3})?$)"));
  return patron;
}

// "+,-." of the first class is the range + , - . as the terminal always read it.
const QRegularExpression& PatronCorreo() {
  // The group repeats with an optional semicolon, so several addresses may share the field. The
  // last part of a domain takes two to four letters.
  static const QRegularExpression patron(QStringLiteral(R"(^([\w+,\-.%]+@[\w.\-]+\.[A-Za-z]{2,4};?)+$)"));
  return patron;
}

}  // namespace

bool RfcValido(const QString& rfc) {
  Q_ASSERT(PatronRfc().isValid());
  return PatronRfc().match(rfc).hasMatch();
}

bool CorreoValido(const QString& correo) {
  Q_ASSERT(PatronCorreo().isValid());
  return PatronCorreo().match(correo).hasMatch();
}

ValidacionCliente ValidarCamposCliente(const FichaCliente& f, bool precioElegido, qsizetype limiteTexto) {
  ValidacionCliente v;
  struct Campo {
    const QString& texto;
    const char* asterisco;
    const char* nombre;
  };
  const Campo antesDelPrecio[] = {
      {f.NumeroCliente, "lblNumeroClienteObligatorio", " Numero Cliente,"},
      {f.AliasCliente, "lblAliasClienteObligatorio", " Alias Cliente,"},
      {f.RazonSocial, "lblRazonSocialObligatorio", " Razón Social,"},
      {f.RFC, "lblRFCObligatorio", " RFC,"},
      {f.Estatus, "lblEstatusObligatorio", " Estatus,"},
      {f.Pais, "lblPaisObligatorio", " País,"},
      {f.Estado, "lblEstadoObligatorio", " Estado,"},
      {f.Ciudad, "lblMunicipioObligatorio", " Municipio,"},
      {f.Municipio, "lblLocalidadObligatorio", " Localidad,"},
      {f.Zona, "lblZonaObligatorio", " Zona,"},
      {f.CorreoContacto, "lblCorreoObligatorio", " Correo Contacto,"},
  };
  const Campo despuesDelPrecio[] = {
      {f.CategoriaCliente, "lblCatClienteObligatorio", " Categoría Cliente,"},
      {f.CategoriaPrecio, "lblCatPrecioObligatorio", " Categoría Precio.\n"},
  };
  QString faltantes;
  // However many fields are missing, the panel stays at 100, since together they form one kind of
  // message.
  const auto revisar = [&](const Campo& c) {
    if (!c.texto.trimmed().isEmpty()) return;
    v.Obligatorios << QLatin1String(c.asterisco);
    faltantes += QString::fromUtf8(c.nombre);
    v.Altura = 100;
    v.Valido = false;
  };
  for (const Campo& c : antesDelPrecio) revisar(c);
  // An unchosen price list refuses the save without a word of its own.
  if (!precioElegido) v.Valido = false;
  for (const Campo& c : despuesDelPrecio) revisar(c);
  if (!faltantes.isEmpty()) v.Mensaje = QStringLiteral("Los siguientes campos son obligatorios:") + faltantes;

  QStringList formatos;
  if (!f.RFC.isEmpty() && !RfcValido(f.RFC))
    formatos << QStringLiteral("El RFC debe tener el siguiente formato: XAXX010101000");
  if (!f.CorreoContacto.isEmpty() && !CorreoValido(f.CorreoContacto))
    formatos << QStringLiteral("El Correo Contacto debe tener el siguiente formato: cliente@dominio.com");
  // A longer text would be saved at the back office and then refuse every
  // customer download of the company.
  const struct {
    // A reference into the form, as in Campo above: both tables are good just while the caller's
    // record lives.
    const QString& texto;
    const char* nombre;
  } enviados[] = {
      {f.NumeroCliente, "Número Cliente"},
      {f.RazonSocial, "Razón Social"},
      {f.AliasCliente, "Alias Cliente"},
      {f.RFC, "RFC"},
      {f.Calle, "Calle"},
      {f.NoExt, "No. Ext."},
      {f.NoInt, "No. Int."},
      {f.Colonia, "Colonia"},
      {f.Municipio, "Localidad"},
      {f.CP, "Código Postal"},
      {f.Telefono1, "Teléfono 1"},
      {f.Telefono2, "Teléfono 2"},
      {f.Telefono3, "Teléfono 3"},
      {f.NombreContacto, "Nombre Contacto"},
      {f.CorreoContacto, "Correo Contacto"},
  };
  for (const auto& campo : enviados) {
    if (campo.texto.size() > limiteTexto)
      formatos << QStringLiteral("El campo %1 excede el máximo de %2 caracteres")
                      .arg(QString::fromUtf8(campo.nombre))
                      .arg(limiteTexto);
    // The request would leave it out without a word.
    if (TieneCaracterNoTransmisible(campo.texto))
      formatos << MensajeCaracterNoTransmisible(QString::fromUtf8(campo.nombre));
  }
  for (const QString& formato : formatos) {
    // The first kind of message moves the height from 50 to 100 and the next to 150, where it
    // stays. With a field missing it starts at 100, so one bad format already gives 150.
    v.Altura = v.Altura == 50 ? 100 : 150;
    // The list of missing fields ends in a line break just when Categoría Precio is in it, so the
    // break is added here for the other cases.
    if (!v.Mensaje.isEmpty() && !v.Mensaje.endsWith(u'\n')) v.Mensaje += u'\n';
    v.Mensaje += formato + u'\n';
    v.Valido = false;
  }
  return v;
}

}  // namespace zarvo
