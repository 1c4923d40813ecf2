// What a cashier feels at the till: a "3*" + barcode typed into the real
// sale page (offscreen, key events to the focused scanner edit, then Enter)
// until its line is in the grid's model and the totals are shown, and apart
// until the window is repainted too, with a ticket of 100 lines in an
// encrypted store of 100,000 products; against the same entry through a
// sale object alone, wired as the page wires its own, on the same store and
// a ticket of the same 100 lines, plus the toolkit's floor (a bare line edit
// and table); and the scanner's keys alone, which the page's entry includes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "ProductosBench.h"
#include "app/Terminal.h"
#include "core/Avisos.h"
#include "core/Sesion.h"
#include "core/formats/Mascaras.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "core/ui/ControladorLogin.h"
#include "core/ui/PaginaLogin.h"
#include "core/ui/PantallaConfiguracion.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "payment/TiposCambioBD.h"
#include "platform/CarpetaPrograma.h"
#include "register/LNTurnos.h"
#include "sale/CatalogoPromocionesBD.h"
#include "sale/CatalogoVentaBD.h"
#include "sale/LNExistencias.h"
#include "sale/Venta.h"
#include "sale/ui/tbitemMainPos.h"

using namespace zarvo;
using bench::Barcode;

namespace {

constexpr int kProductos = 100000;
constexpr int kLineasPrevias = 100;
// The fake shop's own products keep their ids below this.
constexpr int kIdsDeLaTienda = 1000000;

const QDateTime kMediodia(QDate(2026, 12, 14), QTime(12, 0));

// Any message is a failure of the set-up or of an entry; none is shown.
class AvisosAnotados : public Avisos {
 public:
  void Mostrar(const QString& texto) override { mensajes << texto; }
  bool Preguntar(const QString& texto) override {
    mensajes << texto;
    return false;
  }
  int Elegir(const QString& texto, const QStringList&, int escape) override {
    mensajes << texto;
    return escape;
  }
  std::optional<QString> Pedir(const QString& titulo, const QString&, const QString&, bool) override {
    mensajes << titulo;
    return std::nullopt;
  }
  QStringList mensajes;
};

void Exigir(bool condicion, const char* que) {
  if (!condicion) throw std::runtime_error(que);
}

// The window logged in to the fake back office as its cashier, the register
// and no printer saved, every shift open, the 100,000 products added to the
// store it downloaded: the sale page as a cashier finds it.
struct TerminalEnVenta {
  TerminalEnVenta() {
    plataforma::EstablecerCarpetaPrograma(dir.path());
    backoffice.Iniciar();
    configuracion::Escribir(configuracion::kRutaBD, dir.path() + QLatin1Char('/'));
    configuracion::Escribir(configuracion::kWSDL, backoffice.UrlBase());
    auto anotados = std::make_unique<AvisosAnotados>();
    avisos = anotados.get();
    ventana = app::ArmarTerminal(sesion, almacen, std::move(anotados));
    ventana->resize(1200, 800);
    ventana->show();
    Exigir(QTest::qWaitForWindowActive(ventana.get()), "the window did not become active");
    Ingresar();
    bd::Conexion& c = ventana->almacen().DatosLumeqsysVR();
    AbrirTurnos(c);
    ElegirCajaYGuardar();
    Exigir(sesion.IdEmpresaActual > 0, "no company chosen");
    {
      bd::Transaccion t(c);
      bench::SembrarProductos(c, kProductos, sesion.IdEmpresaActual, kIdsDeLaTienda);
      t.Confirmar();
    }
    pagina = ventana->findChild<ui::tbitemMainPos*>(QStringLiteral("tbitemMainPos"));
    Exigir(pagina && ventana->PaginaActual() == ui::Pagina::Venta, "the sale page is not shown");
    pagina->EstablecerReloj([] { return kMediodia; });
    QCoreApplication::processEvents();
  }
  ~TerminalEnVenta() {
    ventana.reset();
    plataforma::EstablecerCarpetaPrograma({});
  }

