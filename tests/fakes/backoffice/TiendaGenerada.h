#pragma once

#include <QString>

namespace zarvo::pruebas {

// A larger shop for the fake back office: the fixture shop copied into
// `destino`, plus `productos` generated products of company 1 and what
// hangs on them. Product i (from 1) is CIDProducto 1000 + i, code
// "GEN" + i in five digits; every 20th is inactive and the others are
// active in changing letter case. Each has a broken-out IVA 0.16 "No Afecta
// SubTotal" (id 10000 + 2i, Orden 2) and every 3rd also a broken-out IEPS
// 0.08 "Afecta SubTotal" (10001 + 2i, Orden 1); every 10th has two layers with stock,
// every 15th two characteristic combinations with stock, every 25th a
// promotion with what it applies to. One customer comes per five products
// (IdCliente 1000 + k), its status going 1, 2, 3 in turn. Every generated
// row was last changed at 2026-01-15T09:00:00. Each added row copies the
// file's first fixture row and changes the fields above, so that every
// element the back office writes is there. Throws std::runtime_error when a
// file cannot be read or written.
void GenerarTienda(const QString& destino, int productos, const QString& origen = {});

}  // namespace zarvo::pruebas
