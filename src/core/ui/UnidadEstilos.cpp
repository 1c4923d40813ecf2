/*
 * Turns a table of looks into a single Qt style sheet and lets the rest of the program choose a
 * look for a widget. A look is a set of dynamic properties such as relleno or borde. The sheet
 * matches it either through those properties or through the object names listed in the groups. The
 * Estilo routines store properties on a widget and then polish it again, since Qt does not rematch
 * a polished widget by itself. Precedence rests on the order in which ConstruirHoja writes its
 * blocks. AplicarEstilosBotones installs the cached sheet, the font and the palette on one widget
 * tree or on the whole application.
 */
#include "core/ui/UnidadEstilos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <span>
#include <vector>

namespace zarvo::ui {

namespace {

// One property and value pair, used in two ways: Aplicar stores it on a widget, and ConstruirHoja
// writes it as an attribute selector. Both uses must agree letter for letter, or the rule silently
// stops matching. Both strings are read as Latin-1.
struct Aspecto {
  const char* propiedad;
  const char* valor;
};

// What each routine sets; the name lists below take the same looks.
constexpr Aspecto kGrisClaro[] = {{"relleno", "grisClaro"}, {"borde", "grisClaro"}};
// Gives the border explicitly although none is visible: a widget keeps properties from an earlier
// look, so leaving borde out would leave the old coloured frame around the new fill.
constexpr Aspecto kBlanco[] = {{"relleno", "blanco"}, {"borde", "ninguno"}};
constexpr Aspecto kSinRellenoNiBorde[] = {{"relleno", "ninguno"}, {"borde", "ninguno"}};
// Sets no esquinas, so the corners stay as they were: square on a fresh widget, rounded on one
// that had a rounded look before.
constexpr Aspecto kMorado[] = {{"relleno", "morado"}, {"borde", "morado"}};
constexpr Aspecto kNegro[] = {{"relleno", "negro"}, {"borde", "negro"}};
constexpr Aspecto kMoradoRedondeado[] = {
    {"relleno", "morado"}, {"borde", "morado"}, {"esquinas", "redondeadas"}};
// Replaces relleno and borde but not esquinas, so a rounded purple button given this look keeps
// its 4px corners and changes colours alone.
constexpr Aspecto kMoradoOscuro[] = {{"relleno", "moradoOscuro"}, {"borde", "moradoOscuro"}};
constexpr Aspecto kRosaRedondeado[] = {{"relleno", "rosa"}, {"borde", "rosa"}, {"esquinas", "redondeadas"}};
constexpr Aspecto kRosaOscuro[] = {{"relleno", "rosaOscuro"}, {"borde", "rosaOscuro"}};
constexpr Aspecto kGrisRedondeado[] = {{"relleno", "gris"}, {"borde", "gris"}, {"esquinas", "redondeadas"}};
// Changes the fill and leaves whatever border the widget already has, unlike kNegro, which sets
// both.
constexpr Aspecto kRellenoNegro[] = {{"relleno", "negro"}};
constexpr Aspecto kRellenoGerente[] = {{"relleno", "gerente"}};
constexpr Aspecto kBordeMoradoRedondeado[] = {{"borde", "morado"}, {"esquinas", "redondeadas"}};
constexpr Aspecto kLineaMorada[] = {{"linea", "morada"}};
// Uses a property of its own rather than relleno. Its rule stands after the fill and border rules,
// so a tinted widget stays tinted even if a routine later gives it another relleno or borde.
constexpr Aspecto kTinteAzul[] = {{"tinte", "azul"}};
constexpr Aspecto kTinteRojo[] = {{"tinte", "rojo"}};
// The texto values share one property, so applying green to a label that was white replaces the
// white instead of competing with it.
constexpr Aspecto kTextoBlanco[] = {{"texto", "blanco"}};
constexpr Aspecto kTextoVerde[] = {{"texto", "verde"}};
constexpr Aspecto kTextoRojo[] = {{"texto", "rojo"}};
constexpr Aspecto kAvisoRojo[] = {{"aviso", "rojo"}};
// Applied as a role, this has an effect on the kinds in kTiposCampo alone, because its rule has
// soloCampos set. Applied through a name list, the kind is not checked.
constexpr Aspecto kFondoBeige[] = {{"fondo", "beige"}};
constexpr Aspecto kFondoMorado[] = {{"fondo", "morado"}};
constexpr Aspecto kEncabezadoMorado[] = {{"encabezado", "morado"}};
// Marks a button's rectangle; its look is the action buttons' unless a name
// or a routine gives it another.
constexpr Aspecto kRectanguloBoton[] = {{"rectangulo", "boton"}};
// Set on a button's rectangle while its button cannot be pressed.
constexpr const char* kApagado = "apagado";

// Action buttons.
constexpr const char* kBotonesMorados[] = {"recCerrarGerenteUtilerias",
                                           "recModoGerenteUtilerias",
                                           "recEnviarLogs",
                                           "recGenerarBackBD",
                                           "recAceptarUsuariosActivos",
                                           "recVerificarSincTerminada",
                                           "recNuevaDevolucion",
                                           "recReimprimirTicketDevolucionPantallaPrincipal",
                                           "recMuestraModalReimprimirCorteCajaDev",
                                           "recConfirmarCorteDevolucion",
                                           "recReimprimirTicketHistDev",
                                           "recCerrarModoGerenteHistDev",
                                           "recModoGerenteHistorialDevolucion",
                                           "rectSincronizarVentasPantallaVentas",
                                           "recReimprimirTicketPantallaPrincipal",
                                           "recAceptarSelHistorialVentasPantalla",
                                           "recConsultarHistorialVentasPantalla",
                                           "trectbtnConsultarHistorialVentas",
                                           "recConsultarHisorialVentas",
                                           "recModoGerenteDevolucion",
                                           "recCierraModoGerenteDevolucion",
                                           "recModoGerenteHistorialVentas",
                                           "recCerrarModoGerenteHistorialVentas",
                                           "recModoGerenteCorteCaja",
                                           "recCerrarModoGerenteCorteCaja",
                                           "recAceptarClaveGerenteDev",
                                           "trectbtnCerrarModoGerente",
                                           "recSincronizarConfig",
                                           "trectbtnAceptarClaveGerente",
                                           "trectbtnModoGerente",
                                           "recAceptarClaveEliminarDetalle",
                                           "trectBtnAgregarProducto",
                                           "trectBtnConfirmarVenta",
                                           "trectbtnAceptarClienteLista",
                                           "trectbtnConfirmaCorteDeCaja",
                                           "trectbtnGuardarConfiguracionDentro",
                                           "trectbtnSeleccionarImagenRemision",
                                           "trectbtnAgregarMetodoPagoLista",
                                           "trectbtnEjecutaNuevaVenta",
                                           "trectbtnImprimirTicketHistorial",
                                           "trectbtnImprimirRemisionHistorial",
                                           "trectbtnMuestraModalReimpresion",
                                           "recAplicarPagoCredito",
                                           "trectCodigos",
                                           "trectmanual",
                                           "recCancelaSincCompletaDif",
                                           "recSincCompletaDifLocalvsWeb",
                                           "RecEnviarCorreo",
                                           "recbtnPagoAutomatico",
                                           "recAceptarEstatusBD",
                                           "recbtnObtenerVentaWeb",
                                           "recbtnObtenerVentaWebGerente",
                                           "recImprimirModalObtenerVentaWeb",
                                           "recImprimirYGuardarModalObtenerVentaWeb",
                                           "recConsultarModalObtenerVentaWeb",
                                           "recSincronizarDiferencias",
                                           "recPorConfirmar",
                                           "recLlego",
                                           "recNoLlego"};

// Cancel and close buttons.
constexpr const char* kBotonesRosas[] = {
    "recCancelarObservaciones",     "recCancelarHistorialVentasPantalla",
    "trectbtnCancelarPedido",       "trecteliminarRegistroMetodoPagoConf",
    "trectbtnCancelarClienteLista", "trectbtnEliminarRegGridVentas",
    "recEliminarRegVentaCodigo",    "recCancelarModalObtenerVentaWeb"};

// Modal and screen headers.
constexpr const char* kEncabezados[] = {"recEncabezadoEnvioCorreos", "recEncabezadoModoGerente",
                                        "recEncabezadoModoGerenteVenta", "recVentaAgil",
                                        "recPagoEfectivoAgil"};

// Modal frames.
constexpr const char* kMarcosModales[] = {"Rectangle6",
                                          "recDatosDepositos",
                                          "Rectangle21",
                                          "Rectangle45",
                                          "trectBusquedaArticulo",
                                          "trectModoGerente",
                                          "trectSeleccionClientes",
                                          "trectSeleccionReimpresionCorteCaja"};

// Panel backgrounds.
constexpr const char* kFondosPanel[] = {"rectGuardarConfigObligatorios"};

// Titles and totals on purple.
constexpr const char* kEtiquetasBlancas[] = {"lblDatoimporteConLetra",
                                             "lblCantidadProductos",
                                             "lblDatoSubTotal",
                                             "lblDatoTotal",
                                             "lblTotalDescuento",
                                             "lblTituloEnviarLogs",
                                             "lblCantidadProductosUnidades",
                                             "lblTituloObtenerVentaWeb",
                                             "lblTotalVentaAgil",
                                             "lblArticulosVentaAgil",
                                             "lblCantidadTotalVentaAgil",
                                             "lblEncabezadoDescuentoVentaAgil",
                                             "lblClienteVentaAgil"};

// Titles of modals whose white panel has no header band: the title is its
// own purple band, so its white text can be read.
constexpr const char* kTitulosModales[] = {"lblTituloCapasCaracteristicas", "lblTituloDeposito",
                                           "lblTituloTipoCambio", "Label10"};

// Quick-sale tool buttons.
constexpr const char* kBotonesNegros[] = {"recModificarTipoCambioClienteAgil"};

// Close button of the quick-sale help.
constexpr const char* kBotonesGrises[] = {"recCerrarAyudaVentaAgil"};

// Edits, memos and combo boxes whose style hook gives them the beige background.
constexpr const char* kCamposBeige[] = {"cbAlmacenSucursal",
                                        "cbNumeroCaja",
                                        "cmbCajaDevoluciones",
                                        "cbTicketImpresora",
                                        "cbTipoFuenteTicket",
                                        "cbVendedor",
                                        "cbMetodosPagoSel",
                                        "cbcomboclientesHistorial",
                                        "cbConcepto",
                                        "cbGerenteDeposito",
                                        "cbMonedaDepositos",
                                        "cbListaPrecios",
                                        "cbPrecioProductoAgregarCliente",
                                        "cbRazonDevolucionDetalle",
                                        "cbRazonDevolucionEncabezado",
                                        "cbUsuarioGerente",
                                        "cbUsuarioGerente2",
                                        "cmbTipoPagoEjecutaVenta",
                                        "cmbVendedorModalObtenerVentaWeb",
                                        "cmbAlmacenesDevolucion",
                                        "edtSerieVentas",
                                        "edtFolioVentas",
                                        "edtSerieDevConfig",
                                        "edtFolioDevolucionesConfig",
                                        "edtUrlBascula",
                                        "edtPesoBasculaConfig",
                                        "edtUbicacionBDLocal",
                                        "edtDestinatario",
                                        "EditUsuario",
                                        "EditPass",
                                        "EditLicencia",
                                        "edtCantidadProducto",
                                        "edtClienteSeleccionado",
                                        "edtCodigoEscaner",
                                        "edtCodigoPostalAgregarCliente",
                                        "edtDescripProductoBusqueda",
                                        "edtElementoABuscar",
                                        "edtNoProductoBusqueda",
                                        "edtPrecioManual",
                                        "edtBascula",
                                        "edtAliasClienteAgregar",
                                        "edtCalleAgregarCliente",
                                        "edtCiudadAgregarCliente",
                                        "edtColoniaAgregarCliente",
                                        "edtCorreoContactoAgregarCliente",
                                        "edtEstatusClienteAgregar",
                                        "edtFrecVisitaAgregarCliente",
                                        "edtlstCategoriaCliente",
                                        "edtlstCategoriaPrecio",
                                        "edtlstEstado",
                                        "edtlstPais",
                                        "edtlstZona",
                                        "edtMunicipioAgregarCliente",
                                        "edtNoExtAgregarCliente",
                                        "edtNoInteriorAgregarCliente",
                                        "edtNombreClienteFiltro",
                                        "edtNombreContactoAgregarCliente",
                                        "edtNumeroClienteAgregar",
                                        "edtNumeroCliente",
                                        "edtRazonSocialClienteAgregar",
                                        "edtRazonSocialCliente",
                                        "edtReferenciaAgregarCliente",
                                        "edtRFCClienteAgregar",
                                        "edtTelefono1AgregarCliente",
                                        "edtTelefono2AgregarCliente",
                                        "edtTelefono3AgregarCliente",
                                        "edtDescCliente",
                                        "edtDescGlobal",
                                        "edtSerieModalObtenerVentaWeb",
                                        "edtFolioModalObtenerVentaWeb",
                                        "edtEfectivoEntregado",
                                        "edtImporteDeposito",
                                        "edtClaveGerenteDeposito",
                                        "edtClaveGerenteDevolucion",
                                        "edtObservacionesDetDevolucion",
                                        "edtObservacionesDevolucion",
                                        "edtVentaDevolucion",
                                        "edtNoClienteFiltroBusqueda",
                                        "edtRazonSocialClienteFiltroBusqueda",
                                        "edtDesProductoDevolucion",
                                        "edtNoProductoModalDev",
                                        "edtCantidadProductoDevoluciones",
                                        "edtCodigoProductoDevolucion",
                                        "edtDescProductoDevolucion",
                                        "edtEstatusDevolucion",
                                        "edtReferenciaDevolucion",
                                        "memObservacionesDetalleVenta",
                                        "memObservacionesVentaEncabezado"};

// The currency combo of the quick-sale payment.
constexpr const char* kCombosMorados[] = {"cbMonedasModuloPago"};

// Grids with the purple header.
constexpr const char* kRejillas[] = {"strgrdDatosVenta",
                                     "strgrdCapas",
                                     "strgrdCaracteristicas",
                                     "strgrdPromocionesActivas",
                                     "strgrdReimprimirTicketVentaAgil",
                                     "strgrdVentasAbiertasAgil",
                                     "strgrdCatalogosDiferencias",
                                     "strgrdVentasModalObtenerVentasWeb",
                                     "strgrdVentasHistorialPantalla",
                                     "strgrdDetalleVentaHistorial",
                                     "strgrdHistorialCortesCaja",
                                     "strgrdFiltrosVentasBusqueda",
                                     "strgrdArticulosDeVenta",
                                     "strgrdDevolucionesObtenidas",
                                     "strgrdPorConfirmar"};

// A name placed here gets the look through its object name alone, with no call to EstiloBotonAzul
// needed.
constexpr const char* kBotonesAzules[] = {"btnRegresarDeImpresionDoble"};

// Ties a look to the object names that carry it from the start. Both spans point at arrays with
// static storage and take their length from them, so adding a name to a list needs no count to be
// updated.
struct Grupo {
  std::span<const Aspecto> aspectos;
  std::span<const char* const> nombres;
};

// ConstruirHoja writes the groups in this order at equal weight. Should a name stand in two lists,
// both looks would apply, and for a declaration they share the later group would win.
const Grupo kGrupos[] = {
    {kMoradoRedondeado, kBotonesMorados},
    {kRosaRedondeado, kBotonesRosas},
    {kMorado, kEncabezados},
    {kBordeMoradoRedondeado, kMarcosModales},
    {kGrisClaro, kFondosPanel},
    {kTextoBlanco, kEtiquetasBlancas},
    {kMorado, kTitulosModales},
    {kNegro, kBotonesNegros},
    {kGrisRedondeado, kBotonesGrises},
    {kTinteAzul, kBotonesAzules},
    {kFondoBeige, kCamposBeige},
    {kFondoMorado, kCombosMorados},
    {kEncabezadoMorado, kRejillas},
};

// Gives a vertical gradient, since x stays at 0 while y runs from 0 at the top edge to 1 at the
// bottom. The result is a bare value without a semicolon, so callers must add one before the next
// declaration.
QString Gradiente(const char* desde, const char* hasta) {
  return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
      .arg(QLatin1String(desde), QLatin1String(hasta));
}

// Ends in a semicolon, which lets callers append further declarations directly. The width is the
// same 1px for every colour passed in, so a change of colour does not change the size of the box.
QString Borde(const char* color) { return QStringLiteral("border: 1px solid %1;").arg(QLatin1String(color)); }

// Only these kinds of control have a background to treat; the rest keep their look.
const QStringList kTiposCampo = {QStringLiteral("QLineEdit"), QStringLiteral("QAbstractSpinBox"),
                                 QStringLiteral("QComboBox"), QStringLiteral("QPlainTextEdit"),
                                 QStringLiteral("QTextEdit")};

// One block of a rule. Most looks need a single part with an empty suffix; the grid header look
// needs three, because the table, its header and the header's sections are separate targets.
struct Parte {
  // For a descendant the text must begin with a space: " QHeaderView" after [encabezado="morado"]
  // means a header inside the grid, while without the space the selector would be malformed.
  QString sufijo;  // appended to the selector: a descendant or a sub-control
  QString declaraciones;
};

// The declarations behind one aspect. They are written out twice in the sheet, once for the names
// of a group and once for the property, so a colour changed here changes both.
struct Regla {
  Aspecto aspecto;
  // When true, the property selector is written once per kind in kTiposCampo, as in
  // QLineEdit[fondo="beige"]. It has no bearing on the blocks written for names.
  bool soloCampos;
  std::vector<Parte> partes;
};

// In sheet order: at equal specificity the later rule wins, so a text colour
// beats the white text of a dark fill.
const std::vector<Regla>& Reglas() {
  // Built on the first call and kept for the life of the program, so the references that ReglaDe
  // hands out stay valid.
  static const std::vector<Regla> reglas = [] {
    const QString blanco = QStringLiteral("color: #FFFFFF;");
    // Each gradient's top stop is the hue darkened until white reads at
    // 4.5:1 on it; a focused button's top is darker still.
    const QString morado = Gradiente("#8662C1", "#6C42B2");
    // The position of an entry decides conflicts between properties on the same widget. With
    // relleno="morado" and texto="rojo" both set, the fill asks for white text and the later texto
    // rule turns it red. Moving texto above the fills would make it white again.
    std::vector<Regla> r = {
        {{"relleno", "grisClaro"}, false, {{{}, QStringLiteral("background: #D9E0E7;")}}},
        {{"relleno", "blanco"}, false, {{{}, QStringLiteral("background: #FFFFFF;")}}},
        {{"relleno", "gerente"}, false, {{{}, QStringLiteral("background: #DCDCDC;")}}},
        {{"relleno", "ninguno"}, false, {{{}, QStringLiteral("background: transparent;")}}},
        {{"relleno", "morado"}, false, {{{}, "background: " + morado + ";" + blanco}}},
        {{"relleno", "moradoOscuro"},
         false,
         {{{}, "background: " + Gradiente("#7C58B9", "#482681") + ";" + blanco}}},
        {{"relleno", "rosa"}, false, {{{}, "background: " + Gradiente("#B5557B", "#C94479") + ";" + blanco}}},
        {{"relleno", "rosaOscuro"},
         false,
         {{{}, "background: " + Gradiente("#C52D6A", "#972552") + ";" + blanco}}},
        {{"relleno", "gris"}, false, {{{}, "background: #6C757D;" + blanco}}},
        {{"relleno", "negro"}, false, {{{}, "background: #000000;" + blanco}}},
        // A stroke of the null colour keeps its pixel, so switching looks never moves the content.
        {{"borde", "grisClaro"}, false, {{{}, Borde("#D9E0E7")}}},
        {{"borde", "ninguno"}, false, {{{}, Borde("transparent")}}},
        {{"borde", "morado"}, false, {{{}, Borde("#9F75E5")}}},
        {{"borde", "moradoOscuro"}, false, {{{}, Borde("#563D7C")}}},
        {{"borde", "rosa"}, false, {{{}, Borde("#FF5B57")}}},
        {{"borde", "rosaOscuro"}, false, {{{}, Borde("#BD2130")}}},
        {{"borde", "gris"}, false, {{{}, Borde("#545B62")}}},
        {{"borde", "negro"}, false, {{{}, Borde("#000000")}}},
        {{"esquinas", "redondeadas"}, false, {{{}, QStringLiteral("border-radius: 4px;")}}},
        {{"linea", "morada"}, false, {{{}, QStringLiteral("border: none; background: #9F75E5;")}}},
        {{"fondo", "beige"}, true, {{{}, "background: #F5F5DC;" + Borde("transparent")}}},
        {{"fondo", "morado"}, true, {{{}, "background: " + morado + ";" + Borde("#9F75E5") + blanco}}},
        // The header's own background fills what lies past the last column.
        // A chosen row is white on the purple: on the toolkit's blue it reads
        // below 4.5:1.
        {{"encabezado", "morado"},
         false,
         {{{}, QStringLiteral("selection-background-color: #6C42B2; selection-color: #FFFFFF;")},
          {QStringLiteral(" QHeaderView"), "background: " + morado + ";"},
          {QStringLiteral(" QHeaderView::section"),
           "background: " + morado + ";" + Borde("#9F75E5") + blanco}}},
        {{"tinte", "azul"}, false, {{{}, "background: #0000FF;" + Borde("#0000FF") + blanco}}},
        // Darker than pure red, whose white text reads at 4.0:1 only.
        {{"tinte", "rojo"}, false, {{{}, "background: #DC0000;" + Borde("#DC0000") + blanco}}},
        {{"texto", "blanco"}, false, {{{}, blanco}}},
        {{"texto", "verde"}, false, {{{}, QStringLiteral("color: #008000; font-size: 19px;")}}},
        {{"texto", "rojo"}, false, {{{}, QStringLiteral("color: #C00000; font-size: 19px;")}}},
        {{"aviso", "rojo"},
         false,
         {{{},
           QStringLiteral("color: #C00000; background: #FFFFFF; border-radius: 4px; padding: 2px 6px; "
                          "font-size: 19px;")}}},
    };
    return r;
  }();
  return reglas;
}

// Finds the rule by comparing text, not pointers, because the same words are separate literals in
// the look arrays and in the rule table.
const Regla& ReglaDe(const Aspecto& a) {
  for (const Regla& r : Reglas())
    if (qstrcmp(r.aspecto.propiedad, a.propiedad) == 0 && qstrcmp(r.aspecto.valor, a.valor) == 0) return r;
  // Reaching this point is undefined behaviour, so each aspect used by a group in kGrupos must
  // have an entry in Reglas. Add the rule together with the aspect. Aspects used only by a routine
  // are not looked up here; without a rule they would just have no effect.
  Q_UNREACHABLE();
}

// Appends one block whose selectors share the declarations, for example [borde="negro"] { border:
// 1px solid #000000; }. The list must not be empty, or the block would have no selector. The order
// of calls is the order of the rules in the sheet, and so part of their meaning.
void AgregarBloque(QString& hoja, const QStringList& selectores, const QString& declaraciones) {
  hoja +=
      selectores.join(QStringLiteral(",\n")) + QStringLiteral(" { ") + declaraciones + QStringLiteral(" }\n");
}

// Gives for example [borde="morado"]. The texts are inserted without escaping, so neither may
// contain a double quote.
QString Atributo(const char* propiedad, const char* valor) {
  return QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(propiedad), QLatin1String(valor));
}

// Names are matched as a property, not as #id, so that they weigh the same as a
// role and the role rules that follow them win: a named button can still take
// its focused look. A named control is of a known kind, so only roles need the
// list of kinds that have a background to treat.
QString ConstruirHoja() {
  // The blocks go in from the weakest claim to the strongest: the default button look, names,
  // roles, focus and lists, then the switched-off state. Many of these selectors weigh the same,
  // so moving a section changes which look wins.
  QString hoja;
  // First, so that every rule below outweighs it: a button's rectangle that
  // nothing else names is never left white under the button's white text.
  for (const Aspecto& a : kMoradoRedondeado)
    for (const Parte& p : ReglaDe(a).partes)
      AgregarBloque(hoja, {Atributo(kRectanguloBoton[0].propiedad, kRectanguloBoton[0].valor) + p.sufijo},
                    p.declaraciones);
  // Writes one block for each part of each aspect of a group, with all the group's names in its
  // selector list. The purple buttons have three aspects of one part each, hence three blocks. The
  // grids have one aspect of three parts, hence three blocks as well.
  for (const Grupo& g : kGrupos) {
    for (const Aspecto& a : g.aspectos) {
      for (const Parte& p : ReglaDe(a).partes) {
        // The suffix has to follow every name, since a comma starts a new selector:
        // [objectName="strgrdCapas"] QHeaderView::section is repeated in full for the next grid.
        QStringList selectores;
        for (const char* nombre : g.nombres) selectores << Atributo("objectName", nombre) + p.sufijo;
        AgregarBloque(hoja, selectores, p.declaraciones);
      }
    }
  }
  // Writes the same rules again, now keyed on the properties that Aplicar sets. Take recLlego,
  // purple by name: given relleno="moradoOscuro" it matches both blocks with equal weight, and
  // this later one decides the fill.
  for (const Regla& regla : Reglas()) {
    const QString rol = Atributo(regla.aspecto.propiedad, regla.aspecto.valor);
    for (const Parte& p : regla.partes) {
      QStringList selectores;
      // fondo="beige" yields five selectors, one per kind. A type selector in a Qt sheet also
      // matches subclasses, so QAbstractSpinBox covers the concrete spin boxes.
      if (regla.soloCampos)
        for (const QString& tipo : kTiposCampo) selectores << tipo + rol + p.sufijo;
      else
        selectores << rol + p.sufijo;
      AgregarBloque(hoja, selectores, p.declaraciones);
    }
  }
  // A combo shows no cursor: holding the focus, its frame takes the focused
  // buttons' dark purple. Only the styled combos: a native one keeps its own.
  QStringList combosEnfocados;
  // The beige list also names edits and memos. Their selectors do no harm, because QComboBox in
  // front keeps them from matching anything but a combo. Type, attribute and :focus together
  // outweigh the plain fondo rules, so the focus frame wins for the border while the background
  // stays.
  for (std::span<const char* const> nombres :
       {std::span<const char* const>(kCamposBeige), std::span<const char* const>(kCombosMorados)})
    for (const char* nombre : nombres)
      combosEnfocados << QStringLiteral("QComboBox") + Atributo("objectName", nombre) +
                             QStringLiteral(":focus");
  // Covers combos that got their background from a routine and not from a name list. A new fondo
  // value for combos needs an entry here too, or its focus would not show.
  for (const char* fondo : {"beige", "morado"})
    combosEnfocados << QStringLiteral("QComboBox") + Atributo("fondo", fondo) + QStringLiteral(":focus");
  AgregarBloque(hoja, combosEnfocados, Borde("#482681"));
  // An open list is read on white whatever its field's colours: the current
  // choice on the purple highlight. A field's white or beige would otherwise
  // reach the list and hide a choice.
  AgregarBloque(hoja, {QStringLiteral("QComboBox QAbstractItemView")},
                QStringLiteral("background: #FFFFFF; color: #000000;"));
  // Items have their own sub-control in the sheet, so they are coloured apart from the view around
  // them. The :selected rule below adds a state and therefore outweighs this one for the
  // highlighted row.
  AgregarBloque(hoja, {QStringLiteral("QComboBox::item")},
                QStringLiteral("background: #FFFFFF; color: #000000;"));
  AgregarBloque(hoja, {QStringLiteral("QComboBox::item:selected")},
                QStringLiteral("background: #6C42B2; color: #FFFFFF;"));
  // Last, so that it outweighs a name, a role and the focus: a button that
  // cannot be pressed does not look like one that can.
  const QString apagado = Atributo(kApagado, "si");
  // Replaces the background and the border colour and says nothing about border-radius, so a
  // rounded rectangle keeps its shape while switched off.
  AgregarBloque(hoja, {apagado}, QStringLiteral("background: #DCD6E6;") + Borde("#DCD6E6"));
  // The property sits on the rectangle while the text belongs to the button inside it, hence the
  // descendant selector. With an attribute and a type it also outweighs a single role set on the
  // button itself, such as texto="blanco".
  AgregarBloque(hoja, {apagado + QStringLiteral(" QPushButton")}, QStringLiteral("color: #8C8496;"));
  return hoja;
}

// Makes a widget match the sheet afresh after one of its properties, or its parent's, has changed.
// It needs a non-null widget and treats that widget alone, so callers whose rules reach into
// children must pass those children too.
void Repulir(QWidget* w) {
  if (!w->testAttribute(Qt::WA_WState_Polished)) return;  // the first polish reads the properties
  // unpolish has to come first: it drops what the style holds for the widget, and polish then
  // works out the rules from the current property values. update schedules the repaint that makes
  // the result visible.
  w->style()->unpolish(w);
  w->style()->polish(w);
  w->update();
}

// Adds to the properties already there and clears none, so looks accumulate: a property missing
// from aspectos keeps its last value. A null control is ignored, which spares the callers the
// check. The widget is polished once, after the last property, so no half-changed look is worked
// out.
void Aplicar(QWidget* control, std::span<const Aspecto> aspectos) {
  if (!control) return;
  for (const Aspecto& a : aspectos) control->setProperty(a.propiedad, QString::fromLatin1(a.valor));
  Repulir(control);
}

// A table's headers are polished while the table is built, before the screen
// gives the table its name; polish them again with the table so that the
// rules naming the grid reach them.
class RepulirEncabezados : public QObject {
 protected:
  // As a filter on the application this sees the events of every widget, so the cheap test of the
  // type comes first. Only direct children are taken, which leaves alone the headers of views
  // nested deeper. Headers not polished yet are skipped by Repulir and pick up the rules in their
  // own first polish.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Polish)
      if (auto* vista = qobject_cast<QAbstractItemView*>(objeto))
        for (QHeaderView* h : vista->findChildren<QHeaderView*>(Qt::FindDirectChildrenOnly)) Repulir(h);
    // The event must go on to its receiver: returning true would swallow the Polish event and the
    // widget would miss its own polishing.
    return false;
  }
};

