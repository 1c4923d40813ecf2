#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Sesion.h"
#include "core/modules/LNControl.h"
#include "payment/HistorialVentas.h"
#include "support/EsperaPasada.h"
#include "sync/LNPorConfirmar.h"
#include "sync/PasosEnvioVentas.h"
#include "sync/TiendaEnvio.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;

const QString H = QStringLiteral("AgregarPedidoIntegrado2");

// A back office put back from a copy taken before this terminal's first
// sale (A101, 130.00) went: it hands that sale's id out again to the next
// sale, A102 (19.00).
struct BackofficeRestaurado : TiendaEnvio {
  BackofficeRestaurado() {
    // Register 1 belongs to the company: the sales download takes its sales.
    conexion.Ejecutar("UPDATE idsInformacionVendedor SET IdEmpresa = 1");
    backoffice.GuardarCopia();
    primera = ventas.Guardar(VentaFixture(QStringLiteral("101")));
    Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, primera);
    Corrida();
    idWeb = backoffice.VentasRecibidas().value(0).IdPedido;
    antes = Fila(primera);
    backoffice.RestaurarCopia();
    VentaGuardada otra = VentaFixture(QStringLiteral("102"));
    otra.Lineas = {{104, 2, 9.5, 19, 19, 0}};
    otra.Pagos = {{QStringLiteral("Efectivo"), 20, 1}};
    segunda = ventas.Guardar(otra);
    backoffice.Limpiar();
  }

  // A sales-send run as the screens start it: pending sales, unsent sales,
  // the sales download and the cuts; its end message.
  QString Corrida() {
    sync::PasosEnvioVentas pasos(
        [this] {
          return bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
        },
        Solicitud(), &pantalla);
    EstadoSincronizacion estado;
    sync::DefinicionCorrida definicion;
    definicion.Pasos = pasos.Pasos(false);
    return sync::MensajeFinal(sync::CorridaSincronizacion(estado, pantalla).Ejecutar(definicion), pasos);
  }

  // What the download writes of a sale, and what the history shows of it.
  QString Fila(int id) {
    QString fila =
        Valor(QStringLiteral("SELECT COALESCE(IDPedido, 0) || '|' || COALESCE(Numero, '') || '|' || "
                             "IdEstatus || '|' || ImporteTotal || '|' || Saldo || '|' || ImportePagado "
                             "|| '|' || COALESCE(CorteCajaRealizado, 0) || '|' || Enviado || '|' || "
                             "Pendiente FROM IdsPedidos WHERE ID = %1")
                  .arg(id));
    FiltroVentas filtro;
    filtro.Inicial = filtro.Final = QDate(2024, 3, 5);
    filtro.IdCaja = 1;
    for (const VentaListada& v : ConsultarVentas(conexion, filtro))
      if (v.Id == id) fila += QStringLiteral(" / historial %1 %2").arg(v.Numero).arg(v.Importe, 0, 'f', 2);
    return fila;
  }

  // The sales here that hold the back office's id or show it as their number.
  QString ConElId() {
    return Valor(QStringLiteral("SELECT group_concat(NumeroOrden) FROM (SELECT NumeroOrden FROM IdsPedidos "
                                "WHERE IDPedido = %1 OR Numero = %1 ORDER BY ID)")
                     .arg(idWeb));
  }

  int primera = 0, segunda = 0, idWeb = 0;
  QString antes;
};

