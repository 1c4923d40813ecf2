#pragma once

// Refreshes of one catalogue, or one company's share of it, that the
// synchronisation summary runs for the tables whose counts differ. Each
// asks the back office first and only then, in one transaction of its own,
// deletes its scope and inserts the answer's rows, so that no write lock is
// held while the back office is waiting. A failed call, a refused or empty
// answer, or any failure outside one row leaves the table as it was; a row
// that cannot be stored is logged and left out. Failures go to the
// exception log only; nothing is thrown.

#include "sync/ContextoDescarga.h"

namespace zarvo::sync {

void ActualizarClientes(ContextoDescarga& c, int idEmpresa);
void ActualizarCategoriasClientes(ContextoDescarga& c);
void ActualizarCategoriasPrecios(ContextoDescarga& c);
void ActualizarProductos(ContextoDescarga& c, int idEmpresa);
// The taxes of the products the company holds locally at that moment.
void ActualizarProductosImpuestos(ContextoDescarga& c, int idEmpresa);
// Sale and cash tickets (type 1) and return tickets (type 2).
void ActualizarConfigruacionTickets(ContextoDescarga& c, int idEmpresa);
void ActualizarConfigruacionTickets2(ContextoDescarga& c, int idEmpresa);

}  // namespace zarvo::sync
