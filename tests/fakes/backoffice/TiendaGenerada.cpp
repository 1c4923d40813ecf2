/*
 * Builds a larger set of tab-separated fixture tables by copying the source folder's .txt files
 * and appending generated rows to nine of them. GenerarTienda copies first, then opens one
 * ArchivoFixture per table, which reads the fresh copy and keeps its text in memory. The loop over
 * the products adds rows to those objects, and only at the end does Guardar write the text back.
 * Values derive from the product number alone, so the same arguments and fixture give the same
 * rows.
 */
#include "fakes/backoffice/TiendaGenerada.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <stdexcept>

namespace zarvo::pruebas {
namespace {

const QString kFecha = QStringLiteral("2026-01-15T09:00:00");

// One fixture file being extended: its columns (without their types) and
// its first data row, which every added row starts from.
class ArchivoFixture {
 public:
  // Reads the whole file and takes the first line that is neither blank nor a # comment as the
  // header, and the next such line as the template row. Throws if the file cannot be opened.
  ArchivoFixture(const QString& carpeta, const QString& nombre)
      : ruta_(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".txt")) {
    QFile f(ruta_);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fixture missing: " + nombre.toStdString());
    texto_ = QString::fromUtf8(f.readAll());
    for (const QString& linea : texto_.split(u'\n')) {
      // Without this, a file with CRLF line ends would leave a carriage return in the last column
      // name and the last template cell.
      const QString l = QString(linea).remove(u'\r');
      // Trimming serves only the blank test; the line itself keeps its trailing tabs, so empty
      // cells at the end of a row still count as cells.
      if (l.trimmed().isEmpty() || l.startsWith(u'#')) continue;
      if (columnas_.isEmpty()) {
        for (const QString& c : l.split(u'\t')) columnas_ << c.section(u':', 0, 0);
      } else {
        // Later data rows are not parsed; they survive only as part of texto_.
        plantilla_ = l.split(u'\t');
        break;
      }
    }
    // Otherwise the first added row would be glued to the file's last line.
    if (!texto_.endsWith(u'\n')) texto_ += u'\n';
  }

  // Starts from a copy of the template and overwrites the named columns, so unnamed ones keep the
  // first row's values. An unknown column throws before texto_ changes, so no partial row is left
  // behind.
  void Agregar(const QHash<QString, QString>& valores) {
    QStringList fila = plantilla_;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
      // If the template has 3 cells and the column is at index 5, cells 3 to 5 are first filled
      // with \N and then cell 5 takes the value.
      const qsizetype i = columnas_.indexOf(it.key());
      if (i < 0) throw std::runtime_error("no column " + it.key().toStdString());
      while (fila.size() <= i) fila << QStringLiteral("\\N");
      fila[i] = it.value();
    }
    texto_ += fila.join(u'\t') + u'\n';
  }

  // Truncates the file, which works because texto_ holds the original content, comments included,
  // as well as the added rows.
  void Guardar() const {
    QFile f(ruta_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto_.toUtf8()) < 0)
      throw std::runtime_error("cannot write " + ruta_.toStdString());
  }

 private:
  QString ruta_;
  QString texto_;
  QStringList columnas_;
  // Stays empty when the file has a header but no data row; added rows then hold \N wherever a gap
  // before a set column needs filling.
  QStringList plantilla_;
};

QString Estatus(int i) {
  // Tested before the rotation, so 20 gives "Inactivo" although 20 % 3 would pick "activo".
  // Otherwise 1 gives "ACTIVO", 2 "activo" and 3 "Activo".
  if (i % 20 == 0) return QStringLiteral("Inactivo");
  static const QString formas[] = {QStringLiteral("Activo"), QStringLiteral("ACTIVO"),
                                   QStringLiteral("activo")};
  return formas[i % 3];
}

// Takes 64 bits because the CodigoProducto values, from 7502000000001 up, do not fit in an int.
QString Texto(qint64 n) { return QString::number(n); }

