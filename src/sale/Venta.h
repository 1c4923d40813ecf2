#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

#include "core/Sesion.h"
#include "core/records/EMoneda.h"
#include "core/records/EProducto.h"
#include "payment/TiposCambio.h"
#include "sale/CatalogoVenta.h"
#include "sale/DetalleVenta.h"
#include "sale/ExistenciasVenta.h"
#include "sale/FichaProducto.h"
#include "sale/ImpuestosVenta.h"
#include "sale/Promociones.h"

namespace zarvo {

inline const QString kEstatusNoAplica = QStringLiteral("No Aplica");
inline const QString kEstatusAbierto = QStringLiteral("ABIERTO");
inline const QString kContextoTipoCambioProducto = QStringLiteral("Producto");
inline const QString kContextoTipoCambioCliente = QStringLiteral("Cliente");
// A value past the fifteen digits an amount keeps at the company's decimals.
inline const QString kCantidadFueraDeRango = QStringLiteral("La cantidad excede el máximo permitido");
inline const QString kPrecioFueraDeRango = QStringLiteral("El precio excede el máximo permitido");
inline const QString kImporteFueraDeRango = QStringLiteral("El importe excede el máximo permitido");

// The customer of the sale as the page chose it.
// The layers or characteristics a product may be sold from, as the modal
// offers them: only the rows with stock to offer, in the store's order.
inline const QString kSeleccionSinExistencia =
    QStringLiteral("Existen Productos que no se pueden surtir por falta de Existencia.");

struct SeleccionExistencias {
  OrigenExistencia Origen = OrigenExistencia::Capa;
  TProducto Producto;
  double Factor = 1;          // sale units per base unit: stocks are shown times it
  bool Series = false;        // layers by serial number: a tick per row, 1 each
  QString DescripcionUnidad;  // the sale unit's, when the product uses units
  QList<CapaProducto> Capas;
  QList<CaracteristicaProducto> Caracteristicas;
  int Filas() const { return Origen == OrigenExistencia::Capa ? Capas.size() : Caracteristicas.size(); }
};

// The back office's stock of a product must cover this whole quantity (base
// unit) before the entry goes on.
struct ConsultaExistencia {
  int IdProducto = 0;
  double Cantidad = 0;
};
struct VeredictoExistencia {
  int IdProducto = 0;
  double Cantidad = 0;
  bool Suficiente = false;
  QString Mensaje;  // why not
};

struct ClienteVenta {
  int IdCliente = 0;
  QString NumeroCliente;
  QString RazonSocial;
  int ListaPrecios = 1;  // 1 to 10; anything else is list 1
};

// Which sale this is and who sells it, as the page's header shows it.
struct IdentidadVenta {
  QString Serie, Folio;
  // The customer entry as the cashier left it; empty: no customer.
  QString NumeroCliente;
  int IdVendedor = 0;
};

// What a use case of the sale answers; the page turns it into labels,
// message boxes and modals.
struct ResultadoVenta {
  enum class Estado {
    SinCambio,               // nothing to do (an empty entry)
    Agregado,                // a new line at Fila
    Agrupado,                // the quantity went to the equal line at Fila
    Reducido,                // a negative entry lowered the line at Fila
    Eliminado,               // the line at Fila is gone
    Modificado,              // an edit or a recomputation was accepted
    Rechazado,               // Mensaje says why (may be empty: no rights); nothing changed
    ProductosMismoCodigo,    // several products answer the text: Productos
    SolicitarTipoCambio,     // the rate window must open: ContextoTipoCambio, MonedaTipoCambio
    SeleccionarExistencias,  // the layers/characteristics modal must open: Seleccion
    ConsultarExistencia,     // the back office's stock must answer Consultas, then Reanudar
  };
  Estado estado = Estado::SinCambio;
  QString Mensaje;
  // Mensaje goes in a message box the cashier closes, not in the entry's label.
  bool EnCuadroMensaje = false;
  // Refused before the add was tried (the category's sale hours): the
  // scanner's text stays as it was typed.
  bool AntesDeAgregar = false;
  int Fila = -1;
  AProducto Productos;
  QString ContextoTipoCambio;  // "Producto" or "Cliente"
  TMoneda MonedaTipoCambio;    // the currency whose rate of today is missing (Clave at least)
  SeleccionExistencias Seleccion;
  QList<ConsultaExistencia> Consultas;
  // Runs the same use case again once the answers are registered.
  std::function<ResultadoVenta()> Reanudar;
  // Shown beside an accepted entry ("2 productos no se encuentran disponibles").
  QString Aviso;

