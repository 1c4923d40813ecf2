/*
 * Plays the returns side of the back office with state that changes as a test calls it: return
 * headers, their lines, taxes, cash cuts and the links between cuts and returns. The fixtures fill
 * that state on first use, and later calls add, change or remove rows in it. Every handler shares
 * one state object guarded by its own mutex. Besides answering, the handlers note calls that break
 * a rule in a list of anomalies, which a test reads at the end. A cut is expected to be added
 * first, then linked to its returns, and only then are those returns flagged as cut.
 */
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <optional>

#include "fakes/backoffice/BackofficeFalso.h"

namespace zarvo::pruebas {

// Headers and lines by column name, as the fixture files name them.
struct BackofficeFalso::Devoluciones {
  // Guards every field below. The methods of this struct take no lock themselves, so the caller
  // must already hold it; locking again inside them would deadlock, since a std::mutex is not
  // recursive.
  std::mutex mutex;
  bool sembradas = false;
  // Cells are kept as text and turned into numbers where they are used. A missing cell reads as an
  // empty text, and so as 0.
  QList<QHash<QString, QString>> encabezados, lineas, impuestos, cortes, detalleCortes;
  QList<std::pair<int, int>> enlaces;  // (cut, return) linked
  struct Vendido {
    double cantidad = 0;
    std::optional<double> cobrado;  // the line's charge, when known
  };
  QHash<int, Vendido> vendidos;  // by sale line (IdDetallePedido)
  // A call that breaks a rule leaves a text here, often while still being answered with success,
  // so a test has to look at this list and not only at the answers.
  QStringList anomalias;

  // What the returns not cancelled hold of a sale line (and product, when given).
  double DevueltoSinCancelar(int idDetallePedido, std::optional<int> idProducto,
                             const char* columna = "Cantidad") const {
    // Status 3 means cancelled. The ids are collected first because a line doesn't carry the
    // status of its return.
    QStringList canceladas;
    for (const auto& e : encabezados)
      if (e.value("IdEstatusDevolucion").toInt() == 3) canceladas << e.value("IdDevolucion");
    // Adds up `columna`, either quantities or amounts. With returns of 2 and 1 pieces of one sale
    // line, the first of them cancelled, the result is 1: cancelling makes the 2 pieces returnable
    // again. Without a product, every product under the sale line counts.
    double devuelto = 0;
    for (const auto& l : lineas)
      if (l.value("IdDetallePedido").toInt() == idDetallePedido &&
          (!idProducto || l.value("IdProducto").toInt() == *idProducto) &&
          !canceladas.contains(l.value("IdDevolucion")))
        devuelto += l.value(QLatin1String(columna)).toDouble();
    return devuelto;
  }

  // A new line of a sold line: its figures must agree with each other, and
  // the returns of the line never credit more than it was charged, nor,
  // once all of it is back, anything but that.
  void RevisarLinea(const QHash<QString, QString>& l) {
    const int detallePedido = l.value("IdDetallePedido").toInt();
    // A sale line that neither the fixtures nor Vendido() gave has no figures to compare with, so
    // even the arithmetic of the new line goes unchecked.
    if (!vendidos.contains(detallePedido)) return;
    const Vendido vendido = vendidos.value(detallePedido);
    const auto anomalia = [&](const QString& texto) {
      anomalias << QStringLiteral("AgregarDetalleDevolucionRetornaIdDetalleDevolucion: la línea %1 ")
                           .arg(detallePedido) +
                       texto;
    };
    // Amounts are compared as whole cents because doubles are inexact: 1.1 + 2.2 gives
    // 3.3000000000000003, yet both that and 3.3 become 330.
    const auto centavos = [](double x) { return std::llround(x * 100); };
    const auto numero = [&l](const char* campo) { return l.value(QLatin1String(campo)).toDouble(); };
    // The new line is added by hand because it isn't in `lineas` yet. Calling this method after
    // storing the line would count it twice.
    const double devuelto = DevueltoSinCancelar(detallePedido, std::nullopt) + numero("Cantidad");
    // The margin lets fractional quantities add up: 0.1 + 0.2 returned of 0.3 sold is slightly
    // above 0.3 as a double and must not count as too much.
    if (devuelto > vendido.cantidad + 1e-9)
      anomalia(QStringLiteral("devuelve %1 de %2 vendidos").arg(devuelto).arg(vendido.cantidad));
    // The product is rounded once, not the unit price: 3.333 × 3 = 9.999 gives 1000 cents, while
    // rounding the price first would give 999. The line must then close in two steps. With 10.00 ×
    // 3 and a discount of 5.00 the subtotal must be 25.00, and with taxes of 4.00 the amount must
    // be 29.00.
    const long long bruto = centavos(numero("PrecioUnitario") * numero("Cantidad"));
    if (bruto - centavos(numero("ImporteDescuento")) != centavos(numero("SubTotal")) ||
        centavos(numero("SubTotal")) + centavos(numero("ImporteImpuestos")) != centavos(numero("Importe")))
      anomalia(QStringLiteral("no cuadra: %1 × %2 − %3 = %4; %4 + %5 = %6")
                   .arg(l.value("PrecioUnitario"), l.value("Cantidad"), l.value("ImporteDescuento"),
                        l.value("SubTotal"), l.value("ImporteImpuestos"), l.value("Importe")));
    // Without a known charge only the quantity and the arithmetic can be checked.
    if (!vendido.cobrado) return;
    const long long acreditado =
        centavos(DevueltoSinCancelar(detallePedido, std::nullopt, "Importe") + numero("Importe"));
    const long long cobrado = centavos(*vendido.cobrado);
    // A partial return may credit less than the charge, but the one that completes the quantity
    // must reach it to the cent. For 3 pieces charged 10.00, lines of 3.33 and 3.33 pass, and the
    // last must be 3.34; another 3.33 would leave 9.99 and be noted.
    if (acreditado > cobrado || (std::abs(devuelto - vendido.cantidad) < 1e-9 && acreditado != cobrado))
      anomalia(QStringLiteral("acredita %1 de %2 cobrados por %3 de %4 vendidos")
                   .arg(acreditado / 100.0, 0, 'f', 2)
                   .arg(cobrado / 100.0, 0, 'f', 2)
                   .arg(devuelto)
                   .arg(vendido.cantidad));
  }