  void Ingresar() {
    auto* login = ventana->findChild<ui::PaginaLogin*>(QStringLiteral("tbitemLoginPage"));
    Exigir(login, "no login page");
    const auto edicion = [login](const char* nombre) {
      auto* e = login->findChild<QLineEdit*>(QLatin1String(nombre));
      Exigir(e, "a login control is missing");
      return e;
    };
    edicion("EditUsuario")->setText(QStringLiteral("cajero1"));
    edicion("EditPass")->setText(QStringLiteral("secreto1"));
    edicion("EditLicencia")->setText(QStringLiteral("demo"));
    QSignalSpy fin(&ventana->login(), &ui::ControladorLogin::InicioSesionTerminado);
    login->findChild<QPushButton*>(QStringLiteral("spdbtnIngresarSistema"))->click();
    Exigir(fin.wait(120000) && ventana->login().UltimoResultado().Exitoso, "the login failed");
  }

  // The cash modal stays closed at the start of work.
  static void AbrirTurnos(bd::Conexion& c) {
    bd::Transaccion t(c);
    QList<int> cajas;
    bd::Sentencia consulta = c.Preparar("SELECT DISTINCT IdCaja FROM IdsInformacionVendedor");
    while (consulta.Siguiente()) cajas << consulta.Entero("IdCaja");
    for (int caja : cajas) InsertarTurnoLocal(c, caja, caja, QDateTime::currentDateTime());
    t.Confirmar();
  }

  void ElegirCajaYGuardar() {
    auto* conf = ventana->findChild<ui::PantallaConfiguracion*>(QStringLiteral("tbitemConfPrincipal"));
    Exigir(conf, "no settings screen");
    conf->ListarImpresoras = [] { return QStringList(); };
    conf->CargarConfiguracion();
    const auto control = [conf](const QString& nombre) {
      QWidget* w = conf->findChild<QWidget*>(nombre);
      Exigir(w, "a settings control is missing");
      return w;
    };
    auto* almacen = static_cast<QComboBox*>(control(QStringLiteral("cbAlmacenSucursal")));
    auto* caja = static_cast<QComboBox*>(control(QStringLiteral("cbNumeroCaja")));
    auto* impresora = static_cast<QComboBox*>(control(QStringLiteral("cbTicketImpresora")));
    auto* fuente = static_cast<QComboBox*>(control(QStringLiteral("cbTipoFuenteTicket")));
    if (almacen->currentIndex() < 0) almacen->setCurrentIndex(0);
    caja->setCurrentIndex(caja->findText(QStringLiteral("Caja 1")));
    impresora->setCurrentIndex(impresora->findText(QStringLiteral("Sin impresora (tickets en PDF)")));
    static_cast<QCheckBox*>(control(QStringLiteral("chbxTicketConf")))->setChecked(true);
    if (fuente->currentIndex() < 0) fuente->setCurrentIndex(0);
    static_cast<QLineEdit*>(control(QStringLiteral("edtTamañoFuenteTicket")))->setText(QStringLiteral("10"));
    avisos->mensajes.clear();
    static_cast<QPushButton*>(control(QStringLiteral("spdbtnGuardarConfiguracionDentro")))->click();
    Exigir(avisos->mensajes.contains(QStringLiteral("Configuración guardada con éxito")),
           "the settings were not saved");
    avisos->mensajes.clear();
  }

