/*
 * Brings a sale out as a ticket or as a remission, on the printer, the format page or a preview.
 * Prints after payment enter through Puerto, and those asked for by button or key through the
 * handlers; despacho_ decides what each one leads to and uses this object for the outputs.
 * idVentaActual_ is shared between them: the port sets it, and the panel button, F7 and F8 print
 * that sale. ObtenerMetodosImpresion has to run beforehand, since it supplies the printer, the
 * logo, the remission texts and the methods despacho_ works with.
 */
#include "sale/ui/ControladorImpresion.h"

#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/Excepciones.h"
#include "core/Logs.h"
#include "core/formats/ImporteConLetra.h"
#include "core/ui/Ventana.h"
#include "payment/CargaTicket.h"
#include "payment/LNMonedas.h"
#include "payment/Remision.h"
#include "payment/ui/trectCatalogoDinamico.h"
#include "platform/DocumentoRemision.h"
#include "platform/SalidaTicket.h"
#include "sale/FlujoVenta.h"
#include "sale/ui/ControladorPago.h"
#include "sale/ui/tbitemImprimirFormato.h"

namespace zarvo::ui {

// The payment worker's port: it is called on the worker and the print runs
// on the main thread. A failure goes back to the worker, which logs it and
// still answers the stored sale as stored.
class ControladorImpresion::Puerto : public ImpresionCobro {
 public:
  explicit Puerto(ControladorImpresion& c) : c_(c) {}
  // Without credit days from the caller the sale goes out with 0, which also replaces the days of
  // the sale before it.
  void ImprimirComprobanteVenta(int idVenta) override { ImprimirComprobanteVentaConDias(idVenta, 0); }
  void ImprimirComprobanteVentaConDias(int idVenta, int diasCreditoCliente) override {
    c_.ocupacion_.Sincronizar([this, idVenta, diasCreditoCliente] {
      // Both values are set before dispatching because Ticket compares its sale with
      // idVentaActual_ to decide whether the credit days apply. Setting them inside the
      // synchronized call keeps them on the main thread, where the handlers read them.
      c_.idVentaActual_ = idVenta;
      c_.diasCreditoActual_ = diasCreditoCliente;
      c_.despacho_.ImprimirComprobanteVenta(idVenta);
    });
  }

 private:
  ControladorImpresion& c_;
};

ControladorImpresion::ControladorImpresion(
    PuertosPaginaVenta puertos, ControladorPago& pago, QWidget* pagina,
    Servicios<SesionTienda, Navegacion, Modales, Teclado, Ocupacion, PartesVentana> ventana,
    tbitemImprimirFormato& formato, std::unique_ptr<plataforma::Impresoras> impresoras)
    : QObject(pagina),
      puertos_(puertos),
      pago_(pago),
      tienda_(ventana),
      navegacion_(ventana),
      modales_(ventana),
      teclado_(ventana),
      ocupacion_(ventana),
      partes_(ventana),
      formato_(formato),
      impresoras_(std::move(impresoras)),
      despacho_(*this),
      puerto_(std::make_unique<Puerto>(*this)) {
  // Held in a replaceable function; Remision tests it before calling, so an empty one just skips
  // the preview.
  MostrarVistaPreviaRemision = [pagina](const QString& html, const QByteArray& logo) {
    plataforma::MostrarVistaPreviaRemision(html, logo, pagina->window());
  };
  ConstruirEleccion();
  connect(&pago_.Panel(), &trectCatalogoDinamico::ImprimirPulsado, this,
          [this] { spdbtnIrAImprimirReciboClick(); });
  // F7 and F8 only while the choice window shows.
  const auto tecla = [this](void (ControladorImpresion::*manejador)()) {
    // False tells the keyboard that the key was not taken, which is the case while the window is
    // hidden.
    return [this, manejador] {
      if (!trectImprimeRemisionTicket->isVisible()) return false;
      (this->*manejador)();
      return true;
    };
  };
  teclado_.RegistrarTeclaAbajo(Qt::Key_F7, tecla(&ControladorImpresion::spdbtnImpresionTicketClick));
  teclado_.RegistrarTeclaAbajo(Qt::Key_F8, tecla(&ControladorImpresion::spdbtnImprimirRemisionClick));
  formato_.Regresar = [this] {
    navegacion_.MostrarPagina(Pagina::Venta);
    puertos_.encabezado.ObtenerClienteDefault();
    partes_.MostrarBarraHerramientas(true);
    pago_.RevisarEfectivoEnCaja();
  };
}

// Defined here because destroying the unique_ptr needs the full definition of Puerto, which exists
// in this file alone.
ControladorImpresion::~ControladorImpresion() = default;

ImpresionCobro& ControladorImpresion::PuertoImpresion() { return *puerto_; }

void ControladorImpresion::ConstruirEleccion() {
  // Built once and kept hidden on the floating layer; MostrarEleccion brings it up when the
  // cashier has to choose.
  trectImprimeRemisionTicket = new QFrame(modales_.CapaFlotante());
  trectImprimeRemisionTicket->setObjectName(QStringLiteral("trectImprimeRemisionTicket"));
  auto* columna = new QVBoxLayout(trectImprimeRemisionTicket);
  const auto boton = [&](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, trectImprimeRemisionTicket);
    b->setObjectName(QLatin1String(nombre));
    columna->addWidget(b);
    return b;
  };
  spdbtnImpresionTicket = boton("spdbtnImpresionTicket", QStringLiteral("Imprimir Ticket (F7)"));
  spdbtnImprimirRemision = boton("spdbtnImprimirRemision", QStringLiteral("Imprimir Remisión (F8)"));
  spdbtnSalirMetodosImpresion = boton("spdbtnSalirMetodosImpresion", QStringLiteral("Salir"));
  connect(spdbtnImpresionTicket, &QPushButton::clicked, this, [this] { spdbtnImpresionTicketClick(); });
  connect(spdbtnImprimirRemision, &QPushButton::clicked, this, [this] { spdbtnImprimirRemisionClick(); });
  connect(spdbtnSalirMetodosImpresion, &QPushButton::clicked, this,
          [this] { spdbtnSalirMetodosImpresionClick(); });
  trectImprimeRemisionTicket->adjustSize();
  trectImprimeRemisionTicket->hide();
  modales_.RegistrarModalFlotante(trectImprimeRemisionTicket);
}

