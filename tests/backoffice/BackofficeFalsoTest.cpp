// Every back-office operation the terminal calls, through libcurl to the
// fake back office and its fixture shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "backoffice/MotorEnvioCorreoLumeqSysSW.h"
#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Transporte.h"
#include "backoffice/wsAlmacenes.h"
#include "backoffice/wsCategoriasClientes.h"
#include "backoffice/wsCategoriasHorarios.h"
#include "backoffice/wsCategoriasPrecios.h"
#include "backoffice/wsCategoriasProductos.h"
#include "backoffice/wsCiudades.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsComercial.h"
#include "backoffice/wsConceptosSkims.h"
#include "backoffice/wsConfiguracion.h"
#include "backoffice/wsConfiguracionTickets.h"
#include "backoffice/wsConversionesUnidadesMedida.h"
#include "backoffice/wsCortesCajaDevoluciones.h"
#include "backoffice/wsDetalleCorteCajaDevolucion.h"
#include "backoffice/wsDetalleDevolucion.h"
#include "backoffice/wsDetalleDevolucionImpuestos.h"
#include "backoffice/wsDetallePaquete.h"
#include "backoffice/wsDevoluciones.h"
#include "backoffice/wsEmpresas.h"
#include "backoffice/wsEstados.h"
#include "backoffice/wsEstatusDevoluciones.h"
#include "backoffice/wsPaises.h"
#include "backoffice/wsPaquetes.h"
#include "backoffice/wsPedidos.h"
#include "backoffice/wsProductos.h"
#include "backoffice/wsProductosCapas.h"
#include "backoffice/wsProductosCaracteristicas.h"
#include "backoffice/wsPromociones.h"
#include "backoffice/wsPromocionesAplica.h"
#include "backoffice/wsRazonesDevoluciones.h"
#include "backoffice/wsSkims.h"
#include "backoffice/wsTiposCambio.h"
#include "backoffice/wsTurnos.h"
#include "backoffice/wsUnidadesDeMedida.h"
#include "backoffice/wsVendedores.h"
#include "backoffice/wsZonas.h"
#include "backoffice/wspoliticasdevoluciones.h"
#include "fakes/backoffice/BackofficeFalso.h"

using namespace zarvo::backoffice;
using soap::Decimal;
using zarvo::pruebas::BackofficeFalso;
using Modo = BackofficeFalso::Guion::Modo;

namespace {

// The second and third values are the user and the password. Later tests look for the literals
// cajero1 and secreto1 in the recorded requests and in an error text, so a change here needs the
// same change there.
const soap::Credenciales kCajero{QStringLiteral("demo"), QStringLiteral("cajero1"),
                                 QStringLiteral("secreto1")};
// Passed as the device argument in most calls. The credit test reads it back from the request as
// idDispositivo.
const QString W = QStringLiteral("WINDOWS");
// Midnight UTC on 1 March 2026, the base for the date windows below. kHoy.addDays(-2) is therefore
// midnight on 27 February, as 2026 is not a leap year.
const QDateTime kHoy(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);

// Rows after a successful status element; -1 when the status is not success.
template <class R>
int Filas(const QList<R>& respuesta) {
  // The status may be missing, so it is tested before it is read. A missing or failed status gives
  // -1 and not 0, because 0 is a valid result: a call that succeeded and found no rows.
  const auto estado = soap::EstadoPrimerElemento(respuesta);
  return estado && estado->Exito() ? static_cast<int>(soap::FilasTrasEstado(respuesta).size()) : -1;
}
template <class T>
int FilasTupla(const T& tupla) {
  // Here the status is a field of the tuple, with 0 for success, so there is no status element to
  // look up. The -1 has the same meaning as in Filas.
  return tupla.Item1 == 0 ? static_cast<int>(soap::FilasDeTupla(tupla).size()) : -1;
}
// Rows after a status element that is not read.
template <class R>
int FilasTrasElementoCero(const QList<R>& respuesta) {
  // A refusal does not show up as -1 here. It can only be noticed as a wrong number of rows.
  return static_cast<int>(soap::FilasTrasEstado(respuesta).size());
}
// valorRespuesta of a successful answer; "refused" otherwise.
QString Valor(const std::optional<respuesta>& r) {
  // The optional is tested before it is dereferenced, so an answer that is not there also reads as
  // "refused". A success without a value gives an empty text, which stays distinct from a refusal.
  // The word is not a number, so toInt() on it gives 0 and fails the "greater than 0" checks on
  // new ids.
  return r && soap::EstadoDe(*r).Exito() ? r->valorRespuesta : QStringLiteral("refused");
}

// An operation and how many rows the shop gives it.
struct CasoFilas {
  // The call is stored and not made while the table is built. It runs in the loop at the end of
  // the test, in table order, and the name is there to tell which entry failed.
  const char* operacion;
  std::function<int()> filas;
  // Use 0 for a call that must succeed with no rows. A refused call gives -1 and so cannot match
  // it.
  int esperado;
};

// GoogleTest builds a new fixture object for each test, so each one has its own server object,
// with its own scripts and requests to look at.
class ConTienda : public ::testing::Test {
 protected:
  // Runs before the test body, so Url() is read only after the server has been told to start.
  void SetUp() override { servidor.Iniciar(); }
  QString Url() const { return servidor.UrlBase(); }
  BackofficeFalso servidor;
};

}  // namespace

