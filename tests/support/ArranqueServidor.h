#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace zarvo::pruebas {

// Waits for a server whose listen loop runs on `hilo`. One that does not come
// up is stopped, joined and reported by an exception (a failure of the test
// that starts it) instead of hanging the test.
template <typename Servidor>
void EsperarArranque(Servidor& servidor, std::thread& hilo,
                     std::chrono::milliseconds plazo = std::chrono::seconds(30)) {
  const auto limite = std::chrono::steady_clock::now() + plazo;
  while (!servidor.is_running()) {
    if (std::chrono::steady_clock::now() > limite) {
      servidor.stop();
      if (hilo.joinable()) hilo.join();
      throw std::runtime_error("the server did not start within " + std::to_string(plazo.count()) + " ms");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace zarvo::pruebas