  bool Aceptado() const {
    return estado == Estado::Agregado || estado == Estado::Agrupado || estado == Estado::Reducido ||
           estado == Estado::Eliminado || estado == Estado::Modificado;
  }
};

// "qty*code" split once per entry.
struct CodigoSeparado {
  double Cantidad = 1;
  QString Codigo;
};

// The manual tab's entry.
struct EntradaManual {
  QString TextoProducto;  // the product edit
  TProducto Producto;     // the product its lookup chose (IdProducto 0: none)
  QString Cantidad;
  QString Precio;       // as shown, per chosen unit in the list's currency
  QString ClaveUnidad;  // chosen unit key; empty: the product's base unit
  QString Observaciones;
};

// The manual tab's lookup of a typed product.
struct ProductoManual {
  ResultadoVenta resultado;  // Rechazado ("No se encontró el producto") or ProductosMismoCodigo
  TProducto Producto;        // IdProducto 0 when not found
  TUnidadProducto Unidad;
  UnidadesVentaProducto Unidades;  // the unit picker's, when the product uses units
  QString ClaveUnidad;             // unit shown: the sale unit when it has one, else the base unit
  double FactorConversion = 1;
  QString Precio;          // list price per that unit, money mask without its blank
  bool EsPaquete = false;  // the text is a package's code (Producto stays empty)
};

// The rights of the moment an edit is committed.
struct DerechosEdicion {
  bool ModoGerente = false;
  bool AplicarDescuentoProducto = false;
};

struct TotalesVenta {
  double SubTotal = 0;
  double DescuentoTotal = 0;
  double Impuestos = 0;
  double Total = 0;
  AImpuestoVenta Desglose;  // key, caption, amount, in order of first appearance
  QString ImporteConLetra;  // empty while the total is 0
};

// One row of the modal of the promotions of a line.
struct PromocionActiva {
  int IdPromocion = 0;
  QString Nombre;
  QString TipoPromocion;
  QString TipoDescuento;  // "Acumulativa" or "Sustitutiva"
  QString Descripcion;
  bool Aplicada = false;  // the line's evaluation applied it
};

// The promotions in force for a line; Mensaje when there is none to show.
struct PromocionesLinea {
  QString Mensaje;
  QList<PromocionActiva> Promociones;
};

struct CantidadUnidades {
  QString Texto;       // "6.50"
  QString Sugerencia;  // "Cantidad Total: 6.50\r\n3.50KG\r\n3.00PZA\r\n"
};

// The sale being captured: its customer, currency, discounts and lines.
// Everything it reads of the catalogue and of the rates comes through the
// two interfaces; totals and breakdown are summed from the lines each time.
class Venta : public QObject {
  Q_OBJECT

 public:
  Venta(CatalogoVenta& catalogo, TiposCambioVenta& tiposCambio, const ContextoCaja& caja,
        QObject* parent = nullptr);

  // The clock of the category hours and of the promotions (tests hand a fixed one).
  void EstablecerReloj(std::function<QDateTime()> reloj);
  // The text of the scale's weight edit; unset: no scale.
  void EstablecerLecturaBascula(std::function<QString()> texto) { lecturaBascula_ = std::move(texto); }
  // Where the promotions are read; none: no line gets a promotion.
  void EstablecerCatalogoPromociones(CatalogoPromociones* promociones);