  QTemporaryDir dir;
  pruebas::BackofficeFalso backoffice;
  Sesion sesion;
  AlmacenLocal almacen{sesion};
  AvisosAnotados* avisos = nullptr;
  std::unique_ptr<ui::TfrmLumeqPOS> ventana;
  ui::tbitemMainPos* pagina = nullptr;
};

// Built by the first benchmark, gone before the application.
std::unique_ptr<TerminalEnVenta> elTerminal;

TerminalEnVenta& ElTerminal() {
  if (!elTerminal) elTerminal = std::make_unique<TerminalEnVenta>();
  return *elTerminal;
}

// The next product not on a 100-line ticket.
int Siguiente(int actual) {
  const int n = actual % kProductos + 1;
  return n <= kLineasPrevias ? kLineasPrevias + 1 : n;
}

void LlenarTicket(Venta& venta) {
  for (int i = 1; i <= kLineasPrevias; ++i) venta.AgregarPorCodigo(QStringLiteral("1*") + Barcode(i), false);
}

// Typed into whatever has the focus, as a scanner does; the page keeps it
// on its scanner edit. The entry is done when the model holds the line and
// the total's label shows the sale's total; with `pintar` the window's
// repaint is timed too.
void EscanearEnLaPagina(benchmark::State& estado, bool pintar) {
  TerminalEnVenta& t = ElTerminal();
  ui::tbitemMainPos& p = *t.pagina;
  LlenarTicket(p.venta());
  QCoreApplication::processEvents();
  // The page keeps its controls to itself: read them by name, as a test does.
  const auto* grid = p.findChild<QTableView*>(QStringLiteral("strgrdDatosVenta"));
  const auto* escaner = p.findChild<QWidget*>(QStringLiteral("edtCodigoEscaner"));
  const auto* total_ = p.findChild<QLabel*>(QStringLiteral("lblDatoTotal"));
  const auto* error = p.findChild<QLabel*>(QStringLiteral("lblErrorCodigoCaptura"));
  if (!grid || !escaner || !total_ || !error) {
    estado.SkipWithError("the sale page lacks a control the benchmark reads");
    return;
  }
  const QAbstractItemModel& modelo = *grid->model();
  if (modelo.rowCount() != kLineasPrevias || !t.avisos->mensajes.isEmpty()) {
    estado.SkipWithError("the ticket did not fill");
    return;
  }
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClicks(foco, QStringLiteral("3*") + Barcode(siguiente));
    QTest::keyClick(foco, Qt::Key_Return);
    if (pintar) QCoreApplication::processEvents();
    estado.PauseTiming();
    const QString total = FormatearNumero(p.venta().Totales().Total, t.sesion.FormatoNumero);
    if (foco != escaner || modelo.rowCount() != kLineasPrevias + 1 || total_->text() != total ||
        !t.avisos->mensajes.isEmpty()) {
      estado.SkipWithError(
          ("the entry was not shown: " + error->text() + t.avisos->mensajes.join(u' ')).toUtf8().constData());
      break;
    }
    p.venta().EliminarLinea(kLineasPrevias);
    QCoreApplication::processEvents();
    siguiente = Siguiente(siguiente);
    estado.ResumeTiming();
  }
  p.venta().LimpiarLineas();
  QCoreApplication::processEvents();
}
BENCHMARK_CAPTURE(EscanearEnLaPagina, HastaMostrar, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EscanearEnLaPagina, HastaPintar, true)->Unit(benchmark::kMicrosecond);

// The code's keys alone, without Enter: the line edit's own cost while a
// scanner types, which the page's entry includes.
void TeclearEnLaPagina(benchmark::State& estado) {
  TerminalEnVenta& t = ElTerminal();
  ui::tbitemMainPos& p = *t.pagina;
  auto* escaner = p.findChild<QLineEdit*>(QStringLiteral("edtCodigoEscaner"));
  if (!escaner) {
    estado.SkipWithError("the sale page lacks its scanner edit");
    return;
  }
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClicks(foco, QStringLiteral("3*") + Barcode(siguiente));
    estado.PauseTiming();
    if (foco != escaner || escaner->text() != QStringLiteral("3*") + Barcode(siguiente)) {
      estado.SkipWithError("the keys did not reach the scanner edit");
      break;
    }
    escaner->clear();
    QCoreApplication::processEvents();
    siguiente = Siguiente(siguiente);
    estado.ResumeTiming();
  }
}
BENCHMARK(TeclearEnLaPagina)->Unit(benchmark::kMicrosecond);

