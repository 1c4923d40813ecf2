#include "core/settings/ArchivoIni.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace zarvo {
namespace {

QString Decodificar(const QByteArray& bytes) {
  // Files written by Windows tools may be in the ANSI code page; accept both.
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString texto = utf8.decode(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return texto;
}

bool EsSeccion(const QString& recortada) { return recortada.startsWith(u'[') && recortada.contains(u']'); }

QString NombreSeccion(const QString& recortada) {
  return recortada.mid(1, recortada.indexOf(u']') - 1).trimmed();
}

bool EsComentario(const QString& recortada) {
  return recortada.startsWith(u';') || recortada.startsWith(u'#');
}

// Notepad's "Unicode" is UTF-16 with its byte-order mark. Such a file is
// read as the same text in UTF-8 and written back in its own encoding.
std::optional<QStringConverter::Encoding> CodificacionUtf16(const QByteArray& datos) {
  if (datos.startsWith("\xFF\xFE")) return QStringConverter::Utf16LE;
  if (datos.startsWith("\xFE\xFF")) return QStringConverter::Utf16BE;
  return std::nullopt;
}

// The text of a UTF-16 file, its mark dropped, as UTF-8 bytes.
QByteArray DesdeUtf16(const QByteArray& datos, QStringConverter::Encoding codificacion) {
  QStringDecoder decodificador(codificacion);
  const QString texto = decodificador.decode(QByteArrayView(datos).sliced(2));
  return texto.toUtf8();
}

}  // namespace

ArchivoIni::ArchivoIni(QString ruta) : ruta_(std::move(ruta)) {
  // A FIFO would block the open and a device never end: only a regular
  // file (or a link to one) is read.
  if (!QFileInfo(ruta_).isFile()) return;
  QFile archivo(ruta_);
  if (!archivo.open(QIODevice::ReadOnly)) return;
  QByteArray datos = archivo.readAll();
  utf16_ = CodificacionUtf16(datos);
  if (utf16_) datos = DesdeUtf16(datos, *utf16_);
  if (datos.startsWith("\xEF\xBB\xBF")) datos.remove(0, 3);
  qsizetype inicio = 0;
  while (inicio < datos.size()) {
    qsizetype fin = datos.indexOf('\n', inicio);
    Linea linea;
    if (fin < 0) {
      linea.bruto = datos.mid(inicio);
      linea.texto = Decodificar(linea.bruto);
      inicio = datos.size();
    } else {
      qsizetype finTexto = fin;
      if (finTexto > inicio && datos.at(finTexto - 1) == '\r') --finTexto;
      linea.bruto = datos.mid(inicio, finTexto - inicio);
      linea.texto = Decodificar(linea.bruto);
      linea.fin = datos.mid(finTexto, fin + 1 - finTexto);
      inicio = fin + 1;
    }
    lineas_.push_back(std::move(linea));
  }
}

QString ArchivoIni::MotivoIlegible(const QString& ruta) {
  const QFileInfo info(ruta);
  if (!info.exists() && !info.isSymLink()) return {};
  if (info.isDir()) return QStringLiteral("en su lugar hay una carpeta");
  if (info.exists() && !info.isFile())
    return QStringLiteral("en su lugar hay un archivo especial, no uno de texto");
  QFile archivo(ruta);
  if (!archivo.open(QIODevice::ReadOnly))
    return QStringLiteral("no se pudo abrir (%1)").arg(archivo.errorString());
  QByteArray datos = archivo.readAll();
  if (archivo.error() != QFileDevice::NoError)
    return QStringLiteral("no se pudo leer (%1)").arg(archivo.errorString());
  if (const auto utf16 = CodificacionUtf16(datos)) datos = DesdeUtf16(datos, *utf16);
  // Text in any of the encodings Windows tools write (UTF-8, the ANSI code
  // page, or UTF-16 read as UTF-8) has no control bytes but tab, line ends, form feed and the
  // old end-of-file mark; anything else is not an INI file.
  for (const char c : datos) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
      return QStringLiteral("su contenido no es texto");
  }
  // Which of two values the reader takes is a guess the person who wrote
  // them did not make: a RUTABD given twice, or in a second block the
  // reader never looks at, would open a new, empty store.
  if (const auto repetida = ArchivoIni(ruta).PrimeraRepeticion()) return Motivo(*repetida);
  return {};
}

std::optional<ArchivoIni::Repeticion> ArchivoIni::PrimeraRepeticion() const {
  // Lower case: name as written, line.
  QHash<QString, std::pair<QString, int>> secciones;
  QHash<QString, std::pair<QString, int>> claves;  // section and key
  QString seccion;
  for (int i = 0; i < static_cast<int>(lineas_.size()); ++i) {
    const QString& texto = lineas_[i].texto;
    const QString recortada = texto.trimmed();
    if (EsSeccion(recortada)) {
      const QString nombre = NombreSeccion(recortada);
      seccion = nombre.toLower();
      if (const auto vista = secciones.constFind(seccion); vista != secciones.cend())
        return Repeticion{true, vista->first, vista->second, i + 1};
      secciones.insert(seccion, {nombre, i + 1});
      continue;
    }
    if (recortada.isEmpty() || EsComentario(recortada)) continue;
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0) continue;
    const QString clave = texto.left(igual).trimmed();
    if (clave.isEmpty()) continue;
    const QString llave = seccion + u'\n' + clave.toLower();
    if (const auto vista = claves.constFind(llave); vista != claves.cend())
      return Repeticion{false, vista->first, vista->second, i + 1};
    claves.insert(llave, {clave, i + 1});
  }
  return std::nullopt;
}

