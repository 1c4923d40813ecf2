#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/ui/Servicios.h"
#include "returns/ui/TrabajoPaginaDevolucion.h"

class QDateEdit;
class QFrame;
class QPushButton;
class QTableWidget;

namespace zarvo {
class PuertoDevoluciones;
struct TicketGenerado;
}  // namespace zarvo

namespace zarvo::ui {

// The returns-history page: the finished returns of the warehouse of the
// user's returns register in a date range, and in manager mode the reprint
// of the chosen return's receipt. It plugs into the shell through its
// registrations only.
class tbHistorialDevoluciones : public QWidget {
  Q_OBJECT
 public:
  enum Columna {
    FechaHora,
    ImporteTotal,
    SerieFolio,
    RazonSocialCliente,
    Almacen,
    Referencia,
    IdDevolucion,
    IdCliente,
    Serie,
    Folio,
    Columnas
  };

  explicit tbHistorialDevoluciones(Servicios<SesionTienda, Navegacion, Ocupacion, Registros> ventana);
  ~tbHistorialDevoluciones() override;

  // The grid emptied and both dates on today.
  void LimpiarHistorialDevoluciones();
  // The side menu's entry: the connection and register checks, then the page.
  void AbrirHistorialDevoluciones();
  bool Ocupada() const { return ocupada_; }

  void spdbtnConsultarDevolucionesClick();
  void spdbtnModoGerenteDevolucionClick();
  void spdbtnCerrarModoGerenteHistDevClick();
  void spdbtnReimprimirTicketHistDevClick();

  // The clock, the connection check and the back office (tests replace them).
  std::function<QDateTime()> Reloj;
  std::function<bool()> HayConexion;
  std::function<std::unique_ptr<PuertoDevoluciones>()> CrearPuerto;
  // Prints a ticket on the user's ticket printer.
  std::function<bool(const TicketGenerado&)> ImprimirTicket;

 private:
  QFrame* recModoGerenteHistorialDevolucion = nullptr;
  QPushButton* spdbtnModoGerenteDevolucion = nullptr;
  QFrame* recReimprimirTicketHistDev = nullptr;
  QPushButton* spdbtnReimprimirTicketHistDev = nullptr;
  QFrame* recCerrarModoGerenteHistDev = nullptr;
  QPushButton* spdbtnCerrarModoGerenteHistDev = nullptr;
  QDateEdit* deFechaInicialDevoluciones = nullptr;
  QDateEdit* deFechaFinalDevoluciones = nullptr;
  QPushButton* spdbtnConsultarDevoluciones = nullptr;
  QTableWidget* strgrdHistorialDevoluciones = nullptr;

  void ConstruirControles();
  void Registrar();
  // Busy or not; busy shows what it waits for.
  void Ocupar(bool ocupada, const QString& espera = {});
  // Runs conectado(bool) once the connection check answered, the page busy meanwhile.
  void ConConexion(std::function<void(bool)> conectado);
  void Consultar();
  void MostrarGerente(bool abierto);
  void ReimprimirTicketDevolucion(int idDevolucion, int idCliente);

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  Ocupacion& ocupacion_;
  Registros& registros_;
  bool ocupada_ = false;
  FocoEnEspera focoAntesDeOcupar_;
};

}  // namespace zarvo::ui