// The page's own entry without the page: a sale object of the same readers
// on the window's connection, with the page's customer and clock, holding a
// ticket of the same 100 lines.
struct VentaSola {
  explicit VentaSola(TerminalEnVenta& t)
      : c(t.ventana->almacen().DatosLumeqsysVR()),
        catalogo(c, t.sesion),
        tipos(c, t.sesion),
        existencias(c, t.sesion),
        promociones(c, t.sesion),
        venta(catalogo, tipos, t.sesion) {
    venta.EstablecerExistencias(existencias);
    venta.EstablecerCatalogoPromociones(&promociones);
    venta.EstablecerReloj([] { return kMediodia; });
    venta.NuevaVenta();
    venta.EstablecerCliente(t.pagina->venta().Cliente());
    LlenarTicket(venta);
  }
  bool Lista() const { return venta.Detalle().size() == kLineasPrevias; }
  // One entry, left on the ticket.
  bool Agregar(int producto) {
    return venta.AgregarPorCodigo(QStringLiteral("3*") + Barcode(producto), false).estado ==
           ResultadoVenta::Estado::Agregado;
  }
  void Quitar() { venta.EliminarLinea(kLineasPrevias); }

  bd::Conexion& c;
  CatalogoVentaBD catalogo;
  TiposCambioBD tipos;
  ExistenciasVentaBD existencias;
  CatalogoPromocionesBD promociones;
  Venta venta;
};

void EscanearEnLaVenta(benchmark::State& estado) {
  VentaSola sola(ElTerminal());
  if (!sola.Lista()) {
    estado.SkipWithError("the ticket did not fill");
    return;
  }
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    const bool agregada = sola.Agregar(siguiente);
    estado.PauseTiming();
    if (!agregada) {
      estado.SkipWithError("the entry added no line");
      break;
    }
    sola.Quitar();
    siguiente = Siguiente(siguiente);
    estado.ResumeTiming();
  }
}
BENCHMARK(EscanearEnLaVenta)->Unit(benchmark::kMicrosecond);

// The toolkit's floor under one entry, which no page can go below: the same
// keys typed into a bare line edit, and a bare table over a plain model of
// the ticket's rows taking one row, selected, with a total label set.
class SueloToolkit {
 public:
  SueloToolkit(int columnas, const QWidget& pagina) : columnas_(columnas) {
    auto* capa = new QVBoxLayout(&ventana_);
    capa->addWidget(edicion_ = new QLineEdit);
    capa->addWidget(tabla_ = new QTableView);
    capa->addWidget(total_ = new QLabel);
    for (int i = 1; i <= kLineasPrevias; ++i) AgregarFila(i);
    tabla_->setModel(&modelo_);
    tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Beside the page, which then gets the focus back on its scanner edit.
    ventana_.resize(pagina.window()->size());
    ventana_.show();
    QCoreApplication::processEvents();
    QWidget* principal = pagina.window();
    principal->activateWindow();
    QApplication::setActiveWindow(principal);
    Exigir(QTest::qWaitForWindowActive(principal), "the page's window did not become active again");
  }
  // One entry's keys, row and total; the text is composed before timing.
  void Entrada(const QString& teclas, int producto, const QString& total) {
    QTest::keyClicks(edicion_, teclas);
    AgregarFila(producto);
    tabla_->selectRow(modelo_.rowCount() - 1);
    total_->setText(total);
  }
  bool Hecha(const QString& teclas) const {
    return edicion_->text() == teclas && modelo_.rowCount() == kLineasPrevias + 1 &&
           tabla_->selectionModel()->isRowSelected(kLineasPrevias, {});
  }
  void Quitar() {
    modelo_.removeRow(kLineasPrevias);
    edicion_->clear();
  }

 private:
  void AgregarFila(int producto) {
    QList<QStandardItem*> fila;
    for (int c = 0; c < columnas_; ++c) fila << new QStandardItem(QString::number(producto + c));
    modelo_.appendRow(fila);
  }

