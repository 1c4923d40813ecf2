#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zarvo {

// Where a sale's accounting posting stands: owed once its header is
// accepted while the company posts its sales, in flight from just before
// its call until its answer.
enum EstadoPosteo : int { kPosteoNinguno = 0, kPosteoPorEnviar = 1, kPosteoEnCurso = 2 };

// IdsPedidos.EnvioEnCurso: EnDuda, a write's call is out, or its answer was
// lost and the back office's copy has not been read since; PorConfirmar,
// that read could not tell what arrived (or the sale was cancelled here
// while the back office may hold it), and a manager decides;
// CanceladaAnotada, a manager was told of such a cancelled sale;
// OtraAnotada, a manager noted that the sale the back office holds under
// its series and folio is another one: this one stays here, never sent.
enum EnvioEnCursoVenta : int {
  kVentaSinDuda = 0,
  kVentaEnDuda = 1,
  kVentaPorConfirmar = 2,
  kVentaCanceladaAnotada = 3,
  kVentaOtraAnotada = 4
};

// IdsPedidos.OtraVentaBackoffice: the back office holds a sale under this
// one's series, folio and register that its marks say is another one
// (Distinta), or that nothing can tell from this one (Indistinta: the
// moment as written back does not decide, and the record holds nothing of
// its payments and lines to compare).
enum OtraVentaBackoffice : int { kOtraVentaNinguna = 0, kOtraVentaDistinta = 1, kOtraVentaIndistinta = 2 };

// The header of a sale (a row of IdsPedidos). The two photos are byte
// buffers with value semantics: a copy of an order owns its own photos.
struct TPedido {
  int IdPedido = 0;
  int IdPedidoWeb = 0;
  int Numero = 0;
  QString Fecha;  // "YYYY-MM-DD hh:nn:ss"
  int IdEstatus = 0;
  int IdCliente = 0;
  bool Enviado = false;
  QByteArray FotoAntes;
  QByteArray FotoDespues;
  double LatA = 0;
  double LonA = 0;
  double LatD = 0;
  double LonD = 0;
  QDateTime FechaTermino;
  int IdFormaPago = 0;
  double ImporteTotal = 0;
  double Saldo = 0;
  double ImportePagado = 0;
  QString NumeroOrden;
  QString Serie;
  QString Folio;
  int IdCaja = 0;
  bool CorteCajaRealizado = false;
  QString ObservacionesPedido;
  bool Pendiente = false;
  QDateTime FechaHoraEnvioWeb;
  int IdAlmacen = 0;
  QDateTime FechaHoraCancelacion;
  double PorcDescuentoGlobal = 0;
  int IdEmpresa = 0;
  double DescuentoTotal = 0;
  int IdVendedor = 0;
  QString ClaveMoneda;
  double ValorTipoCambio = 0;
  QString ClaveMonedaBase;
  QString Referencia;
  // A line or payment call of its upload may have been applied without its
  // answer arriving: the next upload reads the sale back first.
  bool EnvioEnCurso = false;
  EstadoPosteo Posteo = kPosteoNinguno;
};

using APedido = QList<TPedido>;

inline TPedido InicializarPedido() { return {}; }

}  // namespace zarvo