void ControladorImpresion::ObtenerMetodosImpresion() {
  Sesion& sesion = tienda_.sesion();
  try {
    // The namespace is spelled out because the bare name would find this method instead of the
    // free function. The members are assigned after the read, so a failed read leaves the earlier
    // settings in force.
    const MetodosImpresion m =
        zarvo::ObtenerMetodosImpresion(tienda_.almacen().DatosLumeqsysVR(), tienda_.UsuarioLogin());
    sesion.ImprimeTicket = m.ImprimeTicket;
    sesion.ImprimeRemision = m.ImprimeRemision;
    impresoraTicket_ = m.ImpresoraTicket;
    lineasRemision_ = m.LineasRemision;
    observacionesRemision_ = m.ObservacionesRemision;
    logo_ = m.Logo;
    despacho_.EstablecerMetodos(m.ImprimeTicket, m.ImprimeRemision);
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al obtener métodos de impresión : "));
  }
}

// ------------------------------------------------------------ handlers

void ControladorImpresion::spdbtnIrAImprimirReciboClick() {
  // Checked before the panel's message changes, so a refused press leaves the panel as it was.
  if (tienda_.VerificarSeEstaSincronizando()) return;
  trectCatalogoDinamico& panel = pago_.Panel();
  panel.MensajeOculto(QStringLiteral("Imprimiendo..."));
  // Prints the sale the payment port stored last, not one picked on screen.
  despacho_.Imprimir(OrigenImpresion::Imprimir, idVentaActual_);
}

void ControladorImpresion::spdbtnImpresionTicketClick() {
  // The button and F7 share this handler, so despacho_ sees the same origin for both.
  despacho_.Imprimir(OrigenImpresion::F7, idVentaActual_);
}

void ControladorImpresion::spdbtnImprimirRemisionClick() {
  despacho_.Imprimir(OrigenImpresion::F8, idVentaActual_);
}

void ControladorImpresion::spdbtnSalirMetodosImpresionClick() {
  // Hides the choice before the panel is closed, so that it does not stay over the next sale.
  modales_.OcultarModal(trectImprimeRemisionTicket);
  // The payment panel is already hidden: closing it clears the paid sale.
  CerrarPanel();
}

void ControladorImpresion::ReimprimirVentaMostrada() {
  ReimprimirTicketPantallaPrincipal(puertos_.ciclo.IdVentaConsultada(), puertos_.encabezado.EstatusVenta());
}

void ControladorImpresion::ReimprimirTicketPantallaPrincipal(int idVenta, const QString& estatus) {
  const QString rechazo = despacho_.ReimprimirTicket(idVenta, estatus);
  // An empty text means the reprint was accepted; otherwise it holds the reason to show.
  if (!rechazo.isEmpty()) tienda_.avisos().Mostrar(rechazo);
}

// Goes straight to the output, so the status of the sale is not asked for as it is for a ticket.
void ControladorImpresion::ReimprimirRemision(int idVenta) { Remision(idVenta, true); }

// ------------------------------------------------------------ outputs