  // A new, empty sale: no lines, no customer, the base currency, no
  // discounts, status "No Aplica".
  void NuevaVenta();
  // Lines and discounts go; customer and currency stay. Lines that leave
  // neither sold nor stored give back the layer and characteristic stock
  // they took.
  void LimpiarLineas();
  // The ticket's lines are stored (parked, paid, or loaded from the store):
  // clearing them keeps the stock they took. A new sale forgets the mark.
  void MarcarLineasGuardadas() { lineasGuardadas_ = true; }
  // A stored sale shown as it was stored: its lines and status replace the
  // ticket's without recalculation; being stored, they keep their stock.
  // An open sale taken up again brings its global discount as stored.
  void MostrarVentaGuardada(DetalleVenta lineas, const QString& estatus, double porcDescuentoGlobal = 0);
  // A held sale taken up again sells at today's rates: each stored line
  // whose price is its list's at the rates it was stored with is priced
  // again from the list in force, as a new line is; a price typed by hand
  // stays in the sale's currency. Asks for a missing rate (of the sale's
  // currency or of the list's); Modificado once the ticket is at today's.
  ResultadoVenta RetomarPreciosDeLista();
  // Of stored lines, those whose price was not typed by hand follow their
  // list from now on (PrecioFijo off). A line that does not say is told
  // apart at the sale rate it was stored with: its list's price there was
  // not typed.
  void SoltarPreciosDeLista(DetalleVenta& lineas, double tipoCambioLineas) const;
  // The line at fila was stored under that local id (nothing is re-priced).
  void AsignarIdDetalleLocal(int fila, int idDetalleLocal, int idPedido);

  // Series, folio, the customer as entered and the seller; the page keeps
  // them, a new sale does not clear them.
  IdentidadVenta& Identidad() { return identidad_; }
  const IdentidadVenta& Identidad() const { return identidad_; }

  // Customer, its price list and that list's currency.
  void EstablecerCliente(const ClienteVenta& cliente);
  const ClienteVenta& Cliente() const { return cliente_; }
  const TMoneda& MonedaListaPrecio() const { return monedaListaPrecio_; }
  // The price-category discount; nullopt when the category has no row.
  void EstablecerDescuentoCategoriaPrecio(std::optional<double> porcentaje);
  double PorcDescuentoCategoriaPrecio() const { return porcDescuentoCategoria_; }
  // "###0.00" of the discount; "0.00" when the category has no row.
  QString TextoDescuentoCategoriaPrecio() const;

  // Sale currency. The base currency (or none) takes rate 1; another one
  // needs today's rate, else the result asks for the rate window ("Cliente").
  // A rate that cannot be read refuses in the reader's words and leaves the
  // currency, its rate and rate id as they were.
  ResultadoVenta EstablecerMonedaVenta(const TMoneda& moneda);
  // The rate window accepted a rate for the sale currency (nothing is re-priced).
  void AceptarTipoCambioVenta(int idTipoCambio, double valor);
  // The page's rate edit stored a new value: every line is priced at it.
  ResultadoVenta CambiarTipoCambioVenta(int idTipoCambio, double valor);
  int IdMonedaVenta() const { return idMonedaVenta_; }
  const QString& ClaveMonedaVenta() const { return claveMonedaVenta_; }
  const QString& DescripcionMonedaVenta() const { return descripcionMonedaVenta_; }
  double TipoCambioVenta() const { return tipoCambioVenta_; }
  int IdTipoCambioVenta() const { return idTipoCambioVenta_; }

  // The global discount field's text: 0 to 100, else the range message and
  // nothing changes. Accepted, the lines are re-priced; Mensaje then holds
  // the field's new text ("###0.00").
  ResultadoVenta EstablecerDescuentoGlobal(const QString& texto);
  double PorcDescuentoGlobalVenta() const { return porcDescuentoGlobal_; }

  const QString& EstatusVenta() const { return estatus_; }

  // The split rule of an entry: "3*code", "1,000*code"; a quantity of 0 or
  // an empty code takes the whole text with quantity 1.
  static CodigoSeparado SepararCodigoProducto(const QString& texto);

  // The scanner road: the split, the look-up, the sale currency's rate, the
  // category hours and the add. A negative quantity lowers an equal line
  // when the delete gate lets it (manager mode open, or no authorisation
  // asked for deleting).
  ResultadoVenta AgregarPorCodigo(const QString& texto, bool modoGerenteActivo);
  // The same road with the product the cashier chose among those that
  // share the code (IdProducto 0: none, look the code up).
  ResultadoVenta AgregarPorCodigo(const QString& texto, bool modoGerenteActivo, const TProducto& elegido);

  // The manual tab: the look-up of the typed product and its price for a
  // chosen unit, then "&Agregar". A unit's factor that cannot be read: the
  // look-up and the add refuse in the reader's words, the price throws its
  // LecturaFallida.
  ProductoManual BuscarProductoManual(const QString& texto);
  QString PrecioManual(const TProducto& producto, const QString& claveUnidad);
  ResultadoVenta AgregarManual(const EntradaManual& entrada);

