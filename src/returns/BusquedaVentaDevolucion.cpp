#include "returns/BusquedaVentaDevolucion.h"