// The back office answers A102's header with A101's id. The id is not
// taken: A102 stays unlinked, its header in doubt, listed for a manager by
// name, and nothing more of it goes. Neither that run nor the later ones
// (their downloads meet the back office's 157, A102's record) write A102's
// figures over A101, in the store or the sales history, nor link A102 by its
// marks; its header sent again after the wait is answered a duplicate of
// 157, and the read showing it changes nothing. A manager cannot give it
// that id.
TEST(IdRepetido, AnIdHandedOutAgainIsTakenFromNoSale) {
  BackofficeRestaurado t;
  ASSERT_EQ(t.idWeb, 157);
  // Linked by its upload, the first sale is numbered by its download.
  ASSERT_EQ(t.antes, QStringLiteral("157|157|2|130.0|0.0|130.0|0|1|0 / historial 157 130.00"));
  const QString nombre = QStringLiteral(
      "venta ORD-102 (sin saber si llegó: encabezado; el back office respondió el id 157, que ya es de la "
      "venta "
      "ORD-101 en esta terminal)");

  const sync::ResultadoEnvio r =
      t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, t.segunda);
  EXPECT_EQ(r.PorConfirmar, QStringList{nombre});
  ASSERT_EQ(t.backoffice.VentasRecibidas().size(), 1);
  EXPECT_EQ(t.backoffice.VentasRecibidas()[0].IdPedido, 157);
  EXPECT_EQ(t.Operaciones(), QStringList{H});
  EXPECT_TRUE(t.LogExcepciones().contains(nombre
                                              .mid(QStringLiteral("venta ORD-102 (sin saber si llegó: "
                                                                  "encabezado; ")
                                                       .size())
                                              .chopped(1)));

  for (int corrida = 0; corrida < 3; ++corrida) {
    SCOPED_TRACE(corrida);
    // The last run comes after the wait: the header goes again.
    if (corrida == 2) {
      t.conexion.Ejecutar(
          "UPDATE IdsPedidos SET RespuestaPerdidaDesde = strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 day') "
          "WHERE RespuestaPerdidaDesde IS NOT NULL");
      AnotarEsperaPasada(t.conexion);
    }
    const QString mensaje = t.Corrida();
    // Named as waiting for a manager, not for the next run's read.
    EXPECT_TRUE(mensaje.contains(QStringLiteral("Por confirmar con el servidor: ") + nombre))
        << mensaje.toStdString();
    EXPECT_FALSE(mensaje.contains(QStringLiteral("Se revisará"))) << mensaje.toStdString();
    EXPECT_EQ(t.Fila(t.primera), t.antes);
    EXPECT_TRUE(t.Fila(t.segunda).startsWith(QStringLiteral("0||2|19"))) << t.Fila(t.segunda).toStdString();
    EXPECT_EQ(t.ConElId(), QStringLiteral("ORD-101"));
    EXPECT_TRUE(VentaEsperaEnvio(t.conexion, t.segunda));
  }
  // Every download went through: none stopped on A102's record.
  EXPECT_FALSE(t.LogExcepciones().contains(QStringLiteral("proceso de obtención de ventas")));
  // Only the header went, and once more after the wait, answered with 157.
  for (const QString& op : t.Operaciones())
    EXPECT_TRUE(op == H || op == u"ObtenerPedidosParaReimpresion" || op == u"ObtenerPedidosPorFechas" ||
                op == u"ObtenerDetallesPedidoPorPedido")
        << op.toStdString();
  EXPECT_EQ(t.De(H).size(), 2);
  const auto recibidas = t.backoffice.VentasRecibidas();
  ASSERT_EQ(recibidas.size(), 1);
  EXPECT_TRUE(recibidas[0].pagos.isEmpty());
  EXPECT_TRUE(recibidas[0].lineas.isEmpty());
  EXPECT_EQ(t.backoffice.AnomaliasVentas(), QStringList());

  const auto lista = sync::ObtenerPorConfirmar(t.conexion);
  ASSERT_EQ(lista.size(), 1);
  EXPECT_EQ(lista[0].Tipo, sync::TipoPorConfirmar::EncabezadoVenta);
  EXPECT_EQ(lista[0].Descripcion, nombre);
  const sync::RespuestaIdVenta llego = t.LlegoConId(lista[0], 157);
  EXPECT_EQ(llego.fin, sync::RespuestaIdVenta::Fin::Rechazada);
  EXPECT_EQ(llego.Mensaje, QStringLiteral("El id 157 ya es de la venta ORD-101 en esta terminal."));
  EXPECT_EQ(t.Fila(t.primera), t.antes);
}

// A store where an older version took the repeated id for A102 too: two
// sales hold 157. The back office's record of 157 (A102's, now flagged cut
// there) refreshes only the sale whose series, folio and register it
// carries; A101 keeps its own figures.
TEST(IdRepetido, TheDownloadRefreshesOnlyTheSaleWhoseMarksTheRecordCarries) {
  BackofficeRestaurado t;
  t.Correr([](sync::ContextoEnvio& c) { return sync::EnviarVentaGenerada(c); }, t.segunda);
  t.conexion.Ejecutar(
      QStringLiteral("UPDATE IdsPedidos SET IDPedido = 157, Enviado = 1, Pendiente = '0', EnvioEnCurso = 0, "
                     "RespuestaPerdidaDesde = NULL, MotivoPorConfirmar = NULL WHERE ID = %1")
          .arg(t.segunda)
          .toUtf8());
  t.backoffice.CambiarVentaRecibida(157, QStringLiteral("CorteCaja"), QStringLiteral("true"));

  t.Corrida();
  EXPECT_EQ(t.Fila(t.primera), t.antes);
  EXPECT_EQ(t.Fila(t.segunda), QStringLiteral("157|157|2|19.0|0.0|19.0|1|1|0 / historial 157 19.00"));
}

}  // namespace
}  // namespace zarvo::pruebas
