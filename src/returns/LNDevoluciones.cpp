#include "returns/LNDevoluciones.h"