  // Gives a pointer into the list, or null when no header has that id. It holds only while the
  // mutex is held and nothing is appended to `encabezados`, since growing the list may move its
  // elements. The id asked for is trimmed; the stored one is compared as it stands.
  QHash<QString, QString>* Encabezado(const QString& idDevolucion) {
    for (auto& e : encabezados)
      if (e.value("IdDevolucion") == idDevolucion.trimmed()) return &e;
    return nullptr;
  }
  // The back office totals a header from its lines; the terminal sends it
  // with every amount 0.
  void Totalizar(const QString& idDevolucion) {
    // The sums start from zero over the lines present now, so the same method serves after adding
    // a line and after removing one. A header left without lines gets 0 in every total, and an id
    // without a header changes nothing.
    QHash<QString, QString>* e = Encabezado(idDevolucion);
    if (!e) return;
    double subTotal = 0, impuestos = 0, especiales = 0, total = 0, cantidad = 0;
    for (const auto& l : lineas)
      if (l.value("IdDevolucion").trimmed() == e->value("IdDevolucion")) {
        subTotal += l.value("SubTotal").toDouble();
        impuestos += l.value("ImporteImpuestos").toDouble();
        especiales += l.value("ImporteImpuestosEspeciales").toDouble();
        total += l.value("Importe").toDouble();
        cantidad += l.value("Cantidad").toDouble();
      }
    // Sums of cents, written without the binary tail.
    const auto texto = [](double x) { return QString::number(std::round(x * 1e6) / 1e6, 'g', 15); };
    e->insert("SubTotal", texto(subTotal));
    e->insert("ImporteImpuestos", texto(impuestos));
    // The header's column is spelled ImporteImpuestoEspeciales and the line's
    // ImporteImpuestosEspeciales; the two names are not interchangeable.
    e->insert("ImporteImpuestoEspeciales", texto(especiales));
    e->insert("ImporteTotal", texto(total));
    e->insert("CantidadProductos", texto(cantidad));
  }
  bool HayCorte(int idCorte) const {
    for (const auto& c : cortes)
      if (c.value("IdCorteCajaDevolucion").toInt() == idCorte) return true;
    return false;
  }
};

namespace {

const QString kExito = QStringLiteral("Exito!");
const QString kNoExiste = QStringLiteral("La devolución no existe");

// The order a returns operation takes its credentials in.
enum class Orden { LicenciaUsuarioClave, LicenciaClaveUsuario };

// Looks only at the names and positions of the first three parameters, not at their values. The
// position matters because the operations don't agree on whether the user or the key comes second.
bool OrdenCorrecto(const BackofficeFalso::PeticionRecibida& p, Orden orden) {
  const QStringList esperado = orden == Orden::LicenciaClaveUsuario
                                   ? QStringList{"licencia", "clave", "usuario"}
                                   : QStringList{"licencia", "usuario", "clave"};
  // Fewer than three parameters counts as a wrong order, and it also keeps the loop below within
  // the list.
  if (p.parametros.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (p.parametros[i].first != esperado[i]) return false;
  return true;
}

// The day of an xs:dateTime text, as its writer wrote it.
QDate Dia(const QString& fechaHora) { return QDate::fromString(fechaHora.trimmed().left(10), Qt::ISODate); }

// A header made from the first day of FechaInicial to the last of
// FechaFinal: the end day counts whole.
bool EnPeriodo(const QHash<QString, QString>& encabezado, const BackofficeFalso::PeticionRecibida& p) {
  // Only the days are compared. A return made at 23:50 on the last day is included even when
  // FechaFinal says 00:00 of that day. A header whose date can't be read is in no period.
  const QDate alta = Dia(encabezado.value("FechaHoraAlta"));
  return alta.isValid() && alta >= Dia(p.Parametro("FechaInicial")) && alta <= Dia(p.Parametro("FechaFinal"));
}

// A row passes when all its filters match. The second part of a pair names a request parameter,
// or, when it starts with "=", is itself the value: "=false" asks for false whatever the request
// says.
bool Pasa(const QHash<QString, QString>& fila, const QList<std::pair<QString, QString>>& filtros,
          const BackofficeFalso::PeticionRecibida& p) {
  for (const auto& [columna, parametro] : filtros) {
    // The comparison is of text without regard to case, so "False" matches "false", but "01" does
    // not match "1". The parameter is trimmed and the cell is not.
    const QString esperado = parametro.startsWith(u'=') ? parametro.mid(1) : p.Parametro(parametro).trimmed();
    if (fila.value(columna).compare(esperado, Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

}  // namespace

QStringList BackofficeFalso::Anomalias() const {
  // The list is copied out under the lock, so the caller can go through it while requests are
  // still being answered.
  std::lock_guard bloqueo(devoluciones_->mutex);
  return devoluciones_->anomalias;
}

// Declares what a sale line sold and, if given, what it was charged, for RevisarLinea to check
// against. It replaces any earlier figures of that line, including those from the fixtures.
// DeclararOperacionesDevoluciones starts a new state, so figures given before it are lost.
void BackofficeFalso::Vendido(int idDetallePedido, double cantidad, std::optional<double> cobrado) {
  std::lock_guard bloqueo(devoluciones_->mutex);
  devoluciones_->vendidos.insert(idDetallePedido, {cantidad, cobrado});
}

void BackofficeFalso::DeclararOperacionesDevoluciones() {
  // The handlers capture copies of this pointer, so the state lives as long as any of them does.
  // Declaring the operations again starts with an empty state, to be filled from the fixtures once
  // more.
  devoluciones_ = std::make_shared<Devoluciones>();
  const auto d = devoluciones_;
  const QString archivoEncabezados = QStringLiteral("devoluciones"),
                archivoLineas = QStringLiteral("detalle_devolucion");
  const QString itemEncabezado = QStringLiteral("clDevoluciones"),
                itemLinea = QStringLiteral("clDetalleDevolucion");

  // The fixture rows, read once on first use (a test may run on a shop without them).
  const auto sembrar = [this, d, archivoEncabezados, archivoLineas] {
    {
      // The flag is looked at under the lock, which is then released while the fixtures are read.
      std::lock_guard bloqueo(d->mutex);
      if (d->sembradas) return;
    }
    const auto encabezados = FilasFixture(archivoEncabezados);
    const auto lineas = FilasFixture(archivoLineas);
    const auto pedidos = FilasFixture(QStringLiteral("detalles_pedido"));
    const auto impuestos = FilasFixture(QStringLiteral("detalle_devolucion_impuestos"));
    const auto cortes = FilasFixture(QStringLiteral("cortes_caja_devoluciones"));
    const auto detalleCortes = FilasFixture(QStringLiteral("detalle_corte_devoluciones"));
    std::lock_guard bloqueo(d->mutex);
    // Two requests may have read the fixtures at the same time. The second must stop here, or it
    // would overwrite rows that calls answered in between have already changed.
    if (d->sembradas) return;
    d->encabezados = encabezados;
    d->lineas = lineas;
    d->impuestos = impuestos;
    d->cortes = cortes;
    d->detalleCortes = detalleCortes;
    // One link is added per row of cut detail, so a return with two lines in a cut is linked
    // twice. The cut queries skip links that have fixture rows, so this doesn't repeat any line
    // there.
    for (const auto& c : detalleCortes)
      d->enlaces << std::pair{c.value("IdCorteCajaDevolucion").toInt(), c.value("IdDevolucion").toInt()};
    // Figures already given through Vendido() win over the fixture, and of several fixture rows
    // for one sale line the first one counts.
    for (const auto& l : pedidos)
      if (!d->vendidos.contains(l.value("IdDetallePedido").toInt()))
        d->vendidos.insert(l.value("IdDetallePedido").toInt(),
                           {l.value("Cantidad").toDouble(), l.value("Importe").toDouble()});
    d->sembradas = true;
  };
  // A refusal for credentials in the wrong order, or a null text when they are right.
  const auto credenciales = [d](const PeticionRecibida& p, Orden orden) {
    // Callers test the result with isNull(), so success has to be a null text and not merely an
    // empty one.
    if (OrdenCorrecto(p, orden)) return QString();
    std::lock_guard bloqueo(d->mutex);
    d->anomalias << QStringLiteral("%1: credenciales en otro orden").arg(p.operacion);
    return RespuestaGenerica(1, QStringLiteral("Usuario o contraseña incorrectos"), QStringLiteral("\\N"));
  };
  const auto rechazo = [](const Guion& g) {
    return RespuestaGenerica(g.estado, g.mensaje, QStringLiteral("\\N"));
  };
  // Sets `columna` of the header named by `idDevolucion` to the parameter `parametro`.
  const auto cambio = [=, this](const char* operacion, Orden orden, const char* columna,
                                const char* parametro) {
    // The handler runs long after this call and keeps `columna` and `parametro` as bare pointers,
    // so they have to be string literals or otherwise outlive it.
    Operacion("wsDevoluciones", operacion, [=](const PeticionRecibida& p, const Guion& g) {
      if (const QString r = credenciales(p, orden); !r.isNull()) return r;
      if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
      // This must come before the lock below: it takes the same mutex itself and would deadlock if
      // called with it held. The other handlers keep the same order.
      sembrar();
      std::lock_guard bloqueo(d->mutex);
      const QString id = p.Parametro("IdDevolucion").trimmed();
      QHash<QString, QString>* e = d->Encabezado(id);
      if (!e) {
        d->anomalias << QStringLiteral("%1: la devolución %2 no existe").arg(p.operacion, id);
        return RespuestaGenerica(1, kNoExiste, QStringLiteral("\\N"));
      }
      // A leading "=" marks a fixed value, as in Pasa: "=3" stores "3" without reading any
      // parameter.
      const QString valor = parametro[0] == '=' ? QString::fromLatin1(parametro + 1) : p.Parametro(parametro);
      // A return flagged as cut must be linked to a cut first.
      if (QByteArrayView(columna) == "CorteCaja" && valor.compare(u"true", Qt::CaseInsensitive) == 0) {
        // A missing link is only noted; the flag is still stored and the call succeeds. Taking the
        // flag off needs no link.
        bool enlazada = false;
        for (const auto& [corte, devolucion] : d->enlaces) enlazada = enlazada || devolucion == id.toInt();
        if (!enlazada)
          d->anomalias << QStringLiteral("%1: la devolución %2 no está en ningún corte").arg(p.operacion, id);
      }
      e->insert(columna, valor);
      return RespuestaGenerica(0, kExito, QString());
    });
  };
  // An array of the headers that pass the filters.
  // porFechas: only those made in the period asked.
  const auto consulta = [=, this](const char* operacion, QList<std::pair<QString, QString>> filtros,
                                  bool porFechas) {
    Operacion("wsDevoluciones", operacion, [=, this](const PeticionRecibida& p, const Guion& g) {
      if (g.modo == Guion::Modo::EstadoDistinto)
        return EstadoComo(archivoEncabezados, itemEncabezado, g.estado, g.mensaje);
      sembrar();
      QList<QHash<QString, QString>> filas;
      {
        // The matching rows are copied under the lock and turned into XML after it is released. In
        // SoloEstado mode none is copied, so the answer holds just the status.
        std::lock_guard bloqueo(d->mutex);
        for (const auto& e : d->encabezados)
          if (g.modo != Guion::Modo::SoloEstado && Pasa(e, filtros, p) && (!porFechas || EnPeriodo(e, p)))
            filas << e;
      }
      // The status comes first even when no header passes, so an empty result is still a
      // successful answer.
      QString xml = EstadoComo(archivoEncabezados, itemEncabezado, 0, kExito);
      for (const auto& e : filas) xml += FilaComo(archivoEncabezados, itemEncabezado, e);
      return xml;
    });
  };

  Operacion("wsDevoluciones", "AgregarDevolucionRetornaIdIntegrada",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaClaveUsuario); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              // The request supplies the first cells. Those inserted below are the back office's
              // own and replace any cell of the same name that came with it.
              QHash<QString, QString> e = CeldasDePeticion(archivoEncabezados, p);
              const int id = NuevoId();
              e.insert("IdRespuesta", "0");
              e.insert("IdDevolucion", QString::number(id));
              // Made when the terminal says it sent it: a test's clock is the shop's.
              const QString enviada = p.Parametro("FechaHoraEnviadoTORVANE").trimmed();
              // This is the date that the queries by period go by, so a test can place a return in
              // a period by choosing when it says it was sent.
              e.insert("FechaHoraAlta",
                       Dia(enviada).isValid() ? enviada : QDateTime::currentDateTime().toString(Qt::ISODate));
              for (const auto& s : FilasFixture(QStringLiteral("estatus_devoluciones")))
                if (s.value("IdEstatusDevolucion") == e.value("IdEstatusDevolucion"))
                  e.insert("EstatusDevolucion", s.value("EstatusDevolucion"));
              // The back office names the customer and the warehouse.
              for (const auto& c : FilasFixture(QStringLiteral("clientes")))
                if (c.value("IdCliente") == e.value("IdCliente"))
                  e.insert("RazonSocialCliente", c.value("RazonSocial"));
              for (const auto& a : FilasFixture(QStringLiteral("almacenes")))
                if (a.value("IdAlmacen") == e.value("IdAlmacen"))
                  e.insert("NombreAlmacen", a.value("NombreAlmacen"));
              std::lock_guard bloqueo(d->mutex);
              // Both the series and the folio have to coincide, and cancelled returns count too. A
              // repeated pair is noted, but the new return is still stored under its own id.
              for (const auto& otro : d->encabezados)
                if (otro.value("Serie") == e.value("Serie") && otro.value("Folio") == e.value("Folio"))
                  d->anomalias << QStringLiteral(
                                      "AgregarDevolucionRetornaIdIntegrada: serie %1 y folio %2 repetidos")
                                      .arg(e.value("Serie"), e.value("Folio"));
              d->encabezados << e;
              return RespuestaGenerica(0, kExito, QString::number(id));
            });
  cambio("ActualizarEstatusDevolucion", Orden::LicenciaClaveUsuario, "IdEstatusDevolucion",
         "IdEstatusDevolucion");
  cambio("ActualizarCorteCajaDevolucion", Orden::LicenciaClaveUsuario, "CorteCaja", "CorteCaja");
  // Cancelling takes its credentials with the user before the key, unlike the two changes above.
  // It only sets the status: the header and its lines stay, and DevueltoSinCancelar stops counting
  // them.
  cambio("CancelarDevolucion", Orden::LicenciaUsuarioClave, "IdEstatusDevolucion", "=3");
  consulta("ObtenerDevolucion", {{"IdDevolucion", "idDevolucion"}}, false);
  consulta("ObtenerDevolucionesPorFechasPorIdAlmacen",
           {{"IdEstatusDevolucion", "IdEstatusDevolucion"}, {"IdAlmacen", "IdAlmacen"}}, true);
  // The fixed "=false" leaves out the returns already flagged as cut. The cell must hold that
  // text; a header with an empty CorteCaja doesn't pass either.
  consulta("ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
           {{"IdAlmacen", "IdAlmacen"},
            {"IdVendedor", "IdVendedor"},
            {"IdEstatusDevolucion", "IdEstatusDevolucion"},
            {"CorteCaja", "=false"}},
           true);

  Operacion("wsDetalleDevolucion", "AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              QHash<QString, QString> l = CeldasDePeticion(archivoLineas, p);
              const int id = NuevoId();
              l.insert("IdRespuesta", "0");
              l.insert("IdDetalleDevolucion", QString::number(id));
              l.insert("FechaHoraAlta", QDateTime::currentDateTime().toString(Qt::ISODate));
              // The back office names the product of the line.
              for (const auto& producto : FilasFixture(QStringLiteral("productos")))
                if (producto.value("CIDProducto") == l.value("IdProducto")) {
                  // The product's code goes into both the number and the code, and its description
                  // into both description columns, since later answers read them under either
                  // name. If no product has the id, the line keeps what the request brought.
                  l.insert("NumeroProducto", producto.value("Codigo"));
                  l.insert("CodigoProducto", producto.value("Codigo"));
                  l.insert("Producto", producto.value("Descripcion"));
                  l.insert("DescripProducto", producto.value("Descripcion"));
                }
              std::lock_guard bloqueo(d->mutex);
              // The check goes before the line is stored, because it adds the new line's figures
              // to the stored ones itself, and the totals go after, because they are summed from
              // the stored lines. An anomaly doesn't stop the line from being stored.
              d->RevisarLinea(l);
              d->lineas << l;
              d->Totalizar(l.value("IdDevolucion"));
              // The back office breaks a taxed line's taxes out into a row.
              if (l.value("ImporteImpuestos").toDouble() != 0) {
                // A line with a subtotal of 100.00 and taxes of 16.00 gets one row with base
                // 100.00 and amount 16.00, under an id of its own. A line whose taxes are 0 or
                // empty gets none.
                QHash<QString, QString> t;
                t.insert("IdRespuesta", "0");
                t.insert("IdDetalleDevolucionImpuesto", QString::number(NuevoId()));
                t.insert("IdDetalleDevolucion", QString::number(id));
                t.insert("Tipo", "Trasladado");
                t.insert("Base", l.value("SubTotal"));
                t.insert("Impuesto", "IVA");
                t.insert("TipoFactor", "Tasa");
                t.insert("Importe", l.value("ImporteImpuestos"));
                d->impuestos << t;
              }
              return RespuestaGenerica(0, kExito, QString::number(id));
            });
  Operacion(
      "wsDetalleDevolucion", "EliminarDetalleDevolucion", [=](const PeticionRecibida& p, const Guion& g) {
        if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
        if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
        sembrar();
        std::lock_guard bloqueo(d->mutex);
        const QString idLinea = p.Parametro("idDetalleDevolucion").trimmed();
        // The line must belong to the return named in the request; its id alone isn't enough.
        for (qsizetype i = 0; i < d->lineas.size(); ++i)
          if (d->lineas[i].value("IdDetalleDevolucion") == idLinea &&
              d->lineas[i].value("IdDevolucion") == p.Parametro("idDevolucion").trimmed()) {
            // The totals are redone once the line is gone. Its tax rows are not touched here; they
            // have an operation of their own to remove them. Returning at once also ends a loop
            // whose list has just changed.
            d->lineas.removeAt(i);
            d->Totalizar(p.Parametro("idDevolucion").trimmed());
            return RespuestaGenerica(0, kExito, QString());
          }
        d->anomalias << QStringLiteral("EliminarDetalleDevolucion: la línea %1 no existe en la devolución %2")
                            .arg(idLinea, p.Parametro("idDevolucion").trimmed());
        return RespuestaGenerica(1, kNoExiste, QStringLiteral("\\N"));
      });
  Operacion("wsDetalleDevolucion", "ObtenerDetalleDevolucion",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              if (g.modo == Guion::Modo::EstadoDistinto)
                return EstadoComo(archivoLineas, itemLinea, g.estado, g.mensaje);
              sembrar();
              QList<QHash<QString, QString>> filas;
              {
                std::lock_guard bloqueo(d->mutex);
                // A return that doesn't exist gives the same answer as one without lines: a
                // successful status and no rows.
                for (const auto& l : d->lineas)
                  if (g.modo != Guion::Modo::SoloEstado && Pasa(l, {{"IdDevolucion", "idDevolucion"}}, p))
                    filas << l;
              }
              QString xml = EstadoComo(archivoLineas, itemLinea, 0, kExito);
              for (const auto& l : filas) xml += FilaComo(archivoLineas, itemLinea, l);
              return xml;
            });
  // What the returns not cancelled hold of the sale line and product.
  Operacion("wsDetalleDevolucion", "ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              std::lock_guard bloqueo(d->mutex);
              // A product is always passed here, so a missing or unreadable id becomes 0 and
              // matches only lines of product 0, rather than every product. When nothing matches
              // the answer is "0".
              const double devuelto = d->DevueltoSinCancelar(p.Parametro("IdDetallePedido").trimmed().toInt(),
                                                             p.Parametro("IdProducto").trimmed().toInt());
              return RespuestaGenerica(0, kExito, QString::number(devuelto, 'g', 15));
            });

