#include "returns/ProductosDevolucion.h"
