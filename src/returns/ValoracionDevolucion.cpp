#include "returns/ValoracionDevolucion.h"
