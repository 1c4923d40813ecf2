/*
 * Wraps another transport so that a run of calls ends by one fixed moment. Each call passes
 * through Acotada, which measures the time left and hands the base a copy of the request with that
 * limit in it. Once no time is left it throws before the base is reached.
 */
#include <algorithm>
#include <limits>

#include "backoffice/soap/ErrorSoap.h"
#include "backoffice/soap/Transporte.h"

namespace zarvo::backoffice::soap {
namespace {

using Reloj = std::chrono::steady_clock;

class ConPlazo final : public Transporte {
 public:
  ConPlazo(std::shared_ptr<Transporte> base, Reloj::time_point hasta)
      : base_(std::move(base)), hasta_(hasta) {}

  RespuestaHttp Enviar(const PeticionHttp& peticion) override { return base_->Enviar(Acotada(peticion)); }
  // Goes to the base's own Abrir; the inherited one would gather the whole answer first.
  std::unique_ptr<CuerpoEntrante> Abrir(const PeticionHttp& peticion) override {
    return base_->Abrir(Acotada(peticion));
  }
  LimitesRespuesta Limites() const override { return base_->Limites(); }

 private:
  PeticionHttp Acotada(PeticionHttp peticion) const {
    // Rounded up: 0.4 ms left gives 1, since a plazoMs of 0 would mean no limit.
    const auto quedan = std::chrono::ceil<std::chrono::milliseconds>(hasta_ - Reloj::now()).count();
    if (quedan <= 0)
      throw ErrorSoap(TipoErrorSoap::TiempoAgotado,
                      QStringLiteral("Se agotó el tiempo de espera del servidor: se acabó el plazo de la "
                                     "operación; esta llamada no se hizo"))
          .MarcarSinEnviar();
    const int plazo = static_cast<int>(std::min<qint64>(quedan, std::numeric_limits<int>::max()));
    // The shorter limit wins: with 3200 left, 5000 becomes 3200 and 1000 stays.
    peticion.plazoMs = peticion.plazoMs > 0 ? std::min(peticion.plazoMs, plazo) : plazo;
    return peticion;
  }

  std::shared_ptr<Transporte> base_;
  Reloj::time_point hasta_;
};

}  // namespace

std::shared_ptr<Transporte> TransporteConPlazo(std::shared_ptr<Transporte> base,
                                               std::chrono::steady_clock::time_point hasta) {
  return std::make_shared<ConPlazo>(std::move(base), hasta);
}

}  // namespace zarvo::backoffice::soap