// Each entry reduces one answer to a number, which must match what the fixture shop holds. A
// change to the shop's data therefore needs the same change in this table. The count leaves out
// the status element.
TEST_F(ConTienda, EveryArrayAndStockOperationAnswersFromTheShop) {
  // The lambdas capture this text by reference, so it has to live until the loop at the end has
  // called them. The same holds for the other tables built this way.
  const QString u = Url();
  const CasoFilas casos[] = {
      {"ObtenerCategoriasPrecios",
       [&] { return Filas(GetwsCategoriasPreciosSoap(u).ObtenerCategoriasPrecios(kCajero, W)); }, 2},
      {"ObtenerCategoriasCliente",
       [&] { return Filas(GetwsCategoriasClientesSoap(u).ObtenerCategoriasCliente(kCajero, W)); }, 2},
      {"ObtenerZonas", [&] { return Filas(GetwsZonasSoap(u).ObtenerZonas(kCajero, W)); }, 2},
      {"ObtenerConfiguraciones",
       [&] { return Filas(GetwsConfiguracionSoap(u).ObtenerConfiguraciones(kCajero, W)); }, 3},
      {"ObtenerCiudadesPorEstado",
       [&] { return Filas(GetwsCiudadesSoap(u).ObtenerCiudadesPorEstado(kCajero, W, 21)); }, 2},
      {"ObtenerEstadosPorPais",
       [&] { return Filas(GetwsEstadosSoap(u).ObtenerEstadosPorPais(kCajero, W, 2)); }, 1},
      {"ObtenerPaises", [&] { return Filas(GetwsPaisesSoap(u).ObtenerPaises(kCajero, W)); }, 2},
      {"ObtenerPaquetesPorEmpresa",
       [&] { return Filas(GetwsPaquetesSoap(u).ObtenerPaquetesPorEmpresa(kCajero, W, 1)); }, 3},
      {"ObtenerDetallesPaquete",
       [&] { return Filas(GetwsDetallePaqueteSoap(u).ObtenerDetallesPaquete(kCajero, W, 1)); }, 2},
      {"ObtenerCapasProductosPorEmpresa",
       [&] { return Filas(GetwsProductosCapasSoap(u).ObtenerCapasProductosPorEmpresa(kCajero, W, 1)); }, 6},
      {"ObtenerExistenciasPorEmpresa (layers)",
       [&] { return FilasTupla(GetwsProductosCapasSoap(u).ObtenerExistenciasPorEmpresa(kCajero, W, 1)); }, 6},
      {"ObtenerCaracteristicasProductosPorEmpresa",
       [&] {
         return Filas(
             GetwsProductosCaracteristicasSoap(u).ObtenerCaracteristicasProductosPorEmpresa(kCajero, W, 1));
       },
       4},
      {"ObtenerExistenciasPorEmpresa (characteristics)",
       [&] {
         // Two services have an operation with this name, so the labels add which one is meant.
         // Both answer with a tuple, hence FilasTupla and not Filas.
         return FilasTupla(GetwsProductosCaracteristicasSoap(u).ObtenerExistenciasPorEmpresa(kCajero, W, 1));
       },
       4},
      {"ObtenerExistenciasPorEmpresa (another company)",
       [&] { return FilasTupla(GetwsProductosCapasSoap(u).ObtenerExistenciasPorEmpresa(kCajero, W, 2)); }, 0},
      {"ObtenerDevolucion",
       [&] { return Filas(GetwsDevolucionesSoap(u).ObtenerDevolucion(kCajero, W, 150)); }, 1},
      // Finished: 149 on 27 February, 150 on 1 March.
      {"ObtenerDevolucionesPorFechasPorIdAlmacen",
       [&] {
         // The window goes from 27 February to 1 March and must find both returns, so the first
         // and the last day both count.
         return Filas(GetwsDevolucionesSoap(u).ObtenerDevolucionesPorFechasPorIdAlmacen(
             kCajero, W, kHoy.addDays(-2), kHoy, 2, 1));
       },
       2},
      {"ObtenerDevolucionesPorFechasPorIdAlmacen (one day, whole)",
       [&] {
         // Start and end are the same instant, midnight on 1 March, and yet return 150 must be
         // found. The end date stands for its whole day and not for its first moment. Return 149,
         // of 27 February, falls outside.
         return Filas(
             GetwsDevolucionesSoap(u).ObtenerDevolucionesPorFechasPorIdAlmacen(kCajero, W, kHoy, kHoy, 2, 1));
       },
       1},
      // Of the two finished returns, one is already in a cut.
      {"ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja",
       [&] {
         // The window from 27 February to 2 March holds both finished returns, so the dates do not
         // explain the drop from 2 to 1. Only the condition on the cut does.
         return Filas(GetwsDevolucionesSoap(u).ObtenerDevolucionesPorFechasPorAlmacenPorVendedorSinCorteCaja(
             kCajero, W, kHoy.addDays(-2), kHoy.addDays(1), 1, 1, 2));
       },
       1},
      {"ObtenerDetalleDevolucion",
       [&] { return Filas(GetwsDetalleDevolucionSoap(u).ObtenerDetalleDevolucion(kCajero, W, 150)); }, 2},
      {"ObtenerDetalleDevolucionImpuestos",
       [&] {
         // Asks by the id of a return line, not of a return. The next test deletes this same 801
         // from return 150.
         return Filas(
             GetwsDetalleDevolucionImpuestosSoap(u).ObtenerDetalleDevolucionImpuestos(kCajero, W, 801));
       },
       2},
      {"ObtenerCortesCajaPorRangoFechasCorte",
       [&] {
         return Filas(GetwsCortesCajaDevolucionesSoap(u).ObtenerCortesCajaPorRangoFechasCorte(
             kCajero, W, kHoy, kHoy.addDays(1)));
       },
       1},
      {"ObtenerDetallesCorteCajaConDetalleDevolucionCancelados",
       [&] {
         // This call and the next one ask about the same cut, 60, and expect different counts, 1
         // and 2. An answer that mixed up cancelled and not cancelled returns would fail at least
         // one of them.
         return Filas(
             GetwsDetalleCorteCajaDevolucionSoap(u).ObtenerDetallesCorteCajaConDetalleDevolucionCancelados(
                 kCajero, W, 60));
       },
       1},
      {"ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados",
       [&] {
         return Filas(
             GetwsDetalleCorteCajaDevolucionSoap(u).ObtenerDetallesCorteCajaConDetalleDevolucionNoCancelados(
                 kCajero, W, 60));
       },
       2},
      {"ObtenerEstatusDevoluciones",
       [&] { return Filas(GetwsEstatusDevolucionesSoap(u).ObtenerEstatusDevoluciones(kCajero, W)); }, 3},
      {"ObtenerRazonesDevoluciones",
       [&] { return Filas(GetwsRazonesDevolucionesSoap(u).ObtenerRazonesDevoluciones(kCajero, W)); }, 3},
      {"ObtenerPoliticasDevoluciones",
       [&] { return Filas(GetwsPoliticasDevolucionesSoap(u).ObtenerPoliticasDevoluciones(kCajero, W)); }, 1},
      {"ObtenerConceptosSkims",
       [&] { return Filas(GetwsConceptosSkimsSoap(u).ObtenerConceptosSkims(kCajero, W)); }, 3},
      {"ObtenerCategoriasProducto",
       [&] { return Filas(GetwsCategoriasProductosSoap(u).ObtenerCategoriasProducto(kCajero, W)); }, 4},
      {"ObtenerCategoriasHorarios",
       [&] { return Filas(GetwsCategoriasHorariosSoap(u).ObtenerCategoriasHorarios(kCajero, W)); }, 1},
      {"ObtenerPromocionesPorEmpresa",
       [&] { return Filas(GetwsPromocionesSoap(u).ObtenerPromocionesPorEmpresa(kCajero, W, 1)); }, 7},
      {"ObtenerPromocionesAplicaPorEmpresa",
       [&] { return Filas(GetwsPromocionesAplicaSoap(u).ObtenerPromocionesAplicaPorEmpresa(kCajero, W, 1)); },
       8},
      {"ObtenerUnidadesDeMedidaPorEmpresa",
       [&] { return Filas(GetwsUnidadesDeMedidaSoap(u).ObtenerUnidadesDeMedidaPorEmpresa(kCajero, W, 1)); },
       6},
      {"ObtenerConversionesUnidadesDeMedidaPorEmpresa",
       [&] {
         return Filas(GetwsConversionesUnidadesMedidaSoap(u).ObtenerConversionesUnidadesDeMedidaPorEmpresa(
             kCajero, W, 1));
       },
       3},
  };
  // EXPECT_EQ lets the loop go on after a wrong count, so one run shows all the entries that
  // differ. An ErrorSoap is not caught here: it ends the test at that entry and the later ones do
  // not run.
  for (const CasoFilas& c : casos) EXPECT_EQ(c.filas(), c.esperado) << c.operacion;
}

