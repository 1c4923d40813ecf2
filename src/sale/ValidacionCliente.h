#pragma once

#include <QString>
#include <QStringList>

#include "sale/LNClientes.h"

namespace zarvo {

// What the customer form's check found: the message panel's height (50 at
// rest, 100 with one kind of message, 150 with two), its text, and the
// asterisk labels that turn red.
struct ValidacionCliente {
  bool Valido = true;
  int Altura = 50;
  QString Mensaje;
  QStringList Obligatorios;  // object names of the asterisks of the empty fields
};

// The required fields in the form's order (blank counts as empty), the price
// list chosen, the tax-id and e-mail patterns when filled in, and every text
// sent to the back office no longer than the terminal accepts back from it
// (`limiteTexto` characters).
ValidacionCliente ValidarCamposCliente(const FichaCliente& ficha, bool precioElegido,
                                       qsizetype limiteTexto = 4000);

bool RfcValido(const QString& rfc);
bool CorreoValido(const QString& correo);

}  // namespace zarvo
