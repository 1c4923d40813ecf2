// Every floating panel of the terminal on a 1366x768 screen, opened as a
// cashier opens it (keys and scanner) where the road allows: the panel lies
// inside the window, and each of its controls inside the panel with at least
// the room its text needs.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RecorridoFoco.h"
#include "VentaPrueba.h"
#include "core/ui/MenuLateral.h"
#include "sale/ui/RenglonesVentaAgil.h"
#include "ui/ControlesPantallas.h"

using namespace zarvo;

namespace {

constexpr int kAncho = 1366;
constexpr int kAlto = 768;

// A control a cashier reads or works: what must show whole.
bool EsControl(const QWidget* w) {
  if (const auto* etiqueta = qobject_cast<const QLabel*>(w)) return !etiqueta->text().isEmpty();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

// Inside a grid or a scroll area, a control is the area's to show (it
// scrolls to the focus); the area itself is checked.
bool DentroDeArea(const QWidget* w, const QWidget* panel) {
  for (const QWidget* p = w->parentWidget(); p && p != panel; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// The longest choice of a combo that its text field cuts, in pixels.
int OpcionCortada(const QComboBox* lista) {
  QStyleOptionComboBox opcion;
  opcion.initFrom(lista);
  opcion.editable = lista->isEditable();
  const int campo = lista->style()
                        ->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista)
                        .width();
  int falta = 0;
  for (int i = 0; i < lista->count(); ++i)
    falta = std::max(falta, lista->fontMetrics().horizontalAdvance(lista->itemText(i)) + 2 - campo);
  return falta;
}

QString Rect(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What does not fit, one line each; empty when the panel fits.
QStringList NoCabe(QWidget* ventana, QWidget* panel) {
  QStringList faltas;
  const QRect pantalla(0, 0, kAncho, kAlto);
  const QRect dondePanel(panel->mapTo(ventana, QPoint(0, 0)), panel->size());
  if (!pantalla.contains(dondePanel))
    faltas << QStringLiteral("%1 at %2 leaves the window").arg(panel->objectName(), Rect(dondePanel));
  for (QWidget* w : panel->findChildren<QWidget*>()) {
    if (!w->isVisible() || !EsControl(w) || DentroDeArea(w, panel)) continue;
    // A focus stop of no size is not shown.
    if (w->width() == 0 || w->height() == 0) continue;
    const QRect donde(w->mapTo(ventana, QPoint(0, 0)), w->size());
    const QString nombre =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!dondePanel.contains(donde) || !pantalla.contains(donde))
      faltas << QStringLiteral("%1 at %2 is outside %3").arg(nombre, Rect(donde), Rect(dondePanel));
    // Less than its minimum is a cut text or a squeezed edit.
    const QSize hint = w->minimumSizeHint();
    int anchoMinimo = w->minimumWidth() > 0 ? w->minimumWidth() : hint.width();
    int altoMinimo = w->minimumHeight() > 0 ? w->minimumHeight() : hint.height();
    if (const auto* etiqueta = qobject_cast<const QLabel*>(w); etiqueta && etiqueta->wordWrap())
      altoMinimo = std::max(altoMinimo, etiqueta->heightForWidth(w->width()));
    // A combo's field shows its longest choice whole.
    if (const auto* lista = qobject_cast<const QComboBox*>(w))
      anchoMinimo = std::max(anchoMinimo, w->width() + OpcionCortada(lista));
    if (w->width() < anchoMinimo || w->height() < altoMinimo)
      faltas << QStringLiteral("%1 is %2x%3, needs %4x%5")
                    .arg(nombre)
                    .arg(w->width())
                    .arg(w->height())
                    .arg(anchoMinimo)
                    .arg(altoMinimo);
    // A grid's column titles are read whole, every column in sight.
    if (const auto* rejilla = qobject_cast<const QTableView*>(w)) {
      if (rejilla->horizontalScrollBar()->isVisible())
        faltas << QStringLiteral("%1 hides columns past its right edge").arg(nombre);
      const QHeaderView* titulos = rejilla->horizontalHeader();
      for (int c = 0; titulos->isVisible() && c < titulos->count(); ++c)
        if (!titulos->isSectionHidden(c) && titulos->sectionSize(c) < titulos->sectionSizeHint(c))
          faltas << QStringLiteral("%1 column \"%2\" is %3 wide, needs %4")
                        .arg(nombre, rejilla->model()->headerData(c, Qt::Horizontal).toString())
                        .arg(titulos->sectionSize(c))
                        .arg(titulos->sectionSizeHint(c));
    }
  }
  return faltas;
}

class ModalesPantalla;

struct CasoModal {
  const char* caso;
  std::function<void(ModalesPantalla&)> abrir;  // by keys, from the page left by the case before
  const char* panel;                            // the panel that opens
  std::function<void(ModalesPantalla&)> cerrar;
};

// A modal opened and closed by keys alone, after which the scanner goes on.
struct CasoTeclas {
  const char* caso;
  std::function<void(ModalesPantalla&)> abrir;
  const char* panel;
  std::function<void(ModalesPantalla&)> cerrar;
  int lineasAgregadas;  // by the modal's own way out
  const char* codigo;   // scanned afterwards: a product not on the ticket yet
};

// The cashier, the register and the modals reached from that cashier's page.
struct Recorrido {
  const char* nombre;
  const char* usuario;
  const char* clave;
  const char* caja;
  std::vector<CasoModal> casos;
  const char* entrada;  // where the scanner types
  std::vector<CasoTeclas> teclas;
};

void PrintTo(const Recorrido& r, std::ostream* os) { *os << r.nombre; }

class ModalesPantalla : public pruebas::VentaPrueba, public ::testing::WithParamInterface<Recorrido> {
 public:
  ModalesPantalla() {
    usuario = QString::fromUtf8(GetParam().usuario);
    clave = QString::fromUtf8(GetParam().clave);
    nombreCaja = QString::fromUtf8(GetParam().caja);
  }

  ui::TfrmLumeqPOS& Ventana() { return *ventana; }
  QWidget* Capa() const { return ventana->CapaFlotante(); }
  // The panels of the floating layer shown now, the top one last.
  QList<QWidget*> Abiertos() const {
    QList<QWidget*> abiertos;
    for (QObject* hijo : Capa()->children())
      if (auto* w = qobject_cast<QWidget*>(hijo); w && w->isVisible()) abiertos << w;
    return abiertos;
  }
  bool Abierto(const char* nombre) const {
    for (QWidget* w : Abiertos())
      if (w->objectName() == QLatin1String(nombre)) return true;
    return false;
  }

  // Keys go to the window, as a keyboard's do: to the focus, through the
  // shortcuts. A millisecond apart at least, as a hand or a scanner is: a
  // release and a press of one key at the same moment are a held key's
  // repeat (an Enter that closed a panel, then a whole code and its Enter
  // typed within that millisecond, made the code's Enter one).
  void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QThread::msleep(1);
    QTest::keyClick(ventana->windowHandle(), tecla, modificadores);
  }
  void Alt(char letra) { Tecla(static_cast<Qt::Key>(letra), Qt::AltModifier); }
  void Escribir(const QString& texto) {
    for (const QChar c : texto) {
      QThread::msleep(1);
      QTest::keyClick(ventana->windowHandle(), c.toLatin1());
    }
  }
  // Typed where the focus is, then Enter: the scanner.
  void Leer(const QString& codigo) {
    Escribir(codigo);
    Tecla(Qt::Key_Return);
  }
  // Tab to the control; out of a grid that keeps Tab, Ctrl+Tab.
  void Foco(const char* control) {
    for (int i = 0; i < 60 && pruebas::NombreFoco() != QLatin1String(control); ++i) {
      QWidget* antes = QApplication::focusWidget();
      Tecla(Qt::Key_Tab);
      if (QApplication::focusWidget() == antes) Tecla(Qt::Key_Tab, Qt::ControlModifier);
    }
    ASSERT_EQ(pruebas::NombreFoco().toStdString(), control);
  }
  // Tab to the button, then Space on it.
  void Pulsar(const char* boton) {
    Foco(boton);
    Tecla(Qt::Key_Space);
  }
  // Tab to the button, then Enter on it.
  void Enter(const char* boton) {
    Foco(boton);
    Tecla(Qt::Key_Return);
  }
  // The lines on the ticket of the page shown.
  int Lineas() {
    if (ventana->PaginaActual() == ui::Pagina::Venta) return Filas();
    auto* renglones = ventana->findChild<ui::RenglonesVentaAgil*>();
    return renglones ? renglones->Cantidad() : -1;
  }
  std::string Mensajes() const { return avisos->mensajes.join(u'\n').toStdString(); }
};

// Each panel of the open ones, checked where the window shows it.
void RevisarAbiertos(ModalesPantalla& t) {
  EXPECT_EQ(t.Ventana().size(), QSize(kAncho, kAlto));
  EXPECT_LE(t.Ventana().minimumSizeHint().width(), kAncho);
  EXPECT_LE(t.Ventana().minimumSizeHint().height(), kAlto);
  for (QWidget* panel : t.Abiertos()) {
    const QStringList faltas = NoCabe(&t.Ventana(), panel);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
  }
}

TEST_P(ModalesPantalla, EveryModalFitsA1366By768WindowWithItsControlsInside) {
  ventana->resize(kAncho, kAlto);
  QCoreApplication::processEvents();
  std::set<QString> vistos;
  for (const CasoModal& c : GetParam().casos) {
    SCOPED_TRACE(c.caso);
    avisos->mensajes.clear();
    c.abrir(*this);
    const bool abierto = pruebas::Esperar([&] { return Abierto(c.panel); }, 5000);
    EXPECT_TRUE(abierto) << c.panel << " did not open; " << Mensajes();
    if (!abierto) continue;
    QCoreApplication::processEvents();
    vistos.insert(QString::fromLatin1(c.panel));
    RevisarAbiertos(*this);
    c.cerrar(*this);
    if (!pruebas::Esperar([&] { return Abiertos().isEmpty(); }, 5000)) {
      ADD_FAILURE() << "still open after its way out";
      ventana->OcultarModales();
    }
  }
  // The panels no road above reaches (the login's, the other pages'), shown
  // as they are. A copy: showing a panel raises it, which reorders the
  // layer's children.
  const QObjectList hijos = Capa()->children();
  for (QObject* hijo : hijos) {
    auto* panel = qobject_cast<QWidget*>(hijo);
    if (!panel || vistos.count(panel->objectName())) continue;
    SCOPED_TRACE(panel->objectName().toStdString());
    ventana->MostrarModal(panel);
    QCoreApplication::processEvents();
    RevisarAbiertos(*this);
    ventana->OcultarModal(panel);
  }
}

// After each modal closes by its keys, the focus is back where the scanner
// types and a scanned code lands on the ticket, with no click.
TEST_P(ModalesPantalla, AModalClosedByKeysLeavesTheScannerWorking) {
  ventana->resize(kAncho, kAlto);
  QCoreApplication::processEvents();
  // The page the cases start from (the quick sale is reached by its menu).
  GetParam().casos.front().abrir(*this);
  ASSERT_TRUE(pruebas::Esperar([&] { return !Abiertos().isEmpty(); }, 5000));
  GetParam().casos.front().cerrar(*this);
  ASSERT_TRUE(pruebas::Esperar([&] { return Abiertos().isEmpty(); }, 5000));
  for (const CasoTeclas& c : GetParam().teclas) {
    SCOPED_TRACE(c.caso);
    avisos->mensajes.clear();
    const int antes = Lineas();
    c.abrir(*this);
    if (!pruebas::Esperar([&] { return Abierto(c.panel); }, 5000)) {
      ADD_FAILURE() << c.panel << " did not open; " << Mensajes();
      continue;
    }
    c.cerrar(*this);
    if (!pruebas::Esperar([&] { return Abiertos().isEmpty(); }, 5000)) {
      ADD_FAILURE() << "still open after its keys";
      ventana->OcultarModales();
      continue;
    }
    EXPECT_EQ(Lineas(), antes + c.lineasAgregadas) << Mensajes();
    EXPECT_TRUE(pruebas::EsperarValor([] { return pruebas::NombreFoco(); },
                                      QString::fromLatin1(GetParam().entrada), 2000));
    Leer(QString::fromLatin1(c.codigo));
    EXPECT_TRUE(pruebas::EsperarValor([&] { return Lineas(); }, antes + c.lineasAgregadas + 1, 5000))
        << Mensajes();
  }
}

// A choice of the side menu (no key opens the menu).
void Menu(ModalesPantalla& t, const char* entrada) {
  QTreeWidget* arbol = Controles(t.Ventana().Menu()).treViewMenu;
  const auto items = arbol->findItems(QString::fromUtf8(entrada), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1) << entrada;
  arbol->clearSelection();
  arbol->setCurrentItem(nullptr);
  arbol->setCurrentItem(items.first());
  t.Ventana().trabajos().Esperar();
}

using Paso = std::function<void(ModalesPantalla&)>;
Paso Alt(char letra) {
  return [letra](ModalesPantalla& t) { t.Alt(letra); };
}
Paso Boton(const char* boton) {
  return [boton](ModalesPantalla& t) { t.Pulsar(boton); };
}
Paso Leer(const char* codigo) {
  return [codigo](ModalesPantalla& t) { t.Leer(QString::fromUtf8(codigo)); };
}
Paso Escribir(const char* texto) {
  return [texto](ModalesPantalla& t) { t.Escribir(QString::fromUtf8(texto)); };
}
Paso EsperarFoco(const char* control) {
  return [control](ModalesPantalla&) {
    EXPECT_TRUE(pruebas::EsperarValor([] { return pruebas::NombreFoco(); }, QString::fromLatin1(control)));
  };
}
Paso Cerrados() {
  return
      [](ModalesPantalla& t) { EXPECT_TRUE(pruebas::Esperar([&] { return t.Abiertos().isEmpty(); }, 5000)); };
}
Paso Enter(const char* boton) {
  return [boton](ModalesPantalla& t) { t.Enter(boton); };
}
Paso Clic(const char* boton) {
  return [boton](ModalesPantalla& t) {
    QTest::mouseClick(t.Ventana().findChild<QAbstractButton*>(QLatin1String(boton)), Qt::LeftButton);
  };
}
Paso Teclas(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
  return [tecla, modificadores](ModalesPantalla& t) { t.Tecla(tecla, modificadores); };
}
Paso Luego(std::initializer_list<Paso> pasos) {
  return [lista = std::vector<Paso>(pasos)](ModalesPantalla& t) {
    for (const Paso& p : lista) p(t);
  };
}
Paso Elegir(const char* entrada) {
  return [entrada](ModalesPantalla& t) { Menu(t, entrada); };
}

const Recorrido kRecorridos[] = {
    {"sale page",
     "cajero1",
     "secreto1",
     "Caja 1",
     {
         {"batch layers", Leer("ARROZ-LOTE"), "recCapasCaracteristicas", Boton("spdbtnCancelarSeleccion")},
         // Tab does not leave the characteristics grid: the mouse closes it.
         {"characteristics", Leer("PLAYERA-CAR"), "recCapasCaracteristicas", Clic("spdbtnCancelarSeleccion")},
         {"payment panel", Luego({Leer("PAN-CONCHA"), Teclas(Qt::Key_F5)}), "trectCatalogoDinamico",
          Alt('S')},
         {"sale remarks", Alt('O'), "trectFondoObservacionesEncabezado",
          Boton("spdbtnCancelarObservaciones")},
         {"cash in or out", Alt('D'), "recDepositos", Boton("spdbtnCancelarDeposito")},
         {"stored sales", Alt('V'), "rectFondoVentasHistorialPantallaVentas",
          Boton("btnCancelarHistorialVentasPantalla")},
         {"product search",
          Luego({Alt('U'), EsperarFoco("edtElementoABuscar"), Leer("NADA-QUE-SE-LLAME-ASI")}),
          "trectBusquedaArticulo", Alt('C')},
         {"one number, two products",
          Luego({Alt('C'), EsperarFoco("edtCodigoEscaner"), Leer("7501000111105")}), "trectBusquedaArticulo",
          Alt('C')},
         {"manager key", Alt('M'), "trectModoGerente", Boton("spdbtnCancelarClaveGerente")},
     },
     "edtCodigoEscaner",
     {
         {"manager key", Alt('M'), "trectModoGerente", Enter("spdbtnCancelarClaveGerente"), 0, "PAN-CONCHA"},
         {"characteristics cancelled", Leer("PLAYERA-CAR"), "recCapasCaracteristicas",
          Enter("spdbtnCancelarSeleccion"), 0, "CERV-355"},
         {"characteristics accepted", Leer("PLAYERA-CAR"), "recCapasCaracteristicas",
          Luego({Escribir("1"), Enter("spdbtnAceptarSeleccion")}), 1, "GAL-AVENA"},
         {"sale remarks", Alt('O'), "trectFondoObservacionesEncabezado", Enter("spdbtnCancelarObservaciones"),
          0, "7501000111109"},
         // Alt+C first closes the search (a mnemonic clicks a moment later, as
         // the cashier sees), then goes back to the scanner's tab.
         {"product search",
          Luego({Alt('U'), EsperarFoco("edtElementoABuscar"), Leer("NADA-QUE-SE-LLAME-ASI")}),
          "trectBusquedaArticulo", Luego({Alt('C'), Cerrados(), Alt('C')}), 0, "7501026005947"},
         {"one number, two products",
          Luego({Alt('C'), EsperarFoco("edtCodigoEscaner"), Leer("7501000111105")}), "trectBusquedaArticulo",
          Alt('C'), 0, "TORT-1KG"},
     }},
    {"quick sale",
     "cajero4",
     "secreto4",
     "Caja Ágil",
     {
         {"customers", Luego({Elegir("Venta Ágil"), Alt('Z')}), "trectSeleccionClientes",
          Boton("spdbtnCancelarClienteLista")},
         {"cancel the sale", Luego({Leer("PAN-CONCHA"), Alt('C')}), "recFondoConfirmacion",
          Boton("spdbtnCancelarConfirmacion")},
         {"delete the line", Alt('E'), "recFondoConfirmacion", Boton("spdbtnCancelarConfirmacion")},
         {"reference", Alt('R'), "RecFondoReferenciaVentaAgil", Boton("spdbtnCancelarReferenciaVentaAgil")},
         {"price check", Alt('X'), "recFondoConsultarPrecioProducto",
          Boton("spdbtnCerrarConsultarPrecioProducto")},
         {"reprint", Alt('T'), "recFondoReimprimirTicketVentaAgil", Boton("spdbtnCancelarTicketVentaAgil")},
         {"open sales", Alt('V'), "recFondoVentasAgil", Boton("spdbtCancelarModalVentasAgil")},
         {"product search", Alt('B'), "trectBusquedaArticulo", Boton("spdbtnCancelarBusquedaProducto")},
         {"sale remarks", Alt('O'), "trectFondoObservacionesEncabezado",
          Boton("spdbtnCancelarObservaciones")},
         {"line remarks", Alt('U'), "trectFondoObservacionesEncabezado",
          Boton("spdbtnCancelarObservaciones")},
         {"cash in or out", Alt('M'), "recDepositos", Boton("spdbtnCancelarDeposito")},
         {"batch layers", Leer("ARROZ-LOTE"), "recCapasCaracteristicas", Boton("spdbtnCancelarSeleccion")},
         {"manager key", Alt('G'), "trectModoGerente", Boton("spdbtnCancelarClaveGerente")},
     },
     "edtProductoVentaAgil",
     {
         {"product search", Alt('B'), "trectBusquedaArticulo", Alt('C'), 0, "PAN-CONCHA"},
         {"sale remarks", Alt('O'), "trectFondoObservacionesEncabezado", Enter("spdbtnCancelarObservaciones"),
          0, "7501026005947"},
     }},
};

INSTANTIATE_TEST_SUITE_P(Modales, ModalesPantalla, ::testing::ValuesIn(kRecorridos),
                         [](const ::testing::TestParamInfo<Recorrido>& info) {
                           std::string nombre;
                           for (const char c : std::string(info.param.nombre))
                             if (std::isalnum(static_cast<unsigned char>(c))) nombre += c;
                           return nombre;
                         });

}  // namespace
