#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <optional>
#include <vector>

namespace zarvo {

// A Windows-style INI file edited in place: sections and keys match without
// regard to case, values are plain text (backslashes are not escapes), and
// every line the program does not touch (comments, unknown keys, blank
// lines, line ends) is written back as it was. QSettings is unusable here
// for exactly those reasons.
class ArchivoIni {
 public:
  // Reads the file; a missing or unreadable file, or one that is not a
  // regular file (a FIFO would block), gives an empty document. UTF-16 with
  // its byte-order mark is read, and saved back as UTF-16.
  explicit ArchivoIni(QString ruta);

  // Empty when the file at ruta is missing or reads as text that gives no
  // section and no key twice; otherwise why it cannot be taken, in the
  // terminal's words. Never opens anything but a regular file.
  static QString MotivoIlegible(const QString& ruta);

  // A section given twice, or a key given twice in one section: its name as
  // first written and the two lines, counted from 1.
  struct Repeticion {
    bool seccion = false;
    QString nombre;
    int primera = 0;
    int segunda = 0;
  };
  std::optional<Repeticion> PrimeraRepeticion() const;
  // "la sección [X] …" or "la clave X aparece dos veces (líneas a y b); deje una sola".
  static QString Motivo(const Repeticion& repetida);

  // The value trimmed of surrounding blanks, or empty when absent.
  QString Leer(const QString& seccion, const QString& clave) const;
  bool Existe(const QString& seccion, const QString& clave) const;
  void Escribir(const QString& seccion, const QString& clave, const QString& valor);

  // Writes to a temporary file beside the target and renames it over, so a
  // reader never sees half a file. When any write, the flush or the rename
  // fails the file is left exactly as it was and false is returned with the
  // path and the reason.
  bool Guardar(QString* error = nullptr) const;

  const QString& Ruta() const { return ruta_; }

 private:
  struct Linea {
    QString texto;
    QByteArray bruto;  // the bytes as read; written back while unchanged
    QByteArray fin;    // "\r\n", "\n" or empty for a last line without one
    bool cambiada = false;
  };
  // Index of the first line of the section body and one past its last line,
  // or -1 when the section is absent.
  int InicioSeccion(const QString& seccion) const;
  int FinSeccion(int inicio) const;
  int BuscarClave(const QString& seccion, const QString& clave) const;
  QByteArray FinDeLinea() const;

  QString ruta_;
  std::vector<Linea> lineas_;
  std::optional<QStringConverter::Encoding> utf16_;  // the file's encoding when UTF-16
};

}  // namespace zarvo
