/*
 * Reads the scale for the sale page and shows the weight, or an error text, in one edit. Polling,
 * the manual button, a page's own request and the settings test check the address first and then
 * go through Leer, which runs the reading on a worker and brings the answer back to one of two
 * callbacks. Polling and manual readings are counted in lecturasEnCurso_, and the timer restarts
 * only when that count is back at zero and the current page shows the weight. ultimoPeso_ and the
 * edit change together, so a failed reading leaves no old weight behind.
 */
#include "sale/ui/ControlBascula.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/LecturaFallida.h"
#include "core/Logs.h"
#include "core/modules/LNUnidadesMedida.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/ui/UnidadEstilos.h"
#include "core/ui/Ventana.h"
#include "platform/CarpetaPrograma.h"
#include "sale/LNProductos.h"
#include "sale/ui/PuertosPaginaVenta.h"

namespace zarvo::ui {
namespace {

const QString kHintUrlInvalidaPrueba = QStringLiteral("Error: la Url de la báscula no es válida");
const QString kUrlVacia = QStringLiteral("Campo URL no puede quedar vacío");
const QString kProtocoloHttps = QStringLiteral("URL inválida, el protocolo debe ser \"https\"");
const QString kUrlNoValida = QStringLiteral("La URL de la báscula no es válida");
const QString kSinConexion = QStringLiteral("No fue posible hacer la conexión con la báscula");

// The scale's own authority, when the settings name one (beside the
// program unless the path is absolute).
QString RutaCABascula() {
  // An empty setting is returned as it is, without being resolved beside the program. With a
  // setting, "ca.pem" is looked for beside the program and "/etc/ca.pem" is used unchanged.
  const QString ruta = configuracion::Leer(configuracion::kCABascula);
  if (ruta.isEmpty() || QDir::isAbsolutePath(ruta)) return ruta;
  return plataforma::RutaJuntoAlPrograma(ruta);
}

}  // namespace

ControlBascula::ControlBascula(Servicios<SesionTienda, Navegacion> ventana, EntradaVenta& entrada,
                               QWidget* parent)
    : QWidget(parent), tienda_(ventana), navegacion_(ventana), entrada_(entrada) {
  setObjectName(QStringLiteral("layBascula"));
  edtBascula = new QLineEdit(this);
  edtBascula->setObjectName(QStringLiteral("edtBascula"));
  edtBascula->setReadOnly(true);
  // Neither the edit nor the buttons take the focus, so a click on the scale leaves the keyboard
  // where the user was typing.
  edtBascula->setFocusPolicy(Qt::NoFocus);
  EstiloFondoControl(edtBascula);
  // No reading has come yet, so the edit starts in the error state, in step with an empty
  // ultimoPeso_.
  MostrarErrorPeso();
  imgBascula = new QPushButton(QStringLiteral("⚖"), this);
  imgBascula->setObjectName(QStringLiteral("imgBascula"));
  imgBascula->setFlat(true);
  imgBascula->setFocusPolicy(Qt::NoFocus);
  // Only its Alt+J mnemonic matters: it stays out of sight.
  btnBascula = new QPushButton(QStringLiteral("&j"), this);
  btnBascula->setObjectName(QStringLiteral("btnBascula"));
  btnBascula->setFocusPolicy(Qt::NoFocus);
  // Shrunk to nothing instead of hidden, because Qt does not fire the shortcut of a hidden widget.
  btnBascula->setFixedSize(0, 0);
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->addWidget(imgBascula);
  fila->addWidget(edtBascula);
  fila->addWidget(btnBascula);

  ComprobarBascula = new QTimer(this);
  ComprobarBascula->setObjectName(QStringLiteral("ComprobarBascula"));
  // A pause between readings, not a fixed rate: each tick stops the timer until its answer is
  // handled. With an answer that takes 300 ms, readings start about 800 ms apart.
  ComprobarBascula->setInterval(500);
  connect(ComprobarBascula, &QTimer::timeout, this, &ControlBascula::CompruebaBascula);
  for (QPushButton* boton : {imgBascula, btnBascula})
    connect(boton, &QPushButton::clicked, this, &ControlBascula::DamePesoImagenBasculaClick);
  // TabControl1Change.
  navegacion_.RegistrarCambioPagina([yo = QPointer<ControlBascula>(this)] {
    // The callback stays registered with the navigation, so it holds a guarded pointer and does
    // nothing once the control is gone.
    if (yo) yo->ActivarTimerBascula();
  });
  CrearCliente = [](const DireccionBascula& direccion, const OpcionesBascula& opciones) {
    return NuevoClienteBascula(direccion, opciones);
  };
}

// The timer stops first so that no new reading starts while the running ones are waited for.
ControlBascula::~ControlBascula() {
  ComprobarBascula->stop();
  receptor_.reset();
  lecturas_.Esperar();
}

QString ControlBascula::PesoMostrado() const { return edtBascula->text(); }

// Keeps only the address of the screen, which must therefore outlive its use here.
void ControlBascula::EstablecerConfiguracion(PantallaPruebaBascula& configuracion) {
  configuracion_ = &configuracion;
}

// Can be called at any time, since it works out the timer's state from the page and the count.
// Page changes, finished readings and addresses that allow no reading all end up here.
void ControlBascula::ActivarTimerBascula() {
  const std::optional<Pagina> pagina = navegacion_.PaginaActual();
  const bool muestraPeso = pagina == Pagina::Venta || (pagina == Pagina::VentaAgil &&
                                                       PanelBasculaAgilVisible && PanelBasculaAgilVisible());
  if (!muestraPeso || lecturasEnCurso_ > 0)
    ComprobarBascula->stop();
  else if (!ComprobarBascula->isActive())
    ComprobarBascula->start();
}

void ControlBascula::CompruebaBascula() {
  ComprobarBascula->stop();
  const UrlBascula url = RevisarUrlBascula(tienda_.sesion().CajaActual.UrlBascula);
  const auto sinPeso = [this] {
    MostrarErrorPeso();
    EstadoConfiguracion(kClickParaProbar);
  };
  if (!url.Valida()) {
    sinPeso();
    // No reading was started, so none will rearm the timer at its end. The address is taken from
    // the session on each tick, so a corrected one is picked up by the next.
    ActivarTimerBascula();
    return;
  }
  Leer(
      url.Direccion, Lectura::Sondeo,
      [this](double peso) {
        MostrarPeso(peso);
        EstadoConfiguracion(kPesoEnBascula + TextoPeso(peso));
      },
      [sinPeso](ErrorBascula::Tipo) { sinPeso(); });
}

// Puts a weight into the quantity only on the manual tab, with a product number entered and a
// product that uses units; otherwise the click does nothing. The unit's factor is read before the
// scale, so a failure there starts no reading.
void ControlBascula::DamePesoImagenBasculaClick() {
  if (!entrada_.EnEntradaManual()) return;
  const QString numero = entrada_.ProductoCapturado();
  if (numero.isEmpty()) return;
  bd::Conexion& conexion = tienda_.almacen().DatosLumeqsysVR();
  const int idEmpresa = tienda_.sesion().IdEmpresaActual;
  double factor = 1;
  try {
    const TProducto producto = ObtenerProductoPorNumero(conexion, idEmpresa, numero);
    if (producto.IdProducto < 1 || !producto.UsaUnidades) return;
    factor =
        ObtenerUnidadMedidaConClave(conexion, idEmpresa, entrada_.ClaveUnidadProducto()).FactorConversion;
  } catch (const LecturaFallida& e) {
    // No weight put in a unit whose factor could not be read.
    tienda_.avisos().Mostrar(e.Mensaje());
    return;
  } catch (const std::exception& e) {
    tienda_.MostrarExcepcion(e, QStringLiteral(" Error al leer el peso : "));
    return;
  }

  ComprobarBascula->stop();
  const UrlBascula url = RevisarUrlBascula(tienda_.sesion().InfoVendedorActual.UrlBascula);
  if (!url.Valida()) {
    MostrarErrorPeso();
    HabilitarLecturaManual(true);
    ActivarTimerBascula();
    return;
  }
  HabilitarLecturaManual(false);
  // The factor is captured by value: the quantity uses the unit in force at the click, even if
  // another is chosen while the scale answers. Both callbacks enable the buttons again, or one
  // failure would leave them dead.
  Leer(
      url.Direccion, Lectura::Manual,
      [this, factor](double peso) {
        MostrarPeso(peso);
        entrada_.EstablecerCantidad(TextoPeso(CantidadPesada(peso, factor)));
        HabilitarLecturaManual(true);
      },
      [this](ErrorBascula::Tipo) {
        MostrarErrorPeso();
        HabilitarLecturaManual(true);
      });
}

// With an unusable address alTerminar runs before this call returns; otherwise it runs later, when
// the answer arrives. The caller must be ready for both, and must pass a callable function.
void ControlBascula::LeerPeso(std::function<void()> alTerminar) {
  ComprobarBascula->stop();
  const UrlBascula url = RevisarUrlBascula(tienda_.sesion().CajaActual.UrlBascula);
  if (!url.Valida()) {
    MostrarErrorPeso();
    ActivarTimerBascula();
    alTerminar();
    return;
  }
  Leer(
      url.Direccion, Lectura::Manual,
      [this, alTerminar](double peso) {
        MostrarPeso(peso);
        alTerminar();
      },
      [this, alTerminar](ErrorBascula::Tipo) {
        MostrarErrorPeso();
        alTerminar();
      });
}

// Tests the text it is given, not the stored address, so an address can be tried before it is
// saved.
void ControlBascula::Probar(const QString& texto) {
  const UrlBascula url = RevisarUrlBascula(texto);
  const auto falloConHint = [this](const QString& hint) {
    ultimoPeso_.reset();
    edtBascula->setText(kErrorBascula);
    edtBascula->setToolTip(hint);
  };
  switch (url.Motivo) {
    case MotivoUrlBascula::Vacia:
      // An empty field is only reported on the settings screen; the weight edit keeps what it
      // showed.
      EstadoConfiguracion(kUrlVacia);
      return;
    case MotivoUrlBascula::SinProtocolo:
      falloConHint(kHintUrlInvalidaPrueba);
      EstadoConfiguracion(kProtocoloHttps);
      return;
    case MotivoUrlBascula::Malformada:
      // Found before any connection is tried: shown as a port the scale's
      // client could not read.
      falloConHint(QStringLiteral("Error: ") + kUrlNoValida);
      EstadoConfiguracion(QStringLiteral("Error... ") + kUrlNoValida);
      tienda_.avisos().Mostrar(kUrlNoValida);
      return;
    case MotivoUrlBascula::Valida:
      break;
  }
  // Disabled only once a reading is certain to start, because just the callbacks below enable it
  // again.
  if (configuracion_) configuracion_->HabilitarPruebaBascula(false);
  const auto devolverBoton = [this] {
    if (configuracion_) configuracion_->HabilitarPruebaBascula(true);
  };
  Leer(
      url.Direccion, Lectura::Prueba,
      [this, devolverBoton](double peso) {
        MostrarPeso(peso);
        EstadoConfiguracion(kPesoEnBascula + TextoPeso(peso));
        devolverBoton();
      },
      [this, devolverBoton, falloConHint](ErrorBascula::Tipo tipo) {
        ultimoPeso_.reset();
        edtBascula->setText(kErrorBascula);
        if (edtBascula->toolTip().isEmpty()) edtBascula->setToolTip(kHintUrlBasculaInvalida);
        devolverBoton();
        // The button has been given back by now, so all failures free it, while the notice is kept
        // for a connection that could not be made.
        if (tipo != ErrorBascula::Tipo::Conexion) return;
        falloConHint(QStringLiteral("Error: ") + kSinConexion);
        EstadoConfiguracion(QStringLiteral("Error... ") + kSinConexion);
        tienda_.avisos().Mostrar(kSinConexion + QStringLiteral("."));
      });
}

void ControlBascula::Leer(const DireccionBascula& direccion, Lectura lectura,
                          std::function<void(double)> alLeer,
                          std::function<void(ErrorBascula::Tipo)> alFallar) {
  // A test is not counted, so it neither holds back polling nor restarts the timer when it ends.
  const bool detieneSondeo = lectura != Lectura::Prueba;
  if (detieneSondeo) ++lecturasEnCurso_;
  OpcionesBascula opciones;
  opciones.RutaCA = RutaCABascula();
  const auto terminar = [this, detieneSondeo] {
    if (!detieneSondeo) return;
    // With two readings running, the first to end takes the count from 2 to 1 and the timer stays
    // stopped; the second takes it to 0 and polling may go on.
    --lecturasEnCurso_;
    ActivarTimerBascula();
  };
  // The job gets copies of the factory, address and options and does not touch the control, since
  // it runs on another thread. The answers are tied to receptor_, whose end cuts them off.
  lecturas_.Iniciar(
      receptor_.get(),
      [crear = CrearCliente, direccion, opciones] { return crear(direccion, opciones)->DamePeso(); },
      [alLeer, terminar](double peso) {
        // The callback runs while the reading still counts, so if it starts another one the count
        // does not drop to 0 in between and polling stays off.
        alLeer(peso);
        terminar();
      },
      [alFallar, terminar](const std::exception_ptr& error) {
        // Kept for errors that are not an ErrorBascula: a plain std::exception is logged and
        // reported to the caller as a bad response.
        ErrorBascula::Tipo tipo = ErrorBascula::Tipo::Respuesta;
        try {
          std::rethrow_exception(error);
        } catch (const ErrorBascula& e) {
          tipo = e.tipo();
          // A scale that stops answering or shows a certificate nobody
          // trusts needs looking into; a scale switched off does not.
          if (tipo == ErrorBascula::Tipo::Tiempo || tipo == ErrorBascula::Tipo::Certificado)
            EscribirLogExcepciones(QStringLiteral("Error al leer la báscula: ") +
                                   QString::fromUtf8(e.what()));
        } catch (const std::exception& e) {
          EscribirLogExcepciones(QStringLiteral("Error al leer la báscula: ") + QString::fromUtf8(e.what()));
        }
        alFallar(tipo);
        terminar();
      });
}

// Clearing the hint matters beyond this reading: a failed test adds its general hint only when it
// finds none standing.
void ControlBascula::MostrarPeso(double peso) {
  ultimoPeso_ = peso;
  edtBascula->setToolTip({});
  edtBascula->setText(TextoPeso(peso));
}

void ControlBascula::MostrarErrorPeso() {
  ultimoPeso_.reset();
  edtBascula->setToolTip(kHintUrlBasculaInvalida);
  edtBascula->setText(kErrorBascula);
}

void ControlBascula::HabilitarLecturaManual(bool habilitar) {
  // Alt+J as well: one manual reading at a time.
  imgBascula->setEnabled(habilitar);
  // Qt ignores the shortcut of a disabled button, so Alt+J is blocked along with the picture.
  btnBascula->setEnabled(habilitar);
}

// Polling may run before a settings screen has been given; its status texts are then dropped.
void ControlBascula::EstadoConfiguracion(const QString& texto) {
  if (configuracion_) configuracion_->MostrarEstadoBascula(texto);
}

}  // namespace zarvo::ui