// Can be called any number of times; the filter is created on the first. It belongs to the
// application object and dies with it, at which point the QPointer turns null and a later
// application gets a new filter. qApp must already exist.
void InstalarRepulidoDeEncabezados() {
  static QPointer<RepulirEncabezados> filtro;  // one per application object
  if (filtro) return;
  filtro = new RepulirEncabezados;
  filtro->setParent(qApp);
  qApp->installEventFilter(filtro);
}

}  // namespace

// Builds the sheet on first use and returns the same string from then on. It must not be called
// while static objects are still being initialised, because kTiposCampo is one of them and could
// still be empty.
const QString& HojaEstilos() {
  static const QString hoja = ConstruirHoja();
  return hoja;
}

// Gives the object names with a rule of their own in the sheet, in group order and without
// removing duplicates. Widgets styled only through a routine do not appear.
QStringList NombresConEstilo() {
  QStringList nombres;
  for (const Grupo& g : kGrupos)
    for (const char* nombre : g.nombres) nombres << QLatin1String(nombre);
  return nombres;
}

// Starts from the application's font, so weight and other traits carry over. The second family
// serves where the first is not installed. The size is in pixels, like the 19px texts in the
// sheet, and replaces any point size.
QFont FuenteTerminal() {
  QFont fuente = QApplication::font();
  fuente.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
  fuente.setPixelSize(12);
  return fuente;
}