// Valor turns each answer into one text. An empty expected text means success with no value, "*"
// means an id the shop has just given out, and anything else must match exactly. The entries share
// one shop and some of them change it, so their order matters.
TEST_F(ConTienda, SingleAnswersCreateUpdateAndReadValues) {
  const QString u = Url();
  DatosAgregarDevolucionRetornaIdIntegrada devolucion;
  DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion linea;
  // A default QDateTime is null, so the date is given a real value before the object is sent.
  linea.FechaHoraEnviadoTORVANE = kHoy;
  DatosAgregarCorteCajaDevolucionRetornaId corte;
  corte.FechaCorte = kHoy;
  DatosAgregarSkimConMultimoneda skim;
  skim.Fecha = kHoy;
  const struct {
    const char* operacion;
    std::function<QString()> valor;
    QString esperado;  // "*": a new id
  } casos[] = {
      {"AgregarDevolucionRetornaIdIntegrada",
       [&] {
         return Valor(GetwsDevolucionesSoap(u).AgregarDevolucionRetornaIdIntegrada(kCajero, W, devolucion));
       },
       "*"},
      {"ActualizarEstatusDevolucion",
       [&] { return Valor(GetwsDevolucionesSoap(u).ActualizarEstatusDevolucion(kCajero, W, 157, 2)); }, ""},
      {"ActualizarCorteCajaDevolucion",
       [&] { return Valor(GetwsDevolucionesSoap(u).ActualizarCorteCajaDevolucion(kCajero, W, 157, true)); },
       ""},
      {"CancelarDevolucion",
       [&] { return Valor(GetwsDevolucionesSoap(u).CancelarDevolucion(kCajero, W, 157)); }, ""},
      {"AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
       [&] {
         return Valor(GetwsDetalleDevolucionSoap(u).AgregarDetalleDevolucionRetornaIdDetalleDevolucion(
             kCajero, W, linea));
       },
       "*"},
      {"ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
       [&] {
         return Valor(GetwsDetalleDevolucionSoap(u).ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(
             kCajero, W, 101, 5001));
       },
       "2"},
      {"ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido (never returned)",
       [&] {
         // The same product with an order line that has no returns gives "0". Nothing returned is
         // a success with a value and not a refusal.
         return Valor(GetwsDetalleDevolucionSoap(u).ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido(
             kCajero, W, 101, 1));
       },
       "0"},
      // After the quantities: the shop removes the line it deletes.
      {"EliminarDetalleDevolucion",
       [&] {
         // Names the line by several ids and the quantity, given as a Decimal. The 2 is the same
         // amount that the quantity query above reports for product 101.
         return Valor(GetwsDetalleDevolucionSoap(u).EliminarDetalleDevolucion(kCajero, W, 150, 801, 101, 1,
                                                                              Decimal::DesdeDouble(2)));
       },
       ""},
      {"EliminarDetalleDevolucionImpuesto",
       [&] {
         return Valor(
             GetwsDetalleDevolucionImpuestosSoap(u).EliminarDetalleDevolucionImpuesto(kCajero, W, 31, 801));
       },
       ""},
      {"AgregarCorteCajaDevolucionRetornaId",
       [&] {
         return Valor(
             GetwsCortesCajaDevolucionesSoap(u).AgregarCorteCajaDevolucionRetornaId(kCajero, W, corte));
       },
       "*"},
      {"AgregarDetalleCorteCajaDevolucion",
       [&] {
         return Valor(
             GetwsDetalleCorteCajaDevolucionSoap(u).AgregarDetalleCorteCajaDevolucion(kCajero, W, 60, 150));
       },
       ""},
      {"ActualizarPorcDescuento",
       [&] {
         // Sends its own text where the other calls pass W, and the order id comes after it.
         return Valor(GetwsPedidosSoap(u).ActualizarPorcDescuento(kCajero, QStringLiteral("Pos Desconectado"),
                                                                  4411, Decimal::DesdeDouble(5)));
       },
       ""},
      {"AgregarTurno", [&] { return Valor(GetwsTurnosSoap(u).AgregarTurno(kCajero, W, kHoy, kHoy, 700, 1)); },
       "*"},
      {"AgregarSkimConMultimoneda",
       [&] { return Valor(GetwsSkimsSoap(u).AgregarSkimConMultimoneda(kCajero, W, skim)); }, "*"},
      {"ObtenerExistencia",
       [&] { return Valor(GetwsProductosSoap(u).ObtenerExistencia(kCajero, W, 102, 1)); }, "12.375"},
  };
  // Collects the new ids of the whole table, across all kinds of record. A return and a shift that
  // got the same id would fail, even though they come from different operations.
  QStringList ids;
  for (const auto& c : casos) {
    // Called once and kept, because a second call would create a second record.
    const QString v = c.valor();
    if (c.esperado == u"*") {
      // toInt() gives 0 for a text that is not a number, so this one check rejects an empty value
      // and "refused" as well as an id of 0.
      EXPECT_GT(v.toInt(), 0) << c.operacion;
      EXPECT_FALSE(ids.contains(v)) << c.operacion;
      ids << v;
    } else {
      EXPECT_EQ(v, c.esperado) << c.operacion;
    }
  }
  // The password came in `clave` whichever order the operation takes.
  for (const auto& p : servidor.Peticiones()) {
    // This goes over the requests as the server received them. The values are looked up by
    // parameter name, so the check does not depend on their place in the request.
    EXPECT_EQ(p.Parametro(QStringLiteral("clave")), QStringLiteral("secreto1")) << p.operacion.toStdString();
    EXPECT_EQ(p.Parametro(QStringLiteral("usuario")), QStringLiteral("cajero1")) << p.operacion.toStdString();
  }
}