  int columnas_;
  QWidget ventana_;
  QLineEdit* edicion_ = nullptr;
  QTableView* tabla_ = nullptr;
  QLabel* total_ = nullptr;
  QStandardItemModel modelo_;
};

double SegundosDeCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The page's entry, the sale object's alone and the toolkit's floor taken in
// turn in one loop, so that a change of the machine's speed during a run
// moves all three: each iteration times one entry on the page, then, apart,
// one through the sale object alone and one on the bare widgets (the
// thread's CPU clock for all); the counters are their times, the ratio of
// the page's sum to the sale object's, and to the sale object's plus the
// floor's.
void EscanearEnTurno(benchmark::State& estado) {
  TerminalEnVenta& t = ElTerminal();
  ui::tbitemMainPos& p = *t.pagina;
  VentaSola sola(t);
  LlenarTicket(p.venta());
  QCoreApplication::processEvents();
  const auto* grid = p.findChild<QTableView*>(QStringLiteral("strgrdDatosVenta"));
  const auto* escaner = p.findChild<QWidget*>(QStringLiteral("edtCodigoEscaner"));
  const auto* total_ = p.findChild<QLabel*>(QStringLiteral("lblDatoTotal"));
  if (!grid || !escaner || !total_ || !sola.Lista() || grid->model()->rowCount() != kLineasPrevias ||
      !t.avisos->mensajes.isEmpty()) {
    estado.SkipWithError("the tickets did not fill");
    return;
  }
  SueloToolkit suelo(grid->model()->columnCount(), p);
  if (QApplication::focusWidget() != escaner) {
    estado.SkipWithError("the floor's widgets took the page's focus");
    return;
  }
  double pagina = 0, venta = 0, toolkit = 0;
  int siguiente = kLineasPrevias + 1;
  for (auto _ : estado) {
    const double antes = SegundosDeCpu();
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClicks(foco, QStringLiteral("3*") + Barcode(siguiente));
    QTest::keyClick(foco, Qt::Key_Return);
    pagina += SegundosDeCpu() - antes;
    estado.PauseTiming();
    const double antesSola = SegundosDeCpu();
    const bool agregada = sola.Agregar(siguiente);
    venta += SegundosDeCpu() - antesSola;
    // Done as the page's entry above is: the line in the model, the total shown.
    const QString total = FormatearNumero(p.venta().Totales().Total, t.sesion.FormatoNumero);
    const QString teclas = QStringLiteral("3*") + Barcode(siguiente);
    const double antesSuelo = SegundosDeCpu();
    suelo.Entrada(teclas, siguiente, total);
    toolkit += SegundosDeCpu() - antesSuelo;
    if (!agregada || foco != escaner || grid->model()->rowCount() != kLineasPrevias + 1 ||
        total_->text() != total || !t.avisos->mensajes.isEmpty() || !suelo.Hecha(teclas)) {
      estado.SkipWithError("an entry was not added");
      break;
    }
    sola.Quitar();
    suelo.Quitar();
    p.venta().EliminarLinea(kLineasPrevias);
    QCoreApplication::processEvents();
    siguiente = Siguiente(siguiente);
    estado.ResumeTiming();
  }
  p.venta().LimpiarLineas();
  QCoreApplication::processEvents();
  estado.counters["pagina_cpu_us"] = benchmark::Counter(pagina * 1e6, benchmark::Counter::kAvgIterations);
  estado.counters["venta_cpu_us"] = benchmark::Counter(venta * 1e6, benchmark::Counter::kAvgIterations);
  estado.counters["suelo_cpu_us"] = benchmark::Counter(toolkit * 1e6, benchmark::Counter::kAvgIterations);
  if (venta > 0) estado.counters["razon"] = pagina / venta;
  if (venta + toolkit > 0) estado.counters["razon_con_suelo"] = pagina / (venta + toolkit);
}
BENCHMARK(EscanearEnTurno)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // No display needed: the page paints offscreen unless a platform is named.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacion(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  elTerminal.reset();
  return 0;
}