namespace {
// A label of an action not offered now, and a field or grid that cannot be
// changed now (a sale shown read-only, the price list in force, the cut's
// figures), recede but can still be read at 4.5:1 on the disabled grid's
// grey and the beige fields: the toolkit's own disabled grey is too pale for
// a cashier.
QPalette PaletaTerminal(QPalette paleta) {
  // The colour goes into the Disabled group alone, so enabled widgets keep the palette passed in.
  // Three roles are needed because labels, text fields and buttons each draw their text with a
  // different one.
  const QColor apagado(0x66, 0x66, 0x66);
  paleta.setColor(QPalette::Disabled, QPalette::WindowText, apagado);
  paleta.setColor(QPalette::Disabled, QPalette::Text, apagado);
  paleta.setColor(QPalette::Disabled, QPalette::ButtonText, apagado);  // a combo's value
  return paleta;
}
}  // namespace

// With a widget, font, palette and sheet reach that widget and its children; with null they go to
// the whole application. The header filter is installed on the application in both cases, so a
// QApplication must exist even when raiz is given.
void AplicarEstilosBotones(QWidget* raiz) {
  InstalarRepulidoDeEncabezados();
  if (raiz) {
    raiz->setFont(FuenteTerminal());
    raiz->setPalette(PaletaTerminal(raiz->palette()));
    raiz->setStyleSheet(HojaEstilos());
    return;
  }
  QApplication::setFont(FuenteTerminal());
  QApplication::setPalette(PaletaTerminal(QApplication::palette()));
  qApp->setStyleSheet(HojaEstilos());
}