  // Taxes of the lines.
  const QString archivoImpuestos = QStringLiteral("detalle_devolucion_impuestos"),
                itemImpuesto = QStringLiteral("clDetalleDevolucionImpuesto");
  Operacion("wsDetalleDevolucionImpuestos", "ObtenerDetalleDevolucionImpuestos",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              // The result is dropped on purpose of form: a wrong order is noted as an anomaly,
              // but the query is still answered.
              credenciales(p, Orden::LicenciaUsuarioClave);
              if (g.modo == Guion::Modo::EstadoDistinto)
                return EstadoComo(archivoImpuestos, itemImpuesto, g.estado, g.mensaje);
              sembrar();
              QList<QHash<QString, QString>> filas;
              {
                std::lock_guard bloqueo(d->mutex);
                for (const auto& t : d->impuestos)
                  if (g.modo != Guion::Modo::SoloEstado &&
                      Pasa(t, {{"IdDetalleDevolucion", "idDetalleDevolucion"}}, p))
                    filas << t;
              }
              QString xml = EstadoComo(archivoImpuestos, itemImpuesto, 0, kExito);
              for (const auto& t : filas) xml += FilaComo(archivoImpuestos, itemImpuesto, t);
              return xml;
            });
  Operacion(
      "wsDetalleDevolucionImpuestos", "EliminarDetalleDevolucionImpuesto",
      [=](const PeticionRecibida& p, const Guion& g) {
        if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
        if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
        sembrar();
        std::lock_guard bloqueo(d->mutex);
        const QString id = p.Parametro("idDetalleDevolucionImpuesto").trimmed();
        // Both the tax row's id and that of its line must match. The header's totals need no
        // update, since Totalizar takes the taxes from the lines and not from these rows.
        for (qsizetype i = 0; i < d->impuestos.size(); ++i)
          if (d->impuestos[i].value("IdDetalleDevolucionImpuesto") == id &&
              d->impuestos[i].value("IdDetalleDevolucion") == p.Parametro("idDetalleDevolucion").trimmed()) {
            d->impuestos.removeAt(i);
            return RespuestaGenerica(0, kExito, QString());
          }
        d->anomalias << QStringLiteral("EliminarDetalleDevolucionImpuesto: el impuesto %1 no existe").arg(id);
        return RespuestaGenerica(1, QStringLiteral("El impuesto no existe"), QStringLiteral("\\N"));
      });