  // The search modal's list for the sale's customer (products, then its
  // packages); the magnifier's look-up by number; a product chosen from a
  // list or the magnifier set up for the manual tab (unit, factor, price);
  // refused, with no product, when its units cannot be read.
  AProducto BuscarProductos(const QString& codigo, const QString& descripcion);
  ProductoManual BuscarProductoPorNumero(const QString& numero);
  ProductoManual ElegirProductoManual(const TProducto& producto);

  // Grid edits, checked against the rights of the moment of the commit.
  ResultadoVenta EditarCantidad(int fila, const QString& texto, const DerechosEdicion& derechos);
  ResultadoVenta EditarPrecio(int fila, const QString& texto, const DerechosEdicion& derechos);
  ResultadoVenta EditarDescuento(int fila, const QString& texto, const DerechosEdicion& derechos);

  // Deletes a line (the authorisation gate is the page's); fila -1: none selected.
  ResultadoVenta EliminarLinea(int fila);

  // Every line again through the line calculator, each priced from the list
  // in force at the sale's rate (a price typed by hand stays).
  ResultadoVenta ActualizarPreciosListaCliente();

  // Every line again, the promotions rebuilt from zero in line order.
  ResultadoVenta RecalcularPromocionesDetalleVenta();
  // The product's quantity on the ticket, in the lines' units.
  double CantidadProductoEnVenta(int idProducto) const;
  // The promotions in force for the line; evaluating them commits nothing.
  PromocionesLinea PromocionesDeLinea(int fila);
  // The same for lines and a promotion state held elsewhere (the quick sale's).
  PromocionesLinea PromocionesDe(const DetalleVenta& lineas, int fila, const EstadoPromociones& estado);
  const EstadoPromociones& Promociones() const { return promociones_; }

  const DetalleVenta& Detalle() const { return detalle_; }
  APedidoDetalle DetallePedido() const;
  TotalesVenta Totales() const;
  // The totals of lines held elsewhere (the quick sale's live lines).
  TotalesVenta TotalesDe(const DetalleVenta& lineas) const;

  // The same calculator for lines held elsewhere (the quick sale keeps its
  // cancelled lines beside the live ones): each line priced with this
  // sale's customer, currency and discounts, the promotions rebuilt from
  // zero in line order. False when the sale currency has no rate.
  // Each line not fixed takes its price from the customer's list. False
  // when a rate is missing or an amount is out of range; motivo then says
  // which.
  bool CalcularDetalle(DetalleVenta& lineas, EstadoPromociones& estado, ResultadoVenta* motivo = nullptr) {
    return Calculado(RecalcularLineas(lineas, estado), motivo);
  }
  // The same lines brought to today's list rates and to the catalogue
  // committed since they were priced, as the ticket is before a new line;
  // they are taken to be priced at this sale's rate, which stays. Lines
  // already there are left as they are. False as CalcularDetalle.
  bool DetalleAlDia(DetalleVenta& lineas, EstadoPromociones& estado, ResultadoVenta* motivo = nullptr);
  // The lines held elsewhere were not kept as last priced (their store
  // failed): the next check reads the catalogue again.
  void OlvidarVersionCatalogo() { versionCatalogo_ = std::numeric_limits<qint64>::min(); }
  // A new line priced against those lines and the promotions they hold
  // now, as a new ticket line is; the others are not re-priced.
  bool CalcularLineaNueva(LineaVenta& linea, EstadoPromociones& estado, const DetalleVenta& lineas,
                          ResultadoVenta* motivo = nullptr) {
    return Calculado(CalcularLinea(linea, estado, lineas, nullptr), motivo);
  }
  // A line of the product at the customer's list price, in the unit of
  // that key (empty: the product's sale unit), not yet priced. Asks for the
  // list's rate when today's is missing; refuses a price under cost. What
  // it prices with that cannot be read throws its LecturaFallida: a caller
  // adding several lines refuses them all rather than leave one out.
  ResultadoVenta PrepararLinea(const TProducto& producto, double cantidad, const QString& claveUnidad,
                               LineaVenta& linea);
  // The amount in words in the sale currency.
  QString ImporteConLetra(double importe) const;
  CantidadUnidades CalcularCantidadTotalUnidades() const;

