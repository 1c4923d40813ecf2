/*
 * Stores, updates, reads back and marks as removed the rows of IdsPedidosDetalle that make up an
 * order, together with their tax rows in idsDetallePedidoImpuesto. The two writers share one list
 * by splitting it on IdDetalleLocal: zero means insert, above zero means update. Both then hand
 * the line to the same tax routine, which needs the line's row id and so runs after the row itself
 * is written. Reading walks the rows first and works out the unit factors in a second pass. The
 * state passed around is the caller's connection, whose last inserted id and affected row count
 * have to be read straight after the statement they belong to.
 */
#include "payment/LNPedidosDetalle.h"

#include <QHash>
#include <stdexcept>
#include <string>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/modules/LNConversionesUnidadesMedida.h"
#include "core/store/BaseDatos.h"
#include "core/store/Escritura.h"
#include "payment/EstadoEnvioVenta.h"

namespace zarvo {

namespace {

using D = TPedidoDetalle;
using bd::Valor;

// 1 or 0; NULL when not known.
Valor Indicador(std::optional<bool> valor) { return valor ? Valor{qint64(*valor ? 1 : 0)} : Valor{}; }

// The update's counterpart of Indicador: an unknown flag is bound as NULL, so "not known" stays
// distinct from "no" in the table.
void EnlazarIndicador(bd::Sentencia& s, std::string_view nombre, std::optional<bool> valor) {
  if (valor)
    s.Enlazar(nombre, *valor ? 1 : 0);
  else
    s.EnlazarNulo(nombre);
}

// Reverses Indicador: NULL comes back as nullopt, 0 as false and other numbers as true.
std::optional<bool> LeerIndicador(const bd::Sentencia& s, std::string_view columna) {
  if (s.EsNulo(columna)) return std::nullopt;
  return s.Entero(columna) != 0;
}

// 1 once the line's tax rows are written, even none: a refund then credits
// what they say and never the product's taxes of today.
std::optional<bool> GuardaImpuestos(const D& d) {
  // Gives true or nothing, never false. On insert the nothing is stored as NULL; on update it lets
  // COALESCE keep the mark already stored.
  return d.Impuestos ? std::optional<bool>(true) : std::nullopt;
}

// Pairs each column with the function that takes its value from a line, so a new stored field
// needs one entry here, plus its place in the UPDATE and in the reader. Baja is fixed at 0
// whatever the line carries: a line is inserted as current. IDPEdidoDetalle and FechaHoraEnvioWeb
// are not listed, so the insert leaves them to the table.
bd::Columnas<D> ColumnasDetalle() {
  auto numero = [](double D::*campo) { return [campo](const D& d) { return Valor{d.*campo}; }; };
  auto entero = [](int D::*campo) { return [campo](const D& d) { return Valor{qint64(d.*campo)}; }; };
  auto texto = [](QString D::*campo) { return [campo](const D& d) { return Valor{d.*campo}; }; };
  return {
      {"IDPEd", entero(&D::IdPedido)},
      {"IDPRoducto", entero(&D::IdProducto)},
      {"Cantidad", numero(&D::Cantidad)},
      {"PrecioUnitario", numero(&D::PrecioUnitario)},
      {"SubTotal", numero(&D::SubTotal)},
      {"Total", numero(&D::Total)},
      {"ImporteDescuento", numero(&D::ImporteDescuento)},
      {"PorcDescuento", numero(&D::PorcentajeDescuento)},
      {"ObservacionesDetalle", texto(&D::Observaciones)},
      {"EnviadoWeb", [](const D& d) { return Valor{qint64(d.EnviadoWeb ? 1 : 0)}; }},
      {"IdPaquete", entero(&D::IdPaquete)},
      {"IdProdCapa", entero(&D::IdProdCapa)},
      {"IdProdCaracteristica", entero(&D::IdProdCaracteristica)},
      {"PrecioUnitarioOriginal", numero(&D::PrecioUnitarioOriginal)},
      {"ClaveUnidad", texto(&D::ClaveUnidad)},
      {"CantidadBase", numero(&D::CantidadBase)},
      {"ClaveUnidadBase", texto(&D::ClaveUnidadBase)},
      {"ValorTipoCambioPrecio", numero(&D::ValorTipoCambioPrecio)},
      {"Baja", [](const D&) { return Valor{qint64(0)}; }},
      {"PrecioTecleado", [](const D& d) { return Indicador(d.PrecioTecleado); }},
      {"MarcaPromocion", [](const D& d) { return Indicador(d.MarcaPromocion); }},
      {"ImpuestosGuardados", [](const D& d) { return Indicador(GuardaImpuestos(d)); }},
  };
}

// Takes the names from the same list that yields the values, in the same order, so the INSERT text
// and what is written cannot drift apart.
std::vector<bd::Identificador> Nombres(const bd::Columnas<D>& columnas) {
  std::vector<bd::Identificador> nombres;
  for (const auto& c : columnas) nombres.push_back(c.nombre);
  return nombres;
}

// The line's taxes replace whatever the line had stored; a line that does
// not know its taxes keeps them.
void GuardarImpuestosLinea(bd::Conexion& conexion, std::int64_t idDetalle, const TPedidoDetalle& linea) {
  // An absent list and an empty one differ: absent returns here and leaves the stored rows alone,
  // while empty goes on to the DELETE and inserts nothing, leaving the line with no taxes.
  if (!linea.Impuestos) return;
  bd::Sentencia borrado =
      conexion.Preparar("DELETE FROM idsDetallePedidoImpuesto WHERE IdDetallePedido = :PIdDetalle");
  borrado.Enlazar("PIdDetalle", idDetalle).Ejecutar();
  bd::Sentencia insercion = conexion.Preparar(
      "INSERT INTO idsDetallePedidoImpuesto (IdDetallePedido, Tipo, ImpuestoBase, Impuesto, TipoFactor, "
      "TasaOCuota, Importe, EnviadoWeb) VALUES (:PIdDetalle, :PTipo, :PBase, :PImpuesto, :PFactor, :PTasa, "
      ":PImporte, 0)");
  for (const TImpuestoDetallePedido& impuesto : *linea.Impuestos) {
    // One prepared statement serves all the taxes of the line, so it is reset before each new set
    // of values is bound.
    insercion.Reiniciar();
    insercion.Enlazar("PIdDetalle", idDetalle)
        .Enlazar("PTipo", impuesto.Tipo)
        .Enlazar("PBase", impuesto.ImpuestoBase)
        .Enlazar("PImpuesto", impuesto.Impuesto)
        .Enlazar("PFactor", impuesto.TipoFactor)
        .Enlazar("PTasa", impuesto.TasaOCuota)
        .Enlazar("PImporte", impuesto.Importe);
    insercion.Ejecutar();
  }
}

}  // namespace

// Inserts line by line with a catch around each, so an answer of -1 can still leave other lines
// stored; whoever needs all or nothing has to undo them. The new ids are not written back to the
// caller's list, so a second call with the same list would insert its lines again.
TRespuesta AgregarPedidoDetalle(bd::Conexion& conexion, const APedidoDetalle& detalle, int idPedido) {
  TRespuesta respuesta;
  bool todos = true;
  std::int64_t ultima = 0;
  try {
    bd::Columnas<D> columnas = ColumnasDetalle();
    // The SQL has to be built before the next statement, which moves the columns away.
    QByteArray sql = bd::TextoInsertar("IdsPedidosDetalle", Nombres(columnas));
    bd::Escritura<D> insercion(conexion, std::move(sql), std::move(columnas));
    // Works on a copy, because the order id is set on the line and the caller's list is const.
    for (TPedidoDetalle linea : detalle) {
      if (linea.IdDetalleLocal != 0) continue;
      linea.IdPedido = idPedido;
      try {
        insercion.Ejecutar(linea);
        // Read before the taxes are written: their inserts would replace the connection's last id.
        ultima = conexion.UltimoIdInsertado();
        GuardarImpuestosLinea(conexion, ultima, linea);
      } catch (const std::exception& e) {
        todos = false;
        EscribirLogExcepciones(QStringLiteral("Error al agregar el detalle del pedido(IdProd: %1): "
                                              "LNPedidosDetalle.AgregarPedidoDetalle: ")
                                   .arg(linea.IdProducto) +
                               QString::fromUtf8(e.what()));
      }
    }
  } catch (const std::exception& e) {
    // Reached when the statement could not be set up, in which case no line was tried.
    todos = false;
    EscribirLogExcepciones(QStringLiteral("LNPedidosDetalle.AgregarPedidoDetalle: ") +
                           QString::fromUtf8(e.what()));
  }
  respuesta.IdRespuesta = todos ? 0 : -1;
  respuesta.MensajeRespuesta =
      todos ? QStringLiteral("Exito!")
            : QStringLiteral("Ocurrio un error al guardar uno o varios productos de la venta");
  // With new lines stored as 41 and 42 the answer is "42"; when the list held nothing to insert it
  // is "0", still a success.
  if (todos) respuesta.ValorRespuesta = QString::number(ultima);
  return respuesta;
}

// Reuses one UPDATE for all stored lines. Lines with an id of zero or below are skipped without
// counting as failures, so a list of new lines alone answers success.
TRespuesta ModificarPedidoDetalle(bd::Conexion& conexion, const APedidoDetalle& detalle, int idPedido) {
  bool todos = true;
  try {
    // Three parameters may be NULL with different effects: for ImpuestosGuardados and
    // ValorTipoCambioPrecio the stored value stays, while PrecioTecleado and MarcaPromocion are
    // overwritten, so a NULL there erases what was known. IDPEd in the WHERE ties the line to this
    // order.
    bd::Sentencia s = conexion.Preparar(
        "UPDATE IdsPedidosDetalle SET Cantidad = :PCantidad, PrecioUnitario = :PPrecio, SubTotal = "
        ":PSubTotal, "
        "Total = :PTotal, ImporteDescuento = :PImporteDescuento, PorcDescuento = :PPorcDescuento, "
        "ObservacionesDetalle = :PObservacionesDetalle, CantidadBase = :PCantidadBase, "
        "PrecioUnitarioOriginal = :PPrecioOriginal, PrecioTecleado = :PPrecioTecleado, "
        "MarcaPromocion = :PMarcaPromocion, "
        "ImpuestosGuardados = COALESCE(:PImpuestosGuardados, ImpuestosGuardados), "
        "ValorTipoCambioPrecio = IFNULL(:PValorTipoCambioPrecio, ValorTipoCambioPrecio) "
        "WHERE ID = :PID AND IDPEd = :PIdPedido");
    for (const TPedidoDetalle& linea : detalle) {
      if (linea.IdDetalleLocal <= 0) continue;
      try {
        s.Reiniciar();
        s.Enlazar("PCantidad", linea.Cantidad)
            .Enlazar("PPrecio", linea.PrecioUnitario)
            .Enlazar("PSubTotal", linea.SubTotal)
            .Enlazar("PTotal", linea.Total)
            .Enlazar("PImporteDescuento", linea.ImporteDescuento)
            .Enlazar("PPorcDescuento", linea.PorcentajeDescuento)
            .Enlazar("PObservacionesDetalle", linea.Observaciones)
            .Enlazar("PCantidadBase", linea.CantidadBase)
            .Enlazar("PPrecioOriginal", linea.PrecioUnitarioOriginal)
            .Enlazar("PID", linea.IdDetalleLocal)
            .Enlazar("PIdPedido", idPedido);
        EnlazarIndicador(s, "PPrecioTecleado", linea.PrecioTecleado);
        EnlazarIndicador(s, "PMarcaPromocion", linea.MarcaPromocion);
        EnlazarIndicador(s, "PImpuestosGuardados", GuardaImpuestos(linea));
        // The price goes with the list rate it was priced at; a line that
        // carries none keeps the stored one.
        if (linea.ValorTipoCambioPrecio > 0)
          s.Enlazar("PValorTipoCambioPrecio", linea.ValorTipoCambioPrecio);
        else
          s.EnlazarNulo("PValorTipoCambioPrecio");
        s.Ejecutar();
        // Checked before the taxes are touched, both because their statements would change the
        // count and because the throw keeps a line of another order from having its taxes
        // replaced.
        if (conexion.FilasAfectadas() != 1)
          throw std::runtime_error("el detalle " + std::to_string(linea.IdDetalleLocal) +
                                   " no pertenece al pedido " + std::to_string(idPedido));
        GuardarImpuestosLinea(conexion, linea.IdDetalleLocal, linea);
      } catch (const std::exception& e) {
        todos = false;
        EscribirLogExcepciones(QStringLiteral("Error al agregar el detalle del pedido(IdProd: %1): "
                                              "LNPedidosDetalle.ModificarPedidoDetalle: ")
                                   .arg(linea.IdProducto) +
                               QString::fromUtf8(e.what()));
      }
    }
  } catch (const std::exception& e) {
    todos = false;
    EscribirLogExcepciones(QStringLiteral("LNPedidosDetalle.ModificarPedidoDetalle: ") +
                           QString::fromUtf8(e.what()));
  }
  TRespuesta respuesta;
  respuesta.IdRespuesta = todos ? 0 : -1;
  respuesta.MensajeRespuesta =
      todos ? QStringLiteral("Exito!")
            : QStringLiteral("Ocurrio un error al guardar uno o varios productos de la venta");
  return respuesta;
}

namespace {

// Reads the rows and then completes each with its unit factor, letting failures out to the caller.
// The line's Impuestos are not filled in here.
APedidoDetalle LeerDetallesSinCapturar(bd::Conexion& conexion, int idPedido, bool soloVigentes) {
  APedidoDetalle detalle;
  {
    bd::Sentencia s = conexion.Preparar(
        soloVigentes ? "SELECT * FROM IdsPedidosDetalle WHERE IDPEd = :PIdPedido AND COALESCE(Baja, 0) = 0 "
                       "ORDER BY ID"
                     : "SELECT * FROM IdsPedidosDetalle WHERE IDPEd = :PIdPedido ORDER BY ID");
    s.Enlazar("PIdPedido", idPedido);
    while (s.Siguiente()) {
      TPedidoDetalle d;
      d.IdDetalleLocal = s.Entero("ID");
      d.IdPedido = s.Entero("IDPEd");
      d.IdDetallePedido = s.Entero("IDPEdidoDetalle");
      d.IdProducto = s.Entero("IDPRoducto");
      d.Cantidad = s.Real("Cantidad");
      d.PrecioUnitario = s.Real("PrecioUnitario");
      d.SubTotal = s.Real("SubTotal");
      d.Total = s.Real("Total");
      d.ImporteDescuento = s.Real("ImporteDescuento");
      d.PorcentajeDescuento = s.Real("PorcDescuento");
      d.Observaciones = s.Texto("ObservacionesDetalle");
      // A line with a blank send time gets 1900-01-01 00:00 as its date, so that value means no
      // time was stored.
      const QString envio = s.Texto("FechaHoraEnvioWeb").trimmed();
      d.FechaHoraEnvioWeb =
          envio.isEmpty() ? QDateTime(QDate(1900, 1, 1), QTime(0, 0)) : StrToDateTimeSqlLite(envio);
      d.EnviadoWeb = s.Entero("EnviadoWeb") != 0;
      d.IdPaquete = s.Entero("IdPaquete");
      d.IdProdCapa = s.Entero("IdProdCapa");
      d.IdProdCaracteristica = s.Entero("IdProdCaracteristica");
      d.PrecioUnitarioOriginal = s.Real("PrecioUnitarioOriginal");
      d.ClaveUnidad = s.Texto("ClaveUnidad");
      d.CantidadBase = s.Real("CantidadBase");
      d.ClaveUnidadBase = s.Texto("ClaveUnidadBase");
      d.ValorTipoCambioPrecio = s.Real("ValorTipoCambioPrecio");
      d.Baja = s.Entero("Baja") != 0;
      d.PrecioTecleado = LeerIndicador(s, "PrecioTecleado");
      d.MarcaPromocion = LeerIndicador(s, "MarcaPromocion");
      detalle.append(d);
    }
  }
  if (detalle.isEmpty()) return detalle;
  // After the walk: the unit look-ups run their own statements.
  bd::Sentencia empresa = conexion.Preparar("SELECT IdEmpresa FROM IdsPedidos WHERE ID = :PIdPedido");
  empresa.Enlazar("PIdPedido", idPedido);
  // An order id without a header gives company 0 to the factor look-ups instead of failing.
  const int idEmpresa = empresa.Siguiente() ? empresa.Entero("IdEmpresa") : 0;
  // Remembers the factor per pair of sale and base unit: an order of 40 lines using two pairs
  // makes two look-ups, not 40. The pair is ordered, so swapped units are a separate entry.
  QHash<std::pair<QString, QString>, double> factores;
  for (TPedidoDetalle& d : detalle) {
    const std::pair<QString, QString> unidades{d.ClaveUnidad, d.ClaveUnidadBase};
    auto f = factores.constFind(unidades);
    if (f == factores.cend())
      f = factores.insert(unidades,
                          ObtenerFactorConversion(conexion, idEmpresa, d.ClaveUnidad, d.ClaveUnidadBase));
    d.FactorConversion = *f;
  }
  return detalle;
}

// Turns a failed read into a logged empty list, except for LecturaFallida. Handlers are tried in
// order, so that one has to stay above the general one or its failure would look like an order
// without lines.
APedidoDetalle LeerDetalles(bd::Conexion& conexion, int idPedido, bool soloVigentes) {
  try {
    return LeerDetallesSinCapturar(conexion, idPedido, soloVigentes);
  } catch (const LecturaFallida&) {
    throw;  // a unit's factor: the lines are there, they could not be read whole
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Error al obtener los detalles del pedido %1. "
                                          "LNPedidosDetalle.ObtenerDetallesPedido: ")
                               .arg(idPedido) +
                           QString::fromUtf8(e.what()));
    return {};
  }
}

}  // namespace

