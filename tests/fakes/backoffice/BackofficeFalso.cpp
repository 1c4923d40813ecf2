/*
 * Answers SOAP calls on a loopback port as a scriptable fake back office. Atender parses and
 * records each request, chooses the script or the body in parts set for its operation, runs the
 * handler registered under service and operation, and wraps the result in an envelope. Handlers
 * read tables that TablaDe loads from fixture files on first use; a write swaps in a changed copy,
 * so a request keeps the table it began with. mutex_ guards the state shared between the server's
 * threads and the test, and handlers run without it held because they take it themselves.
 */
#include "fakes/backoffice/BackofficeFalso.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "support/ArranqueServidor.h"

namespace zarvo::pruebas {

namespace {

// Atender requires this namespace on the operation element and, followed by the operation's name,
// in the action header.
const QString kEspacio = QStringLiteral("http://tempuri.org/");
// These two markers are compared as plain text, in fixture cells and in values passed by code
// alike. A cell missing at the end of a short row also reads as kNulo, so its element is left out.
const QString kNulo = QStringLiteral("\\N");   // element left out
const QString kNil = QStringLiteral("\\nil");  // xsi:nil="true"

// The ampersand has to go first: replaced later, it would turn the "&lt;" made from "<" into
// "&amp;lt;". The carriage return becomes a character reference because an XML parser turns a raw
// one into a line feed.
QString Escapar(QString t) {
  return t.replace(u'&', QStringLiteral("&amp;"))
      .replace(u'<', QStringLiteral("&lt;"))
      .replace(u'>', QStringLiteral("&gt;"))
      .replace(u'\r', QStringLiteral("&#xD;"));
}

// Tells apart a missing element, a nil one, an empty one and one with text. The two-argument arg
// fills both places in one pass, so a "%1" inside the value stays as it is.
QString Elemento(const QString& nombre, const QString& valor) {
  if (valor == kNulo) return {};
  if (valor == kNil) return QStringLiteral("<%1 xsi:nil=\"true\" />").arg(nombre);
  if (valor.isEmpty()) return QStringLiteral("<%1 />").arg(nombre);
  return QStringLiteral("<%1>%2</%1>").arg(nombre, Escapar(valor));
}

// A cell of type "xml" holds the element's content as written (a nested record).
QString ElementoXml(const QString& nombre, const QString& contenido) {
  // Only kNulo is a marker here; the content is not escaped, so it must already be well-formed
  // XML.
  if (contenido == kNulo) return {};
  return QStringLiteral("<%1>%2</%1>").arg(nombre, contenido);
}

// The xsi prefix must be declared here, since Elemento writes xsi:nil without declaring it.
const char* const kInicioSobre =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>";
const char* const kFinSobre = "</soap:Body></soap:Envelope>";

// Only the text is escaped; the code is written as given.
QString SobreFalla(const QString& codigo, const QString& texto) {
  return QString::fromLatin1(kInicioSobre) +
         QStringLiteral(
             "<soap:Fault><faultcode>%1</faultcode><faultstring>%2</faultstring><detail /></soap:Fault>")
             .arg(codigo, Escapar(texto)) +
         QString::fromLatin1(kFinSobre);
}

// Gives three sibling fields without a parent, as Atender adds the Result element around them. A
// message or value equal to kNulo leaves its field out.
QString Respuesta(int id, const QString& mensaje, const QString& valor) {
  return Elemento(QStringLiteral("idRespuesta"), QString::number(id)) +
         Elemento(QStringLiteral("mensajeRespuesta"), mensaje) +
         Elemento(QStringLiteral("valorRespuesta"), valor);
}

// Gives the port of this end of a socket when propio is true, or of the other end when it is
// false. A descriptor that is no socket, is not connected when its peer is asked for, or is not
// IPv4 gives 0, which matches no port in use.
int PuertoDe(int fd, bool propio) {
  sockaddr_in direccion{};
  socklen_t largo = sizeof direccion;
  const int r = propio ? getsockname(fd, reinterpret_cast<sockaddr*>(&direccion), &largo)
                       : getpeername(fd, reinterpret_cast<sockaddr*>(&direccion), &largo);
  return r == 0 && direccion.sin_family == AF_INET ? ntohs(direccion.sin_port) : 0;
}

// Closes, both ways, the server's end of the connection from `puertoCliente`
// to `puertoServidor`; the answer written afterwards goes nowhere.
void CortarConexion(int puertoServidor, int puertoCliente) {
  // Linux lists the process's open descriptors here. The order of the ports picks the right end
  // even when the client lives in the same process: with server port 40000 and client port 51000,
  // the server's end has 40000 as its own and 51000 as its peer, and the client's end has them the
  // other way round.
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (const dirent* e = readdir(dir)) {
    const int fd = std::atoi(e->d_name);
    // atoi gives 0 for "." and "..", so they are skipped together with the standard streams.
    if (fd <= 2 || fd == dirfd(dir)) continue;
    // shutdown ends the traffic but leaves the descriptor open for the server to close. Closing it
    // here would free its number for reuse while the server still holds it.
    if (PuertoDe(fd, true) == puertoServidor && PuertoDe(fd, false) == puertoCliente) shutdown(fd, SHUT_RDWR);
  }
  closedir(dir);
}

}  // namespace

// One fixture file: a header of "Element:type" columns ("@name" columns only
// filter and are never written), then tab-separated rows.
struct BackofficeFalso::Tabla {
  // columnas and tipos run in parallel, one entry per header cell. A row may be shorter than they
  // are, which is why cells are read with value() and a default.
  QStringList columnas, tipos;
  QList<QStringList> filas;

  // The status element as the back office writes it: a new record whose
  // status fields are set and every other field keeps its default.
  QString Estado(const QString& item, const QString& campoEstado, const QString& campoMensaje, int estado,
                 const QString& mensaje) const {
    return QStringLiteral("<%1>%2</%1>").arg(item, CamposEstado(campoEstado, campoMensaje, estado, mensaje));
  }