  // Returns cash cuts, their links to returns and the lines they hold.
  const QString archivoCortes = QStringLiteral("cortes_caja_devoluciones"),
                itemCorte = QStringLiteral("clCorteCajaDevolucion"),
                archivoDetalleCorte = QStringLiteral("detalle_corte_devoluciones"),
                itemDetalleCorte = QStringLiteral("clDetalleCorteCajaDevolucionConDetDevolucion");
  Operacion("wsCortesCajaDevoluciones", "AgregarCorteCajaDevolucionRetornaId",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              QHash<QString, QString> c = CeldasDePeticion(archivoCortes, p);
              // The cut starts without returns; AgregarDetalleCorteCajaDevolucion links them one
              // by one, using the id answered here.
              const int id = NuevoId();
              c.insert("IdRespuesta", "0");
              c.insert("IdCorteCajaDevolucion", QString::number(id));
              std::lock_guard bloqueo(d->mutex);
              d->cortes << c;
              return RespuestaGenerica(0, kExito, QString::number(id));
            });
  Operacion("wsCortesCajaDevoluciones", "ObtenerCortesCajaPorRangoFechasCorte",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              credenciales(p, Orden::LicenciaUsuarioClave);
              if (g.modo == Guion::Modo::EstadoDistinto)
                return EstadoComo(archivoCortes, itemCorte, g.estado, g.mensaje);
              sembrar();
              QList<QHash<QString, QString>> filas;
              {
                std::lock_guard bloqueo(d->mutex);
                // Every cut is answered, whatever range of dates the request names.
                if (g.modo != Guion::Modo::SoloEstado) filas = d->cortes;
              }
              QString xml = EstadoComo(archivoCortes, itemCorte, 0, kExito);
              for (const auto& c : filas) xml += FilaComo(archivoCortes, itemCorte, c);
              return xml;
            });
  Operacion("wsDetalleCorteCajaDevolucion", "AgregarDetalleCorteCajaDevolucion",
            [=, this](const PeticionRecibida& p, const Guion& g) {
              if (const QString r = credenciales(p, Orden::LicenciaUsuarioClave); !r.isNull()) return r;
              if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
              sembrar();
              std::lock_guard bloqueo(d->mutex);
              const int corte = p.Parametro("IdCorteCajaDevolucion").trimmed().toInt();
              const int devolucion = p.Parametro("IdDevolucion").trimmed().toInt();
              // The return's id goes through a number and back to text, so "007" finds the header
              // "7". Both the cut and the return must exist, or no link is made.
              if (!d->HayCorte(corte) || !d->Encabezado(QString::number(devolucion))) {
                d->anomalias << QStringLiteral(
                                    "AgregarDetalleCorteCajaDevolucion: el corte %1 o la devolución %2 "
                                    "no existe")
                                    .arg(corte)
                                    .arg(devolucion);
                return RespuestaGenerica(1, kNoExiste, QStringLiteral("\\N"));
              }
              // A return is expected in one cut only. Each earlier link is noted, also one to this
              // same cut, and the new link is added all the same.
              for (const auto& [otro, enlazada] : d->enlaces)
                if (enlazada == devolucion)
                  d->anomalias << QStringLiteral(
                                      "AgregarDetalleCorteCajaDevolucion: la devolución %1 ya está en el "
                                      "corte %2")
                                      .arg(devolucion)
                                      .arg(otro);
              d->enlaces << std::pair{corte, devolucion};
              return RespuestaGenerica(0, kExito, QString());
            });
  // The lines of the cut's returns of one kind: cancelled (status 3) or not.
  const auto detalleCorte = [=, this](const char* operacion, bool cancelados) {
    Operacion(
        "wsDetalleCorteCajaDevolucion", operacion, [=, this](const PeticionRecibida& p, const Guion& g) {
          credenciales(p, Orden::LicenciaUsuarioClave);
          if (g.modo == Guion::Modo::EstadoDistinto)
            return EstadoComo(archivoDetalleCorte, itemDetalleCorte, g.estado, g.mensaje);
          sembrar();
          const int corte = p.Parametro("IdCorteCajaDevolucion").trimmed().toInt();
          QList<QHash<QString, QString>> filas;
          {
            std::lock_guard bloqueo(d->mutex);
            // True for the kind this operation answers: with `cancelados` set only status 3
            // passes, otherwise every other status does.
            const auto deEsteTipo = [cancelados](const QString& estatus) {
              return (estatus.toInt() == 3) == cancelados;
            };
            // The fixture's detail rows are answered as they stand, by the status written in the
            // row itself and not by the header's current one.
            for (const auto& f : d->detalleCortes)
              if (f.value("IdCorteCajaDevolucion").toInt() == corte &&
                  deEsteTipo(f.value("IdEstatusDevolucion")))
                filas << f;
            // Links made by calls have no detail rows, so these are built from the return's lines.
            // The header's status is read on each query, so a return cancelled after its cut moves
            // from one operation's answer to the other's.
            for (const auto& [enlazado, devolucion] : d->enlaces) {
              const QHash<QString, QString>* e = d->Encabezado(QString::number(devolucion));
              bool sembrado = false;
              // A cut and return pair that the fixture already details was answered by the loop
              // above; building its rows again would list those lines twice.
              for (const auto& f : d->detalleCortes)
                sembrado = sembrado || (f.value("IdCorteCajaDevolucion").toInt() == enlazado &&
                                        f.value("IdDevolucion").toInt() == devolucion);
              if (enlazado != corte || sembrado || !e || !deEsteTipo(e->value("IdEstatusDevolucion")))
                continue;
              for (const auto& l : d->lineas) {
                if (l.value("IdDevolucion").toInt() != devolucion) continue;
                QHash<QString, QString> f;
                f.insert("IdRespuesta", "0");
                f.insert("IdCorteCajaDevolucion", QString::number(corte));
                f.insert("IdDevolucion", QString::number(devolucion));
                f.insert("IdEstatusDevolucion", e->value("IdEstatusDevolucion"));
                for (const char* columna :
                     {"Cantidad", "Importe", "PrecioUnitario", "SubTotal", "NumeroProducto"})
                  f.insert(columna, l.value(columna));
                f.insert("DescripProducto", l.value("Producto"));
                // Lines can lack a CodigoProducto; their NumeroProducto then stands in for it.
                f.insert("CodigoProducto", l.value("CodigoProducto").isEmpty() ? l.value("NumeroProducto")
                                                                               : l.value("CodigoProducto"));
                filas << f;
              }
            }
          }
          QString xml = EstadoComo(archivoDetalleCorte, itemDetalleCorte, 0, kExito);
          for (const auto& f : filas) xml += FilaComo(archivoDetalleCorte, itemDetalleCorte, f);
          return xml;
        });
  };
  // The two operations split a cut's rows between them: each row falls under exactly one,
  // depending on whether its status is 3.
  detalleCorte("ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados", false);
  detalleCorte("ObtenerDetallesCorteCajaConDetalleDevolucionCancelados", true);
}

}  // namespace zarvo::pruebas
