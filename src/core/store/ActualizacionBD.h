#pragma once

namespace zarvo {
namespace bd {
class Conexion;
}

// Brings a store written by an earlier version of the terminal to the current
// schema; runs on every connect to a file that already existed. First the
// whole creation list (so a store whose first creation stopped half-way is
// completed), then the columns that later versions added, then the indexes
// (all of them or, on a failure, none). Every step checks
// whether its change is already in place, so running it again changes and
// logs nothing; any real failure is written to the exception log and the
// remaining steps still run. Never throws.
void ActualizarEstructuraBD(bd::Conexion& conexion);

}  // namespace zarvo