// Scripted answers: a refused stock tuple keeps its status in Item1 and
// Item2; a refused create is an answer; a fault is an error.
TEST_F(ConTienda, ScriptedRefusalsAndFaults) {
  // The script has to be in place before the call. The angle brackets in the message would break
  // the XML if they were not escaped, so the check on Item2 also covers escaping on the way out
  // and back.
  servidor.Programar(QStringLiteral("ObtenerExistenciasPorEmpresa"),
                     {Modo::EstadoDistinto, -4, QStringLiteral("Empresa <inactiva>")});
  const auto tupla = GetwsProductosCapasSoap(Url()).ObtenerExistenciasPorEmpresa(kCajero, W, 1);
  EXPECT_EQ(tupla.Item1, -4);
  EXPECT_EQ(tupla.Item2, QStringLiteral("Empresa <inactiva>"));
  // A caller that reads the rows of a refused tuple must get none.
  EXPECT_TRUE(soap::FilasDeTupla(tupla).empty());

  servidor.Programar(QStringLiteral("ObtenerPromocionesAplicaPorEmpresa"), {Modo::SoloEstado});
  const auto aplica = GetwsPromocionesAplicaSoap(Url()).ObtenerPromocionesAplicaPorEmpresa(kCajero, W, 1);
  // The status is a success, so this is 0 and not -1. Without the script the same call gives 8
  // rows.
  EXPECT_EQ(Filas(aplica), 0);

  servidor.Programar(QStringLiteral("AgregarTurno"),
                     {Modo::EstadoDistinto, 5, QStringLiteral("Corte inexistente")});
  const auto turno = GetwsTurnosSoap(Url()).AgregarTurno(kCajero, W, kHoy, kHoy, 1, 1);
  // The next lines dereference the answer, so the test has to stop here if there is none.
  ASSERT_TRUE(turno.has_value());
  EXPECT_EQ(turno->idRespuesta, 5);
  EXPECT_EQ(turno->mensajeRespuesta, QStringLiteral("Corte inexistente"));
  // A refusal brings no new id. The flag tells a value that was left out from one that was sent
  // empty.
  EXPECT_FALSE(turno->valorRespuesta_Specified);

  servidor.Programar(QStringLiteral("CancelarDevolucion"), {Modo::Falla, 0, QStringLiteral("Bloqueo")});
  try {
    // The result is not used, because this call is expected to throw.
    GetwsDevolucionesSoap(Url()).CancelarDevolucion(kCajero, W, 150);
    // Reached only when nothing was thrown. Without it a call that returned normally would let the
    // test pass.
    ADD_FAILURE();
  } catch (const soap::ErrorSoap& e) {
    EXPECT_EQ(e.Tipo(), soap::TipoErrorSoap::FallaSoap);
    // The password went out with this request, so the error text is checked for it.
    EXPECT_FALSE(e.Mensaje().contains(QStringLiteral("secreto1")));
  }
}

