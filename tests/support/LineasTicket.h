#pragma once

// What the ticket tests share: padding helpers for expected lines, a
// search for a block of lines, and the layouts with every item off or on.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "core/records/EConfiguracionTicket.h"

namespace zarvo::pruebas {

// A count of zero or less gives an empty text, so F returns a line of 40 characters or more
// unpadded and uncut; one of 34 gets 6 blanks.
inline QString B(int n) { return QString(n, QLatin1Char(' ')); }
// Pads a line to the ticket's 40 columns.
inline QString F(const QString& s) { return s + B(40 - int(s.size())); }
inline const QString D(40, QLatin1Char('-'));

// The fragment must appear as consecutive lines: 3 lines are tried in a ticket of 10 from
// positions 0 to 7. An empty fragment is found at once, and one longer than the ticket never is.
inline ::testing::AssertionResult Contiene(const QStringList& ticket, const QStringList& fragmento) {
  for (qsizetype i = 0; i + fragmento.size() <= ticket.size(); ++i)
    if (ticket.mid(i, fragmento.size()) == fragmento) return ::testing::AssertionSuccess();
  // The brackets around each line make its trailing blanks visible in the failure.
  return ::testing::AssertionFailure()
         << "not found:\n[" << fragmento.join(QStringLiteral("]\n[")).toStdString() << "]\nin:\n["
         << ticket.join(QStringLiteral("]\n[")).toStdString() << "]";
}

inline TConfiguracionTicket SinNada() {
  TConfiguracionTicket k;
  k.TipoConfiguracionTicket = 1;
  k.IdEmpresa = 1;
  k.IdTicketServidor = 9;
  return k;
}

inline TConfiguracionTicket Todo() {
  TConfiguracionTicket k = SinNada();
  // The pointers lead into the local k, so writing through them sets the layout that is returned.
  for (bool* b : {&k.LogoTipo,
                  &k.RazonSocial,
                  &k.RFC,
                  &k.RegimenFiscal,
                  &k.LugarExpedicion,
                  &k.Telefono,
                  &k.TelefonoAlmacen,
                  &k.UnidadProducto,
                  &k.PrecioUnitario,
                  &k.Importe,
                  &k.ImporteConLetra,
                  &k.SubTotal,
                  &k.ImporteImpuestos,
                  &k.ImporteIEPS,
                  &k.ImporteTotal,
                  &k.ImporteFormaPago,
                  &k.ReferenciaPedido,
                  &k.ObservacionesPedido,
                  &k.ObservacionesDetalle,
                  &k.CP,
                  &k.CorreoContacto,
                  &k.CortarPapel,
                  &k.AbrirCajon,
                  &k.DatosCliente,
                  &k.DiasCredito,
                  &k.PorcDescuentoDetalle,
                  &k.DesglosarDescuentos,
                  &k.DesglosarImpuestos,
                  &k.NombreEmpresa,
                  &k.NumeroArticulos,
                  &k.MovimientosNegativosVenta,
                  &k.TipoCambio})
    *b = true;
  k.FuenteLugarExpedicion = QStringLiteral("A");
  k.CamposLugarExpedicion = QStringLiteral("Almacen,Calle,NoExt,NoInt,Colonia,Ciudad,Municipio,Estado,Pais");
  k.CamposDatosCliente = QStringLiteral("NumeroCliente, RazonSocial, RFC");
  k.MensajePie = QStringLiteral("Gracias por su compra<br/><br/>Vuelva pronto");
  return k;
}

}  // namespace zarvo::pruebas
