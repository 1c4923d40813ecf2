/*
 * Exercises the recording of a returned item, from the local checks to the calls that reach the
 * back office. An item is first prepared from the store's database into a request or an error
 * text, then sent through the SOAP port, and the outcome is written back into the screen state,
 * which the next item starts from. The first item opens the return with a header and takes a
 * folio; later items add lines to it. Refused, failed and lost answers are scripted on the fake
 * back office to check what the state and the stored folio hold afterwards. The last test checks
 * the fake itself, since the others rely on its list of anomalies.
 */
#include <gtest/gtest.h>

#include "TiendaDevolucion.h"
#include "backoffice/soap/ClienteSoap.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "returns/BusquedaVentaDevolucion.h"
#include "returns/PuertoDevoluciones.h"
#include "returns/RegistroDevolucion.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using Parametros = QList<std::pair<QString, QString>>;

const backoffice::soap::Credenciales kCajero{QStringLiteral("demo"), QStringLiteral("cajero1"),
                                             QStringLiteral("secreto1")};
// The same sale line id goes into the local sale and into the fake's sold quantities. The returned
// quantity is asked for by this id, so the two must agree.
constexpr int kDetallePedido = 6001;

// A return of sale 7001 (customer 2, price category at 5 %): product 104
// sold 5 at 10.00 with 10 % off, 5 % more off and IVA 16 % (42.75 + 6.84),
// recorded on the fake back office.
class RegistroDevolucionTest : public ::testing::Test {
 public:
  void SetUp() override {
    venta = t.Venta(7001, "V1", "09/03/2026 12:00:00", 2);
    // 5 × 10.00 = 50.00, less 10 % is 45.00, less 5 % more is 42.75. With IVA of 6.84 the customer
    // paid 49.59, the figure the fake also receives as the charge of the line.
    const int linea = t.Linea(venta, 104, 5, 10, kDetallePedido, 10);
    t.Cobrada(linea, 42.75, 49.59);
    t.ImpuestoLinea(linea, QStringLiteral("IVA"), QStringLiteral("Tasa"), 0.16, 6.84);
    servidor.Vendido(kDetallePedido, 5, 49.59);
    ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, venta).value());
    const auto serieFolio = ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario).value();
    // The state keeps the folio of the return being made, 41 here, while the database holds the
    // next one to hand out. The two differ as soon as a header is accepted.
    estado.SerieDevolucion = serieFolio.Serie;
    estado.FolioDevolucion = serieFolio.Folio;
  }

  // An item of the "Manual" entry, through the worker's steps.
  ResultadoRegistroDevolucion Agregar(double cantidad,
                                      const QString& observaciones = QStringLiteral("Caja dañada")) {
    // The 1 is the reason sent with the header and the 2 the reason sent with the line. The
    // remarks also go to the header; the line is sent with empty ones.
    const DatosPantallaDevolucion pantalla{QStringLiteral("Ticket 1"), observaciones, 1, {}, 2};
    auto preparada = PrepararRegistroDevolucion(
        t.conexion, t.contexto, estado, {EntradaDevolucion::Manual, QStringLiteral("PAN-CONCHA"), cantidad},
        {}, pantalla, AhoraDevolucion());
    // ASSERT macros need a function that returns void, so a preparation error is reported with
    // ADD_FAILURE and a default result goes back to the test.
    if (const QString* error = std::get_if<QString>(&preparada)) {
      ADD_FAILURE() << error->toStdString();
      return {};
    }
    const auto& solicitud = std::get<SolicitudRegistroDevolucion>(preparada);
    // The callback lets RegistrarDevolucion change the stored folio in the middle of its work,
    // without access to the database itself. It uses the folio in the request, so a change in the
    // state meanwhile has no effect. After an accepted or uncertain header the database reads 42,
    // after a refused one still 41.
    const ResultadoRegistroDevolucion r = RegistrarDevolucion(puerto, solicitud, [&](bool reservar) {
      ReservarFolioDevolucion(t.conexion, t.contexto.Usuario, solicitud.Folio, reservar);
    });
    // The outcome is applied after a failure too: an open header with a refused line, or a header
    // of unknown fate, has to be in the state before the next item is added.
    AplicarRegistroDevolucion(estado, r);
    return r;
  }

  // Lists the operations in the order the fake received them. Calls that a test makes through the
  // port itself are in it too, so take the list before making such calls or call Limpiar() first.
  QStringList Operaciones() const {
    QStringList ops;
    for (const auto& p : servidor.Peticiones()) ops << p.operacion;
    return ops;
  }
  // vez picks the occurrence, 0 being the first. The && makes it count down on matching operations
  // only, and an operation that was not called gives an empty list.
  Parametros ParametrosDe(const QString& operacion, int vez = 0) const {
    for (const auto& p : servidor.Peticiones())
      if (p.operacion == operacion && vez-- == 0) return p.parametros;
    return {};
  }
  // Reads the next folio to hand out from the returns register, the row with TipoCaja 2. It is
  // compared as text, and it is not the folio of the return now open.
  QString Folio() { return t.Texto("SELECT FolioVenta FROM idsInformacionVendedor WHERE TipoCaja = 2"); }

  TiendaDevolucion t;
  BackofficeFalso servidor;
  // The server has to be running before puerto is built, because puerto takes its address from
  // UrlBase(). The declaration order ensures it.
  int puertoServidor = servidor.Iniciar();
  PuertoDevolucionesSoap puerto{servidor.UrlBase(), kCajero, QStringLiteral("WINDOWS")};
  EstadoDevolucion estado;
  int venta = 0;
};