  // The fields of that status record, without the record's own element.
  QString CamposEstado(const QString& campoEstado, const QString& campoMensaje, int estado,
                       const QString& mensaje) const {
    QString xml;
    // Follows the header's order, and the first branch that fits wins, so the status and message
    // fields are recognised before their types give them a default. With IdRespuesta:int,
    // MensajeRespuesta:string, Nombre:string and Activo:bool, status 0 writes 0, the message,
    // nothing for Nombre and "false" for Activo. A type not named below is left out like a string.
    for (qsizetype i = 0; i < columnas.size(); ++i) {
      const QString& c = columnas[i];
      if (c.startsWith(u'@')) continue;
      if (c == campoEstado)
        // A text status field is empty on success.
        xml += Elemento(c, tipos[i] == u"string" && estado == 0 ? QString() : QString::number(estado));
      else if (c == u"IdRespuesta")
        // A record that also has a status part carries the same status there.
        xml += Elemento(c, QString::number(estado));
      else if (c == campoMensaje)
        xml += Elemento(c, mensaje);
      else if (tipos[i] == u"int" || tipos[i] == u"decimal" || tipos[i] == u"float")
        xml += Elemento(c, QStringLiteral("0"));
      else if (tipos[i] == u"bool")
        xml += Elemento(c, QStringLiteral("false"));
      else if (tipos[i] == u"dateTime")
        xml += Elemento(c, QStringLiteral("0001-01-01T00:00:00"));
    }
    return xml;
  }

  QString Fila(const QString& item, const QStringList& fila) const {
    return QStringLiteral("<%1>%2</%1>").arg(item, Campos(fila));
  }

  // Writes the cells in header order. "xml" cells go in unescaped, and a column past the row's end
  // is left out through kNulo.
  QString Campos(const QStringList& fila) const {
    QString xml;
    for (qsizetype i = 0; i < columnas.size(); ++i)
      if (!columnas[i].startsWith(u'@'))
        xml += tipos[i] == u"xml" ? ElementoXml(columnas[i], fila.value(i, kNulo))
                                  : Elemento(columnas[i], fila.value(i, kNulo));
    return xml;
  }

  // A column the table lacks gives index -1 and so an empty text, not an error.
  QString Valor(const QStringList& fila, const QString& columna) const {
    return fila.value(columnas.indexOf(columna));
  }

  // Every filter must hold; with none, each row passes.
  bool Pasa(const QStringList& fila, const Filtros& filtros, const PeticionRecibida& p) const {
    bool pasa = true;
    // A filter "=value" compares with that value instead of a parameter; a
    // filter ">parameter" keeps the rows dated at or after the parameter's
    // date-time (the "modified since" operations); a row without a date is
    // always in.
    for (const auto& [columna, parametro] : filtros) {
      if (parametro.startsWith(u'>')) {
        const QDateTime fila_ = QDateTime::fromString(Valor(fila, columna), Qt::ISODate);
        const QDateTime desde = QDateTime::fromString(p.Parametro(parametro.mid(1)).trimmed(), Qt::ISODate);
        // Only a row dated strictly before the parameter is dropped. A missing or unreadable
        // parameter lets every row through, as on a first download.
        pasa &= !fila_.isValid() || !desde.isValid() || fila_ >= desde;
        continue;
      }
      // The parameter is trimmed but the cell is not, and case is ignored. A parameter the request
      // lacks reads as empty and so matches only an empty cell.
      pasa &= Valor(fila, columna)
                  .compare(parametro.startsWith(u'=') ? parametro.mid(1) : p.Parametro(parametro).trimmed(),
                           Qt::CaseInsensitive) == 0;
    }
    return pasa;
  }

