#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "backoffice/wsCiudades.h"
#include "backoffice/wsClientes.h"
#include "backoffice/wsEstados.h"

namespace zarvo {

// The customer form's calls to the back office. They run on a worker and
// touch no store: a failed call throws, for the screen to report.

struct ConexionClientes {
  QString Url;
  backoffice::soap::Credenciales Credenciales;
  QString IdDispositivo;
  // The calls of one wait share it; null gives each call the standard limits.
  std::shared_ptr<backoffice::soap::Transporte> Transporte;
};

// The state and city lists the form holds (element 0: the status element).
struct ListasDomicilio {
  QList<backoffice::clEstado> Estados;
  QList<backoffice::clCiudad> Ciudades;
};

// The id of the last element (from 1 on) of that name, 0 when none.
int IdEstadoPorNombre(const QList<backoffice::clEstado>& estados, const QString& nombre);
int IdCiudadPorNombre(const QList<backoffice::clCiudad>& ciudades, const QString& nombre);

// A pick list's answer: names from element 1 on, none when the status is not
// 0 or no row came.
QStringList NombresEstados(const QList<backoffice::clEstado>& estados);
QStringList NombresCiudades(const QList<backoffice::clCiudad>& ciudades);

struct SolicitudGuardarCliente {
  ConexionClientes Conexion;
  // Modify mode: the back-office id and the number as loaded.
  bool Modificar = false;
  int IdCliente = 0;
  QString NumeroOriginal;
  backoffice::DatosCliente Datos;  // idCiudad filled in here
  // For the city id: the lists held, and what to download them by when they
  // hold no city.
  ListasDomicilio Listas;
  int IdPais = 0;
  QString Estado;
  QString Ciudad;
};

struct ResultadoGuardarCliente {
  enum class Estado {
    Hecho,         // created (IdNuevo) or changed
    NumeroExiste,  // the number belongs to another customer
    Rechazado,     // a non-zero status or a false answer; Mensaje says why
  };
  Estado estado = Estado::Rechazado;
  QString Mensaje;
  int IdNuevo = 0;
  int IdCiudad = 0;
  ListasDomicilio Listas;  // as held or downloaded
  bool ListasDescargadas = false;
};

// Resolves the city id (downloading states and cities when the held list
// has none), checks the number unless it is the loaded customer's own, and
// creates or changes the customer. An id that is not a whole number above 0
// is a refusal.
ResultadoGuardarCliente GuardarClienteEnBackoffice(const SolicitudGuardarCliente& solicitud);

// Sets a customer's status; the refusal's text, or empty on success.
struct ResultadoEstatusCliente {
  bool Hecho = false;
  QString Mensaje;
};
ResultadoEstatusCliente CambiarEstatusClienteEnBackoffice(const ConexionClientes& conexion, int idCliente,
                                                          int idEstatus);

}  // namespace zarvo