// Every parameter but the date, which is checked apart.
Parametros SinFecha(Parametros p, QString* fecha) {
  // When the parameter is absent, fecha stays as it came, empty in these tests, so the caller's
  // check of the date fails. The loop stops after the removal, since the later indexes have
  // shifted.
  for (qsizetype i = 0; i < p.size(); ++i)
    if (p[i].first == u"FechaHoraEnviadoTORVANE") {
      *fecha = p[i].second;
      p.removeAt(i);
      break;
    }
  return p;
}

TEST_F(RegistroDevolucionTest, TheFirstItemOpensTheReturnThenAddsItsLineTheSecondOnlyALine) {
  const ResultadoRegistroDevolucion primero = Agregar(2);
  ASSERT_TRUE(primero.LineaAceptada) << primero.Mensaje.toStdString();
  EXPECT_TRUE(primero.EncabezadoCreado);
  const QString id = QString::number(primero.IdDevolucion);
  // The returned quantity is asked for before the header is sent, so an item that exceeds what was
  // sold does not leave an empty return open.
  EXPECT_EQ(Operaciones(), QStringList({"ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
                                        "AgregarDevolucionRetornaIdIntegrada",
                                        "AgregarDetalleDevolucionRetornaIdDetalleDevolucion"}));
  QString fecha;
  // List equality covers the order as well as the values. The order is particular to the
  // operation: the header sends clave before usuario, the line sends usuario before clave. The
  // amounts are 0 because the header goes out before it has a line.
  EXPECT_EQ(SinFecha(ParametrosDe("AgregarDevolucionRetornaIdIntegrada"), &fecha),
            Parametros({{"licencia", "demo"},
                        {"clave", "secreto1"},
                        {"usuario", "cajero1"},
                        {"idDispositivo", "WINDOWS"},
                        {"IdAlmacen", "1"},
                        {"IdCliente", "2"},
                        {"IdVendedor", "7"},
                        {"IdEstatusDevolucion", "1"},
                        {"SubTotal", "0"},
                        {"ImporteTotal", "0"},
                        {"ImporteImpuestos", "0"},
                        {"ImporteImpuestoEspeciales", "0"},
                        {"CantidadProductos", "0"},
                        {"Referencia", "Ticket 1"},
                        {"EnUso", "false"},
                        {"IdUsuarioEnUso", "0"},
                        {"IdDocumentoTORVANE", "0"},
                        {"EnviadoATORVANE", "false"},
                        {"IdUsuarioEnviaTORVANE", "0"},
                        {"PorcDescuento", "0"},
                        {"ImporteDescuento", "0"},
                        {"Observaciones", "Caja dañada"},
                        {"ClaveMonedaExtranjera", ""},
                        {"ValorTipoCambio", "0"},
                        {"IdRazonDevolucion", "1"},
                        {"Serie", "DEV"},
                        {"Folio", "41"},
                        {"IdCaja", "9"},
                        {"CorteCaja", "false"}}));
  EXPECT_TRUE(fecha.startsWith(u"2026-03-10T10:00:00")) << fecha.toStdString();
  QString fechaLinea;
  // 2 × 10.00 = 20.00, less 10 % is 18.00, less 5 % is 17.10. importeDescuento is the whole
  // difference, 2.90, although porcDescuento carries the 10 alone. IVA is 17.10 × 0.16 = 2.736,
  // sent as 2.74, and 17.10 + 2.74 = 19.84.
  EXPECT_EQ(SinFecha(ParametrosDe("AgregarDetalleDevolucionRetornaIdDetalleDevolucion"), &fechaLinea),
            Parametros({{"licencia", "demo"},
                        {"usuario", "cajero1"},
                        {"clave", "secreto1"},
                        {"idDispositivo", "WINDOWS"},
                        {"idDevolucion", id},
                        {"idAlmacen", "1"},
                        {"idProducto", "104"},
                        {"cantidad", "2"},
                        {"precioUnitario", "10"},
                        {"porcDescuento", "10"},
                        {"importeDescuento", "2.9"},
                        {"importeImpuestos", "2.74"},
                        {"importeImpuestosEspeciales", "0"},
                        {"subTotal", "17.1"},
                        {"importe", "19.84"},
                        {"observaciones", ""},
                        {"idDetalleDocumentoTORVANE", "0"},
                        {"idUsuarioEnviaTORVANE", "0"},
                        {"IdRazonDevolucion", "2"},
                        {"IdDetallePedido", "6001"}}));
  // Header and line carry the same time, the one handed to PrepararRegistroDevolucion, so a single
  // request has a single date.
  EXPECT_EQ(fechaLinea, fecha);
  EXPECT_EQ(estado.IdDevolucionActual, primero.IdDevolucion);
  EXPECT_EQ(estado.EstatusDevolucion, "ABIERTA");
  EXPECT_EQ(estado.IdDetalleDevolucionActual, primero.IdDetalleDevolucion);
  EXPECT_EQ(Folio(), "42");  // advanced as soon as the header was in

  servidor.Limpiar();
  const ResultadoRegistroDevolucion segundo = Agregar(1);
  ASSERT_TRUE(segundo.LineaAceptada) << segundo.Mensaje.toStdString();
  EXPECT_FALSE(segundo.EncabezadoCreado);
  EXPECT_EQ(Operaciones(), QStringList({"ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido",
                                        "AgregarDetalleDevolucionRetornaIdDetalleDevolucion"}));
  // Position 4 comes after the three credentials and the device. The second line must name the
  // return that the first item opened.
  EXPECT_EQ(ParametrosDe("AgregarDetalleDevolucionRetornaIdDetalleDevolucion").value(4),
            std::pair(QStringLiteral("idDevolucion"), id));
  // The open return stays at folio 41, and adding a line does not move the stored 42.
  EXPECT_EQ(estado.FolioDevolucion, 41);
  EXPECT_EQ(Folio(), "42");
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(RegistroDevolucionTest, ARefusedHeaderShowsItsMessageAndSendsNoLine) {
  // A status other than 0 is a definite refusal, so the folio is free again: the database still
  // reads 41, the state has no return open, and the back office's own text reaches the screen.
  servidor.Programar("AgregarDevolucionRetornaIdIntegrada",
                     {Guion::Modo::EstadoDistinto, 7, QStringLiteral("Almacén cerrado")});
  const ResultadoRegistroDevolucion r = Agregar(2);
  EXPECT_FALSE(r.LineaAceptada);
  EXPECT_EQ(r.Mensaje, QStringLiteral("Almacén cerrado"));
  EXPECT_FALSE(Operaciones().contains("AgregarDetalleDevolucionRetornaIdDetalleDevolucion"));
  EXPECT_EQ(estado.IdDevolucionActual, 0);
  EXPECT_EQ(estado.EstatusDevolucion, "");
  EXPECT_EQ(Folio(), "41");
}

// The request would drop such a character without a word: nothing is sent.
TEST_F(RegistroDevolucionTest, RemarksWithAControlCharacterAreRefusedBeforeAnyCall) {
  const ResultadoRegistroDevolucion r = Agregar(2, QStringLiteral("Caja\u0007 dañada"));
  EXPECT_FALSE(r.LineaAceptada);
  EXPECT_EQ(r.Mensaje,
            QStringLiteral("El campo Observaciones contiene un carácter de control que no se puede "
                           "enviar; bórrelo e intente de nuevo"));
  // The quantity query may have run; what must be missing is a call that writes, and both of those
  // have names that begin with Agregar.
  EXPECT_TRUE(Operaciones().filter(QStringLiteral("Agregar")).isEmpty())
      << Operaciones().join(u',').toStdString();
  EXPECT_EQ(estado.IdDevolucionActual, 0);
  EXPECT_EQ(Folio(), "41");
}

// The header and its line are two separate writes, with nothing undone when the second is refused.
// The return keeps its id and its folio, so the next item can go into it without opening another.
TEST_F(RegistroDevolucionTest, AnAcceptedHeaderIsOpenEvenWhenItsFirstLineIsRefused) {
  servidor.Programar("AgregarDetalleDevolucionRetornaIdDetalleDevolucion",
                     {Guion::Modo::EstadoDistinto, 3, QStringLiteral("Producto bloqueado")});
  const ResultadoRegistroDevolucion r = Agregar(2);
  EXPECT_FALSE(r.LineaAceptada);
  EXPECT_EQ(r.Mensaje, QStringLiteral("Producto bloqueado"));
  EXPECT_NE(estado.IdDevolucionActual, 0);
  EXPECT_EQ(estado.EstatusDevolucion, "ABIERTA");
  EXPECT_EQ(Folio(), "42");
}

// The answer of `operacion` is lost after the back office kept the write:
// the screen adopts what it holds, and the next item goes on from there.
void AdoptaLoQueGuarda(RegistroDevolucionTest& p, const char* operacion);

TEST_F(RegistroDevolucionTest, ALostHeaderAnswerIsReadBackAndAdopted) {
  AdoptaLoQueGuarda(*this, "AgregarDevolucionRetornaIdIntegrada");
}

TEST_F(RegistroDevolucionTest, ALostLineAnswerIsReadBackAndAdopted) {
  AdoptaLoQueGuarda(*this, "AgregarDetalleDevolucionRetornaIdDetalleDevolucion");
}

TEST_F(RegistroDevolucionTest, AHeaderThatCannotBeReadBackIsLookedForBeforeTheNextItem) {
  // Two scripts are needed for an uncertain header: the write is kept but its answer lost, and the
  // search that would read it back fails as well. If the search worked, the header would be
  // adopted at once.
  servidor.Programar("AgregarDevolucionRetornaIdIntegrada", {Guion::Modo::PierdeRespuesta});
  servidor.Programar("ObtenerDevolucionesPorFechasPorIdAlmacen", {Guion::Modo::Falla});
  const ResultadoRegistroDevolucion r = Agregar(2);
  EXPECT_FALSE(r.LineaAceptada);
  EXPECT_FALSE(r.Mensaje.isEmpty());
  EXPECT_TRUE(estado.EncabezadoIncierto);
  // An id of 0 alone would mean that no return is open, and the next item would send a second
  // header. EncabezadoIncierto is what tells the two situations apart.
  EXPECT_EQ(estado.IdDevolucionActual, 0);

  servidor.Limpiar();
  const ResultadoRegistroDevolucion otra = Agregar(2);
  ASSERT_TRUE(otra.LineaAceptada) << otra.Mensaje.toStdString();
  // EncabezadoCreado means that the return became open with this item, even though no header was
  // sent this time: the stored one was found and adopted.
  EXPECT_TRUE(otra.EncabezadoCreado);
  EXPECT_EQ(Operaciones().count("AgregarDevolucionRetornaIdIntegrada"), 0);
  EXPECT_EQ(estado.EstatusDevolucion, "ABIERTA");
  EXPECT_EQ(Folio(), "42");
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

// A header whose answer was lost and could not be read back may be stored:
// its folio stays taken, so the next return, after "Nueva Devolución",
// never repeats its series and folio. A header the back office surely did
// not keep gives its folio back.
TEST_F(RegistroDevolucionTest, ANewReturnAfterAnUncertainHeaderTakesTheNextFolio) {
  servidor.Programar("AgregarDevolucionRetornaIdIntegrada", {Guion::Modo::PierdeRespuesta});
  servidor.Programar("ObtenerDevolucionesPorFechasPorIdAlmacen", {Guion::Modo::Falla});
  ASSERT_FALSE(Agregar(2).LineaAceptada);
  ASSERT_TRUE(estado.EncabezadoIncierto);
  // The stored folio has moved on although the state has no return id, because folio 41 may
  // already be in use at the back office.
  EXPECT_EQ(Folio(), "42");

  // "Nueva Devolución": the reset, the stored series and folio, the same sale.
  servidor.Limpiar();
  estado.Limpiar();
  ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, venta).value());
  // Reads 42 from the database, which the uncertain header left there. The header checked below
  // must carry this folio, and once it is accepted 43 is stored.
  const auto serieFolio = ObtenerSerieFolioDevolucion(t.conexion, t.contexto.Usuario).value();
  estado.SerieDevolucion = serieFolio.Serie;
  estado.FolioDevolucion = serieFolio.Folio;
  const ResultadoRegistroDevolucion otra = Agregar(1);
  ASSERT_TRUE(otra.LineaAceptada) << otra.Mensaje.toStdString();
  EXPECT_TRUE(otra.EncabezadoCreado);
  const Parametros encabezado = ParametrosDe("AgregarDevolucionRetornaIdIntegrada");
  EXPECT_TRUE(encabezado.contains(std::pair(QStringLiteral("Folio"), QStringLiteral("42"))));
  EXPECT_EQ(Folio(), "43");
  EXPECT_EQ(servidor.Anomalias(), QStringList());

  // A header that failed and is not found by the read-back was not kept.
  servidor.Limpiar();
  estado.Limpiar();
  ElegirVentaDevolucion(t.conexion, t.contexto, estado, LeerVentaDevolucion(t.conexion, venta).value());
  // Here the write fails and the search answers without finding it, so its fate is known. The
  // state is not marked uncertain, and the stored folio reads 43 as it did before the attempt.
  servidor.Programar("AgregarDevolucionRetornaIdIntegrada", {Guion::Modo::Falla});
  const ResultadoRegistroDevolucion fallida = Agregar(1);
  EXPECT_FALSE(fallida.LineaAceptada);
  EXPECT_FALSE(estado.EncabezadoIncierto);
  EXPECT_EQ(Folio(), "43");
}

