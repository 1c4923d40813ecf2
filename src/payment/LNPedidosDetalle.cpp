#include "payment/LNPedidosDetalle.h"

#include "core/Logs.h"
#include "core/store/BaseDatos.h"
#include "core/store/Escritura.h"

namespace zarvo {

namespace {

using D = TPedidoDetalle;
using sync::Valor;

sync::Columnas<D> ColumnasDetalle() {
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
  };
}

std::vector<bd::Identificador> Nombres(const sync::Columnas<D>& columnas) {
  std::vector<bd::Identificador> nombres;
  for (const auto& c : columnas) nombres.push_back(c.nombre);
  return nombres;
}

}  // namespace

TRespuesta AgregarPedidoDetalle(bd::Conexion& conexion, const APedidoDetalle& detalle, int idPedido) {
  TRespuesta respuesta;
  bool todos = true;
  try {
    sync::Columnas<D> columnas = ColumnasDetalle();
    QByteArray sql = sync::TextoInsertar("IdsPedidosDetalle", Nombres(columnas));
    sync::Escritura<D> insercion(conexion, std::move(sql), std::move(columnas));
    for (TPedidoDetalle linea : detalle) {
      if (linea.IdDetalleLocal != 0) continue;
      linea.IdPedido = idPedido;
      try {
        insercion.Ejecutar(linea);
      } catch (const std::exception& e) {
        todos = false;
        EscribirLogExcepciones(QStringLiteral("Error al agregar el detalle del pedido(IdProd: %1): "
                                              "LNPedidosDetalle.AgregarPedidoDetalle: ")
                                   .arg(linea.IdProducto) +
                               QString::fromUtf8(e.what()));
      }
    }
  } catch (const std::exception& e) {
    todos = false;
    EscribirLogExcepciones(QStringLiteral("LNPedidosDetalle.AgregarPedidoDetalle: ") +
                           QString::fromUtf8(e.what()));
  }
  respuesta.IdRespuesta = todos ? 0 : -1;
  respuesta.MensajeRespuesta =
      todos ? QStringLiteral("Exito!")
            : QStringLiteral("Ocurrio un error al guardar uno o varios productos de la venta");
  return respuesta;
}

}  // namespace zarvo