  const ContextoCaja& Caja() const { return caja_; }
  // The rows the layers or characteristics modal offers for the product,
  // by the rules of this sale (the quick sale's too); nullopt: the product
  // is sold from its own stock. A unit that cannot be read throws its
  // LecturaFallida.
  std::optional<ResultadoVenta> OfertaExistencias(const TProducto& producto) {
    return AbrirSeleccion(producto);
  }

  // The stock and packages the sale reads and moves; without it nothing is
  // kept by layers or characteristics and there are no packages.
  void EstablecerExistencias(ExistenciasVenta& existencias) { existencias_ = &existencias; }
  // The modal's accept: one quantity per offered row (a series row: 1 when
  // ticked, else 0). Each row taken becomes a line with its stock, all of
  // them or none: the stock is taken first and given back when a line is
  // refused.
  ResultadoVenta AceptarSeleccion(const SeleccionExistencias& seleccion, const QList<double>& cantidades);
  // A row asks for more than its layer holds, or than its characteristic
  // holds when the company checks stock.
  bool SeleccionSinExistencia(const SeleccionExistencias& seleccion, const QList<double>& cantidades);
  // The back office's answers for the next run of a use case.
  void RegistrarVeredictos(const QList<VeredictoExistencia>& veredictos) { veredictos_ = veredictos; }

 signals:
  // The ticket is about to be emptied (a new sale, or a stored sale shown in
  // its place), before any line leaves: whatever stored sale it showed is
  // let go of first, so that no empty ticket is written over it.
  void Vaciando();
  // Lines, totals or breakdown changed.
  void DetalleCambiado();

 private:
  // The list in force for a whole recalculation.
  struct ListaEnVigor {
    int Lista = 1;
    double TipoCambio = 1;  // today's rate of its currency
  };
  // What one recalculation reads once for the whole ticket: today's rates
  // asked for, and the fichas of lines that came without one (or of every
  // line, when the store is read again).
  struct LecturasDelPase {
    QHash<int, std::optional<double>> TiposLista;    // by price list
    std::optional<std::optional<double>> TipoCuota;  // the sale currency's, for quotas
    QHash<int, Ficha> Fichas;                        // by product
  };

