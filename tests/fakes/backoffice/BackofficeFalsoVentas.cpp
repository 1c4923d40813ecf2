#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include "fakes/backoffice/BackofficeFalso.h"

namespace zarvo::pruebas {

// State shared by the handlers and the accessors. Its members are read and written under mutex,
// and Termino, Venta and Corte do not lock, so their callers must already hold it.
struct BackofficeFalso::Ventas {
  std::mutex mutex;
  QList<VentaRecibida> ventas;
  QList<CorteRecibido> cortes;
  // Both lists only grow: restoring a copy leaves them as they are, so what was noted before a
  // restore can still be checked after it.
  QStringList duplicados, anomalias;
  // Headers whose answer was dropped and not yet given: sending them again
  // is what a client must do.
  QSet<int> ventasSinEntregar;
  // Empty means the fixture has not been read yet; sembrar fills it on first use.
  QSet<int> pedidosFixture;
  // The copy a restore puts back, with the last id handed out.
  struct Copia {
    QList<VentaRecibida> ventas;
    QList<CorteRecibido> cortes;
    QSet<int> ventasSinEntregar;
    int ultimoId = 0;
  };
  // Without a value until GuardarCopia runs; a later call replaces the earlier copy.
  std::optional<Copia> copia;
  FormaTermino forma = FormaTermino::ComoLlega;
  int horas = -6;