// Two decimals, written as the back office writes them.
QString Importe(int centavos) {
  // The padding keeps the cents at two digits: 1005 gives "10.05", not "10.5". Callers pass
  // amounts of zero or more.
  return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

void GenerarTienda(const QString& destino, int productos, const QString& origen) {
  const QDir fuente(origen.isEmpty() ? QStringLiteral(ZARVO_FIXTURE_BACKOFFICE) : origen);
  QDir().mkpath(destino);
  for (const QString& nombre : fuente.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first; the rows
    // then start again from the plain fixture.
    QFile::remove(destino + QLatin1Char('/') + nombre);
    if (!QFile::copy(fuente.filePath(nombre), destino + QLatin1Char('/') + nombre))
      throw std::runtime_error("cannot copy " + nombre.toStdString());
  }

  // These must come after the copy, since each constructor reads its file from destino.
  ArchivoFixture articulos(destino, QStringLiteral("productos"));
  ArchivoFixture impuestos(destino, QStringLiteral("productos_impuestos"));
  ArchivoFixture capas(destino, QStringLiteral("capas"));
  ArchivoFixture existenciasCapas(destino, QStringLiteral("existencias_capas"));
  ArchivoFixture caracteristicas(destino, QStringLiteral("caracteristicas"));
  ArchivoFixture existenciasCaracteristicas(destino, QStringLiteral("existencias_caracteristicas"));
  ArchivoFixture promociones(destino, QStringLiteral("promociones"));
  ArchivoFixture promocionesAplica(destino, QStringLiteral("promociones_aplica"));
  ArchivoFixture clientes(destino, QStringLiteral("clientes"));

  for (int i = 1; i <= productos; ++i) {
    const int id = 1000 + i;
    const QString codigo = QStringLiteral("GEN%1").arg(i, 5, 10, QLatin1Char('0'));
    const QString descripcion = QStringLiteral("Producto generado %1").arg(i);
    QHash<QString, QString> producto{{QStringLiteral("CIDProducto"), Texto(id)},
                                     {QStringLiteral("Codigo"), codigo},
                                     {QStringLiteral("Descripcion"), descripcion},
                                     {QStringLiteral("CodigoProducto"), Texto(7502000000000LL + i)},
                                     {QStringLiteral("EstatusProducto"), Estatus(i)},
                                     {QStringLiteral("IdCategoria"), Texto(1 + i % 4)},
                                     {QStringLiteral("@FechaHoraModificacion"), kFecha}};
    // Prices run from 10.00 to 99.99. Product 1 has Precio1 = 1000 + 48 = 1048 cents, "10.48"; for
    // product 243 the sum 9002 wraps to 2, giving "10.02".
    for (int p = 1; p <= 10; ++p)
      producto.insert(QStringLiteral("Precio%1").arg(p), Importe(1000 + (i * 37 + p * 11) % 9000));
    articulos.Agregar(producto);

    // Appends one tax row for the current product, whose id it captures.
    const auto impuesto = [&](int idImpuesto, const QString& nombre, const QString& tasa,
                              const QString& aplicarEn, int orden) {
      impuestos.Agregar({{QStringLiteral("IdProductoImpuesto"), Texto(idImpuesto)},
                         {QStringLiteral("IdProducto"), Texto(id)},
                         {QStringLiteral("Tipo"), QStringLiteral("Trasladado")},
                         {QStringLiteral("Impuesto"), nombre},
                         {QStringLiteral("TipoFactor"), QStringLiteral("Tasa")},
                         {QStringLiteral("TasaOCuota"), tasa},
                         {QStringLiteral("Desglosar"), QStringLiteral("Desglosar")},
                         {QStringLiteral("AplicarEn"), aplicarEn},
                         {QStringLiteral("Orden"), Texto(orden)},
                         {QStringLiteral("@FechaHoraModificacion"), kFecha}});
    };
    // IEPS is part of the base of the IVA that follows it.
    impuesto(10000 + 2 * i, QStringLiteral("IVA"), QStringLiteral("0.160000"),
             QStringLiteral("No Afecta SubTotal"), 2);
    // IVA takes the even ids and IEPS the odd ones, so they never collide: product 3 gets 10006
    // and 10007, product 4 gets 10008. The IEPS row comes second in the file; its place in the
    // calculation is carried by Orden.
    if (i % 3 == 0)
      impuesto(10001 + 2 * i, QStringLiteral("IEPS"), QStringLiteral("0.080000"),
               QStringLiteral("Afecta SubTotal"), 1);

    if (i % 10 == 0) {
      for (int c = 0; c < 2; ++c) {
        // Two ids per product number keep layers apart: product 10 gets 1020 and 1021, product 20
        // gets 1040 and 1041.
        const int idCapa = 1000 + 2 * i + c;
        capas.Agregar({{QStringLiteral("IdProductoCapa"), Texto(idCapa)},
                       {QStringLiteral("IdProducto"), Texto(id)},
                       {QStringLiteral("CodigoProducto"), codigo},
                       {QStringLiteral("NumeroProducto"), codigo},
                       {QStringLiteral("DescripcionProducto"), descripcion},
                       {QStringLiteral("NumeroLote"), QStringLiteral("L-%1").arg(idCapa)}});
        // The two layers hold different stock: for product 10 the amounts are 103 and 203, written
        // "1.03" and "2.03".
        existenciasCapas.Agregar({{QStringLiteral("IdProducto"), Texto(id)},
                                  {QStringLiteral("IdProductoCapa"), Texto(idCapa)},
                                  {QStringLiteral("Existencia"), Importe(100 * (1 + c) + i % 7)}});
      }
    }
    // Multiples of 30 get both layers and combinations, with the same id numbers in the two
    // separate tables.
    if (i % 15 == 0) {
      for (int c = 0; c < 2; ++c) {
        const int idCombinacion = 1000 + 2 * i + c;
        caracteristicas.Agregar(
            {{QStringLiteral("IdProductoCaracteristica"), Texto(idCombinacion)},
             {QStringLiteral("IdProducto"), Texto(id)},
             {QStringLiteral("NumeroProducto"), codigo},
             {QStringLiteral("DescripcionProducto"), descripcion},
             {QStringLiteral("NumeroProductoCaracteristica"), QStringLiteral("%1-%2").arg(codigo).arg(c)}});
        // Both combinations get the same stock, as c plays no part: "5.04" for product 15.
        existenciasCaracteristicas.Agregar(
            {{QStringLiteral("IdProducto"), Texto(id)},
             {QStringLiteral("IdProductoCaracteristica"), Texto(idCombinacion)},
             {QStringLiteral("Existencia"), Importe(500 + i % 11)}});
      }
    }
    // Promotion, application row and product share one id, so product 25 is tied to promotion
    // 1025.
    if (i % 25 == 0) {
      promociones.Agregar({{QStringLiteral("IdPromocion"), Texto(id)},
                           {QStringLiteral("Nombre"), QStringLiteral("Promoción %1").arg(codigo)},
                           {QStringLiteral("MontoPorcentaje"), QStringLiteral("5")}});
      promocionesAplica.Agregar({{QStringLiteral("IdPromocionAplica"), Texto(id)},
                                 {QStringLiteral("IdPromocion"), Texto(id)},
                                 {QStringLiteral("IdProducto"), Texto(id)},
                                 {QStringLiteral("NumeroProducto"), codigo},
                                 {QStringLiteral("Producto"), descripcion}});
    }
    // Product 5 brings customer 1001, "G0001", with status 1; customer 1004 starts the status
    // cycle again. Fewer than five products add no customer.
    if (i % 5 == 0) {
      const int k = i / 5;
      const QString nombre = QStringLiteral("Cliente generado %1").arg(k);
      clientes.Agregar(
          {{QStringLiteral("id"), Texto(1000 + k)},
           {QStringLiteral("IdCliente"), Texto(1000 + k)},
           {QStringLiteral("NumeroCliente"), QStringLiteral("G%1").arg(k, 4, 10, QLatin1Char('0'))},
           {QStringLiteral("nombre"), nombre},
           {QStringLiteral("RazonSocial"), nombre},
           {QStringLiteral("IdEstatusCliente"), Texto(1 + (k - 1) % 3)},
           {QStringLiteral("@FechaHoraModificacion"), kFecha}});
    }
  }
  // Saving last means that an exception while rows are being built leaves only plain copies in
  // destino.
  for (const ArchivoFixture* archivo :
       {&articulos, &impuestos, &capas, &existenciasCapas, &caracteristicas, &existenciasCaracteristicas,
        &promociones, &promocionesAplica, &clientes})
    archivo->Guardar();
}

}  // namespace zarvo::pruebas