  QString Filas(const QString& item, const Filtros& filtros, const PeticionRecibida& p) const {
    QString xml;
    for (const QStringList& fila : filas)
      if (Pasa(fila, filtros, p)) xml += Fila(item, fila);
    return xml;
  }
};

// Lists the requests of these two operations that repeat an earlier one with the same parameter
// names and values in the same order. It works on the copy Peticiones returns, so the lock is not
// held during the comparison.
QList<BackofficeFalso::PeticionRecibida> BackofficeFalso::Repetidas() const {
  const QList<PeticionRecibida> todas = Peticiones();
  QList<PeticionRecibida> repetidas;
  for (qsizetype i = 0; i < todas.size(); ++i) {
    const PeticionRecibida& p = todas[i];
    if (p.operacion != QLatin1String("AgregarTurno") &&
        p.operacion != QLatin1String("AgregarSkimConMultimoneda"))
      continue;
    for (qsizetype j = 0; j < i; ++j)
      if (todas[j].operacion == p.operacion && todas[j].parametros == p.parametros) {
        // Stopping at the first match lists each later copy once: three equal requests give two
        // entries, not three.
        repetidas.append(p);
        break;
      }
  }
  return repetidas;
}

// Returns a copy made under the lock; an operation that created nothing gives an empty map.
QMap<int, QHash<QString, QString>> BackofficeFalso::Creados(const QString& operacion) const {
  std::lock_guard bloqueo(mutex_);
  return creados_.value(operacion);
}

// The name is matched with its case and the first one wins. A missing parameter and a nil one both
// read as a null QString.
QString BackofficeFalso::PeticionRecibida::Parametro(const QString& nombre) const {
  for (const auto& [n, v] : parametros)
    if (n == nombre) return v;
  return {};
}

BackofficeFalso::BackofficeFalso(QString carpetaFixture)
    : carpeta_(carpetaFixture.isEmpty() ? QStringLiteral(ZARVO_FIXTURE_BACKOFFICE)
                                        : std::move(carpetaFixture)) {
  // Only the handlers are registered here. Fixture files are read when a request or a helper first
  // needs them, so a wrong folder shows up then and not at construction.
  DeclararOperaciones();
}

// The server's thread uses this object, so it must be joined before the members go. Detener does
// nothing when the server is not running.
BackofficeFalso::~BackofficeFalso() { Detener(); }

// The operations it answers. Adding one is one line here and, for a new
// catalogue, one fixture file.
void BackofficeFalso::DeclararOperaciones() {
  using P = PosicionEstado;
  // Wrong credentials are not an error status: the answer keeps id 0 and says "False" in the
  // value, so a client has to read both.
  Operacion("wsSeguridad", "ValidaCredencialesUsuario", [this](const PeticionRecibida& p, const Guion& g) {
    // A refusal of its own (a blocked account): the status and message scripted.
    if (g.modo == Guion::Modo::EstadoDistinto) return Respuesta(g.estado, g.mensaje, QStringLiteral("False"));
    return CredencialesValidas(p)
               ? Respuesta(0, QStringLiteral("Exito!"), QStringLiteral("True"))
               : Respuesta(0, QStringLiteral("Usuario o contraseña incorrectos"), QStringLiteral("False"));
  });
  // The row is chosen by its "@usuario" column, which is never written into the answer.
  Arreglo("wsUsuarios", "ObtenerPermisosDeAccesoApp", "permisos", "clPermiso", {{"@usuario", "usuario"}});
  Arreglo("wsUsuarios", "ObtenerPermisosOperacionApp", "permisos_operacion", "clPermisoOperacion",
          {{"@usuario", "usuario"}});
  // Here the status record comes after the rows; P::Primero puts it ahead of them.
  Arreglo("wsUsuarios", "ObtenerUsuariosGerentes", "gerentes", "clUsuario", {}, P::Ultimo);
  Arreglo("wsComercial", "ObtenerCajasPorIdUsuarioVendedor", "cajas", "clCajaComercial",
          {{"@usuario", "usuario"}});
  Arreglo("wsComercial", "ObtenerCajasPorIdTipoSistema", "cajas", "clCajaComercial",
          {{"@usuario", "usuario"}, {"IdTipoSistema", "idTipoSistema"}});
  Arreglo("wsComercial", "ObtenerFormasPagoPorCaja", "formas_pago_caja", "clCajaFormaPago",
          {{"IdCaja", "IdCaja"}});
  Arreglo("wsComercial", "ObtenerFormasPago", "formas_pago", "clFormaPago");
  // These records carry the status in CIDProducto and the message in Codigo, so a client must tell
  // the status record from a product by its place.
  Arreglo("wsComercial", "ObtenerProductosPorVendedorPorEmpresa", "productos", "clProductoComercial",
          {{"IdEmpresa", "idEmpresa"}}, P::Primero, "CIDProducto", "Codigo");
  Arreglo("wsClientes", "ObtenerClientesPorEmpresa", "clientes", "clCliente", {{"IdEmpresa", "idEmpresa"}});
  // The number is compared exactly, and the id is 0 whether or not it is found; only the value
  // differs.
  Operacion("wsClientes", "ExisteClientePorNumero", [this](const PeticionRecibida& p, const Guion&) {
    const Tabla& t = TablaDe(QStringLiteral("clientes"));
    bool existe = false;
    for (const QStringList& fila : t.filas)
      existe |= t.Valor(fila, QStringLiteral("NumeroCliente")) == p.Parametro(QStringLiteral("Numero"));
    return Respuesta(0, QStringLiteral("Exito!"), existe ? QStringLiteral("True") : QStringLiteral("False"));
  });
  Arreglo("wsEmpresas", "ObtenerEmpresa", "empresas", "clEmpresa", {{"IdEmpresa", "idEmpresa"}});
  Arreglo("wsMonedas", "ObtenerMonedas", "monedas", "EWMoneda");
  DeclararOperacionesCatalogos();
}

// Loads a table once and keeps it. The reference outlives the lock because tablas_, or
// tablasAnteriores_ once the table is replaced, goes on owning it. Callers must not hold mutex_,
// which is taken here.
const BackofficeFalso::Tabla& BackofficeFalso::TablaDe(const QString& archivo) {
  std::lock_guard bloqueo(mutex_);
  if (auto t = tablas_.value(archivo)) return *t;
  QFile f(carpeta_ + QLatin1Char('/') + archivo + QStringLiteral(".txt"));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture missing: " + archivo.toStdString());
  auto t = std::make_shared<Tabla>();
  for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n')) {
    const QString l = QString(linea).remove(u'\r');
    // Rows of blanks or tabs alone are skipped too. The first line that remains is the header.
    if (l.trimmed().isEmpty() || l.startsWith(u'#')) continue;
    const QStringList celdas = l.split(u'\t');
    if (t->columnas.isEmpty()) {
      for (const QString& c : celdas) {
        // "IdCaja:int" splits into the name "IdCaja" and the type "int". A column without a colon
        // gets an empty type: written as text in rows, left out of status records.
        t->columnas << c.section(u':', 0, 0);
        t->tipos << c.section(u':', 1);
      }
    } else {
      // "\hoy" stands for today's date, so that a rate "of today" stays so.
      QStringList fila = celdas;
      // The date is fixed when the table is loaded and stays the same for as long as the table is
      // kept.
      for (QString& celda : fila)
        if (celda == u"\\hoy")
          celda = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T08:00:00");
      t->filas << fila;
    }
  }
  tablas_.insert(archivo, t);
  return *t;
}

