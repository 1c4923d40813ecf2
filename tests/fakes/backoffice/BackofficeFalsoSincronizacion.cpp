#include <QDateTime>
#include <QSet>

#include "fakes/backoffice/BackofficeFalso.h"

namespace zarvo::pruebas {

namespace {

using Celdas = QHash<QString, QString>;

// A received header as the back office lists it: its amount is the paid
// total, with nothing owed.
Celdas PedidoRecibido(const BackofficeFalso::VentaRecibida& v) {
  const Celdas& e = v.encabezado;
  Celdas c{{"IdPedido", QString::number(v.IdPedido)}};
  // Pairs of answer column and upload parameter. The parameter side is matched with its exact
  // case, so idCliente and IdCaja must stay spelled as the upload sends them. Importe feeds both
  // the total and the paid amount, and FechaHoraTermino feeds FechaHoraCambio too.
  const std::pair<const char*, const char*> copias[] = {
      {"FechaHora", "FechaHora"},
      {"IdCliente", "idCliente"},
      {"FechaHoraTermino", "FechaHoraTermino"},
      {"ImporteTotal", "Importe"},
      {"ImportePagado", "Importe"},
      {"Referencia", "Referencia"},
      {"observaciones", "observaciones"},
      {"IdEstatusPedido", "idEstatusPedido"},
      {"Serie", "Serie"},
      {"Folio", "Folio"},
      {"IdCaja", "IdCaja"},
      {"CorteCaja", "CorteCaja"},
      {"IdAlmacen", "IdAlmacen"},
      {"IdVendedor", "IdVendedor"},
      {"FechaHoraCambio", "FechaHoraTermino"},
      {"ClaveMoneda", "ClaveMoneda"},
      {"ClaveMonedaBase", "ClaveMonedaBase"},
      {"ValorTipoCambio", "ValorTipoCambio"},
      {"ModalidadPago", "ModalidadPago"},
  };
  // A parameter the header lacks leaves its column out instead of giving an empty one. A sale kept
  // without FechaHoraTermino therefore lists neither that column nor FechaHoraCambio.
  for (const auto& [columna, parametro] : copias)
    if (e.contains(QLatin1String(parametro)))
      c.insert(QLatin1String(columna), e.value(QLatin1String(parametro)));
  c.insert(QStringLiteral("Saldo"), QStringLiteral("0"));
  return c;
}

// A received line; its amounts as the back office works them out.
Celdas LineaRecibida(int idPedido, const Celdas& l) {
  // A missing or unreadable number becomes 0 here, while the Cantidad, PrecioUnitario and
  // PorcDescuento columns below repeat the received text untouched.
  const double cantidad = l.value(QStringLiteral("cantidad")).toDouble();
  const double precio = l.value(QStringLiteral("precioUnitario")).toDouble();
  const double porcentaje = l.value(QStringLiteral("porcDescuento")).toDouble();
  const double bruto = cantidad * precio;
  // The discount is a percentage of the gross: 2 units at 50 with 10 percent give a gross of 100,
  // a discount of 10.0000 and a subtotal and amount of 90.0000.
  const double descuento = bruto * porcentaje / 100;
  const auto decimal = [](double v) { return QString::number(v, 'f', 4); };
  // IdDetallePedido is the id the upload handler stored in the line when it answered. IdPaquete
  // falls back to 0 only when the parameter is absent; one sent empty stays empty.
  Celdas c{{"IdPedido", QString::number(idPedido)},
           {"IdProducto", l.value(QStringLiteral("idProducto"))},
           {"Cantidad", l.value(QStringLiteral("cantidad"))},
           {"PrecioUnitario", l.value(QStringLiteral("precioUnitario"))},
           {"PorcDescuento", l.value(QStringLiteral("porcDescuento"))},
           {"SubTotal", decimal(bruto - descuento)},
           {"Importe", decimal(bruto - descuento)},
           {"IdDetallePedido", l.value(QStringLiteral("IdDetallePedido"))},
           {"Descuento", decimal(descuento)},
           {"Observaciones", l.value(QStringLiteral("observaciones"))},
           {"IdPaquete", l.value(QStringLiteral("idPaquete"), QStringLiteral("0"))}};
  return c;
}

// xs:dateTime as the client must send it.
bool FechaValida(const QString& texto, QDateTime& fecha) {
  // The output is written even when the text does not parse, so it may be used only after a true
  // result.
  fecha = QDateTime::fromString(texto, Qt::ISODate);
  return fecha.isValid();
}

}  // namespace

// The sales download and the summary: sales and lines from the fixture and
// from what the uploads left; the row counts from the shop's own tables.
void BackofficeFalso::DeclararOperacionesSincronizacion() {
  const QString pedidos = QStringLiteral("pedidos"), itemPedido = QStringLiteral("clPedidoComercial");
  const QString detalles = QStringLiteral("detalles_pedido"),
                itemDetalle = QStringLiteral("clDetallePedidoComercial");
  // The sales rows have no status column of their own: the status number travels in IdPedido and
  // the message in RazonSocial. A first row with IdPedido 0 therefore means success, not a sale.
  const auto estadoPedido = [=, this](int estado, const QString& mensaje) {
    return FilaComo(pedidos, itemPedido, {{"IdPedido", QString::number(estado)}, {"RazonSocial", mensaje}});
  };

  // Every sale it holds, whatever the range: the range is only checked.
  Operacion("wsComercial", "ObtenerPedidosPorFechas", [=, this](const PeticionRecibida& p, const Guion& g) {
    if (g.modo == Guion::Modo::EstadoDistinto) return estadoPedido(g.estado, g.mensaje);
    QDateTime inicio, fin;
    // The checks run left to right, so the two dates are compared only once both have parsed.
    // Equal dates pass as a valid range.
    if (!FechaValida(p.Parametro(QStringLiteral("fechaInicial")), inicio) ||
        !FechaValida(p.Parametro(QStringLiteral("fechaFinal")), fin) || inicio > fin)
      return estadoPedido(1, QStringLiteral("Rango de fechas inválido"));
    QString texto = estadoPedido(0, QStringLiteral("Exito!"));
    if (g.modo == Guion::Modo::SoloEstado) return texto;
    for (const Celdas& fila : FilasFixture(pedidos)) texto += FilaComo(pedidos, itemPedido, fila);
    for (const VentaRecibida& v : VentasRecibidas())
      texto += FilaComo(pedidos, itemPedido, PedidoRecibido(v));
    return texto;
  });

  Operacion(
      "wsComercial", "ObtenerDetallesPedidoPorPedido", [=, this](const PeticionRecibida& p, const Guion& g) {
        // This status row carries a number and no message. An id that matches no sale still gets
        // status 0, with no lines after it.
        QString texto =
            FilaComo(detalles, itemDetalle,
                     {{"IdPedido", QString::number(g.modo == Guion::Modo::EstadoDistinto ? g.estado : 0)}});
        // Here each mode other than Normal stops at the status row, unlike the sales list, which
        // stops only for EstadoDistinto and SoloEstado.
        if (g.modo != Guion::Modo::Normal) return texto;
        // Ids are compared as text, so 7 matches 7 but 007 does not.
        const QString id = p.Parametro(QStringLiteral("idPedido"));
        for (const Celdas& fila : FilasFixture(detalles))
          if (fila.value(QStringLiteral("IdPedido")) == id) texto += FilaComo(detalles, itemDetalle, fila);
        for (const VentaRecibida& v : VentasRecibidas())
          if (QString::number(v.IdPedido) == id)
            for (const Celdas& l : v.lineas)
              texto += FilaComo(detalles, itemDetalle, LineaRecibida(v.IdPedido, l));
        return texto;
      });

  // Counted as the terminal holds them after a complete download: only
  // customers that may buy, active products and the taxes of those, the
  // ticket and remission settings it asks for. The rows of every company
  // count: the shop's products, customers and settings are all company 1's.
  Operacion("wsComercial", "ObtenerCantidadRegistrosTablas", [this](const PeticionRecibida&, const Guion& g) {
    const QString item = QStringLiteral("clTablas");
    // Status and counts share one row shape: the leading row has a message and no table name, and
    // the count rows have a table name and no message.
    const auto fila = [&](int estado, const QString& mensaje, const QString& tabla, qsizetype registros) {
      return FilaComo(QStringLiteral("tablas"), item,
                      {{"IdRespuesta", QString::number(estado)},
                       {"MensajeRespuesta", mensaje},
                       {"Tabla", tabla},
                       {"Registros", QString::number(registros)}});
    };
    if (g.modo == Guion::Modo::EstadoDistinto) return fila(g.estado, g.mensaje, {}, 0);
    QString texto = fila(0, QStringLiteral("Exito!"), {}, 0);
    if (g.modo == Guion::Modo::SoloEstado) return texto;
    // Calls the predicate exactly once for each fixture row, which lets a predicate gather data as
    // it counts, as activo does.
    const auto contar = [this](const char* archivo, const std::function<bool(const Celdas&)>& cuenta) {
      qsizetype n = 0;
      for (const Celdas& f : FilasFixture(QString::fromLatin1(archivo))) n += cuenta(f) ? 1 : 0;
      return n;
    };
    const auto todas = [](const Celdas&) { return true; };
    // Filled by activo while Productos is counted and read while ProductosImpuestos is counted.
    // Those two statements must keep their order, or the tax count would be 0.
    QSet<QString> activos;
    const auto activo = [&activos](const Celdas& f) {
      // The status is compared in upper case, so Activo and ACTIVO both count.
      if (f.value(QStringLiteral("EstatusProducto")).toUpper() != u"ACTIVO") return false;
      activos.insert(f.value(QStringLiteral("CIDProducto")));
      return true;
    };
    texto += fila(0, {}, QStringLiteral("Productos"), contar("productos", activo));
    // The terminal counts a tax only under a product it holds.
    texto +=
        fila(0, {}, QStringLiteral("ProductosImpuestos"), contar("productos_impuestos", [&](const Celdas& f) {
               return activos.contains(f.value(QStringLiteral("IdProducto")));
             }));
    texto += fila(0, {}, QStringLiteral("Clientes"), contar("clientes", [](const Celdas& f) {
                    const QString estatus = f.value(QStringLiteral("IdEstatusCliente"));
                    return estatus == u"1" || estatus == u"2";
                  }));
    texto += fila(0, {}, QStringLiteral("ConfiguracionesTickets"),
                  contar("configuracion_tickets", [](const Celdas& f) {
                    const QString tipo = f.value(QStringLiteral("TipoConfiguracionTicket"));
                    return tipo == u"1" || tipo == u"2";
                  }));
    texto += fila(0, {}, QStringLiteral("Almacenes"), contar("almacenes", todas));
    texto += fila(0, {}, QStringLiteral("CategoriasClientes"), contar("categorias_clientes", todas));
    texto += fila(0, {}, QStringLiteral("CategoriasPrecios"), contar("categorias_precios", todas));
    return texto;
  });
}

}  // namespace zarvo::pruebas
