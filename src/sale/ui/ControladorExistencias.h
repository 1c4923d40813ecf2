#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "core/ui/Servicios.h"
#include "sale/ExistenciaEnLinea.h"
#include "sale/Venta.h"

namespace zarvo::ui {

class RecCapasCaracteristicas;

// The sale page's share of stock: the layers and characteristics modal and
// the back office's stock questions, asked on a worker while the entry
// waits disabled; the entry resumes once the answers are in.
class ControladorExistencias : public QObject {
  Q_OBJECT

 public:
  using Consultor = std::function<RespuestaExistencia(int idProducto)>;

  // entrada: the controls disabled while a question runs.
  ControladorExistencias(Servicios<SesionTienda, Modales, Ocupacion> ventana, std::function<Venta&()> venta,
                         QList<QWidget*> entrada, QObject* parent = nullptr);

  // Opens the modal; each accept goes to the sale, and its answer to
  // alTerminar once the modal closed (a refusal of the grid keeps it open).
  void AbrirSeleccion(const SeleccionExistencias& seleccion,
                      std::function<void(const ResultadoVenta&)> alTerminar,
                      std::function<void()> alCancelar);
  // Asks the questions on a worker, registers the answers with the sale
  // and runs reanudar on the main thread.
  void Consultar(const QList<ConsultaExistencia>& consultas, std::function<void()> reanudar);
  bool Consultando() const { return consultando_; }

  RecCapasCaracteristicas* Modal() const { return modal_; }

 private:
  SesionTienda& tienda_;
  Ocupacion& ocupacion_;
  std::function<Venta&()> venta_;
  QList<QPointer<QWidget>> entrada_;
  RecCapasCaracteristicas* modal_ = nullptr;
  bool consultando_ = false;
};

}  // namespace zarvo::ui