// This operation takes the account key and a number but no user or password. Both calls pass 3, so
// the account key alone makes the difference between an answer and none.
TEST_F(ConTienda, MailAccountOfTheAccountKey) {
  const auto cuenta =
      GetService1Soap(Url()).ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("demo"), 3);
  ASSERT_TRUE(cuenta.has_value());
  EXPECT_EQ(cuenta->ServidorSMTP, QStringLiteral("smtp.esperanza.example"));
  // The port and the SSL flag are text fields, so they are compared with "587" and "True" and not
  // with a number or a bool.
  EXPECT_EQ(cuenta->PuertoServidorSMTP, QStringLiteral("587"));
  EXPECT_EQ(cuenta->Email, QStringLiteral("envios@esperanza.example"));
  EXPECT_EQ(cuenta->ClaveEmail, QStringLiteral("correo-de-prueba"));
  EXPECT_EQ(cuenta->UsaSSL, QStringLiteral("True"));
  // The name GetService1Soap does not tell which service it belongs to, so the recorded request is
  // used to confirm it.
  EXPECT_EQ(servidor.Peticiones().last().servicio, QStringLiteral("MotorEnvioCorreoLumeqSysSW"));

  // An unknown account is reported by an empty optional, not by an exception.
  EXPECT_FALSE(GetService1Soap(Url())
                   .ObtenerConfiguracionCuentaEnvioParaEscritorio(QStringLiteral("otra"), 3)
                   .has_value());
}

// Starts with a table of row counts like the first test. It then looks inside two answers, the
// reprint and the credit days, where a count would not show that the right data arrived.
TEST_F(ConTienda, CommercialCustomerCompanyAndSellerOperationsAnswerFromTheShop) {
  const QString u = Url();
  const CasoFilas casos[] = {
      {"ObtenerAlmacenes", [&] { return Filas(GetwsAlmacenesSoap(u).ObtenerAlmacenes(kCajero, W)); }, 2},
      {"ObtenerVendedores", [&] { return Filas(GetwsVendedoresSoap(u).ObtenerVendedores(kCajero, W)); }, 3},
      {"ObtenerTiposCambio",
       [&] { return Filas(GetwsTiposCambioSoap(u).ObtenerTiposCambio(kCajero, W, kHoy, kHoy.addDays(1))); },
       1},
      {"ObtenerEmpresasExtra",
       [&] { return Filas(GetwsEmpresasSoap(u).ObtenerEmpresasExtra(kCajero, W, 1)); }, 1},
      {"ObtenerConfiguracionTicketPorTipoPorEmpresa",
       [&] {
         return Filas(
             GetwsConfiguracionTicketsSoap(u).ObtenerConfiguracionTicketPorTipoPorEmpresa(kCajero, W, 2, 1));
       },
       1},
      {"ObtenerClientesPorFechaHoraModificacionPorEmpresa",
       [&] {
         return Filas(GetwsClientesSoap(u).ObtenerClientesPorFechaHoraModificacionPorEmpresa(
             kCajero, W, QString(), kHoy, 1));
       },
       4},
      {"ObtenerEstatusClientes",
       [&] { return Filas(GetwsClientesSoap(u).ObtenerEstatusClientes(kCajero, W)); }, 3},
      {"ObtenerDetallesPedidoPorPedido",
       [&] {
         // The order id comes before W here, while other services put W right after the
         // credentials. This answer is counted without reading its first element as a status.
         return FilasTrasElementoCero(GetwsComercialSoap(u).ObtenerDetallesPedidoPorPedido(kCajero, 4411, W));
       },
       2},
      {"ObtenerPedidosPorFechas",
       [&] {
         return Filas(GetwsComercialSoap(u).ObtenerPedidosPorFechas(kCajero, kHoy, kHoy.addDays(1), W));
       },
       2},
      {"ObtenerPedidosParaReimpresion",
       [&] {
         // Sends "Windows" where the detailed check further down sends W. Both must find the same
         // sale, so its spelling makes no difference.
         return FilasTrasElementoCero(GetwsComercialSoap(u).ObtenerPedidosParaReimpresion(
             kCajero, 1, 1, QStringLiteral("A"), 101, QStringLiteral("Windows")));
       },
       1},
      {"ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa",
       [&] {
         // The empty text comes before W here but after it in the customer call above. Both are
         // QString, so the compiler would accept them in the wrong order without a warning.
         return Filas(GetwsComercialSoap(u).ObtenerProductosPorVendedorPorFechaHoraModificacionPorEmpresa(
             kCajero, QString(), W, kHoy, 1));
       },
       11},
      {"ObtenerProductosImpuestosPorEmpresa",
       [&] { return Filas(GetwsComercialSoap(u).ObtenerProductosImpuestosPorEmpresa(kCajero, W, 1)); }, 9},
      {"ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion",
       [&] {
         // Gives the same 9 rows as the call without a date.
         return Filas(GetwsComercialSoap(u).ObtenerProductosImpuestosPorEmpresaPorFechaHoraModificacion(
             kCajero, W, 1, kHoy));
       },
       9},
      {"ObtenerMetodosPago", [&] { return Filas(GetwsComercialSoap(u).ObtenerMetodosPago(kCajero, W)); }, 2},
      {"ObtenerEstatusPedidos",
       [&] { return Filas(GetwsComercialSoap(u).ObtenerEstatusPedidos(kCajero, W)); }, 3},
      {"ObtenerCantidadRegistrosTablas",
       [&] { return Filas(GetwsComercialSoap(u).ObtenerCantidadRegistrosTablas(kCajero, W)); }, 7},
  };
  for (const CasoFilas& c : casos) EXPECT_EQ(c.filas(), c.esperado) << c.operacion;

  const auto reimpresion =
      GetwsComercialSoap(u).ObtenerPedidosParaReimpresion(kCajero, 1, 1, QStringLiteral("A"), 101, W);
  const auto pedido = soap::FilasTrasEstado(reimpresion);
  // Stops the test when the sale is missing, because the next lines index into the list. The check
  // on lstDetalles below does the same for its first line.
  ASSERT_EQ(pedido.size(), 1u);
  EXPECT_EQ(pedido[0].Pedido.Folio, 101);
  ASSERT_EQ(pedido[0].lstDetalles.size(), 1);
  EXPECT_EQ(pedido[0].lstDetalles[0].IdDetallePedido, 5001);

  const auto credito = GetwsClientesSoap(u).ObtenerDiasDeCreditoClienteDesdeComercial(
      kCajero, W, 1, Decimal::DesdeDouble(500));
  ASSERT_TRUE(credito.has_value());
  // IdRespuesta tells whether the call worked, while DiasCredito and Mensaje carry the credit
  // decision itself.
  EXPECT_EQ(credito->IdRespuesta, 0);
  EXPECT_EQ(credito->DiasCredito, 15);
  EXPECT_EQ(credito->Mensaje, QStringLiteral("1:"));
  const auto sinCliente = GetwsClientesSoap(u).ObtenerDiasDeCreditoClienteDesdeComercial(
      kCajero, W, 99, Decimal::DesdeDouble(500));
  EXPECT_NE(sinCliente->IdRespuesta, 0);
}

