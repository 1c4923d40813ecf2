/*
 * Lists the fields of respuesta for its descriptor, two of them optional.
 */
#include "backoffice/soap/Respuesta.h"

namespace zarvo::backoffice {

SOAP_REGISTRO(respuesta, SOAP_CAMPO(idRespuesta), SOAP_OPCIONAL(mensajeRespuesta),
              SOAP_OPCIONAL(valorRespuesta))

}  // namespace zarvo::backoffice
