/*
 * Checks the text of a return's receipt at two levels. The composer tests pass settings, a request
 * and return lines straight to ComponerTicketDevolucion and compare the list of lines it gives,
 * while the generator tests go through GenerarTicketDevolucion with an in-memory port that
 * supplies the lines and the stored return. Datos, Confirmada and DosLineas build the shared input
 * afresh on each call, so a test can change its copy without touching the others. Expected values
 * include trailing spaces, because the padding to the paper's width is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "returns/PuertoDevoluciones.h"
#include "returns/TicketDevolucion.h"

namespace zarvo::pruebas {
namespace {

using backoffice::clDetalleDevolucion;
using backoffice::clDevoluciones;
using backoffice::soap::Decimal;

// Cantidad, SubTotal and Importe are set independently, with nothing computed from the others, so
// callers must pass figures that agree. The receipt prints importe in its price column and adds up
// subtotal only for the Sub-Total line.
clDetalleDevolucion Linea(const char* numero, const char* producto, double cantidad, double subtotal,
                          double importe) {
  clDetalleDevolucion l;
  l.NumeroProducto = QString::fromUtf8(numero);
  l.Producto = QString::fromUtf8(producto);
  l.Cantidad = Decimal::DesdeDouble(cantidad);
  l.SubTotal = Decimal::DesdeDouble(subtotal);
  l.Importe = Decimal::DesdeDouble(importe);
  return l;
}

// Every switch on, a full branch, customer 0002.
DatosLocalesTicketDevolucion Datos() {
  DatosLocalesTicketDevolucion d;
  d.Contexto.IdEmpresa = 1;
  d.Contexto.ClaveMoneda = QStringLiteral("MXN");
  d.Contexto.DescripcionMoneda = QStringLiteral("PESOS");
  auto& k = d.Configuracion;
  k.Existe = true;
  // A switch counts as on only when its text is exactly "-1", so this base turns on every governed
  // line and a test then turns off the one it studies.
  k.RazonSocial = k.RFC = k.RegimenFiscal = k.LugarExpedicion = k.PrecioUnitario = k.SubTotal =
      k.ImporteTotal = k.ImporteConLetra = QStringLiteral("-1");
  k.CamposLugarExpedicion = QStringLiteral("Calle,NoExt,Colonia,Municipio,Estado,CP");
  k.MensajePie = QStringLiteral("Gracias por su compra<br/><br/>Vuelva pronto");
  k.AbrirCajon = k.CortarPapel = QStringLiteral("-1");
  d.EmpresaRazonSocial = QStringLiteral("Abarrotes La Esperanza");
  // The spaces around the ampersand are deliberate input: the full receipt expects them removed,
  // as AL&E850101AB1.
  d.EmpresaRFC = QStringLiteral("AL & E850101AB1");
  d.EmpresaRegimenFiscal = QStringLiteral("601 General de Ley");
  d.EmpresaCP = QStringLiteral("64000");
  d.EmpresaCorreo = QStringLiteral("contacto@esperanza.mx");
  d.Sucursales.append({QStringLiteral("Matriz"), QStringLiteral("Av. Juárez"), QStringLiteral("120"),
                       QStringLiteral("Centro"), QStringLiteral("Monterrey"), QStringLiteral("Nuevo León"),
                       QStringLiteral("64000"), QStringLiteral("8181234567")});
  d.NumeroCliente = QStringLiteral("0002");
  d.RazonSocialCliente = QStringLiteral("Tienda Doña Ana");
  return d;
}

// RellenaCadena's centring: half the missing width, rounded down, each side.
QString Centrada(const QString& texto) {
  // For "Gracias", (40 - 7) / 2 gives 16 spaces on each side and a line of 39, not 40. An odd gap
  // is never filled up, so expected values must not be padded to the full width.
  const QString lado((40 - texto.size()) / 2, u' ');
  return lado + texto + lado;
}

// A fixed local time keeps the results repeatable, and its single-digit month, minute and second
// show the zero padding: 10/03/2026 and 10:05:09.
const QDateTime kAhora(QDate(2026, 3, 10), QTime(10, 5, 9));

// In order: not a reprint, return id 160, series, folio and the time to print. The id is what the
// generator asks the port for; the composer tests never look it up.
SolicitudTicketDevolucion Confirmada() { return {false, 160, QStringLiteral("DEV"), 41, kAhora}; }

// The totals in the expected receipt come from these two lines: quantity 2 + 1.26 = 3.26, subtotal
// 18 + 26.46 = 44.46 and amount 18 + 30.69 = 48.69. Changing a figure here means changing those,
// and the amount in words too.
QList<clDetalleDevolucion> DosLineas() {
  return {Linea("PAN-CONCHA", "Concha de vainilla", 2, 18, 18),
          Linea("7501026005947", "Jabón de tocador 150 g", 1.26, 26.46, 30.69)};
}

TEST(TicketDevolucionTest, TheReceiptWithEverySwitchOnAndTwoLines) {
  const QStringList lineas = ComponerTicketDevolucion(Datos(), Confirmada(), std::nullopt, DosLineas());
  // Trailing spaces inside the literal count, so an editor that strips them breaks the test. Most
  // body lines are 40 wide, but the title has 22 characters and the line in words 44: its 34
  // characters with brackets get (45 - 34) / 2 = 5 spaces on each side.
  const std::string esperado = R"(  *** DEVOLUCIÓN ***  


Abarrotes La Esperanza                  
R.F.C: AL&E850101AB1                    
601 General de Ley                      
CP: 64000                               
Correo: contacto@esperanza.mx           
----------------------------------------
Sucursal: Matriz                        
Dirección: Av. Juárez, No. 120, Centro, 
Monterrey, Nuevo León, 64000            
Teléfono: 8181234567                    
----------------------------------------
Serie: DEV                    Folio: 41 

Cliente: 0002                           
Tienda Doña Ana                         

Fecha: 10/03/2026        Hora: 10:05:09 
----------------------------------------
ARTÍCULO           CANTIDAD       PRECIO
DESCRIPCIÓN                             
----------------------------------------
----------------------------------------

PAN-CONCHA             2.00      $18.00 
Concha de vainilla                      
7501026005947          1.26      $30.69 
Jabón de tocador 150 g                  
----------------------------------------
     Cantidad de P.                 3.26

     Sub-Total                   $ 44.46

     Total:                      $ 48.69

     (CUARENTA Y OCHO PESOS 69/100 MXN)     

         Gracias por su compra         

             Vuelva pronto             

.
.
.)";
  EXPECT_EQ(lineas.join(u'\n').toStdString(), esperado);
}

TEST(TicketDevolucionTest, EachSwitchShowsItsLineOnlyWhenItReadsMinusOne) {
  struct Caso {
    // A pointer to member lets one loop set a single column by name while the rest keep the "-1"
    // from Datos.
    QString ConfiguracionTicketDevolucion::*columna;
    const char* texto;
  };
  // Each text must occur in the line its switch governs and nowhere else. "$18.00" works because
  // the totals put a space after the sign, and "Total:" because the Sub-Total line has no colon.
  for (const Caso& c : {Caso{&ConfiguracionTicketDevolucion::RazonSocial, "Abarrotes La Esperanza"},
                        Caso{&ConfiguracionTicketDevolucion::RFC, "R.F.C: "},
                        Caso{&ConfiguracionTicketDevolucion::RegimenFiscal, "601 General de Ley"},
                        Caso{&ConfiguracionTicketDevolucion::LugarExpedicion, "Sucursal: Matriz"},
                        Caso{&ConfiguracionTicketDevolucion::PrecioUnitario, "$18.00"},
                        Caso{&ConfiguracionTicketDevolucion::SubTotal, "Sub-Total"},
                        Caso{&ConfiguracionTicketDevolucion::ImporteTotal, "Total:"},
                        Caso{&ConfiguracionTicketDevolucion::ImporteConLetra, "CUARENTA Y OCHO"}}) {
    // "1" and "True" look like on but must hide the line, just as the empty text does.
    for (const char* valor : {"-1", "1", "True", ""}) {
      SCOPED_TRACE(std::string(c.texto) + " = " + valor);
      DatosLocalesTicketDevolucion d = Datos();
      d.Configuracion.*c.columna = QString::fromLatin1(valor);
      const QString ticket = ComponerTicketDevolucion(d, Confirmada(), std::nullopt, DosLineas()).join(u'\n');
      // The view compares the characters; comparing the two char pointers with == would compare
      // addresses instead.
      EXPECT_EQ(ticket.contains(QString::fromUtf8(c.texto)), QByteArrayView(valor) == "-1");
      // What no switch governs is always there.
      EXPECT_TRUE(ticket.contains(u"CP: 64000"));
      EXPECT_TRUE(ticket.contains(u"Cantidad de P."));
      EXPECT_TRUE(ticket.contains(u"Vuelva pronto"));
    }
  }
}

TEST(TicketDevolucionTest, TheBranchLinesHoldOnlyThePartsNamed) {
  DatosLocalesTicketDevolucion d = Datos();
  // The names are separated by a space here and by commas in Datos, and both forms must be
  // understood.
  d.Configuracion.CamposLugarExpedicion = QStringLiteral("Calle CP");
  const QStringList lineas = ComponerTicketDevolucion(d, Confirmada(), std::nullopt, {});
  const qsizetype i = lineas.indexOf(QStringLiteral("Sucursal: Matriz").leftJustified(40));
  // indexOf gives -1 when the line is missing, and the checks below would then read the first
  // lines of the ticket instead.
  ASSERT_GE(i, 0);
  EXPECT_EQ(lineas[i + 1], QStringLiteral("Dirección: Av. Juárez, ").leftJustified(40));
  // The postal code opens the second line although "Dirección: Av. Juárez, 64000" would fit in 40,
  // so the break between the two address lines is not a plain wrap at the width.
  EXPECT_EQ(lineas[i + 2], QStringLiteral("64000").leftJustified(40));
}

TEST(TicketDevolucionTest, TheWordsAreCentredInAWidthThatGrowsWithTheirLength) {
  struct Caso {
    int letras;
    int ancho;
  };
  // The lengths leave out the brackets and sit on both sides of each step: 39 to 40 goes from 45
  // to 50, 46 to 47 from 50 to 60, and 59 to 60 from 60 to 80. With 47 letters the bracketed text
  // has 49, so 5 spaces go on each side and the line ends at 59.
  for (const Caso& c : {Caso{39, 45}, Caso{40, 50}, Caso{46, 50}, Caso{47, 60}, Caso{59, 60}, Caso{60, 80}}) {
    SCOPED_TRACE(c.letras);
    const QString palabras(c.letras, u'X');
    const QString linea = ImporteConLetraTicketDevolucion(palabras);
    const QString entre = u'(' + palabras + u')';
    if (c.ancho == 80) {
      EXPECT_EQ(linea, entre.leftJustified(80));
    } else {
      // Half the missing width, rounded down, on each side; cut to the
      // width (59 letters lose their closing bracket).
      const qsizetype lado = std::max<qsizetype>(0, (c.ancho - entre.size()) / 2);
      EXPECT_EQ(linea, (QString(lado, u' ') + entre + QString(lado, u' ')).left(c.ancho));
    }
  }
}

TEST(TicketDevolucionTest, TheFooterSplitsAtDoubleBreaksInAnyCase) {
  // The last case has four breaks in a row and blanks around the words: it must still give two
  // parts, trimmed, with no empty part between them.
  for (const char* pie : {"Gracias<br/><br/>Vuelva pronto", "Gracias<BR/><BR/>Vuelva pronto",
                          " Gracias <br/><br/><Br/><bR/>\tVuelva pronto\t"}) {
    SCOPED_TRACE(pie);
    DatosLocalesTicketDevolucion d = Datos();
    d.Configuracion.MensajePie = QString::fromLatin1(pie);
    const QStringList lineas = ComponerTicketDevolucion(d, Confirmada(), std::nullopt, {});
    // Every part is followed by an empty line, so two parts make four lines, and the three closing
    // dots bring the tail to seven.
    EXPECT_EQ(
        lineas.mid(lineas.size() - 7),
        QStringList({Centrada("Gracias"), QString(), Centrada("Vuelva pronto"), QString(), ".", ".", "."}));
  }
  DatosLocalesTicketDevolucion sinPie = Datos();
  sinPie.Configuracion.MensajePie.clear();
  const QStringList lineas = ComponerTicketDevolucion(sinPie, Confirmada(), std::nullopt, {});
  // No lines were passed, so the total is zero and its words come right before the empty line and
  // the dots: an empty footer adds no line of its own.
  EXPECT_TRUE(lineas[lineas.size() - 5].contains(u"CERO PESOS"));
  EXPECT_EQ(lineas.mid(lineas.size() - 4), QStringList({QString(), ".", ".", "."}));
}

TEST(TicketDevolucionTest, WithoutALayoutOnlyTheTitleIsComposed) {
  DatosLocalesTicketDevolucion d = Datos();
  // Resetting the whole configuration also clears Existe. The return's lines are passed all the
  // same, yet neither they nor the closing dots may appear.
  d.Configuracion = {};
  EXPECT_EQ(ComponerTicketDevolucion(d, Confirmada(), std::nullopt, DosLineas()),
            QStringList({QStringLiteral("  *** DEVOLUCIÓN ***  "), QString(), QString()}));
}

// Answers the reprint's two questions from memory.
class PuertoTicket : public PuertoDevoluciones {
 public:
  QList<backoffice::clPoliticaDevolucion> ObtenerPoliticasDevoluciones() override { return {}; }
  std::optional<backoffice::respuesta> ObtenerCantidadDevuelta(int, int) override { return {}; }
  std::optional<backoffice::respuesta> AgregarDevolucion(
      const backoffice::DatosAgregarDevolucionRetornaIdIntegrada&) override {
    return {};
  }
  std::optional<backoffice::respuesta> AgregarDetalleDevolucion(
      const backoffice::DatosAgregarDetalleDevolucionRetornaIdDetalleDevolucion&) override {
    return {};
  }
  QList<clDevoluciones> ObtenerDevoluciones(const QDateTime&, const QDateTime&, int, int) override {
    return {};
  }
  QList<clDetalleDevolucion> ObtenerDetalleDevolucion(int idDevolucion) override {
    // Throws before noting the id, so pedidas holds only the requests that were answered.
    if (sinRespuesta) throw std::runtime_error("conexión rechazada");
    pedidas << idDevolucion;
    // The answer opens with a blank row ahead of the real lines. The generator must drop it, since
    // the receipt after confirming is compared with one composed from DosLineas alone.
    return QList<clDetalleDevolucion>{clDetalleDevolucion{}} + DosLineas();
  }
  QList<clDevoluciones> ObtenerDevolucion(int idDevolucion) override {
    clDevoluciones estado;
    // The first row carries only the status and the second the return itself. Both come back even
    // when the status is a refusal, so the generator has to go by IdRespuesta and not by the
    // number of rows.
    estado.IdRespuesta = estadoDevolucion;
    clDevoluciones d;
    d.IdDevolucion = idDevolucion;
    d.Serie = QStringLiteral("DEV");
    d.Folio = 7;
    // Stored in UTC, unlike the request's local time, so a reprint has to convert it before
    // printing.
    d.FechaHoraAlta = QDateTime(QDate(2026, 3, 1), QTime(18, 15, 0), Qt::UTC);
    return {estado, d};
  }
  int estadoDevolucion = 0;
  bool sinRespuesta = false;
  QList<int> pedidas;
};

TEST(TicketDevolucionTest, AReprintTakesTheStoredSeriesFolioAndLocalDateAndTheLayoutsDrawerFlag) {
  struct Caso {
    const char* abrirCajon;
    bool abre;
  };
  for (const Caso& c : {Caso{"-1", true}, Caso{"0", false}, Caso{"", false}, Caso{"quizá", false}}) {
    SCOPED_TRACE(c.abrirCajon);
    PuertoTicket puerto;
    DatosLocalesTicketDevolucion d = Datos();
    d.Configuracion.AbrirCajon = QString::fromUtf8(c.abrirCajon);
    d.Configuracion.CortarPapel = QStringLiteral("0");
    // Series "X", folio 99 and kAhora are decoys: the stored "DEV", 7 and date must be printed in
    // their place.
    const auto r = GenerarTicketDevolucion(puerto, d, {true, 150, QStringLiteral("X"), 99, kAhora});
    ASSERT_TRUE(std::holds_alternative<TicketGenerado>(r));
    const TicketGenerado& ticket = std::get<TicketGenerado>(r);
    EXPECT_TRUE(ticket.Generado);
    EXPECT_EQ(ticket.AbrirCajon, c.abre);
    EXPECT_FALSE(ticket.CortarPapel);
    // The lines are asked for once, with the request's id.
    EXPECT_EQ(puerto.pedidas, QList<int>({150}));
    EXPECT_EQ(ticket.Lineas.mid(0, 3),
              QStringList({QStringLiteral("  *** REIMPRESIÓN ***  "), QString(), QString()}));
    // Converting here as well keeps the test valid in any time zone; at UTC-6, for example, the
    // ticket reads 12:15:00.
    const QDateTime local = QDateTime(QDate(2026, 3, 1), QTime(18, 15, 0), Qt::UTC).toLocalTime();
    // The two halves make a 40-wide line: 18 to the left, a space, 20 to the right and a closing
    // space.
    EXPECT_TRUE(ticket.Lineas.contains(QStringLiteral("Serie: DEV").leftJustified(18) + u' ' +
                                       QStringLiteral("Folio: 7").rightJustified(20) + u' '));
    EXPECT_TRUE(ticket.Lineas.contains(
        QStringLiteral("Fecha: %1").arg(local.toString("dd/MM/yyyy")).leftJustified(18) + u' ' +
        QStringLiteral("Hora: %1").arg(local.toString("HH:mm:ss")).rightJustified(20) + u' '));
  }
}

TEST(TicketDevolucionTest, AReprintWhoseReturnLookupIsRefusedLeavesOutItsHeaderOnly) {
  PuertoTicket puerto;
  // Any refusal would do as long as it is not 0, the status the other reprints run with. The port
  // still returns series "DEV" in its second row, and it must not be printed.
  puerto.estadoDevolucion = 3;
  const auto r = GenerarTicketDevolucion(puerto, Datos(), {true, 150, {}, 0, kAhora});
  ASSERT_TRUE(std::holds_alternative<TicketGenerado>(r));
  const QString ticket = std::get<TicketGenerado>(r).Lineas.join(u'\n');
  EXPECT_FALSE(ticket.contains(u"Serie: "));
  EXPECT_TRUE(ticket.contains(u"Sucursal: Matriz"));
  EXPECT_TRUE(ticket.contains(u"ARTÍCULO"));
  EXPECT_TRUE(ticket.contains(u"PAN-CONCHA"));
}

TEST(TicketDevolucionTest, TheReceiptAfterConfirmingTakesTheOpenReturnsOwnSeriesAndFolio) {
  PuertoTicket puerto;
  const auto r = GenerarTicketDevolucion(puerto, Datos(), Confirmada());
  ASSERT_TRUE(std::holds_alternative<TicketGenerado>(r));
  const TicketGenerado& ticket = std::get<TicketGenerado>(r);
  // The port would answer folio 7, so equality with a ticket composed from the request's folio 41
  // shows that the stored return is not used here.
  EXPECT_EQ(ticket.Lineas, ComponerTicketDevolucion(Datos(), Confirmada(), std::nullopt, DosLineas()));
  EXPECT_TRUE(ticket.AbrirCajon);
  EXPECT_TRUE(ticket.CortarPapel);
}

TEST(TicketDevolucionTest, NoAnswerGivesTheComposersMessageAndNothingToPrint) {
  PuertoTicket puerto;
  puerto.sinRespuesta = true;
  // Both modes fail at the same port call but must word the message differently, each followed by
  // the text of the exception.
  for (bool reimpresion : {false, true}) {
    SolicitudTicketDevolucion s = Confirmada();
    s.Reimpresion = reimpresion;
    const auto r = GenerarTicketDevolucion(puerto, Datos(), s);
    // Stops the test if a ticket came back, since std::get for the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<QString>(r));
    EXPECT_TRUE(std::get<QString>(r).contains(reimpresion
                                                  ? u"Error al generar reimpresión de ticket devolución : "
                                                  : u"Error al generar el ticket de devolución : "));
    EXPECT_TRUE(std::get<QString>(r).contains(u"conexión rechazada"));
  }
}

}  // namespace
}  // namespace zarvo::pruebas