// Goes round the catching wrapper, so a failed statement reaches the caller and an empty list
// means the order has no rows.
APedidoDetalle LeerDetallesPedido(bd::Conexion& conexion, int idPedido) {
  return LeerDetallesSinCapturar(conexion, idPedido, false);
}

APedidoDetalle ObtenerDetallesPedido(bd::Conexion& conexion, int idPedido) {
  return LeerDetalles(conexion, idPedido, false);
}

APedidoDetalle ObtenerDetallesPedidoVigentes(bd::Conexion& conexion, int idPedido) {
  return LeerDetalles(conexion, idPedido, true);
}

// Sets the mark by row id alone, without checking the order; the line's amounts, its tax rows and
// the order's header are left as they are.
TRespuesta BajaDetalle(bd::Conexion& conexion, int idDetalle) {
  TRespuesta respuesta;
  try {
    bd::Sentencia s = conexion.Preparar("UPDATE IdsPedidosDetalle SET Baja = :PBaja WHERE ID = :PID");
    s.Enlazar("PBaja", 1).Enlazar("PID", idDetalle);
    s.Ejecutar();
    // An id that matches no row would otherwise pass as success, since an UPDATE touching nothing
    // is no error. The reason goes to the log, while the answer carries the fixed text.
    if (conexion.FilasAfectadas() != 1) throw std::runtime_error("no such line");
    respuesta.IdRespuesta = 0;
    respuesta.MensajeRespuesta = QStringLiteral("Éxito");
  } catch (const std::exception& e) {
    EscribirLogExcepciones(QStringLiteral("Oucrrio un error al dar de baja el detalle. "
                                          "LNPedidosDetalles.BajaDetalle: ") +
                           QString::fromUtf8(e.what()));
    respuesta.IdRespuesta = -1;
    respuesta.MensajeRespuesta = kErrorBajaDetalle;
  }
  return respuesta;
}

}  // namespace zarvo
