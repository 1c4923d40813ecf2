/*
 * Checks the printed ticket of a cash deposit or withdrawal, first its text and then its loading.
 * The layout tests call ComponerTicketDepositoRetiro with a context built in memory and compare
 * the whole ticket line by line. The loading tests call GenerarTicketDepositoRetiro on a store,
 * which has to find the layout, the register's name and the currency's words by itself. Its
 * outcome is seen in the Generado flag, the lines and the notices that AvisosGrabador collects.
 * ContextoCompleto and Deposito give the starting values, and a test changes only what it is
 * about.
 */
#include <gtest/gtest.h>

#include "core/Sesion.h"
#include "register/AlmacenRegistro.h"
#include "register/LNSkims.h"
#include "register/TicketDepositoRetiro.h"
#include "support/AvisosGrabador.h"
#include "support/VentasGuardadas.h"

namespace zarvo {
namespace {

const QDateTime kAhora(QDate(2026, 3, 10), QTime(8, 5, 30));

// Everything switched on, with values chosen so that trimming and cutting show in the print. The
// second layout test starts from this and switches things off.
ContextoTicketDepositoRetiro ContextoCompleto() {
  ContextoTicketDepositoRetiro c;
  // A reference into c, so the settings below land in the context that is returned.
  TConfiguracionTicket& k = c.Configuracion;
  k.IdTicketServidor = 1;
  k.RazonSocial = k.RFC = k.RegimenFiscal = k.CP = k.CorreoContacto = true;
  k.LugarExpedicion = k.TelefonoAlmacen = k.ImporteConLetra = true;
  // With "A" the address lines come from the Almacen values below.
  k.FuenteLugarExpedicion = QStringLiteral("A");
  // The six fields share three printed lines: the street, then number and colonia, then
  // municipality, state and postal code.
  k.CamposLugarExpedicion = QStringLiteral("Calle,NoExt,Colonia,Municipio,Estado,CP");
  // Two breaks in a row leave one empty line between the two texts on the ticket.
  k.MensajePie = QStringLiteral("Gracias por su visita<BR/><BR/>Vuelva pronto");
  c.Empresa.IdEmpresa = 1;
  c.Empresa.RazonSocial = QStringLiteral("Abarrotes La Esperanza");
  // The blanks around the ampersand are there on purpose: the ticket prints AES&010101AB1.
  c.Empresa.RFC = QStringLiteral("AES & 010101AB1");
  c.Empresa.RegimenFiscal = QStringLiteral("601 General de Ley");
  c.Empresa.CP = QStringLiteral("64000");
  c.Empresa.CorreoContacto = QStringLiteral("caja@esperanza.mx");
  c.Almacen.Nombre = QStringLiteral("Centro");
  c.Almacen.Calle = QStringLiteral("Av. Juárez");
  c.Almacen.NoExt = QStringLiteral("120");
  c.Almacen.Colonia = QStringLiteral("Centro");
  c.Almacen.Municipio = QStringLiteral("Monterrey");
  c.Almacen.Estado = QStringLiteral("NL");
  c.Almacen.CP = QStringLiteral("64000");
  c.Almacen.Telefono = QStringLiteral("8112345678");
  // Longer than its place on the ticket, which keeps 12 characters: "Caja Princip". The user's
  // name below is cut to 8, "supervis".
  c.NombreCaja = QStringLiteral("Caja Principal Norte");
  c.Usuario = QStringLiteral("supervisora");
  // The blank after the sign does not reach the ticket: 1250.5 prints as $1,250.50.
  c.FormatoMoneda = QStringLiteral("$ #,##0.00");
  c.Ahora = kAhora;
  return c;
}

// Filled by position. The first two numbers make the folio, printed as 3-2; the second of them is
// Numero.
DatosTicketDepositoRetiro Deposito() {
  return {3,
          2,
          1250.5,
          kSkimDeposito,
          QStringLiteral("Fondo de caja"),
          QStringLiteral("MXN"),
          QStringLiteral("PESOS")};
}

// Rules and left-aligned lines are 40 characters wide. Centred lines need not be: the footer gets
// the same whole number of blanks on both sides, so 21 characters become 9 + 21 + 9 = 39.
const QString kGuiones(40, QLatin1Char('-'));

// Line by line, so a failure names the line and shows both texts.
void CompararLineas(const QStringList& lineas, const QStringList& esperado) {
  // Runs to the longer list. QStringList::value gives an empty string past the end, so a missing
  // line is reported and not read out of range.
  for (qsizetype i = 0; i < std::max(lineas.size(), esperado.size()); ++i)
    EXPECT_EQ(lineas.value(i).toStdString(), esperado.value(i).toStdString()) << "line " << i;
  // Still needed after the loop: a missing or extra line that is itself empty compares equal there
  // and shows only in the count.
  EXPECT_EQ(lineas.size(), esperado.size());
}

TEST(TicketDepositoRetiro, DepositWithEverySwitchOn) {
  // Blanks at the end of a line are part of the expected text. An empty string and a line of 40
  // blanks are different lines, so neither may be tidied into the other.
  const QStringList esperado{"Abarrotes La Esperanza                  ",
                             "R.F.C: AES&010101AB1                    ",
                             "601 General de Ley                      ",
                             "CP: 64000                               ",
                             "Correo: caja@esperanza.mx               ",
                             kGuiones,
                             "Sucursal: Centro                        ",
                             "Av. Juárez                              ",
                             "No. 120 Centro                          ",
                             "Monterrey NL 64000                      ",
                             "Teléfono: 8112345678                    ",
                             kGuiones,
                             "Caja: Caja Princip                      ",
                             "Folio: 3-2                              ",
                             "Fecha: 10/03/2026        Hora: 08:05:30 ",
                             "Vendedor: supervis                      ",
                             kGuiones,
                             "         == DEPÓSITO DE EFECTIVO ==         ",
                             "",
                             kGuiones,
                             "Fondo de caja             $1,250.50 MXN ",
                             kGuiones,
                             "",
                             "",
                             "   (MIL DOSCIENTOS CINCUENTA PESOS 50/100 MXN)   ",
                             "",
                             "         Gracias por su visita         ",
                             "",
                             "             Vuelva pronto             ",
                             "",
                             ".",
                             ".",
                             ".",
                             ".",
                             "."};
  const QStringList lineas = ComponerTicketDepositoRetiro(Deposito(), ContextoCompleto());
  CompararLineas(lineas, esperado);
}

TEST(TicketDepositoRetiro, BareLayoutWithdrawalOfZero) {
  ContextoTicketDepositoRetiro c = ContextoCompleto();
  TConfiguracionTicket& k = c.Configuracion;
  // The switches for the place of issue and for the amount in words stay on; the expected lines
  // show what these do when they have little or nothing to print.
  k.RazonSocial = k.RFC = k.RegimenFiscal = k.CP = k.CorreoContacto = k.TelefonoAlmacen = false;
  k.FuenteLugarExpedicion = QStringLiteral("E");
  // With no fields chosen, the address block shrinks to two blank lines between its rules.
  k.CamposLugarExpedicion.clear();
  // Only blanks and breaks, in lower case this time: the footer then adds no lines at all.
  k.MensajePie = QStringLiteral(" <br/><br/> ");
  DatosTicketDepositoRetiro d = Deposito();
  // The heading follows this type and not the concept, which is why the concept below can read
  // "Depósito/Banco" on a withdrawal.
  d.IdTipoSkim = kSkimRetiro;
  // Zero still prints as $0.00 MXN, but the line with the amount in words is left out.
  d.Importe = 0;
  d.Numero = 1;
  d.Concepto = QStringLiteral("Depósito/Banco");
  const QString blanca(40, QLatin1Char(' '));
  const QStringList esperado{kGuiones,
                             blanca,
                             blanca,
                             kGuiones,
                             "Caja: Caja Princip                      ",
                             "Folio: 3-1                              ",
                             "Fecha: 10/03/2026        Hora: 08:05:30 ",
                             "Vendedor: supervis                      ",
                             kGuiones,
                             "          == RETIRO DE EFECTIVO ==          ",
                             "",
                             kGuiones,
                             "Depósito/Banco                $0.00 MXN ",
                             kGuiones,
                             "",
                             "",
                             ".",
                             ".",
                             ".",
                             ".",
                             "."};
  const QStringList lineas = ComponerTicketDepositoRetiro(d, c);
  CompararLineas(lineas, esperado);
}

// Holds the store, the session's register and the recorder of notices. No ticket layout is stored
// here, so a test that wants a ticket must add one.
class CargaTicketDepositoRetiro : public ::testing::Test {
 protected:
  CargaTicketDepositoRetiro() {
    caja.IdEmpresaActual = pruebas::AlmacenRegistro::kEmpresa;
    caja.CajaActual.IdCaja = pruebas::AlmacenRegistro::kCaja;
    // The name printed on the ticket comes from this row, whose id has to match the session's
    // register.
    almacen.conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdCaja, Caja, TipoCaja, IdEmpresa) VALUES (7, 'Caja 7', 1, 1)");
  }
  pruebas::AlmacenRegistro almacen;
  ContextoCaja caja;
  pruebas::AvisosGrabador avisos;
};

// A company without a layout is a normal case and not an error, so the user gets no notice.
TEST_F(CargaTicketDepositoRetiro, NoLayoutPrintsNothingAndSaysNothing) {
  const auto t =
      GenerarTicketDepositoRetiro(almacen.conexion, caja, avisos, QStringLiteral("ana"), Deposito(), kAhora);
  EXPECT_FALSE(t.Generado);
  EXPECT_TRUE(t.Lineas.isEmpty());
  EXPECT_TRUE(avisos.mensajes.isEmpty());
}

TEST_F(CargaTicketDepositoRetiro, ReadsRegisterNameCurrencyWordsAndPrinterFlags) {
  pruebas::VentasGuardadas ventas(almacen.conexion);
  // Only two switches are turned on; AbrirCajon is left alone, so the test can tell the two
  // printer flags apart.
  TConfiguracionTicket k;
  k.TipoConfiguracionTicket = 1;
  k.IdEmpresa = 1;
  k.IdTicketServidor = 5;
  k.ImporteConLetra = k.CortarPapel = true;
  ventas.ConfiguracionTicket(k);
  ventas.Moneda(2, QStringLiteral("USD"), QStringLiteral("Dolar"), QStringLiteral("DOLARES"));
  DatosTicketDepositoRetiro d = Deposito();
  d.ClaveMoneda = QStringLiteral("USD");
  // Without a description in the data, the word DOLARES can come only from the currency row stored
  // above.
  d.DescripcionMoneda.clear();
  d.Importe = 20;
  const auto t =
      GenerarTicketDepositoRetiro(almacen.conexion, caja, avisos, QStringLiteral("ana"), d, kAhora);
  ASSERT_TRUE(t.Generado);
  EXPECT_TRUE(t.CortarPapel);
  EXPECT_FALSE(t.AbrirCajon);
  // QStringList::contains compares whole lines, so the padding has to match as well.
  EXPECT_TRUE(t.Lineas.contains(QStringLiteral("Caja: Caja 7                            ")));
  EXPECT_TRUE(t.Lineas.contains(QStringLiteral("Fondo de caja                $20.00 USD ")));
  EXPECT_TRUE(t.Lineas.contains(QStringLiteral("         (VEINTE DOLARES 00/100 USD)         ")));
  EXPECT_TRUE(avisos.mensajes.isEmpty());
}

TEST_F(CargaTicketDepositoRetiro, AFailureIsShownTwiceAndPrintsNothing) {
  pruebas::VentasGuardadas ventas(almacen.conexion);
  TConfiguracionTicket k;
  k.TipoConfiguracionTicket = 1;
  k.IdEmpresa = 1;
  k.IdTicketServidor = 5;
  ventas.ConfiguracionTicket(k);
  // Done after the layout is stored. Without a layout the call would end quietly, as in the first
  // test, and never reach the failure.
  almacen.conexion.Ejecutar("DROP TABLE idsInformacionVendedor");
  const auto t =
      GenerarTicketDepositoRetiro(almacen.conexion, caja, avisos, QStringLiteral("ana"), Deposito(), kAhora);
  EXPECT_FALSE(t.Generado);
  // Stops the test here if the count is wrong, since the next lines index into the list. The
  // detailed message comes first, the general one second.
  ASSERT_EQ(avisos.mensajes.size(), 2);
  EXPECT_TRUE(avisos.mensajes[0].contains(QStringLiteral(" Error Generar Ticket: ")));
  EXPECT_EQ(avisos.mensajes[1], QStringLiteral("Ocurrió un error al generar el ticket"));
}

}  // namespace
}  // namespace zarvo
