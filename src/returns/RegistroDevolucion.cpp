#include "returns/RegistroDevolucion.h"