// Registers an operation that answers with a list of records, one of them carrying the status. The
// names are copied into QStrings, so the handler does not depend on the pointers it was given.
void BackofficeFalso::Arreglo(const char* servicio, const char* operacion, const char* archivo,
                              const char* item, QList<std::pair<QString, QString>> filtros,
                              PosicionEstado posicion, const char* campoEstado, const char* campoMensaje) {
  Operacion(servicio, operacion,
            [=, this, archivo = QString::fromLatin1(archivo), item = QString::fromLatin1(item),
             campoEstado = QString::fromLatin1(campoEstado),
             campoMensaje = QString::fromLatin1(campoMensaje)](const PeticionRecibida& p, const Guion& g) {
              // Looked up on each request, so rows added or changed since the last one are seen.
              const Tabla& t = TablaDe(archivo);
              // A scripted status goes alone, without rows; SoloEstado below gives a success
              // status without rows, as an empty catalogue would.
              if (g.modo == Guion::Modo::EstadoDistinto)
                return t.Estado(item, campoEstado, campoMensaje, g.estado, g.mensaje);
              const QString filas = g.modo == Guion::Modo::SoloEstado ? QString() : t.Filas(item, filtros, p);
              const QString estado = t.Estado(item, campoEstado, campoMensaje, 0, QStringLiteral("Exito!"));
              return posicion == PosicionEstado::Primero ? estado + filas : filas + estado;
            });
}

// Registers an operation that answers with a single record, whose fields go straight into the
// Result element. The first row that passes the filters wins; when none does, the answer is status
// 1 with the text of sinFila.
void BackofficeFalso::Registro(const char* servicio, const char* operacion, const char* archivo,
                               Filtros filtros, const char* sinFila) {
  Operacion(servicio, operacion,
            [=, this, archivo = QString::fromLatin1(archivo), sinFila = QString::fromUtf8(sinFila)](
                const PeticionRecibida& p, const Guion& g) {
              const Tabla& t = TablaDe(archivo);
              const QString estado = QStringLiteral("IdRespuesta"),
                            mensaje = QStringLiteral("MensajeRespuesta");
              if (g.modo == Guion::Modo::EstadoDistinto)
                return t.CamposEstado(estado, mensaje, g.estado, g.mensaje);
              if (g.modo == Guion::Modo::SoloEstado)
                return t.CamposEstado(estado, mensaje, 0, QStringLiteral("Exito!"));
              for (const QStringList& fila : t.filas)
                if (t.Pasa(fila, filtros, p)) return t.Campos(fila);
              return t.CamposEstado(estado, mensaje, 1, sinFila);
            });
}

// Atender builds the same "service/operation" key to find the handler. Registering a key again
// replaces its handler.
void BackofficeFalso::Operacion(const char* servicio, const char* operacion, Manejador manejador) {
  operaciones_.insert(QString::fromLatin1(servicio) + u'/' + QString::fromLatin1(operacion),
                      std::move(manejador));
}

QList<QHash<QString, QString>> BackofficeFalso::FilasFixture(const QString& archivo) {
  const Tabla& t = TablaDe(archivo);
  QList<QHash<QString, QString>> filas;
  for (const QStringList& fila : t.filas) {
    QHash<QString, QString> celdas;
    // The "@" columns are included, and a cell the row lacks appears as kNulo rather than being
    // absent from the hash.
    for (qsizetype i = 0; i < t.columnas.size(); ++i) celdas.insert(t.columnas[i], fila.value(i, kNulo));
    filas << celdas;
  }
  return filas;
}

QString BackofficeFalso::FilasDe(const QString& archivo, const QString& item, const Filtros& filtros,
                                 const PeticionRecibida& p) {
  return TablaDe(archivo).Filas(item, filtros, p);
}

// Takes the first row that passes. An empty result may mean no such row, no such column or an
// empty cell.
QString BackofficeFalso::ValorDe(const QString& archivo, const QString& columna, const Filtros& filtros,
                                 const PeticionRecibida& p) {
  const Tabla& t = TablaDe(archivo);
  for (const QStringList& fila : t.filas)
    if (t.Pasa(fila, filtros, p)) return t.Valor(fila, columna);
  return {};
}

// Lays the cells out in the table's column order. A cell whose name is no column is ignored, and a
// column without a cell is left out of the XML.
QString BackofficeFalso::FilaComo(const QString& archivo, const QString& item,
                                  const QHash<QString, QString>& celdas) {
  const Tabla& t = TablaDe(archivo);
  QStringList fila;
  for (const QString& c : t.columnas) fila << celdas.value(c, kNulo);
  return t.Fila(item, fila);
}

QString BackofficeFalso::EstadoComo(const QString& archivo, const QString& item, int estado,
                                    const QString& mensaje) {
  return TablaDe(archivo).Estado(item, QStringLiteral("IdRespuesta"), QStringLiteral("MensajeRespuesta"),
                                 estado, mensaje);
}

// Parameter names are matched without case and stored under the table's spelling, so idEmpresa
// fills IdEmpresa. An empty value is kept only for a string column; for other types it is skipped,
// so that a row built from these cells leaves the element out instead of writing an empty number
// or date.
QHash<QString, QString> BackofficeFalso::CeldasDePeticion(const QString& archivo, const PeticionRecibida& p) {
  const Tabla& t = TablaDe(archivo);
  QHash<QString, QString> celdas;
  for (const auto& [nombre, valor] : p.parametros)
    for (qsizetype i = 0; i < t.columnas.size(); ++i)
      if (t.columnas[i].compare(nombre, Qt::CaseInsensitive) == 0 &&
          (!valor.isEmpty() || t.tipos[i] == u"string"))
        celdas.insert(t.columnas[i], valor);
  return celdas;
}

QString BackofficeFalso::RespuestaGenerica(int id, const QString& mensaje, const QString& valor) {
  return Respuesta(id, mensaje, valor);
}

