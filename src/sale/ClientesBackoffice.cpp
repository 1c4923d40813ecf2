/*
 * Saves customers and changes their status through the back office's SOAP services. A save first
 * resolves the city name to an id, then checks that the customer number is free, and only then
 * creates or modifies the customer. Refusals come back in the result, while a missing answer is
 * thrown as an exception. Nothing is kept between calls, so downloaded lists are handed back for
 * the caller to reuse.
 */
#include "sale/ClientesBackoffice.h"

#include <stdexcept>

#include "core/formats/Textos.h"

namespace zarvo {

namespace {

// Turns an absent answer into an exception, so that callers never mistake it for a refusal by the
// service.
backoffice::respuesta Exigir(const std::optional<backoffice::respuesta>& r) {
  if (!r) throw std::runtime_error("El servicio no devolvió respuesta");
  return *r;
}

// Element 0 carries the status, not a name, so a list needs at least two elements to hold any row.
// A list of status 0 plus two rows gives two names.
template <class T>
QStringList Nombres(const QList<T>& elementos) {
  QStringList nombres;
  if (elementos.size() < 2 || elementos[0].IdRespuesta != 0) return nombres;
  for (qsizetype i = 1; i < elementos.size(); ++i) nombres << elementos[i].Nombre;
  return nombres;
}

}  // namespace

// The search runs to the end, so the last of several equal names wins. The comparison is exact,
// including case, and an empty list gives 0.
int IdEstadoPorNombre(const QList<backoffice::clEstado>& estados, const QString& nombre) {
  int id = 0;
  for (qsizetype i = 1; i < estados.size(); ++i)
    if (estados[i].Nombre == nombre) id = estados[i].IdEstado;
  return id;
}

int IdCiudadPorNombre(const QList<backoffice::clCiudad>& ciudades, const QString& nombre) {
  int id = 0;
  for (qsizetype i = 1; i < ciudades.size(); ++i)
    if (ciudades[i].Nombre == nombre) id = ciudades[i].IdCiudad;
  return id;
}

QStringList NombresEstados(const QList<backoffice::clEstado>& estados) { return Nombres(estados); }
QStringList NombresCiudades(const QList<backoffice::clCiudad>& ciudades) { return Nombres(ciudades); }

ResultadoGuardarCliente GuardarClienteEnBackoffice(const SolicitudGuardarCliente& s) {
  const ConexionClientes& c = s.Conexion;
  ResultadoGuardarCliente r;
  r.Listas = s.Listas;
  // Fewer than two elements means no city row, at most the status. The order matters: the state's
  // id, needed to ask for its cities, comes from the states just downloaded.
  if (r.Listas.Ciudades.size() < 2) {
    r.Listas.Estados = backoffice::GetwsEstadosSoap(c.Url, c.Transporte)
                           .ObtenerEstadosPorPais(c.Credenciales, c.IdDispositivo, s.IdPais);
    r.Listas.Ciudades = backoffice::GetwsCiudadesSoap(c.Url, c.Transporte)
                            .ObtenerCiudadesPorEstado(c.Credenciales, c.IdDispositivo,
                                                      IdEstadoPorNombre(r.Listas.Estados, s.Estado));
    r.ListasDescargadas = true;
  }
  r.IdCiudad = IdCiudadPorNombre(r.Listas.Ciudades, s.Ciudad);

  const backoffice::wsClientesSoap clientes = backoffice::GetwsClientesSoap(c.Url, c.Transporte);
  // When modifying, an unchanged number already exists because it is this customer's own, so
  // checking it would refuse the save. Outer spaces are ignored: "0012 " equals "0012".
  const bool mismoNumero = s.Modificar && s.Datos.numeroCliente.trimmed() == s.NumeroOriginal.trimmed();
  if (!mismoNumero) {
    const backoffice::respuesta existe =
        Exigir(clientes.ExisteClientePorNumero(c.Credenciales, c.IdDispositivo, s.Datos.numeroCliente));
    if (existe.idRespuesta == 0 && TextoABooleano(existe.valorRespuesta)) {
      r.estado = ResultadoGuardarCliente::Estado::NumeroExiste;
      return r;
    }
  }

  backoffice::DatosCliente datos = s.Datos;
  // Overwrites whatever city id the caller put in the data with the one resolved above.
  datos.idCiudad = r.IdCiudad;
  if (s.Modificar) {
    datos.IdCliente = s.IdCliente;
    const backoffice::respuesta respuesta =
        Exigir(clientes.ModificarCliente(c.Credenciales, c.IdDispositivo, datos));
    r.Mensaje = respuesta.mensajeRespuesta;
    // The result starts as Rechazado, so only status 0 together with a true value turns it into
    // Hecho; otherwise Mensaje carries the service's text.
    if (respuesta.idRespuesta == 0 && TextoABooleano(respuesta.valorRespuesta))
      r.estado = ResultadoGuardarCliente::Estado::Hecho;
    return r;
  }
  const backoffice::respuesta respuesta =
      Exigir(clientes.AgregarClienteRetornaIdCliente(c.Credenciales, c.IdDispositivo, datos));
  r.Mensaje = respuesta.mensajeRespuesta;
  if (respuesta.idRespuesta != 0) return r;
  bool entero = false;
  // On creation the value is the new customer's id, not a Boolean. " 345 " gives 345, while
  // "true", "0" or a number too large for an int is refused below.
  const int id = respuesta.valorRespuesta.trimmed().toInt(&entero);
  if (!entero || id <= 0) {
    r.Mensaje =
        QStringLiteral("El servicio devolvió un id de cliente no válido: ") + respuesta.valorRespuesta;
    return r;
  }
  r.IdNuevo = id;
  r.estado = ResultadoGuardarCliente::Estado::Hecho;
  return r;
}

ResultadoEstatusCliente CambiarEstatusClienteEnBackoffice(const ConexionClientes& c, int idCliente,
                                                          int idEstatus) {
  const backoffice::respuesta respuesta =
      Exigir(backoffice::GetwsClientesSoap(c.Url, c.Transporte)
                 .ModificarEstatusCliente(c.Credenciales, c.IdDispositivo, idCliente, idEstatus));
  ResultadoEstatusCliente r;
  r.Mensaje = respuesta.mensajeRespuesta;
  // Both conditions are needed: status 0 with a false value is still a refusal.
  r.Hecho = respuesta.idRespuesta == 0 && TextoABooleano(respuesta.valorRespuesta);
  return r;
}

}  // namespace zarvo
