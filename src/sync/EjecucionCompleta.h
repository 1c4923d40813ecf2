/*
 * Declares the object that carries one download from start to end over a context it shares with
 * its caller. The constructor fixes the mode and the starting date, and Ejecutar is the single
 * public entry to the private steps. Service address, transport, credentials and device text are
 * read from the context's parameters through small helpers, so no copy of them is kept here.
 */
#pragma once

// One run of the complete catalogue download: its steps in order.

#include <QDateTime>
#include <QList>
#include <QString>

#include "sync/Catalogo.h"
#include "sync/ContextoDescarga.h"

namespace zarvo::sync {

class EjecucionCompleta {
 public:
  EjecucionCompleta(ContextoDescarga& contexto, bool completa, QDateTime modificadoDesde)
      : c_(contexto), completa_(completa), desde_(std::move(modificadoDesde)) {
    // Written at construction, not in Ejecutar: the caller's context changes mode as soon as this
    // object exists.
    c_.modo = completa ? Modo::Completo : Modo::Incremental;
  }

  // Every step in its order; throws DescargaDetenida or the failure.
  void Ejecutar();

 private:
  void Configuraciones();
  void Almacenes();
  void EstatusDevoluciones();
  void RazonesDevoluciones();
  void Paises();
  void EstatusClientes();
  void CategoriasPrecios();
  void CategoriasClientes();
  void Cajas();
  void VincularVendedor(int idVendedor);
  void Empresa(int idEmpresa);
  void ConfiguracionTickets(int tipo, int idEmpresa);
  void Productos(int idEmpresa);
  void Impuestos(int idEmpresa);
  void Clientes(int idEmpresa);
  void Zonas();
  void EstatusPedidos();
  void MetodosPago();
  void FormasPago();
  void Permisos();
  template <class P>
  void PermisosDe(const QString& idUsuario, bool acceso);
  QList<int> Empresas();

  template <class Fabrica>
  auto Servicio(Fabrica fabrica) const {
    return fabrica(c_.parametros.urlServiciosWeb, c_.parametros.transporte);
  }
  const backoffice::soap::Credenciales& Credenciales() const { return c_.parametros.credenciales; }
  const QString& Dispositivo() const { return c_.parametros.idDispositivo; }

  // Held by reference, so the context must outlive this object.
  ContextoDescarga& c_;
  const bool completa_;
  const QDateTime desde_;
};

}  // namespace zarvo::sync