TEST_F(RegistroDevolucionTest, TheQuantityIsCheckedAgainstWhatTheBackOfficeHolds) {
  ASSERT_TRUE(Agregar(2).LineaAceptada);
  servidor.Limpiar();
  // 5 sold less the 2 already recorded leaves 3, so 4 are refused. The limit comes from the back
  // office's count and not from the rows on the screen.
  EXPECT_EQ(Agregar(4).Mensaje, QStringLiteral("Solo puede devolver 3 más"));
  EXPECT_FALSE(Operaciones().contains("AgregarDetalleDevolucionRetornaIdDetalleDevolucion"));

  // Without the count there is no way to tell what may still be returned, so a failed query stops
  // the item instead of letting it through.
  servidor.Programar("ObtenerCantidadDevueltaPorIdProductoPorIdDetPedido", {Guion::Modo::Falla});
  const ResultadoRegistroDevolucion fallida = Agregar(1);
  EXPECT_FALSE(fallida.LineaAceptada);
  EXPECT_TRUE(fallida.Mensaje.contains(u"Error al obtener cantidad producto devuelto : "))
      << fallida.Mensaje.toStdString();
  EXPECT_FALSE(Operaciones().contains("AgregarDetalleDevolucionRetornaIdDetalleDevolucion"));
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(RegistroDevolucionTest, AnItemIsRefusedBeforeAnyCallWhenItCannotBeValued) {
  // The last case deletes the returns register and nothing restores it, so a new case that needs
  // the register has to go before it.
  const struct {
    const char* caso;
    const char* sql;
    bool sinVenta;
    const char* codigo;
    double cantidad;
    QString esperado;
  } casos[] = {
      {"no sale", "", true, "PAN-CONCHA", 1, QStringLiteral("Indique una Venta")},
      {"below one", "", false, "PAN-CONCHA", 0.4, QStringLiteral("Indique una cantidad válida de productos")},
      {"unknown product", "", false, "NO-EXISTE", 1, QStringLiteral("No se encontró el código del producto")},
      {"no returns register", "DELETE FROM idsInformacionVendedor WHERE TipoCaja = 2", false, "PAN-CONCHA", 1,
       QStringLiteral("No cuenta con caja de devoluciones asignada")},
  };
  for (const auto& c : casos) {
    // Works on a copy, so clearing the sale for one case does not carry over to the next.
    EstadoDevolucion e = estado;
    if (c.sinVenta) e.IdVentaDevolucion = 0;
    if (*c.sql) t.conexion.Ejecutar(c.sql);
    const auto r = PrepararRegistroDevolucion(
        t.conexion, t.contexto, e, {EntradaDevolucion::Manual, QString::fromLatin1(c.codigo), c.cantidad}, {},
        {}, AhoraDevolucion());
    ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.caso;
    EXPECT_EQ(std::get<QString>(r), c.esperado) << c.caso;
  }
  // PrepararRegistroDevolucion does not receive the port; it decides from the database and the
  // state alone, which is why these refusals cost no request.
  EXPECT_TRUE(servidor.Peticiones().isEmpty());
}

// The line picked in the "Manual" pickers does not carry over to a scanned code.
TEST_F(RegistroDevolucionTest, TheCodeEntryTakesTheProductsFirstLine) {
  // A second line of product 104 in the same sale, with id 6002. The state points at it, so the
  // manual entry is valued on 6002, while the scanned code goes to 6001, the product's first line.
  const int otra = t.Linea(venta, 104, 1, 7, 6002);
  estado.IdDetalleVentaDevolucion = otra;
  const auto manual =
      PrepararRegistroDevolucion(t.conexion, t.contexto, estado, {EntradaDevolucion::Manual, "PAN-CONCHA", 1},
                                 {}, {}, AhoraDevolucion());
  const auto codigo =
      PrepararRegistroDevolucion(t.conexion, t.contexto, estado, {EntradaDevolucion::Codigo, "PAN-CONCHA", 1},
                                 {}, {}, AhoraDevolucion());
  EXPECT_EQ(std::get<SolicitudRegistroDevolucion>(manual).Valoracion.IdDetallePedido, 6002);
  EXPECT_EQ(std::get<SolicitudRegistroDevolucion>(codigo).Valoracion.IdDetallePedido, kDetallePedido);
}

// Takes the operation whose answer is lost, so one set of checks serves the header and the line.
// ASSERT returns from this function alone, which is why the tests call it as their last step.
void AdoptaLoQueGuarda(RegistroDevolucionTest& p, const char* operacion) {
  p.servidor.Programar(QString::fromLatin1(operacion), {Guion::Modo::PierdeRespuesta});
  const ResultadoRegistroDevolucion r = p.Agregar(2);
  ASSERT_TRUE(r.LineaAceptada) << r.Mensaje.toStdString();
  // The write must have been sent once: repeating it after a lost answer would store it twice.
  EXPECT_EQ(p.Operaciones().count(QString::fromLatin1(operacion)), 1);
  EXPECT_EQ(p.estado.EstatusDevolucion, "ABIERTA");
  EXPECT_EQ(p.Folio(), "42");
  // What the back office holds is what the screen now has.
  QList<int> conFolio;
  // Searches the stored returns for series DEV and folio 41 and expects exactly one id. A header
  // sent twice would give two ids here.
  for (const auto& d : p.puerto.ObtenerDevoluciones(AhoraDevolucion(), AhoraDevolucion().addDays(1), 1, 1))
    if (d.Serie == u"DEV" && d.Folio == 41) conFolio << d.IdDevolucion;
  EXPECT_EQ(conFolio, QList<int>{p.estado.IdDevolucionActual});
  const auto lineas = p.puerto.ObtenerDetalleDevolucion(p.estado.IdDevolucionActual);
  // The answer has one entry more than the lines recorded: one item gives 2 entries with its line
  // at index 1, and after the second item there are 3.
  ASSERT_EQ(lineas.size(), 2);
  EXPECT_EQ(QString::number(lineas[1].IdDetalleDevolucion), p.estado.IdDetalleDevolucionActual);

  p.servidor.Limpiar();
  ASSERT_TRUE(p.Agregar(1).LineaAceptada);
  EXPECT_EQ(p.Operaciones().count("AgregarDevolucionRetornaIdIntegrada"), 0);
  EXPECT_EQ(p.puerto.ObtenerDetalleDevolucion(p.estado.IdDevolucionActual).size(), 3);
  EXPECT_EQ(p.servidor.Anomalias(), QStringList());
}

// The fake's own checks, which the tests above rely on to see a fault.
TEST(BackofficeDevoluciones, FlagsCredentialsOutOfOrderRepeatedHeadersAndOverReturnedLines) {
  // Two units are sold on the line. The first header and a line of 1.5 are within the rules, so
  // the list of anomalies must be empty before the faults below are provoked.
  BackofficeFalso servidor;
  servidor.Iniciar();
  servidor.Vendido(kDetallePedido, 2);
  PuertoDevolucionesSoap puerto{servidor.UrlBase(), kCajero, QStringLiteral("WINDOWS")};
  backoffice::DatosAgregarDevolucionRetornaIdIntegrada encabezado;
  encabezado.Serie = QStringLiteral("DEV");
  encabezado.Folio = 41;
  encabezado.IdEstatusDevolucion = 1;
  const int id = puerto.AgregarDevolucion(encabezado)->valorRespuesta.toInt();
  backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion linea;
  linea.idDevolucion = id;
  linea.idProducto = 104;
  linea.IdDetallePedido = kDetallePedido;
  linea.cantidad = backoffice::soap::Decimal::DesdeDouble(1.5);
  linea.FechaHoraEnviadoTORVANE = AhoraDevolucion();
  ASSERT_EQ(puerto.AgregarDetalleDevolucion(linea)->idRespuesta, 0);
  EXPECT_EQ(puerto.ObtenerCantidadDevuelta(104, kDetallePedido)->valorRespuesta, "1.5");
  EXPECT_EQ(servidor.Anomalias(), QStringList());

  puerto.AgregarDevolucion(encabezado);    // the same series and folio again
  // The line is sent again unchanged, so 1.5 + 1.5 = 3 against 2 sold. The fake notes the anomaly
  // but still records the line, as the count of 3 further down shows.
  puerto.AgregarDetalleDevolucion(linea);  // 3 of 2 sold
  const backoffice::soap::ClienteSoap cliente(QStringLiteral("wsDevoluciones"), servidor.UrlBase());
  // The call is put together by hand to place usuario before clave, an order this operation does
  // not accept. The fake answers with a status other than 0 and leaves the return as it was, so
  // its 3 units still count.
  const auto desordenada = cliente.Registro<backoffice::respuesta>(
      QStringLiteral("ActualizarEstatusDevolucion"), {backoffice::soap::Licencia(kCajero),
                                                      backoffice::soap::Usuario(kCajero),
                                                      backoffice::soap::Clave(kCajero),
                                                      {"idDispositivo", QStringLiteral("WINDOWS")},
                                                      {"IdDevolucion", id},
                                                      {"IdEstatusDevolucion", 3}});
  EXPECT_NE(desordenada->idRespuesta, 0);
  const QStringList anomalias = servidor.Anomalias();
  // The size is asserted before the entries are read by index; they stand in the order in which
  // the faults were provoked.
  ASSERT_EQ(anomalias.size(), 3) << anomalias.join(u'\n').toStdString();
  EXPECT_TRUE(anomalias[0].contains(u"serie DEV y folio 41 repetidos"));
  EXPECT_TRUE(anomalias[1].contains(u"devuelve 3 de 2 vendidos"));
  EXPECT_TRUE(anomalias[2].contains(u"ActualizarEstatusDevolucion: credenciales en otro orden"));

  // A cancelled return gives its quantity back.
  EXPECT_EQ(puerto.ObtenerCantidadDevuelta(104, kDetallePedido)->valorRespuesta, "3");
  backoffice::GetwsDevolucionesSoap(servidor.UrlBase())
      .CancelarDevolucion(kCajero, QStringLiteral("WINDOWS"), id);
  EXPECT_EQ(puerto.ObtenerCantidadDevuelta(104, kDetallePedido)->valorRespuesta, "0");
}

}  // namespace
}  // namespace zarvo::pruebas