// A reprint finds a sale only by its seller, register, series and folio
// together, the fixture's sale and a received one alike; another seller gets
// only the status element.
TEST_F(ConTienda, ReprintAnswersOnlyTheSaleOfThatSellerRegisterSeriesAndFolio) {
  // The sale is added and searched for through the same proxy, so both steps reach the same shop.
  const wsComercialSoap comercial = GetwsComercialSoap(Url());
  // Only the dates and the four fields that a reprint searches by are filled in. Each of the four
  // differs from the fixture's sale: 3, 4, B and 7 against 1, 1, A and 101.
  DatosAgregarPedidoIntegrado2 recibida;
  recibida.FechaHora = recibida.FechaHoraTermino = kHoy;
  recibida.IdVendedor = 3;
  recibida.IdCaja = 4;
  recibida.Serie = QStringLiteral("B");
  recibida.Folio = 7;
  const int idRecibida = Valor(comercial.AgregarPedidoIntegrado2(kCajero, W, recibida)).toInt();
  // The table below uses this id as an expected value and reads 0 as "no sale". A refused sale
  // would turn its own entry into one that expects nothing, so the test stops here.
  ASSERT_GT(idRecibida, 0);

  // The entries that expect nothing differ from an existing sale in a single field, so only that
  // field can be the reason. For example 3, 4, B, 7 finds the received sale and 3, 1, B, 7 does
  // not.
  const struct {
    const char* caso;
    int idVendedor, idCaja;
    const char* serie;
    int folio;
    int idPedido;  // 0: none
  } casos[] = {
      {"the fixture's sale", 1, 1, "A", 101, 4411},
      {"the fixture's sale, another seller", 2, 1, "A", 101, 0},
      {"the received sale", 3, 4, "B", 7, idRecibida},
      {"the received sale, another seller", 1, 4, "B", 7, 0},
      {"the received sale, another register", 3, 1, "B", 7, 0},
  };
  for (const auto& c : casos) {
    // Adds the name of the case to any failure in this round, as the checks below do not print it.
    SCOPED_TRACE(c.caso);
    // Inside the loop this variable hides the type of the same name, so the type cannot be named
    // plainly here.
    const auto respuesta = comercial.ObtenerPedidosParaReimpresion(kCajero, c.idVendedor, c.idCaja,
                                                                   QString::fromLatin1(c.serie), c.folio, W);
    ASSERT_FALSE(respuesta.isEmpty());
    // Not finding a sale is still a success. The status is 0 in every case, and only the missing
    // rows tell the caller.
    EXPECT_EQ(respuesta.front().Respuesta, 0);
    const auto ventas = soap::FilasTrasEstado(respuesta);
    if (c.idPedido == 0) {
      EXPECT_TRUE(ventas.empty());
      continue;
    }
    ASSERT_EQ(ventas.size(), 1u);
    EXPECT_EQ(ventas[0].Pedido.IdPedido, c.idPedido);
    EXPECT_EQ(ventas[0].Pedido.IdVendedor, c.idVendedor);
  }
}