bool ControladorImpresion::Sincronizando() { return tienda_.VerificarSeEstaSincronizando(); }

// Answers false when the ticket could not be generated, and otherwise whatever the printing
// answers.
bool ControladorImpresion::Ticket(int idVenta, bool reimpresion) {
  const Sesion& sesion = tienda_.sesion();
  OpcionesTicket opciones;
  opciones.Reimpresion = reimpresion;
  opciones.Ahora = QDateTime::currentDateTime();
  // The due date only on the first prints of the sale its credit check was for.
  if (!reimpresion && idVenta == idVentaActual_) opciones.DiasCreditoCliente = diasCreditoActual_;
  const TicketGenerado ticket =
      GenerarTicket(tienda_.almacen().DatosLumeqsysVR(), sesion, tienda_.avisos(), idVenta, opciones);
  if (!ticket.Generado) return false;
  // The picture goes to the format page before printing, so the ticket can be seen there even if
  // the printer fails.
  formato_.MostrarTicket(GenerarImagenTicket(ticket.Lineas, sesion.RutaBaseDatos, tienda_.avisos()));
  return ImprimirTicket(ticket);
}

bool ControladorImpresion::ImprimirTicket(const TicketGenerado& ticket) {
  const Sesion& sesion = tienda_.sesion();
  // Made once, on the store opened, and kept: it ignores a second press.
  if (!impresion_)
    impresion_ = std::make_unique<ImpresionTicket>(tienda_.almacen().DatosLumeqsysVR(), tienda_.avisos(),
                                                   *impresoras_);
  // The destination is put together on each call, so a printer read again by
  // ObtenerMetodosImpresion takes effect although impresion_ is kept.
  return impresion_->ImprimirTicket(ticket, DestinoTicket{impresoraTicket_, tienda_.UsuarioComoSeEscribio(),
                                                          sesion.IdEmpresaActual, sesion.RutaBaseDatos});
}

// A first print and a reprint give the same document, so the flag has no name here.
void ControladorImpresion::Remision(int idVenta, bool) {
  const Sesion& sesion = tienda_.sesion();
  try {
    bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
    const DatosRemision datos = CargarRemision(conexion, idVenta);
    // Thrown into the catch below, so a missing sale is logged and shown like the other failures.
    if (!datos.Encontrada) throw std::runtime_error("no se encontró la venta " + std::to_string(idVenta));
    const TotalesRemision totales = CalcularTotalesRemision(datos, sesion.FormatoNumero);
    // The amount in words in the sale's own currency, whatever is on screen.
    const QString clave =
        datos.ClaveMoneda.trimmed().isEmpty() ? sesion.ClaveMonedaEmpresa : datos.ClaveMoneda;
    const QString letra =
        ObtenerImporteConLetra(totales.Total, ObtenerDescripcionPluralPorClaveMoneda(conexion, clave), clave);
    const QString html =
        HtmlRemision(datos, totales, {lineasRemision_, observacionesRemision_, !logo_.isEmpty()},
                     sesion.FormatoNumero, letra);
    // The path is the same for each sale, so the picture is handed to the format page right after
    // it is written.
    const QString archivo = QDir(sesion.RutaBaseDatos).filePath(QStringLiteral("Remision.png"));
    const QString razon = plataforma::GuardarImagenRemision(html, logo_, archivo);
    // An empty reason means the picture was saved. A failure here is shown but does not end the
    // method: the preview works from the HTML and the logo, not from the file.
    if (razon.isEmpty())
      formato_.MostrarRemision(archivo);
    else
      tienda_.avisos().Mostrar(QStringLiteral("Excepción: ") + razon);
    if (MostrarVistaPreviaRemision) MostrarVistaPreviaRemision(html, logo_);
  } catch (const std::exception& e) {
    EscribirLogExcepciones(TextoExcepcion(e, QStringLiteral(" Error Impresión Ticket : ")));
    tienda_.avisos().Mostrar(TextoExcepcion(e, QStringLiteral(" Error : ")));
    tienda_.avisos().Mostrar(QStringLiteral("Ocurrió un error a generar el formato de remisión"));
  }
}

void ControladorImpresion::MostrarEleccion() {
  // The panel is hidden and not closed, because closing it clears the paid sale while the cashier
  // still has to choose how to print it.
  modales_.OcultarModal(&pago_.Panel());
  modales_.MostrarModal(trectImprimeRemisionTicket);
  spdbtnImpresionTicket->setFocus();
}

// Uses the panel's own cancel handler, so closing after a print does the same cleaning up as
// closing by hand.
void ControladorImpresion::CerrarPanel() { pago_.spdbtnCancelaEjecutaVentaCatalogoDinamicoClick(); }

}  // namespace zarvo::ui