// Only marks the widget as a button's rectangle. The purple rounded look comes from the first
// blocks of the sheet, which a name or another routine can override.
void EstiloRectanguloBoton(QWidget* control) { Aplicar(control, kRectanguloBoton); }

// Switches the look alone; it does not enable or disable the button.
void EstiloBotonApagado(QWidget* rectangulo, bool apagado) {
  const QString valor = apagado ? QStringLiteral("si") : QStringLiteral("no");
  // Returns early when the state is unchanged, so repeated calls cost no polishing. On a new
  // rectangle the property is empty and equals neither word, so the first call goes through even
  // with false.
  if (!rectangulo || rectangulo->property(kApagado).toString() == valor) return;
  rectangulo->setProperty(kApagado, valor);
  // The button's text colour hangs on its rectangle's property.
  Repulir(rectangulo);
  // Takes the descendants at every depth, since the rule for the text reaches a QPushButton
  // however deeply it is nested.
  for (QWidget* hijo : rectangulo->findChildren<QWidget*>()) Repulir(hijo);
}
void EstiloRectanguloGrisClaro(QWidget* control) { Aplicar(control, kGrisClaro); }
void EstiloRectanguloBlanco(QWidget* control) { Aplicar(control, kBlanco); }
// Gives a transparent fill and a transparent border, not black; EstiloRellenoBordeNegro is the
// routine that paints black.
void EstiloRectanguloNegro(QWidget* control) { Aplicar(control, kSinRellenoNiBorde); }
void EstiloGradienteMorado(QWidget* control) { Aplicar(control, kMorado); }
void EstiloRellenoBordeNegro(QWidget* control) { Aplicar(control, kNegro); }
void EstiloGradienteMoradoRedondeado(QWidget* control) { Aplicar(control, kMoradoRedondeado); }
void EstiloGradienteMoradoOscuro(QWidget* control) { Aplicar(control, kMoradoOscuro); }
void EstiloGradienteRosaRedondeado(QWidget* control) { Aplicar(control, kRosaRedondeado); }
// Gives the darker pink pair without touching the corners, so it can follow
// EstiloGradienteRosaRedondeado on the same button and keep it rounded.
void EstiloGradienteRosa(QWidget* control) { Aplicar(control, kRosaOscuro); }
void EstiloRectanguloGrisRedondeado(QWidget* control) { Aplicar(control, kGrisRedondeado); }
void EstiloRellenoNegro(QWidget* control) { Aplicar(control, kRellenoNegro); }
void EstiloRellenoModoGerente(QWidget* control) { Aplicar(control, kRellenoGerente); }
void EstiloBordeMoradoRedondeado(QWidget* control) { Aplicar(control, kBordeMoradoRedondeado); }
void EstiloLineaMorada(QWidget* control) { Aplicar(control, kLineaMorada); }
void EstiloBotonAzul(QWidget* control) { Aplicar(control, kTinteAzul); }
void EstiloBotonRojo(QWidget* control) { Aplicar(control, kTinteRojo); }
void EstiloEtiquetaBlanca(QWidget* control) { Aplicar(control, kTextoBlanco); }
void EstiloEtiquetaVerde(QWidget* control) { Aplicar(control, kTextoVerde); }
void EstiloTextoRojo(QWidget* control) { Aplicar(control, kTextoRojo); }
// Unlike EstiloTextoRojo, this also brings a white background with padding and rounded corners, so
// the red text does not depend on the colour behind it.
void EstiloAvisoRojo(QWidget* control) { Aplicar(control, kAvisoRojo); }
// The three beige routines set the same property and value, so they are interchangeable. On a
// widget outside kTiposCampo the property is stored but no rule matches it.
void EstiloFondoControl(QWidget* control) { Aplicar(control, kFondoBeige); }
void EstiloFondoMemo(QWidget* control) { Aplicar(control, kFondoBeige); }
void EstiloFondoComboBox(QWidget* control) { Aplicar(control, kFondoBeige); }
void EstiloFondoComboBoxGradiente(QWidget* control) { Aplicar(control, kFondoMorado); }

// Can be called before or after the grid is shown: Repulir passes over headers that have not been
// polished, and they read the grid's property when their turn comes.
void EstiloEncabezadoGrid(QWidget* control) {
  Aplicar(control, kEncabezadoMorado);
  // The headers match through their grid, so their cached look must be redone too.
  if (control)
    for (QHeaderView* h : control->findChildren<QHeaderView*>()) Repulir(h);
}

}  // namespace zarvo::ui