// The credit days come per customer from the shop, whatever the amount; each
// scripted failure reaches the caller as that answer or that error; every call
// is recorded with the customer and the amount exactly as sent.
TEST_F(ConTienda, CreditDaysPerCustomerScriptedFailuresAndWhatWasAsked) {
  // An answer has two layers. The first two fields tell how the call went, the last two what was
  // decided on the credit. Customer 2 shows the difference: the call succeeds with 0, but the
  // message starts with "0:" and there are no credit days, while a granted credit has "1:".
  struct Dias {
    int idRespuesta;
    const char* mensajeRespuesta;
    int diasCredito;
    // Null and an empty text are different cases. Null expects Mensaje_Specified to be false. The
    // empty text of customer 4 expects it to be true, with nothing in the message.
    const char* mensaje;  // null: left out
  };
  const struct {
    const char* caso;
    // Empty braces leave the shop's own answer in place. The slow case sets demoraMs to 10000
    // against a receive limit of 300, so the client gives up long before the answer is due.
    BackofficeFalso::Guion guion;
    int cliente;
    // Kept as text so that it can be compared digit for digit with what the server received,
    // without passing through a double.
    const char* importe;
    std::optional<Dias> dias;  // none: the call fails with `error`
    // Read only when dias is empty. The entries that expect an answer fill it with empty braces,
    // and that value is not checked.
    soap::TipoErrorSoap error;
  } casos[] = {
      {"granted", {}, 1, "500", Dias{0, "Exito!", 15, "1:"}, {}},
      {"refused",
       {},
       2,
       "1250.75",
       Dias{0, "0:Crédito no autorizado", 0, "0:El cliente excede su límite de crédito"},
       {}},
      {"granted with no days", {}, 3, "0.01", Dias{0, "Exito!", 0, "1:"}, {}},
      {"no message", {}, 4, "99999999.99", Dias{0, "Exito!", 30, ""}, {}},
      {"unknown customer", {}, 99, "10", Dias{1, "Cliente no encontrado", 0, nullptr}, {}},
      {"scripted status",
       {Modo::EstadoDistinto, 3, QStringLiteral("Cliente <bloqueado> & sin crédito")},
       1,
       "500",
       Dias{3, "Cliente <bloqueado> & sin crédito", 0, nullptr},
       {}},
      {"bare success", {Modo::SoloEstado}, 1, "500", Dias{0, "Exito!", 0, nullptr}, {}},
      {"fault",
       {Modo::Falla, 0, QStringLiteral("Comercial no responde")},
       2,
       "75.5",
       std::nullopt,
       soap::TipoErrorSoap::FallaSoap},
      {"server error page", {Modo::Error500}, 1, "-3", std::nullopt, soap::TipoErrorSoap::EstadoHttp},
      {"html page", {Modo::NoXml}, 1, "500", std::nullopt, soap::TipoErrorSoap::NoEsXml},
      {"slower than the limit",
       {Modo::Normal, 0, {}, 10000},
       3,
       "42",
       std::nullopt,
       soap::TipoErrorSoap::TiempoAgotado},
  };
  const QString operacion = QStringLiteral("ObtenerDiasDeCreditoClienteDesdeComercial");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Drops the requests of the case before. Each round expects exactly one, so without this the
    // second round would already fail.
    servidor.Limpiar();
    servidor.Programar(operacion, c.guion);
    Decimal importe;
    // DesdeTexto reports a text it cannot read through its result and writes the number to its
    // second argument. A bad amount in the table stops the test here and is not sent.
    ASSERT_TRUE(Decimal::DesdeTexto(QString::fromLatin1(c.importe), importe));
    // Only the slow answer needs a short receive limit.
    const auto proxy = c.guion.demoraMs > 0
                           ? GetwsClientesSoap(Url(), soap::NuevoTransporteHttp({5000, 5000, 300}))
                           : GetwsClientesSoap(Url());
    // A refusal is an answer and a failure is an exception. The table decides which of the two
    // this case must produce.
    if (c.dias) {
      const auto r = proxy.ObtenerDiasDeCreditoClienteDesdeComercial(kCajero, W, c.cliente, importe);
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->IdRespuesta, c.dias->idRespuesta);
      // Some of the expected messages have accents, so they are read as UTF-8. The amounts are
      // plain digits and signs, for which Latin-1 is enough.
      EXPECT_EQ(r->MensajeRespuesta, QString::fromUtf8(c.dias->mensajeRespuesta));
      EXPECT_EQ(r->DiasCredito, c.dias->diasCredito);
      EXPECT_EQ(r->Mensaje_Specified, c.dias->mensaje != nullptr);
      if (c.dias->mensaje) {
        EXPECT_EQ(r->Mensaje, QString::fromUtf8(c.dias->mensaje));
      }
    } else {
      try {
        proxy.ObtenerDiasDeCreditoClienteDesdeComercial(kCajero, W, c.cliente, importe);
        // Without this line a failure that went unnoticed by the client would pass the test.
        ADD_FAILURE() << "no error";
      } catch (const soap::ErrorSoap& e) {
        EXPECT_EQ(e.Tipo(), c.error) << e.what();
        // Only the fault has a known text. The script gives just "Comercial no responde", and the
        // rest is the prefix an ASP.NET service puts before it. The caller must get both parts.
        if (c.error == soap::TipoErrorSoap::FallaSoap) {
          EXPECT_EQ(e.Mensaje(),
                    QStringLiteral("Server was unable to process request. ---> Comercial no responde"));
        }
      }
    }
    const auto peticiones = servidor.Peticiones();
    // Holds for the failed cases too. The request must be recorded even if the client stops
    // waiting, and a failed call must not be sent a second time.
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].servicio, QStringLiteral("wsClientes"));
    EXPECT_EQ(peticiones[0].operacion, operacion);
    EXPECT_EQ(peticiones[0].Parametro(QStringLiteral("IdCliente")), QString::number(c.cliente));
    // The amount must arrive as it was written: "75.5" and not "75.50", "-3" and not "-3.00".
    EXPECT_EQ(peticiones[0].Parametro(QStringLiteral("importe")), QString::fromLatin1(c.importe));
    EXPECT_EQ(peticiones[0].Parametro(QStringLiteral("idDispositivo")), W);
  }
}

