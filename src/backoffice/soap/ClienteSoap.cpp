/*
 * Carries out one SOAP call: it writes the envelope, opens it on the transport and lets the reader
 * pull the answer piece by piece. The header's typed calls all pass through Llamar, which turns
 * HTTP statuses and lack of memory into ErrorSoap.
 */
#include "backoffice/soap/ClienteSoap.h"

#include <new>

#include "backoffice/soap/ErrorSoap.h"

namespace zarvo::backoffice::soap {

ClienteSoap::ClienteSoap(QString servicio, QString urlBase, std::shared_ptr<Transporte> transporte)
    : servicio_(std::move(servicio)),
      urlBase_(std::move(urlBase)),
      transporte_(transporte ? std::move(transporte) : NuevoTransporteHttp()) {}

bool ClienteSoap::Llamar(const QString& operacion, QList<Parametro> parametros,
                         const std::function<void(Lector&)>& leer, bool catalogo) const {
  const Operacion op{servicio_, operacion, std::move(parametros)};
  try {
    // Whether the call is a write is decided from the operation's name alone.
    const auto cuerpo = transporte_->Abrir(
        {Direccion(), op.AccionSoap(), EscribirSobre(op), catalogo, EsEscritura(operacion)});
    const long estado = cuerpo->Estado();
    const FuenteXml fuente = [&cuerpo](QByteArray& pieza) { return cuerpo->Leer(pieza); };
    const LimitesRespuesta limites = transporte_->Limites();
    if (estado >= 200 && estado < 300) return LeerRespuesta(fuente, limites, operacion, leer);
    // An error status counts as a SOAP fault when it carries one (the usual
    // 500 of a refused call); otherwise the status is what is known.
    try {
      LeerRespuesta(fuente, limites, operacion, [](Lector& l) { l.Saltar(); });
    } catch (const ErrorSoap& e) {
      // The reader knows the fault but not the status, so the error is rebuilt with it: a fault
      // under a 500 keeps its code and gains the 500.
      if (e.Tipo() == TipoErrorSoap::FallaSoap)
        throw ErrorSoap(TipoErrorSoap::FallaSoap, e.Mensaje(), estado, e.CodigoFalla());
      // A broken or late body is reported as such. Other reading errors end below: an HTML page
      // under a 404 becomes EstadoHttp with 404.
      if (e.Tipo() == TipoErrorSoap::Conexion || e.Tipo() == TipoErrorSoap::TiempoAgotado) throw;
    }
    throw ErrorSoap(TipoErrorSoap::EstadoHttp,
                    QStringLiteral("El servidor respondió con el estado HTTP %1").arg(estado), estado);
  } catch (const std::bad_alloc&) {
    // Also covers memory that runs out inside the caller's own leer.
    throw ErrorSoap(TipoErrorSoap::Malformada,
                    QStringLiteral("Respuesta del servidor no válida: no hay memoria para leerla"));
  }
}

void ClienteSoap::LlamarRequerido(const QString& operacion, QList<Parametro> parametros,
                                  const std::function<void(Lector&)>& leer) const {
  if (!Llamar(operacion, std::move(parametros), leer))
    throw ErrorSoap(
        TipoErrorSoap::Malformada,
        QStringLiteral("Respuesta del servidor no válida: falta el elemento %1Result").arg(operacion));
}

int ClienteSoap::Entero(const QString& operacion, QList<Parametro> parametros) const {
  // The 0 is never an answer for an absent result, which throws instead.
  int valor = 0;
  LlamarRequerido(operacion, std::move(parametros), [&](Lector& l) { valor = l.Entero(); });
  return valor;
}

}  // namespace zarvo::backoffice::soap
