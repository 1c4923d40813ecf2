#pragma once

#include <functional>

namespace zarvo {

// Runs fn on the main thread and returns when it has run: at once when the
// caller is the main thread, otherwise through a blocking queued call. An
// exception thrown by fn is rethrown in the caller.
void Sincronizar(const std::function<void()>& fn);

bool EsHiloPrincipal();

}  // namespace zarvo
