#include "backoffice/soap/ClienteSoap.h"

#include "backoffice/soap/ErrorSoap.h"

namespace zarvo::backoffice::soap {

ClienteSoap::ClienteSoap(QString servicio, QString urlBase, std::shared_ptr<Transporte> transporte)
    : servicio_(std::move(servicio)),
      urlBase_(std::move(urlBase)),
      transporte_(transporte ? std::move(transporte) : NuevoTransporteHttp()) {}

bool ClienteSoap::Llamar(const QString& operacion, QList<Parametro> parametros,
                         const std::function<void(Lector&)>& leer) const {
  const Operacion op{servicio_, operacion, std::move(parametros)};
  const RespuestaHttp http = transporte_->Enviar({Direccion(), op.AccionSoap(), EscribirSobre(op)});
  if (http.estado >= 200 && http.estado < 300) return LeerRespuesta(http.cuerpo, operacion, leer);
  // An error status counts as a SOAP fault when it carries one (the usual
  // 500 of a refused call); otherwise the status is what is known.
  try {
    LeerRespuesta(http.cuerpo, operacion, [](Lector& l) { l.Saltar(); });
  } catch (const ErrorSoap& e) {
    if (e.Tipo() == TipoErrorSoap::FallaSoap)
      throw ErrorSoap(TipoErrorSoap::FallaSoap, e.Mensaje(), http.estado, e.CodigoFalla());
  }
  throw ErrorSoap(TipoErrorSoap::EstadoHttp,
                  QStringLiteral("El servidor respondió con el estado HTTP %1").arg(http.estado),
                  http.estado);
}

void ClienteSoap::LlamarRequerido(const QString& operacion, QList<Parametro> parametros,
                                  const std::function<void(Lector&)>& leer) const {
  if (!Llamar(operacion, std::move(parametros), leer))
    throw ErrorSoap(
        TipoErrorSoap::Malformada,
        QStringLiteral("Respuesta del servidor no válida: falta el elemento %1Result").arg(operacion));
}

int ClienteSoap::Entero(const QString& operacion, QList<Parametro> parametros) const {
  int valor = 0;
  LlamarRequerido(operacion, std::move(parametros), [&](Lector& l) { valor = l.Entero(); });
  return valor;
}

}  // namespace zarvo::backoffice::soap