  // The moment as the shop keeps it; null: none.
  QString Termino(const QString& llegado) const {
    // A text without an offset is read as local time of the machine, which matters for the two
    // forms below that convert between zones.
    const QDateTime m = QDateTime::fromString(llegado, Qt::ISODate);
    switch (forma) {
      case FormaTermino::ComoLlega:
        return llegado;
      case FormaTermino::UtcConFraccion:
        // The fraction is fixed text, not taken from the input: 10:15:20-06:00 becomes
        // 16:15:20.4730000Z.
        return m.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(".4730000Z");
      case FormaTermino::HoraLocal:
        // The result carries no offset, so the reader cannot tell which zone it is in. With horas
        // at -6, 16:15:20Z is kept as 10:15:20.
        return m.toOffsetFromUtc(horas * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
      case FormaTermino::AlMinuto: {
        // Rounds to the nearest minute, with 30 going up: at second 40 it adds 20 and reaches the
        // next minute, at second 20 it takes 20 away. Adding to the whole date-time carries over
        // hours and days.
        const int s = m.time().second();
        return m.addSecs(s >= 30 ? 60 - s : -s).toString(Qt::ISODate);
      }
      case FormaTermino::SegundoDespues:
        return m.addSecs(1).toString(Qt::ISODate);
      case FormaTermino::Ausente:
        // A null string, not an empty one: the sale handler tests isNull and then drops the
        // parameter from the header.
        return {};
      case FormaTermino::Minimo:
        return QStringLiteral("0001-01-01T00:00:00");
    }
    return llegado;
  }

  // The pointer leads into the list, so it holds only while the mutex is held and no sale is added
  // or the list replaced. Null means the id is unknown.
  VentaRecibida* Venta(int id) {
    for (auto& v : ventas)
      if (v.IdPedido == id) return &v;
    return nullptr;
  }
  CorteRecibido* Corte(int id) {
    for (auto& c : cortes)
      if (c.IdCorteCaja == id) return &c;
    return nullptr;
  }
};

namespace {

const QString kExito = QStringLiteral("Exito!");

QHash<QString, QString> PorNombre(const BackofficeFalso::PeticionRecibida& p) {
  QHash<QString, QString> celdas;
  // A name sent twice keeps its last value, and the order is lost. That is why Revisar looks at
  // the original parameter list for the credentials.
  for (const auto& [nombre, valor] : p.parametros) celdas.insert(nombre, valor);
  return celdas;
}

// What is wrong with the form of the request: credential order and the
// schema form of its decimals, date-times and integers.
QStringList Revisar(const BackofficeFalso::PeticionRecibida& p, const QStringList& decimales,
                    const QStringList& fechas, const QStringList& enteros) {
  // The patterns test shape only. A decimal may be 5. or .5 but not 1e3 or 1,5, and an empty text
  // matches none of the three, so an empty value is reported.
  static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  static const QRegularExpression fecha(
      QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?(Z|[+-]\\d\\d:\\d\\d)?$"));
  static const QRegularExpression entero(QStringLiteral("^[+-]?\\d+$"));
  QStringList errores;
  const QStringList orden{QStringLiteral("licencia"), QStringLiteral("usuario"), QStringLiteral("clave")};
  // Stops at the first credential out of place, so one request gives at most one message about
  // order. The size test comes first to keep the index within the list.
  for (int i = 0; i < 3; ++i)
    if (p.parametros.size() <= i || p.parametros[i].first != orden[i]) {
      errores << QStringLiteral("%1: credenciales en otro orden").arg(p.operacion);
      break;
    }
  const auto revisar = [&](const QStringList& nombres, const QRegularExpression& forma, const char* tipo) {
    for (const QString& n : nombres)
      if (!forma.match(p.Parametro(n)).hasMatch())
        errores << QStringLiteral("%1: %2 no es %3: \"%4\"")
                       .arg(p.operacion, n, QLatin1String(tipo), p.Parametro(n));
  };
  revisar(decimales, decimal, "xs:decimal");
  revisar(fechas, fecha, "xs:dateTime");
  revisar(enteros, entero, "xs:int");
  return errores;
}

// A missing or unreadable value counts as 0, so a payment without a rate adds nothing for its
// amount.
double Numero(const QHash<QString, QString>& celdas, const char* nombre) {
  return celdas.value(QLatin1String(nombre)).toDouble();
}

// Two requests equal in every parameter but the device text.
bool Iguales(const QHash<QString, QString>& a, const QHash<QString, QString>& b, const QStringList& aparte) {
  // Only the keys of the first map are walked, so extra keys in the second go unnoticed. The
  // callers pass the new request first and the stored one second. A key missing from the second
  // compares equal to an empty value.
  for (auto it = a.cbegin(); it != a.cend(); ++it)
    if (!aparte.contains(it.key()) && b.value(it.key()) != it.value()) return false;
  return true;
}

QString E(const char* nombre, const QString& valor) {
  // Null and empty differ: a null value gives no element, while an empty one gives an element
  // without content.
  if (valor.isNull()) return {};
  // Name and value go in through a single arg call, so a percent sign followed by a digit inside
  // the value stays as text.
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nombre), valor.toHtmlEscaped());
}

}  // namespace

QList<BackofficeFalso::VentaRecibida> BackofficeFalso::VentasRecibidas() const {
  // Returns a copy made under the lock, so uploads that arrive later do not change what the caller
  // holds.
  std::lock_guard bloqueo(ventas_->mutex);
  return ventas_->ventas;
}

void BackofficeFalso::GuardarTerminoComo(FormaTermino forma, int horas) {
  // Applies to sales received from now on; those already stored keep the time they were given. The
  // hours matter only for HoraLocal.
  std::lock_guard bloqueo(ventas_->mutex);
  ventas_->forma = forma;
  ventas_->horas = horas;
}

void BackofficeFalso::CancelarVenta(int idPedido) {
  // Takes no lock here because CambiarVentaRecibida locks the same mutex, and locking it twice in
  // one thread is not allowed. The parameter name is the upload's spelling, which both the
  // download and the reprint read.
  CambiarVentaRecibida(idPedido, QStringLiteral("idEstatusPedido"), QStringLiteral("3"));
}

void BackofficeFalso::CambiarVentaRecibida(int idPedido, const QString& parametro, const QString& valor) {
  std::lock_guard bloqueo(ventas_->mutex);
  // An unknown id changes nothing. Changing Serie, Folio or IdCaja also changes which later upload
  // counts as a repeat of this sale.
  for (auto& v : ventas_->ventas)
    if (v.IdPedido == idPedido) v.encabezado.insert(parametro, valor);
}

void BackofficeFalso::GuardarCopia() {
  // Both mutexes are needed, one for the lists and one for ultimoId_. Taking them in a single
  // scoped_lock avoids a deadlock between the two.
  std::scoped_lock bloqueo(ventas_->mutex, mutex_);
  ventas_->copia = Ventas::Copia{ventas_->ventas, ventas_->cortes, ventas_->ventasSinEntregar, ultimoId_};
}

void BackofficeFalso::RestaurarCopia() {
  std::scoped_lock bloqueo(ventas_->mutex, mutex_);
  // With no copy saved the current state stays. The copy is not used up, so the same one can be
  // restored several times.
  if (!ventas_->copia) return;
  ventas_->ventas = ventas_->copia->ventas;
  ventas_->cortes = ventas_->copia->cortes;
  ventas_->ventasSinEntregar = ventas_->copia->ventasSinEntregar;
  // The id counter goes back together with the lists, so sales and ids return to the same moment.
  ultimoId_ = ventas_->copia->ultimoId;
}

QList<BackofficeFalso::CorteRecibido> BackofficeFalso::CortesRecibidos() const {
  std::lock_guard bloqueo(ventas_->mutex);
  return ventas_->cortes;
}

QStringList BackofficeFalso::Duplicados() const {
  std::lock_guard bloqueo(ventas_->mutex);
  return ventas_->duplicados;
}

QStringList BackofficeFalso::AnomaliasVentas() const {
  std::lock_guard bloqueo(ventas_->mutex);
  return ventas_->anomalias;
}

// The sale and cut uploads keep what they receive; ObtenerPedidosParaReimpresion
// answers the fixture's sales and then the ones received, by seller, register,
// series and folio.
void BackofficeFalso::DeclararOperacionesVentas() {
  // Starts with empty state. The handlers hold their own shared pointer to it through d, so it
  // stays alive as long as they do.
  ventas_ = std::make_shared<Ventas>();
  const auto d = ventas_;
  const QStringList aparte{QStringLiteral("idDispositivo")};
  // A refusal scripted with EstadoDistinto carries no value; it keeps nothing.
  const auto rechazo = [](const Guion& g) {
    return RespuestaGenerica(g.estado, g.mensaje, QStringLiteral("\\N"));
  };
  // Locks by itself, so it must be called before the handler takes the mutex; calling it under the
  // lock would block the thread on itself.
  const auto anotar = [d](const QStringList& errores) {
    std::lock_guard bloqueo(d->mutex);
    d->anomalias << errores;
  };
  // The sales of the fixture count as held for the ids the calls name.
  const auto sembrar = [this, d] {
    {
      std::lock_guard bloqueo(d->mutex);
      if (!d->pedidosFixture.isEmpty()) return;
    }
    // The -1 keeps the set from being empty when the fixture has no sales, so the fixture is not
    // read again on each call. Rows are read outside the lock; two threads arriving together may
    // both read them, and the second simply stores its set over the first.
    QSet<int> ids{-1};
    for (const auto& f : FilasFixture(QStringLiteral("pedidos"))) ids.insert(f.value("IdPedido").toInt());
    std::lock_guard bloqueo(d->mutex);
    d->pedidosFixture = ids;
  };

  Operacion("wsComercial", "AgregarPedidoIntegrado2", [=, this](const PeticionRecibida& p, const Guion& g) {
    // Runs before the refusal test, so errors of form are noted even for a request that is then
    // refused.
    anotar(Revisar(p, {"Importe", "ValorTipoCambio"}, {"FechaHora", "FechaHoraTermino"},
                   {"idCliente", "idEstatusPedido", "Folio", "IdCaja", "IdAlmacen", "IdVendedor"}));
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
    const auto celdas = PorNombre(p);
    // The client never got the id: sending it again is no duplicate.
    const bool entregada = !g.valor && g.modo != Guion::Modo::PierdeRespuesta &&
                           g.modo != Guion::Modo::CierraConexion && g.modo != Guion::Modo::FallaTrasAplicar &&
                           g.modo != Guion::Modo::Error500TrasAplicar && g.modo != Guion::Modo::AplicaTarde;
    std::lock_guard bloqueo(d->mutex);
    // Series, folio and register together identify a sale; differences in the other parameters are
    // ignored, and the header stored first stays.
    for (const auto& v : d->ventas)
      if (v.encabezado.value("Serie") == celdas.value("Serie") &&
          v.encabezado.value("Folio") == celdas.value("Folio") &&
          v.encabezado.value("IdCaja") == celdas.value("IdCaja")) {
        if (!d->ventasSinEntregar.contains(v.IdPedido))
          d->duplicados << QStringLiteral("AgregarPedidoIntegrado2: serie %1 folio %2 caja %3")
                               .arg(celdas.value("Serie"), celdas.value("Folio"), celdas.value("IdCaja"));
        // Say sale 7 was stored but its answer was lost. The first resend is not flagged, gets id
        // 7 and, if delivered, removes 7 from the set; a further resend is then flagged as a
        // duplicate. If that resend is lost as well, 7 stays in the set.
        if (entregada) d->ventasSinEntregar.remove(v.IdPedido);
        return RespuestaGenerica(0, QStringLiteral("La venta ya existe (Venta Duplicada)"),
                                 QString::number(v.IdPedido));
      }
    VentaRecibida v;
    v.IdPedido = NuevoId();
    v.encabezado = celdas;
    // The end time is changed before storing, so the download and the reprint both show the
    // altered form. A header that came without the time also ends up without it.
    const QString termino = d->Termino(celdas.value("FechaHoraTermino"));
    if (termino.isNull())
      v.encabezado.remove(QStringLiteral("FechaHoraTermino"));
    else
      v.encabezado.insert(QStringLiteral("FechaHoraTermino"), termino);
    d->ventas << v;
    if (!entregada) d->ventasSinEntregar.insert(v.IdPedido);
    return RespuestaGenerica(0, kExito, g.valor.value_or(QString::number(v.IdPedido)));
  });

  // A line or payment of an order: kept under its order, flagged when it
  // equals one held, refused nowhere (an unknown order is only noted).
  const auto hija = [=, this](const PeticionRecibida& p, const Guion& g, bool esPago) {
    // Must come before the lock below, since sembrar takes the same mutex.
    sembrar();
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
    auto celdas = PorNombre(p);
    const int idPedido = celdas.value("idPedido").toInt();
    // Taken before the order is looked up, so an id is used even when nothing is kept.
    const int id = NuevoId();
    std::lock_guard bloqueo(d->mutex);
    VentaRecibida* v = d->Venta(idPedido);
    if (!v) {
      // A fixture order is known but has no entry in ventas, so its lines and payments get a
      // normal answer and are not stored. Other ids are noted as an anomaly and answered the same
      // way.
      if (!d->pedidosFixture.contains(idPedido))
        d->anomalias << QStringLiteral("%1: pedido %2 desconocido").arg(p.operacion).arg(idPedido);
      return RespuestaGenerica(0, kExito, QString::number(id));
    }
    auto& lista = esPago ? v->pagos : v->lineas;
    // Compares with each row held and does not stop at a match, so a third equal line adds two
    // messages. The repeated row is still stored below.
    for (const auto& otra : lista)
      if (Iguales(celdas, otra,
                  aparte + QStringList{QStringLiteral("IdPago"), QStringLiteral("IdDetallePedido")}))
        d->duplicados << QStringLiteral("%1: pedido %2 repetido").arg(p.operacion).arg(idPedido);
    // Inserted after the comparison, so the new id plays no part in it. The sales download and the
    // reprint later read IdDetallePedido from here.
    celdas.insert(esPago ? QStringLiteral("IdPago") : QStringLiteral("IdDetallePedido"), QString::number(id));
    lista << celdas;
    // Runs after the new payment has joined the list, so the sum includes it.
    if (esPago && v->encabezado.value("ModalidadPago") == u"2") {
      double neto = 0;
      for (const auto& pago : v->pagos)
        neto += Numero(pago, "importe") * Numero(pago, "ValorTipoCambio") - Numero(pago, "cambio");
      // The header's amount is in the sale's currency, the payments' worth in pesos.
      const double tasa = Numero(v->encabezado, "ValorTipoCambio");
      // A sale of 10 at a rate of 18 is worth 180. A payment of 200 at rate 1 with 20 in change
      // nets 180 and passes; one more peso is noted. A rate of 0 or none counts as 1, and the
      // 0.005 absorbs rounding.
      if (neto > Numero(v->encabezado, "Importe") * (tasa > 0 ? tasa : 1) + 0.005)
        d->anomalias << QStringLiteral("AgregarPagoPorPedidoRetId: pedido %1 pagado %2 de %3")
                            .arg(idPedido)
                            .arg(neto)
                            .arg(v->encabezado.value("Importe"));
    }
    return RespuestaGenerica(0, kExito, QString::number(id));
  };
  Operacion("wsComercial", "AgregarDetallePedidoConDescuento",
            [=](const PeticionRecibida& p, const Guion& g) {
              anotar(Revisar(p,
                             {"cantidad", "precioUnitario", "porcDescuento", "porcDescuentoCliente",
                              "CantidadBase", "FactorConversion", "ValorTipoCambioPrecioPrecioProducto"},
                             {}, {"idPedido", "idProducto", "idAlmacen", "idPaquete"}));
              return hija(p, g, false);
            });
  Operacion("wsComercial", "AgregarPagoPorPedidoRetId", [=](const PeticionRecibida& p, const Guion& g) {
    QStringList errores = Revisar(p, {"importe", "cambio", "ValorTipoCambio"}, {"fechaPago"},
                                  {"idPedido", "idFormaPago", "idCliente"});
    // Text that is not a number converts to 0 and is noted here as well. The payment still goes on
    // to be stored.
    if (p.Parametro("idFormaPago").toInt() <= 0)
      errores
          << QStringLiteral("AgregarPagoPorPedidoRetId: forma de pago %1").arg(p.Parametro("idFormaPago"));
    anotar(errores);
    return hija(p, g, true);
  });
  Operacion("wsPedidos", "ActualizarPorcDescuento", [=](const PeticionRecibida& p, const Guion& g) {
    anotar(Revisar(p, {"porcDescuento"}, {}, {"idPedido"}));
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
    std::lock_guard bloqueo(d->mutex);
    // Kept beside the header, not in it, so the reprint shows it while the sales download does
    // not. An unknown order is passed over without a note.
    if (VentaRecibida* v = d->Venta(p.Parametro("idPedido").toInt()))
      v->porcDescuento = p.Parametro("porcDescuento");
    return RespuestaGenerica(0, kExito, QString());
  });
  Operacion("wsComercial", "EnviarTORVANEiComercial", [=](const PeticionRecibida& p, const Guion& g) {
    anotar(Revisar(p, {}, {}, {"IdPedido"}));
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
    std::lock_guard bloqueo(d->mutex);
    if (VentaRecibida* v = d->Venta(p.Parametro("IdPedido").toInt())) {
      // The accounting system books every posting it is passed.
      if (v->enviosContabilidad++ > 0)
        d->duplicados << QStringLiteral("%1: pedido %2 repetido").arg(p.operacion).arg(v->IdPedido);
    }
    return RespuestaGenerica(0, kExito, QString());
  });

  Operacion(
      "wsComercial", "AgregarCorteCajaRetornaId2", [=, this](const PeticionRecibida& p, const Guion& g) {
        anotar(Revisar(
            p, {"ImporteTotalVentas", "ImporteTotalCancelado", "ImporteSaldoPendienteCredito"},
            {"FechaCorte", "FechaHoraAlta"},
            {"IdAlmacen", "IdCaja", "CantidadVentas", "CantidadVentasCanceladas", "IdUsuarioRealizaCorte"}));
        if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
        const auto celdas = PorNombre(p);
        std::lock_guard bloqueo(d->mutex);
        // A repeated header makes a second cut in a real shop, even after a
        // dropped answer: every one is flagged.
        for (const auto& c : d->cortes)
          if (Iguales(celdas, c.encabezado, aparte)) {
            // A repeated cut is flagged but not stored again; the answer gives the first cut's id,
            // so the forms and details that follow join that cut.
            d->duplicados
                << QStringLiteral("AgregarCorteCajaRetornaId2: corte %1 repetido").arg(c.IdCorteCaja);
            return RespuestaGenerica(0, kExito, QString::number(c.IdCorteCaja));
          }
        CorteRecibido c;
        c.IdCorteCaja = NuevoId();
        c.encabezado = celdas;
        d->cortes << c;
        return RespuestaGenerica(0, kExito, QString::number(c.IdCorteCaja));
      });
  // A form or detail of a cut: kept under its cut; an unknown cut or order is noted.
  const auto deCorte = [=, this](const PeticionRecibida& p, const Guion& g, bool esForma) {
    // Seeds before the lock for the same reason as in hija; the fixture ids are needed for the
    // order check on details.
    sembrar();
    if (g.modo == Guion::Modo::EstadoDistinto) return rechazo(g);
    const int id = NuevoId();
    std::lock_guard bloqueo(d->mutex);
    CorteRecibido* c = d->Corte(p.Parametro("IdCorteCaja").toInt());
    // Without its cut the row has nowhere to go: it is noted, answered with a fresh id and
    // dropped.
    if (!c) {
      d->anomalias << QStringLiteral("%1: corte %2 desconocido").arg(p.operacion, p.Parametro("IdCorteCaja"));
      return RespuestaGenerica(0, kExito, QString::number(id));
    }
    // Only details name an order, so forms skip this check. A detail with an unknown order is
    // noted and still stored under its cut.
    if (!esForma && !d->Venta(p.Parametro("IdPedido").toInt()) &&
        !d->pedidosFixture.contains(p.Parametro("IdPedido").toInt()))
      d->anomalias << QStringLiteral("%1: pedido %2 desconocido").arg(p.operacion, p.Parametro("IdPedido"));
    const auto celdas = PorNombre(p);
    auto& recibidas = esForma ? c->formas : c->detalles;
    // As with lines and payments, an equal row is flagged once per match and then stored again.
    // The id answered is not written into the row.
    for (const auto& otra : recibidas)
      if (Iguales(celdas, otra, aparte))
        d->duplicados << QStringLiteral("%1: corte %2 repetido").arg(p.operacion, p.Parametro("IdCorteCaja"));
    recibidas << celdas;
    return RespuestaGenerica(0, kExito, QString::number(id));
  };
  Operacion("wsComercial", "AgregarFormaPagoCorteCaja", [=](const PeticionRecibida& p, const Guion& g) {
    anotar(Revisar(p, {"Importe", "Cambio", "ValorTipoCambio"}, {}, {"IdFormaPago", "IdCorteCaja"}));
    return deCorte(p, g, true);
  });
  Operacion("wsComercial", "AgregarDetalleCorteCaja", [=](const PeticionRecibida& p, const Guion& g) {
    anotar(Revisar(p, {}, {}, {"IdCorteCaja", "IdPedido", "IdEstatusPedido"}));
    return deCorte(p, g, false);
  });

  Operacion(
      "wsComercial", "ObtenerPedidosParaReimpresion", [=, this](const PeticionRecibida& p, const Guion& g) {
        const QString archivo = QStringLiteral("reimpresiones"), item = QStringLiteral("clPedidoReimpresion");
        const auto estado = [&](int id, const QString& mensaje) {
          return FilaComo(archivo, item, {{"Respuesta", QString::number(id)}, {"Mensaje", mensaje}});
        };
        if (g.modo == Guion::Modo::EstadoDistinto) return estado(g.estado, g.mensaje);
        QString xml = estado(0, kExito);
        if (g.modo == Guion::Modo::SoloEstado) return xml;
        // Maps each fixture column to the request parameter it is matched against. This stays
        // outside the lock, which is needed only for the received sales below.
        xml += FilasDe(
            archivo, item,
            {{"@IdVendedor", "idVendedor"}, {"@IdCaja", "idCaja"}, {"@Serie", "serie"}, {"@Folio", "folio"}},
            p);
        std::lock_guard bloqueo(d->mutex);
        for (const auto& v : d->ventas) {
          const auto& e = v.encabezado;
          // All four values must match as text. Only the request side is trimmed, so a header
          // stored with spaces around a value would not be found, and folio 007 does not match 7.
          if (e.value("IdVendedor") != p.Parametro("idVendedor").trimmed() ||
              e.value("IdCaja") != p.Parametro("idCaja").trimmed() ||
              e.value("Serie") != p.Parametro("serie").trimmed() ||
              e.value("Folio") != p.Parametro("folio").trimmed())
            continue;
          // Each payment adds its amount times its rate, less the change given: 200 at rate 1 with
          // 20 in change adds 180.
          double pagado = 0;
          for (const auto& pago : v.pagos)
            pagado += Numero(pago, "importe") * Numero(pago, "ValorTipoCambio") - Numero(pago, "cambio");
          const QString importe = e.value("Importe");
          // Header parameters that were not sent come back null, so E leaves their elements out.
          // The order of the joined calls is the order of the elements in the answer.
          const QString pedido =
              E("IdPedido", QString::number(v.IdPedido)) + E("FechaHora", e.value("FechaHora")) +
              E("IdCliente", e.value("idCliente")) + E("FechaHoraTermino", e.value("FechaHoraTermino")) +
              E("ImporteTotal", importe) + E("Saldo", QString::number(importe.toDouble() - pagado, 'f', 6)) +
              E("ImportePagado", QString::number(pagado, 'f', 6)) + E("Referencia", e.value("Referencia")) +
              E("observaciones", e.value("observaciones")) +
              E("IdEstatusPedido", e.value("idEstatusPedido")) + E("Serie", e.value("Serie")) +
              E("Folio", e.value("Folio")) + E("IdCaja", e.value("IdCaja")) +
              E("CorteCaja", e.value("CorteCaja")) + E("IdAlmacen", e.value("IdAlmacen")) +
              E("IdVendedor", e.value("IdVendedor")) + E("PorcDescuento", v.porcDescuento) +
              E("ClaveMoneda", e.value("ClaveMoneda")) + E("ClaveMonedaBase", e.value("ClaveMonedaBase")) +
              E("ValorTipoCambio", e.value("ValorTipoCambio")) + E("ModalidadPago", e.value("ModalidadPago"));
          QString lineas;
          for (const auto& l : v.lineas)
            lineas += QStringLiteral("<clDetallePedidoComercial>") +
                      E("IdPedido", QString::number(v.IdPedido)) + E("IdProducto", l.value("idProducto")) +
                      E("Cantidad", l.value("cantidad")) + E("PrecioUnitario", l.value("precioUnitario")) +
                      E("PorcDescuento", l.value("porcDescuento")) +
                      E("IdDetallePedido", l.value("IdDetallePedido")) +
                      E("PorcDescuentoCliente", l.value("porcDescuentoCliente")) +
                      E("Observaciones", l.value("observaciones")) + E("IdPaquete", l.value("idPaquete")) +
                      E("CantidadBase", l.value("CantidadBase")) +
                      E("FactorConversion", l.value("FactorConversion")) +
                      E("ClaveUnidad", l.value("ClaveUnidad")) +
                      E("ClaveUnidadBase", l.value("ClaveUnidadBase")) +
                      QStringLiteral("</clDetallePedidoComercial>");
          // The order and line texts are already escaped by E and go in as finished XML; escaping
          // them again would break the tags. One arg call fills the four places at once, so
          // percent signs in customer text are not taken for places.
          xml += QStringLiteral(
                     "<%1><Respuesta>0</Respuesta><Mensaje>%2</Mensaje><Pedido>%3</Pedido>"
                     "<lstDetalles>%4</lstDetalles></%1>")
                     .arg(item, kExito, pedido, lineas);
        }
        return xml;
      });
}

}  // namespace zarvo::pruebas