// A customer added joins the shop (the number check and the download see
// it); a number it holds, an unknown customer or an unknown status is refused.
TEST_F(ConTienda, CustomerWritesChangeTheShopAndRefuseWhatItDoesNotHold) {
  const wsClientesSoap clientes = GetwsClientesSoap(Url());
  DatosCliente nuevo;
  nuevo.numeroCliente = QStringLiteral("C-900");
  // The apostrophe and the quotes are there to test escaping. The name must come back unchanged in
  // the download and in the recorded request.
  nuevo.razonSocial = QStringLiteral("O'Brien \"Hnos\"");
  nuevo.estatus = 1;
  nuevo.idZona = 2;
  const QString id = Valor(clientes.AgregarClienteRetornaIdCliente(kCajero, W, nuevo));
  // The rest of the test works on this customer, so it stops if the shop did not take it.
  ASSERT_GT(id.toInt(), 0) << id.toStdString();
  EXPECT_EQ(Valor(clientes.ExisteClientePorNumero(kCajero, W, QStringLiteral("C-900"))),
            QStringLiteral("True"));
  // The checks inside the loop run only for a matching id. Without this flag a customer missing
  // from the download would go unnoticed.
  bool descargado = false;
  for (const clCliente& c : clientes.ObtenerClientesPorEmpresa(kCajero, W, QString(), 1))
    if (c.IdCliente == id.toInt()) {
      descargado = true;
      EXPECT_EQ(c.RazonSocial, nuevo.razonSocial);
      // The customer was sent with zone 2 and status 1 as numbers. The shop answers with their
      // names.
      EXPECT_EQ(c.NombreZona, QStringLiteral("Norte"));
      EXPECT_EQ(c.EstatusCliente, QStringLiteral("Activo"));
    }
  EXPECT_TRUE(descargado);

  // The two objects after this one are copies with one field changed, so each refusal can have
  // only one cause: the id 4242 or the status 99.
  DatosCliente conocido;
  conocido.IdCliente = id.toInt();
  conocido.estatus = 2;
  DatosCliente desconocido = conocido;
  desconocido.IdCliente = 4242;
  DatosCliente sinEstatus = conocido;
  sinEstatus.estatus = 99;
  // The last entry must stay last. The check after the loop takes the final
  // ModificarEstatusCliente request and expects the values 1 and 99 that this entry sends.
  const struct {
    const char* caso;
    std::function<QString()> valor;
    const char* esperado;
  } casos[] = {
      {"a number the shop holds",
       [&] { return Valor(clientes.AgregarClienteRetornaIdCliente(kCajero, W, nuevo)); }, "refused"},
      {"change of a known customer", [&] { return Valor(clientes.ModificarCliente(kCajero, W, conocido)); },
       "True"},
      {"change of an unknown customer",
       [&] { return Valor(clientes.ModificarCliente(kCajero, W, desconocido)); }, "refused"},
      {"change to an unknown status",
       [&] { return Valor(clientes.ModificarCliente(kCajero, W, sinEstatus)); }, "refused"},
      {"status of a known customer",
       [&] { return Valor(clientes.ModificarEstatusCliente(kCajero, W, id.toInt(), 3)); }, "True"},
      {"status of an unknown customer",
       [&] { return Valor(clientes.ModificarEstatusCliente(kCajero, W, 4242, 3)); }, "refused"},
      {"an unknown status", [&] { return Valor(clientes.ModificarEstatusCliente(kCajero, W, 1, 99)); },
       "refused"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.valor(), QLatin1String(c.esperado)) << c.caso;

  // Each call is recorded with what it received.
  const auto peticiones = servidor.Peticiones();
  // Searches from the end because the operation was called three times, and the last call is the
  // one wanted.
  const auto estatus = std::find_if(peticiones.rbegin(), peticiones.rend(),
                                    [](const auto& p) { return p.operacion == u"ModificarEstatusCliente"; });
  // The iterator is dereferenced next, which is not allowed at the end of the list.
  ASSERT_NE(estatus, peticiones.rend());
  EXPECT_EQ(estatus->Parametro(QStringLiteral("IdCliente")), QStringLiteral("1"));
  EXPECT_EQ(estatus->Parametro(QStringLiteral("IdEstatusCliente")), QStringLiteral("99"));
  // The first request of this test is the one that added the customer. A refused call is recorded
  // as well, as the check above shows.
  EXPECT_EQ(peticiones.first().Parametro(QStringLiteral("razonSocial")), nuevo.razonSocial);
}

// Each write is sent with mostly default data and has to be accepted. Even the customer with no
// fields set must get an id.
TEST_F(ConTienda, CommercialAndCustomerWritesAnswerWithNewIds) {
  const QString u = Url();
  DatosAgregarPedidoIntegrado2 pedido;
  pedido.FechaHora = pedido.FechaHoraTermino = kHoy;
  DatosAgregarDetallePedidoConDescuento linea;
  DatosAgregarPagoPorPedidoRetId pago;
  pago.fechaPago = kHoy;
  DatosAgregarCorteCajaRetornaId2 corte;
  corte.FechaCorte = corte.FechaHoraAlta = kHoy;
  // Used in place of W by the call that adds an order.
  const QString P = QStringLiteral("Pos Desconectado");
  const struct {
    const char* operacion;
    std::function<QString()> valor;
    // When false, the call must succeed with an empty value. Qt treats a null and an empty QString
    // as equal, so either will do, while "refused" will not.
    bool nuevoId;
  } casos[] = {
      {"AgregarClienteRetornaIdCliente",
       [&] { return Valor(GetwsClientesSoap(u).AgregarClienteRetornaIdCliente(kCajero, W, {})); }, true},
      {"EnviarTORVANEiComercial",
       [&] {
         return Valor(GetwsComercialSoap(u).EnviarTORVANEiComercial(kCajero, W, 4411, QString(), QString(),
                                                                    QString()));
       },
       false},
      {"AgregarPedidoIntegrado2",
       [&] { return Valor(GetwsComercialSoap(u).AgregarPedidoIntegrado2(kCajero, P, pedido)); }, true},
      {"AgregarDetallePedidoConDescuento",
       [&] { return Valor(GetwsComercialSoap(u).AgregarDetallePedidoConDescuento(kCajero, W, linea)); },
       true},
      {"AgregarPagoPorPedidoRetId",
       [&] { return Valor(GetwsComercialSoap(u).AgregarPagoPorPedidoRetId(kCajero, W, pago)); }, true},
      {"AgregarCorteCajaRetornaId2",
       [&] { return Valor(GetwsComercialSoap(u).AgregarCorteCajaRetornaId2(kCajero, W, corte)); }, true},
      {"AgregarFormaPagoCorteCaja",
       [&] {
         // The middle amount is a default Decimal, next to two that are set, 37 and 1.
         return Valor(GetwsComercialSoap(u).AgregarFormaPagoCorteCaja(
             kCajero, W, 1, 700, Decimal::DesdeDouble(37), Decimal(), Decimal::DesdeDouble(1)));
       },
       true},
      {"AgregarDetalleCorteCaja",
       [&] { return Valor(GetwsComercialSoap(u).AgregarDetalleCorteCaja(kCajero, W, 700, 4411, 2)); }, true},
  };
  for (const auto& c : casos) {
    // Called once, since calling again would write a second record. Unlike the earlier test, this
    // one does not compare the new ids with each other.
    const QString v = c.valor();
    if (c.nuevoId)
      EXPECT_GT(v.toInt(), 0) << c.operacion;
    else
      EXPECT_EQ(v, QString()) << c.operacion;
  }
}