QString ArchivoIni::Motivo(const Repeticion& repetida) {
  const QString nombre = repetida.seccion ? QStringLiteral("la sección [%1]").arg(repetida.nombre)
                                          : QStringLiteral("la clave %1").arg(repetida.nombre);
  return QStringLiteral("%1 aparece dos veces (líneas %2 y %3); deje una sola")
      .arg(nombre)
      .arg(repetida.primera)
      .arg(repetida.segunda);
}

int ArchivoIni::InicioSeccion(const QString& seccion) const {
  for (int i = 0; i < static_cast<int>(lineas_.size()); ++i) {
    const QString recortada = lineas_[i].texto.trimmed();
    if (EsSeccion(recortada) && NombreSeccion(recortada).compare(seccion, Qt::CaseInsensitive) == 0)
      return i + 1;
  }
  return -1;
}

int ArchivoIni::FinSeccion(int inicio) const {
  int i = inicio;
  while (i < static_cast<int>(lineas_.size()) && !EsSeccion(lineas_[i].texto.trimmed())) ++i;
  return i;
}

int ArchivoIni::BuscarClave(const QString& seccion, const QString& clave) const {
  const int inicio = InicioSeccion(seccion);
  if (inicio < 0) return -1;
  const int fin = FinSeccion(inicio);
  for (int i = inicio; i < fin; ++i) {
    const QString& texto = lineas_[i].texto;
    const QString recortada = texto.trimmed();
    if (recortada.isEmpty() || EsComentario(recortada)) continue;
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0) continue;
    if (texto.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString ArchivoIni::Leer(const QString& seccion, const QString& clave) const {
  const int i = BuscarClave(seccion, clave);
  if (i < 0) return {};
  const QString& texto = lineas_[i].texto;
  return texto.mid(texto.indexOf(u'=') + 1).trimmed();
}

bool ArchivoIni::Existe(const QString& seccion, const QString& clave) const {
  return BuscarClave(seccion, clave) >= 0;
}

QByteArray ArchivoIni::FinDeLinea() const {
  for (const Linea& linea : lineas_)
    if (!linea.fin.isEmpty()) return linea.fin;
  return QByteArrayLiteral("\r\n");
}

void ArchivoIni::Escribir(const QString& seccion, const QString& clave, const QString& valor) {
  const int existente = BuscarClave(seccion, clave);
  if (existente >= 0) {
    QString& texto = lineas_[existente].texto;
    texto = texto.left(texto.indexOf(u'=') + 1) + valor;
    lineas_[existente].cambiada = true;
    return;
  }
  const QByteArray fin = FinDeLinea();
  int inicio = InicioSeccion(seccion);
  if (inicio < 0) {
    if (!lineas_.empty() && lineas_.back().fin.isEmpty()) lineas_.back().fin = fin;
    lineas_.push_back({QLatin1Char('[') + seccion + QLatin1Char(']'), {}, fin, true});
    lineas_.push_back({clave + QLatin1Char('=') + valor, {}, fin, true});
    return;
  }
  // After the section's last non-blank line, so trailing blank lines stay
  // between sections.
  int pos = FinSeccion(inicio);
  while (pos > inicio && lineas_[pos - 1].texto.trimmed().isEmpty()) --pos;
  if (pos > 0 && lineas_[pos - 1].fin.isEmpty()) lineas_[pos - 1].fin = fin;
  lineas_.insert(lineas_.begin() + pos, Linea{clave + QLatin1Char('=') + valor, {}, fin, true});
}

bool ArchivoIni::Guardar(QString* error) const {
  QByteArray datos;
  for (const Linea& linea : lineas_) {
    datos += linea.cambiada ? linea.texto.toUtf8() : linea.bruto;
    datos += linea.fin;
  }
  if (utf16_) {
    QStringEncoder codificador(*utf16_, QStringConverter::Flag::WriteBom);
    datos = codificador.encode(QString::fromUtf8(datos));
  }
  // Unbuffered, so a short write fails here and not unnoticed inside the
  // commit's flush; leaving without commit discards the temporary file and
  // the file in place stays as it was.
  QSaveFile archivo(ruta_);
  auto fallo = [&] {
    if (error) *error = QStringLiteral("%1: %2").arg(ruta_, archivo.errorString());
    archivo.cancelWriting();
    return false;
  };
  const bool nuevo = !QFileInfo::exists(ruta_);
  if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fallo();
  // It may hold the store's key; a file already there keeps the mode it has.
  if (nuevo && !archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return fallo();
  if (archivo.write(datos) != datos.size()) return fallo();
  if (!archivo.flush()) return fallo();
  if (!archivo.commit()) {
    if (error) *error = QStringLiteral("%1: %2").arg(ruta_, archivo.errorString());
    return false;
  }
  return true;
}

}  // namespace zarvo