  double Redondear(double valor) const;
  static bool Calculado(std::optional<ResultadoVenta> negado, ResultadoVenta* motivo) {
    if (negado && motivo) *motivo = std::move(*negado);
    return !negado;
  }
  // Finite and written exactly at the company's decimals in an amount's
  // fifteen digits.
  bool Admisible(double valor) const;
  std::optional<double> TipoCambioHoy(const QString& clave);
  // Whether the customer asks for broken-out taxes, read again when the
  // choice of the customer could not read it.
  bool ClienteDesglosa();
  std::optional<ResultadoVenta> ValidarTipoCambioVenta();
  // The lines follow today's rates and the catalogue committed since they
  // were priced, before a new line is priced beside them: one price per
  // product. nullopt when they do; otherwise why not.
  std::optional<ResultadoVenta> DetalleAlDia();
  // Whether lines priced at that sale rate lag today's rates or the
  // catalogue; a list rate to ask for is the answer.
  std::optional<ResultadoVenta> Atrasado(const DetalleVenta& lineas, double tipoCambioLineas, bool& atrasado);
  // The sale moves to today's rate of its currency, its lines with it.
  std::optional<ResultadoVenta> SeguirTipoCambioHoy();
  std::optional<ResultadoVenta> TipoCambioLista(double& tipoCambio);
  // nullopt when the line is priced; otherwise why not (a rate to ask
  // for, an amount out of range). A recalculation hands the list in force;
  // a new line comes priced.
  std::optional<ResultadoVenta> CalcularLinea(LineaVenta& linea, EstadoPromociones& estado,
                                              const DetalleVenta& ticket, const ListaEnVigor* lista);
  // The line's taxes on that unit price and discounted amount; nullopt when
  // worked out, otherwise why not (a rate to ask for).
  std::optional<ResultadoVenta> ImpuestosDe(LineaVenta& linea, FichaProducto& ficha, double precio,
                                            double importe, std::optional<ImpuestosCalculados>& impuestos);
  // The line's base price from the product's price in that list; kept when
  // the list has none.
  void PrecioDeLista(LineaVenta& linea, const TProducto& producto, const ListaEnVigor& lista) const;
  std::optional<ResultadoVenta> RevisarTotal(const DetalleVenta& detalle) const;
  void RegistrarCambioLista(qsizetype lineas) const;
  EvaluacionPromocion EvaluarLinea(const LineaVenta& linea, const TProducto& producto, FichaProducto& ficha,
                                   const EstadoPromociones& estado, const DetalleVenta& ticket,
                                   bool recalculo);
  // The line's ficha; a line without one gets it here, shared by the lines
  // of its product within a recalculation.
  FichaProducto& FichaDe(LineaVenta& linea);
  TProducto ProductoDe(FichaProducto& ficha);
  // The ficha of an entry of a product just read.
  Ficha FichaDeEntrada(const TProducto& producto);
  std::optional<double> TipoCambioDeLista(int lista);
  std::optional<double> TipoCambioCuota();
  ResultadoVenta SolicitudTipoCambioVenta() const;
  ResultadoVenta AgregarLinea(LineaVenta linea);
  // The lines go on the ticket all or none: a line refused takes the earlier
  // ones back and is the answer; otherwise the last line's answer, or
  // sinLineas when there are none.
  ResultadoVenta AgregarLineasJuntas(DetalleVenta lineas, ResultadoVenta sinLineas);
  ResultadoVenta ReducirLinea(const LineaVenta& linea);
  // Every line priced from what it keeps; releer: from the store, read once
  // per product.
  std::optional<ResultadoVenta> RecalcularLineas(DetalleVenta& detalle, EstadoPromociones& estado,
                                                 bool releer = false);
  ResultadoVenta Recalcular(DetalleVenta detalle, bool releer = false);
  int LineaIgual(const LineaVenta& linea, const EvaluacionPromocion* sonda = nullptr) const;
  TProducto ResolverProducto(const QString& codigo, AProducto& varios);
  // A scanned product whose sale unit is weighed takes the scale's weight
  // in its sale units, while the scale shows one.
  std::optional<double> CantidadDeBascula(const TProducto& producto);
  // Stock, cost and packages.
  std::optional<ResultadoVenta> AbrirSeleccion(const TProducto& producto);
  std::optional<QString> RevisarExistencia(const TProducto& producto, double cantidadBase,
                                           QList<ConsultaExistencia>& pendientes);
  double CantidadBaseEnVenta(int idProducto, int filaExcluida) const;
  bool CostoCubierto(const TProducto& producto, double precioUnidad, double factor, double tipoCambio);
  LineaVenta LineaDeLista(const TProducto& producto, double cantidad, double tipoCambio);
  std::optional<ResultadoVenta> AgregarPaquete(const PaqueteVenta& paquete, int veces,
                                               std::function<ResultadoVenta()> reanudar);
  std::optional<ResultadoVenta> ValidarExistenciaDetalle(int fila, double cantidad, const QString& texto,
                                                         const DerechosEdicion& derechos);
  void MoverDiferencia(const LineaVenta& antes, double cantidad);
  void DevolverExistencia(const LineaVenta& linea, double cantidad);
  ExistenciasVenta& Existencias();

  CatalogoVenta& catalogo_;
  TiposCambioVenta& tiposCambio_;
  const ContextoCaja& caja_;
  std::function<QDateTime()> reloj_;
  std::function<QString()> lecturaBascula_;

  IdentidadVenta identidad_;
  ClienteVenta cliente_;
  std::optional<bool> clienteDesglosa_ = false;  // nullopt: not read yet
  TMoneda monedaListaPrecio_;
  std::optional<double> descuentoCategoria_;
  double porcDescuentoCategoria_ = 0;
  int idMonedaVenta_ = 0;
  QString claveMonedaVenta_, descripcionMonedaVenta_;
  double tipoCambioVenta_ = 1;
  int idTipoCambioVenta_ = 0;
  // The sale's rate the lines are priced at; it trails tipoCambioVenta_
  // only until the next recalculation.
  double tipoCambioDetalle_ = 1;
  double porcDescuentoGlobal_ = 0;
  QString estatus_ = kEstatusNoAplica;
  DetalleVenta detalle_;
  ExistenciasVenta* existencias_ = nullptr;
  QList<VeredictoExistencia> veredictos_;
  CatalogoPromociones* catalogoPromociones_ = nullptr;
  EstadoPromociones promociones_;
  bool lineasGuardadas_ = false;
  LecturasDelPase* pase_ = nullptr;        // while a recalculation runs
  std::optional<qint64> versionCatalogo_;  // of the store the lines' fichas were read from
};

}  // namespace zarvo
