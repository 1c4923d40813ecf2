#pragma once

// The row layer as the downloads use it: its names in this namespace, and
// the wire's decimals as column values, stored as numbers and read back as
// decimals. The store itself knows nothing of the wire's types.

#include "backoffice/soap/ValoresSoap.h"
#include "core/store/Escritura.h"

namespace zarvo::backoffice::soap {

// Beside Decimal, so the row layer's templates find them by its type.
inline bd::Valor Guardado(const Decimal& v) { return v.ToDouble(); }
void Leido(const bd::Sentencia& fila, int columna, Decimal& campo);

}  // namespace zarvo::backoffice::soap

namespace zarvo::sync {

using bd::Bandera;
using bd::Booleano;
using bd::BooleanoNumero;
using bd::Campo;
using bd::Columna;
using bd::Columnas;
using bd::Entero;
using bd::EnteroTexto;
using bd::Escritura;
using bd::FechaHora;
using bd::Guardado;
using bd::Lectura;
using bd::Limpio;
using bd::Mapa;
using bd::SinApostrofos;
using bd::Texto;
using bd::Valor;

// A wire decimal as a number, read without regard to the machine's locale.
inline Valor Numero(const backoffice::soap::Decimal& v) { return v.ToDouble(); }

}  // namespace zarvo::sync