// Adds a row to the table in memory only; the fixture file is not touched. The table is copied and
// then swapped, never changed in place, because TablaDe hands out references that are read without
// the lock.
void BackofficeFalso::AgregarFila(const QString& archivo, const QHash<QString, QString>& celdas) {
  // Called for its effect: it makes sure the table is loaded, so the lookup below finds one. It
  // must come before the lock, which it takes itself.
  TablaDe(archivo);
  std::lock_guard bloqueo(mutex_);
  auto nueva = std::make_shared<Tabla>(*tablas_.value(archivo));
  QStringList fila;
  for (const QString& columna : nueva->columnas) fila << celdas.value(columna, kNulo);
  nueva->filas << fila;
  // A request may still be reading the table it was given.
  tablasAnteriores_.push_back(tablas_.value(archivo));
  tablas_.insert(archivo, nueva);
}

// Sets the column in each row whose key cell equals valorClave exactly. When no row matches, the
// new table has the same content as the old one.
void BackofficeFalso::CambiarCeldaFixture(const QString& archivo, const QString& clave,
                                          const QString& valorClave, const QString& columna,
                                          const QString& valor) {
  TablaDe(archivo);
  std::lock_guard bloqueo(mutex_);
  auto nueva = std::make_shared<Tabla>(*tablas_.value(archivo));
  const qsizetype k = nueva->columnas.indexOf(clave), c = nueva->columnas.indexOf(columna);
  // A misspelt column fails the test here instead of silently changing nothing.
  if (k < 0 || c < 0) throw std::runtime_error("no such column in " + archivo.toStdString());
  for (QStringList& fila : nueva->filas)
    if (fila.value(k) == valorClave) fila[c] = valor;
  // Keeps the replaced table alive for requests that still hold a reference to it.
  tablasAnteriores_.push_back(tablas_.value(archivo));
  tablas_.insert(archivo, nueva);
}

// The increment happens under the lock, so two requests at once get different ids.
int BackofficeFalso::NuevoId() {
  std::lock_guard bloqueo(mutex_);
  return ++ultimoId_;
}

// The security check receives the values as typed; like the back office,
// the fake ignores surrounding blanks and the case of account and user.
bool BackofficeFalso::CredencialesValidas(const PeticionRecibida& p) {
  const Tabla& t = TablaDe(QStringLiteral("usuarios"));
  // The password is trimmed like the other two values, but below it is compared with its case.
  const auto parametro = [&p](const char* nombre) { return p.Parametro(QLatin1String(nombre)).trimmed(); };
  for (const QStringList& fila : t.filas)
    if (t.Valor(fila, QStringLiteral("@licencia")).compare(parametro("licencia"), Qt::CaseInsensitive) == 0 &&
        t.Valor(fila, QStringLiteral("@usuario")).compare(parametro("usuario"), Qt::CaseInsensitive) == 0 &&
        t.Valor(fila, QStringLiteral("@clave")) == parametro("clave"))
      return true;
  return false;
}

// Calling it again while the server runs only returns the port in use.
int BackofficeFalso::Iniciar() {
  if (servidor_) return puerto_;
  {
    std::lock_guard bloqueo(mutex_);
    // Clears the flag a previous Detener left, without which delays would end at once and delayed
    // calls would answer 503.
    detener_ = false;
  }
  // An answer written on a connection the fake closed must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  servidor_ = std::make_unique<httplib::Server>();
  // As IIS: a client may make all its calls on one connection.
  servidor_->set_keep_alive_max_count(100000);
  // Headers and body go out as separate writes on a kept-alive connection:
  // without this, each answer waits for the client's delayed acknowledgement.
  servidor_->set_tcp_nodelay(true);
  servidor_->Post(R"(/(\w+)\.asmx)",
                  [this](const httplib::Request& req, httplib::Response& res) { Atender(req, res); });
  // The system picks a free port. Binding comes before the thread starts, so puerto_ is already
  // set when the first request is served.
  puerto_ = servidor_->bind_to_any_port("127.0.0.1");
  if (puerto_ <= 0) throw std::runtime_error("the fake back office cannot listen");
  hilo_ = std::thread([this] { servidor_->listen_after_bind(); });
  pruebas::EsperarArranque(*servidor_, hilo_);
  return puerto_;
}

// The order matters: the flag and the notification wake the requests held in Esperar, then the
// server stops and its thread is joined, and only then is the server destroyed. Without the
// wake-up, the join could last as long as the longest scripted delay.
void BackofficeFalso::Detener() {
  if (!servidor_) return;
  {
    // Setting the flag under the lock keeps a thread that has just tested it, and is about to
    // sleep, from missing the notification.
    std::lock_guard bloqueo(mutex_);
    detener_ = true;
  }
  detenido_.notify_all();
  servidor_->stop();
  if (hilo_.joinable()) hilo_.join();
  servidor_.reset();
}

// The port is known only after Iniciar.
QString BackofficeFalso::UrlBase() const { return QStringLiteral("http://127.0.0.1:%1/").arg(puerto_); }

// Replaces the operation's script and restarts its count of calls, so llamada and serie count from
// this moment. The name "*" stands for the operations that have no script of their own.
void BackofficeFalso::Programar(const QString& operacion, Guion guion) {
  std::lock_guard bloqueo(mutex_);
  guiones_.insert(operacion, guion);
  llamadas_.remove(operacion);
}

// A body in parts takes the place of the operation's handler in Atender, which then does not run;
// the script's delay still applies.
void BackofficeFalso::ProgramarCuerpo(const QString& operacion, CuerpoPorPartes cuerpo) {
  std::lock_guard bloqueo(mutex_);
  cuerpos_.insert(operacion, std::move(cuerpo));
}

// Forgets scripts, counts, bodies, recorded requests and pending late operations. The tables with
// their added rows, the created records and the last id stay.
void BackofficeFalso::Limpiar() {
  std::lock_guard bloqueo(mutex_);
  guiones_.clear();
  llamadas_.clear();
  cuerpos_.clear();
  peticiones_.clear();
  demoradas_.clear();
}

