#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/Trabajos.h"
#include "core/ui/PruebaBascula.h"
#include "core/ui/Servicios.h"
#include "sale/Bascula.h"

class QLineEdit;
class QPushButton;
class QTimer;

namespace zarvo::ui {

class EntradaVenta;

// The scale on the sale page: the weight edit with its picture and Alt+J
// button, the 500 ms polling while a page that shows the weight is on
// screen, the manual tab's reading into the quantity, and the settings
// screen's test. Every reading runs as a job with a client of its own, on
// this control's workers: the window closes with a reading in flight, and
// the control waits for it, its answer dropped, when it goes.
class ControlBascula : public QWidget, public PruebaBascula {
  Q_OBJECT
 public:
  ControlBascula(Servicios<SesionTienda, Navegacion> ventana, EntradaVenta& entrada, QWidget* parent);
  ~ControlBascula() override;

  // The settings screen, which shows a test's outcome.
  void EstablecerConfiguracion(PantallaPruebaBascula& configuracion);
  // Whether the quick sale's scale panel is shown; unset: it is not.
  std::function<bool()> PanelBasculaAgilVisible;
  // A client for one reading; runs on the worker. Unset: libcurl.
  std::function<std::unique_ptr<TServerMethods1Client>(const DireccionBascula&, const OpcionesBascula&)>
      CrearCliente;

  // The timer runs on the sale page, or on the quick sale while its scale
  // panel shows, and never while a reading of the page is in flight.
  void ActivarTimerBascula();
  void CompruebaBascula();
  void DamePesoImagenBasculaClick();
  // A new reading of the register's scale for a page that asks for one (the
  // quick sale's Alt+J); alTerminar runs once it is over, read or not, with
  // UltimoPeso() and the weight edit telling which.
  void LeerPeso(std::function<void()> alTerminar);
  // spdbtnBascula.
  void Probar(const QString& url) override;
  // The weight of the last reading; none when it failed or none came yet.
  std::optional<double> UltimoPeso() const { return ultimoPeso_; }
  // Readings whose answer has not been handled yet.
  int LecturasEnCurso() const { return lecturas_.EnCurso(); }
  // What the weight edit shows, as the sale reads it.
  QString PesoMostrado() const;

 private:
  QLineEdit* edtBascula = nullptr;
  QPushButton* imgBascula = nullptr;
  QPushButton* btnBascula = nullptr;
  QTimer* ComprobarBascula = nullptr;
  enum class Lectura { Sondeo, Manual, Prueba };
  void Leer(const DireccionBascula& direccion, Lectura lectura, std::function<void(double)> alLeer,
            std::function<void(ErrorBascula::Tipo)> alFallar);
  void MostrarPeso(double peso);
  void MostrarErrorPeso();
  void HabilitarLecturaManual(bool habilitar);
  void EstadoConfiguracion(const QString& texto);

  SesionTienda& tienda_;
  Navegacion& navegacion_;
  EntradaVenta& entrada_;
  PantallaPruebaBascula* configuracion_ = nullptr;
  // Polling and manual readings still running.
  int lecturasEnCurso_ = 0;
  std::optional<double> ultimoPeso_;
  Trabajos lecturas_;
  // The answers' receiver: gone first when the control goes, so an answer
  // that arrives while it waits touches nothing.
  std::unique_ptr<QObject> receptor_ = std::make_unique<QObject>();
};

}  // namespace zarvo::ui