// Runs, on the caller's thread, the operations that AplicaTarde kept back. They are swapped out
// under the lock and run without it, because handlers take it themselves; a second call finds none
// left.
void BackofficeFalso::AplicarDemoradas() {
  QList<std::function<void()>> demoradas;
  {
    std::lock_guard bloqueo(mutex_);
    demoradas.swap(demoradas_);
  }
  for (const auto& aplicar : demoradas) aplicar();
}

// Counts the distinct client ports among the recorded requests: ten calls on one kept-alive
// connection count as 1. A connection that sent no request is not seen.
int BackofficeFalso::Conexiones() const {
  std::lock_guard bloqueo(mutex_);
  QSet<int> puertos;
  for (const PeticionRecibida& p : peticiones_) puertos.insert(p.puertoCliente);
  return static_cast<int>(puertos.size());
}

QList<BackofficeFalso::PeticionRecibida> BackofficeFalso::Peticiones() const {
  std::lock_guard bloqueo(mutex_);
  return peticiones_;
}

// Waits up to ms, releasing the mutex meanwhile, and returns early when Detener sets the flag. The
// caller must not hold mutex_ and has to check detener_ afterwards to know which of the two
// happened.
void BackofficeFalso::Esperar(int ms) {
  std::unique_lock bloqueo(mutex_);
  detenido_.wait_for(bloqueo, std::chrono::milliseconds(ms), [this] { return detener_; });
}

void BackofficeFalso::Atender(const httplib::Request& req, httplib::Response& res) {
  PeticionRecibida p;
  p.servicio = QString::fromStdString(req.matches[1]);
  p.accionSoap = QString::fromStdString(req.get_header_value("SOAPAction"));
  p.puertoCliente = req.remote_port;
  p.cookie = QString::fromStdString(req.get_header_value("Cookie"));
  QXmlStreamReader xml(QByteArray::fromStdString(req.body));
  QString espacio;
  // nivel is the depth of the open element: Envelope is 1, Body 2, the operation 3 and its
  // parameters 4.
  for (int nivel = 0; !xml.atEnd() && !xml.hasError();) {
    xml.readNext();
    if (xml.isEndElement()) --nivel;
    if (!xml.isStartElement()) continue;
    if (++nivel == 3) {
      p.operacion = xml.name().toString();
      espacio = xml.namespaceUri().toString();
    } else if (nivel == 4) {
      const bool nil = xml.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                              QStringLiteral("nil")) == u"true";
      const QString nombre = xml.name().toString();
      // Reads up to the parameter's end tag. An element nested inside a parameter is an error for
      // this call, and the request is then answered with the client fault below.
      const QString texto = xml.readElementText();
      p.parametros.append({nombre, nil ? QString() : texto});
      // readElementText has consumed the end tag, so the loop will not see it. Without this step
      // the next parameter would count as level 5 and be lost.
      --nivel;
    }
  }
  Guion guion;
  std::optional<CuerpoPorPartes> porPartes;
  {
    std::lock_guard bloqueo(mutex_);
    // Recorded before any check, so refused, delayed and failed requests also show in Peticiones.
    peticiones_.append(p);
    const bool propio = guiones_.contains(p.operacion);
    guion = guiones_.value(p.operacion, guiones_.value(QStringLiteral("*")));
    // Operations without their own script share one count under "*", so a general script for the
    // second call hits the second such call, whichever operation it is.
    const int n = ++llamadas_[propio ? p.operacion : QStringLiteral("*")];
    // With llamada 2, only the second call follows the script; the others get a default one.
    if (guion.llamada > 0 && n != guion.llamada) guion = Guion{};
    // The series gives one mode per call: with {Falla, PierdeRespuesta} the first call fails, the
    // second loses its answer and the third onwards are normal.
    if (!guion.serie.isEmpty())
      guion.modo = n <= guion.serie.size() ? guion.serie[n - 1] : Guion::Modo::Normal;
    if (const auto c = cuerpos_.constFind(p.operacion); c != cuerpos_.cend()) porPartes = *c;
  }
  if (guion.demoraMs > 0) {
    // Esperar locks mutex_ itself, so the lock is taken only afterwards, to read detener_.
    Esperar(guion.demoraMs);
    // Stopped while the answer was held back: the operation never runs (a
    // create adds nothing) and the call fails.
    std::lock_guard bloqueo(mutex_);
    if (detener_) {
      res.status = 503;
      return;
    }
  }
  // An asmx service hands out a session cookie; a client must not send it back on a later call.
  res.set_header("Set-Cookie", "ASP.NET_SessionId=falsa; path=/; HttpOnly");
  if (porPartes) {
    res.status = 200;
    // The server calls this provider after Atender has returned, so it holds its own copy of the
    // body and its position; capturing locals by reference would leave them dangling.
    res.set_chunked_content_provider(
        "text/xml; charset=utf-8", [this, porPartes, i = qint64(0)](size_t, httplib::DataSink& sink) mutable {
          if (porPartes->pausaMs > 0) {
            // The pause comes before each piece, the first one and the closing empty one included.
            Esperar(porPartes->pausaMs);
            std::lock_guard bloqueo(mutex_);
            // Returning false breaks the transfer off, so the client sees an unfinished body
            // rather than a complete one.
            if (detener_) return false;
          }
          const QByteArray pieza = porPartes->pieza(i++);
          // An empty piece marks the end of the body, so a piece in the middle cannot be empty.
          if (pieza.isEmpty()) {
            sink.done();
            return true;
          }
          return sink.write(pieza.constData(), static_cast<size_t>(pieza.size()));
        });
    return;
  }

  auto responder = [&res](int estado, const QString& cuerpo, const char* tipo) {
    res.status = estado;
    res.set_content(cuerpo.toStdString(), tipo);
  };
  const char* xmlTipo = "text/xml; charset=utf-8";
  // As an asmx service: the action header names the operation, quoted.
  const auto manejador = operaciones_.find(p.servicio + u'/' + p.operacion);
  // A malformed body, another namespace, an action header that differs or lacks its quotes, and an
  // unregistered operation all get the same client fault, before any script mode is looked at.
  if (xml.hasError() || espacio != kEspacio || p.accionSoap != u'"' + kEspacio + p.operacion + u'"' ||
      manejador == operaciones_.end())
    return responder(
        500,
        SobreFalla(QStringLiteral("soap:Client"),
                   QStringLiteral("Server did not recognize the value of HTTP Header SOAPAction: %1.")
                       .arg(p.accionSoap)),
        xmlTipo);
  // These three answers serve modes on both sides of the handler: the client sees the same reply
  // whether or not the operation took effect.
  const auto falla = [&] {
    responder(500,
              SobreFalla(QStringLiteral("soap:Server"),
                         QStringLiteral("Server was unable to process request. ---> ") + guion.mensaje),
              xmlTipo);
  };
  const auto error500 = [&] {
    responder(500,
              QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>Runtime Error</title></head><body>"
                             "<h1>Server Error in '/' Application.</h1></body></html>"),
              "text/html; charset=utf-8");
  };
  const auto perdida = [&] {
    responder(502, QStringLiteral("<html><body><h1>502 Bad Gateway</h1></body></html>"),
              "text/html; charset=utf-8");
  };
  // The modes handled here answer without running the handler, so nothing has been applied when
  // the client gets its answer. The remaining ones go on below.
  switch (guion.modo) {
    case Guion::Modo::AplicaTarde: {
      std::lock_guard bloqueo(mutex_);
      // The request, the handler and the script are copied, since this call is over by the time
      // AplicarDemoradas runs them.
      demoradas_.append([p, aplicar = *manejador, guion] { aplicar(p, guion); });
      return perdida();
    }
    case Guion::Modo::Falla:
      return falla();
    case Guion::Modo::Error500:
      return error500();
    case Guion::Modo::NoXml:
      // The status is 200 and only the body is wrong: its unclosed p element keeps it from parsing
      // as XML.
      return responder(200, QStringLiteral("<html><body><p>Sitio en mantenimiento</body></html>"),
                       "text/html; charset=utf-8");
    case Guion::Modo::NoDisponible:
      return responder(
          503,
          QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>Service Unavailable</title></head>"
                         "<body><h2>Service Unavailable</h2></body></html>"),
          "text/html; charset=utf-8");
    default:
      break;
  }
  // From here on the operation has taken effect. The modes checked below only spoil the answer,
  // which leaves the client unable to tell whether its call was applied.
  const QString resultado = (*manejador)(p, guion);
  // Runs on the server's thread, with the effects in place and before any answer is written.
  if (guion.trasAplicar) guion.trasAplicar();
  // The client's port tells this connection from the others open on the same server port.
  if (guion.modo == Guion::Modo::CierraConexion) return CortarConexion(puerto_, req.remote_port);
  if (guion.modo == Guion::Modo::FallaTrasAplicar) return falla();
  if (guion.modo == Guion::Modo::Error500TrasAplicar) return error500();
  if (guion.modo == Guion::Modo::PierdeRespuesta) return perdida();
  QString cuerpo = QString::fromLatin1(kInicioSobre) +
                   QStringLiteral("<%1Response xmlns=\"http://tempuri.org/\">").arg(p.operacion);
  // A null result leaves the Result element out, while an empty one that is not null writes it
  // empty. Both values go into the template in one arg call, so percent signs in the result are
  // kept.
  if (!resultado.isNull()) cuerpo += QStringLiteral("<%1Result>%2</%1Result>").arg(p.operacion, resultado);
  cuerpo += QStringLiteral("</%1Response>").arg(p.operacion) + QString::fromLatin1(kFinSobre);
  responder(200, cuerpo, xmlTipo);
}

// A customer added here joins the shop: the number check and the downloads
// see it. A number the shop holds, an unknown customer or an unknown status
// is refused with a non-zero status, as the back office does.
void BackofficeFalso::DeclararOperacionesClientes() {
  const auto existeNumero = [this](const QString& numero) {
    const Tabla& t = TablaDe(QStringLiteral("clientes"));
    for (const QStringList& fila : t.filas)
      if (t.Valor(fila, QStringLiteral("NumeroCliente")) == numero) return true;
    return false;
  };
  // The row of `archivo` whose `columna` is `valor`, or nothing.
  const auto fila = [this](const char* archivo, const char* columna, const QString& valor) {
    // Finds the first match and returns a copy of the row, which stays valid whatever happens to
    // the table later.
    const Tabla& t = TablaDe(QString::fromLatin1(archivo));
    for (const QStringList& f : t.filas)
      if (t.Valor(f, QString::fromLatin1(columna)) == valor) return std::optional<QStringList>(f);
    return std::optional<QStringList>();
  };
  // Turns an id into the name another table gives it, or an empty text when the id is unknown.
  const auto nombreDe = [this, fila](const char* archivo, const char* columnaId, const QString& id,
                                     const char* columnaNombre) {
    const auto f = fila(archivo, columnaId, id);
    return f ? TablaDe(QString::fromLatin1(archivo)).Valor(*f, QString::fromLatin1(columnaNombre))
             : QString();
  };
  const auto estatusConocido = [fila](const QString& id) {
    return fila("estatus_clientes", "IdEstatusCliente", id).has_value();
  };
  // Uses the scripted status and message when there are any, otherwise status 1 with the given
  // text. The "\N" value leaves valorRespuesta out of the answer.
  const auto rechazo = [](const Guion& g, const QString& mensaje) {
    return RespuestaGenerica(g.modo == Guion::Modo::EstadoDistinto ? g.estado : 1,
                             g.modo == Guion::Modo::EstadoDistinto ? g.mensaje : mensaje,
                             QStringLiteral("\\N"));
  };

  Operacion("wsClientes", "AgregarClienteRetornaIdCliente",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              // A scripted refusal returns before anything is created, so the number stays free
              // for a retry.
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g, {});
              const QString numero = p.Parametro(QStringLiteral("numeroCliente"));
              if (existeNumero(numero)) return rechazo(g, QStringLiteral("El número de cliente ya existe"));
              // Taken after the number check, so a refused customer uses up no id.
              const QString id = QString::number(NuevoId());
              const auto parametro = [&p](const char* nombre) { return p.Parametro(QLatin1String(nombre)); };
              const QString estatus = parametro("estatus");
              QHash<QString, QString> celdas;
              // The row carries its own status column, and 0 makes the customer read as a good
              // record when it is downloaded.
              celdas.insert(QStringLiteral("IdRespuesta"), QStringLiteral("0"));
              celdas.insert(QStringLiteral("id"), id);
              celdas.insert(QStringLiteral("nombre"), parametro("razonSocial"));
              celdas.insert(QStringLiteral("precioProducto"), parametro("precioProducto"));
              celdas.insert(QStringLiteral("IdCliente"), id);
              celdas.insert(QStringLiteral("NumeroCliente"), numero);
              celdas.insert(QStringLiteral("IdZona"), parametro("idZona"));
              celdas.insert(QStringLiteral("RazonSocial"), parametro("razonSocial"));
              celdas.insert(QStringLiteral("RFC"), parametro("rfc"));
              celdas.insert(QStringLiteral("IdEstatusCliente"), estatus);
              // Zone, status and city names are looked up now and stored in the row, since the
              // request brings only their ids.
              celdas.insert(QStringLiteral("NombreZona"),
                            nombreDe("zonas", "IdZona", parametro("idZona"), "Nombre"));
              celdas.insert(QStringLiteral("EstatusCliente"),
                            nombreDe("estatus_clientes", "IdEstatusCliente", estatus, "EstatusCliente"));
              celdas.insert(QStringLiteral("IdCiudad"), parametro("idCiudad"));
              celdas.insert(QStringLiteral("NombreCiudad"),
                            nombreDe("ciudades", "IdCiudad", parametro("idCiudad"), "Nombre"));
              celdas.insert(QStringLiteral("Calle"), parametro("calle"));
              celdas.insert(QStringLiteral("NoExt"), parametro("noExt"));
              celdas.insert(QStringLiteral("NoInt"), parametro("noInt"));
              celdas.insert(QStringLiteral("Colonia"), parametro("colonia"));
              celdas.insert(QStringLiteral("Municipio"), parametro("municipio"));
              celdas.insert(QStringLiteral("CP"), parametro("cp"));
              celdas.insert(QStringLiteral("Telefono1"), parametro("telefono1"));
              celdas.insert(QStringLiteral("Telefono2"), parametro("telefono2"));
              celdas.insert(QStringLiteral("Telefono3"), parametro("telefono3"));
              celdas.insert(QStringLiteral("NombreContacto"), parametro("nombreContacto"));
              celdas.insert(QStringLiteral("CorreoContacto"), parametro("correoContacto"));
              celdas.insert(QStringLiteral("IdCategoriaCliente"), parametro("idCategoriaCliente"));
              celdas.insert(QStringLiteral("IdCategoriaPrecio"), parametro("idCategoriaPrecio"));
              celdas.insert(QStringLiteral("AliasCliente"), parametro("aliasCliente"));
              celdas.insert(QStringLiteral("PrecioProducto"), parametro("precioProducto"));
              celdas.insert(QStringLiteral("FrecuenciaVisita"), parametro("frecuenciaVisita"));
              // From here to IdMoneda and DesglosarImpuestos the values are fixed and not taken
              // from the request. With IdEmpresa 1, the customer appears only in the downloads of
              // that company.
              celdas.insert(QStringLiteral("Lon"), QStringLiteral("0"));
              celdas.insert(QStringLiteral("Lat"), QStringLiteral("0"));
              celdas.insert(QStringLiteral("IdClienteTORVANEi"), QStringLiteral("0"));
              celdas.insert(QStringLiteral("ClienteAgrupadoTORVANEi"), QStringLiteral("false"));
              celdas.insert(QStringLiteral("IdEmpresa"), QStringLiteral("1"));
              celdas.insert(QStringLiteral("IdMoneda"), QStringLiteral("1"));
              celdas.insert(QStringLiteral("DesglosarImpuestos"), QStringLiteral("false"));
              AgregarFila(QStringLiteral("clientes"), celdas);
              return RespuestaGenerica(0, QStringLiteral("Exito!"), id);
            });
  // Checks that the customer and the status exist and answers success, but leaves the row as it
  // was, so a later download still shows the earlier data.
  Operacion("wsClientes", "ModificarCliente", [=](const PeticionRecibida& p, const Guion& g) {
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g, {});
    if (!fila("clientes", "IdCliente", p.Parametro(QStringLiteral("IdCliente"))))
      return rechazo(g, QStringLiteral("Cliente no encontrado"));
    if (!estatusConocido(p.Parametro(QStringLiteral("estatus"))))
      return rechazo(g, QStringLiteral("Estatus no encontrado"));
    return RespuestaGenerica(0, QStringLiteral("Exito!"), QStringLiteral("True"));
  });
  Operacion("wsClientes", "ModificarEstatusCliente", [=](const PeticionRecibida& p, const Guion& g) {
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g, {});
    if (!fila("clientes", "IdCliente", p.Parametro(QStringLiteral("IdCliente"))))
      return rechazo(g, QStringLiteral("Cliente no encontrado"));
    // The status id comes in IdEstatusCliente here, while ModificarCliente takes it from estatus.
    // As there, the row itself does not change.
    if (!estatusConocido(p.Parametro(QStringLiteral("IdEstatusCliente"))))
      return rechazo(g, QStringLiteral("Estatus no encontrado"));
    return RespuestaGenerica(0, QStringLiteral("Exito!"), QStringLiteral("True"));
  });
}

}  // namespace zarvo::pruebas
