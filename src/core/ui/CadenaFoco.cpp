#include "core/ui/CadenaFoco.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include "core/ui/TeclaSostenida.h"
#include "core/ui/UnidadEstilos.h"

namespace zarvo::ui {

namespace {

bool Disponible(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

bool EsTab(const QKeyEvent& tecla, bool& adelante) {
  if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  adelante = tecla.key() == Qt::Key_Tab && !(tecla.modifiers() & Qt::ShiftModifier);
  return tecla.key() == Qt::Key_Tab || tecla.key() == Qt::Key_Backtab;
}

// The combo whose open list holds w.
QComboBox* ComboDeListaAbierta(QWidget* w) {
  QWidget* lista = w ? w->window() : nullptr;
  auto* combo = lista ? qobject_cast<QComboBox*>(lista->parentWidget()) : nullptr;
  return combo && combo->view() && combo->view()->window() == lista && lista->isVisible() ? combo : nullptr;
}

// The focus may sit on a part of a registered control (the edit of a combo
// or of a spin box).
template <typename M>
bool Es(const M& miembro, const QWidget* w) {
  return w && miembro.control && (miembro.control == w || miembro.control->isAncestorOf(w));
}

}  // namespace

// One per application: sees the keys of the focused control and every move
// of the focus, and hands them to the chain they belong to.
class CoordinadorFoco : public QObject {
 public:
  static CoordinadorFoco& Instancia() {
    if (!instancia_) instancia_ = new CoordinadorFoco(qApp);
    return *instancia_;
  }
  // Null once the application has gone.
  static CoordinadorFoco* Existente() { return instancia_; }

  void Registrar(CadenaFoco* cadena) { cadenas_.append(cadena); }
  void AgregarControlDeVentana(QAbstractButton* boton, std::function<bool()> disponible) {
    controlesVentana_.append({boton, std::move(disponible)});
  }
  // The window's own control, while it takes part in the rings.
  QAbstractButton* ControlDeVentana(const QWidget* ventana) const {
    for (const ControlVentana& c : controlesVentana_)
      if (c.boton && c.boton->window() == ventana && (!c.disponible || c.disponible())) return c.boton;
    return nullptr;
  }
  void Quitar(CadenaFoco* cadena) { cadenas_.removeAll(cadena); }
  quint64 SiguienteOrden() { return ++orden_; }
  QWidget* FocoAnterior() const { return focoAnterior_; }

  // The open modal panel that holds the focus of a window, if any.
  CadenaFoco* ModalSuperior(const QWidget* ventana) const {
    CadenaFoco* superior = nullptr;
    for (CadenaFoco* c : cadenas_)
      if (c->tipo_ == CadenaFoco::Tipo::Modal && c->Abierto() && c->panel_->window() == ventana &&
          (!superior || c->ordenMostrado_ > superior->ordenMostrado_))
        superior = c;
    return superior;
  }

  // The chain whose Tab ring a control belongs to: the open modal panel, or
  // else the innermost open chain that holds the control.
  CadenaFoco* CadenaDe(const QWidget* w) const {
    if (CadenaFoco* modal = ModalSuperior(w->window())) return modal;
    for (const QWidget* a = w; a; a = a->isWindow() ? nullptr : a->parentWidget())
      for (CadenaFoco* c : cadenas_)
        if (c->panel_ == a && c->Abierto()) return c;
    return w == ControlDeVentana(w->window()) ? PaginaAbierta(w->window()) : nullptr;
  }

  // The innermost page chain shown in a window.
  CadenaFoco* PaginaAbierta(const QWidget* ventana) const {
    CadenaFoco* pagina = nullptr;
    for (CadenaFoco* c : cadenas_)
      if (c->tipo_ == CadenaFoco::Tipo::Pantalla && c->Abierto() && c->panel_->window() == ventana &&
          (!pagina || pagina->panel_->isAncestorOf(c->panel_)))
        pagina = c;
    return pagina;
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::FocusIn) {
      razonUltimoFoco_ = static_cast<QFocusEvent*>(evento)->reason();
      return false;
    }
    if (evento->type() == QEvent::Hide) {
      if (auto* cerrada = qobject_cast<QWidget*>(objeto);
          cerrada && cerrada->isWindow() && cerrada->isModal())
        DevolverActivacion(cerrada);
      return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    // The event reaches us again for each parent it propagates to; only the
    // focused control (or the window, when nothing has the focus) counts.
    QWidget* foco = QApplication::focusWidget();
    if (!w || (foco ? w != foco : !w->isWindow())) return false;
    if (QComboBox* combo = ComboDeListaAbierta(foco))
      return TabEnLista(combo, foco, *static_cast<QKeyEvent*>(evento));
    CadenaFoco* cadena = CadenaDe(w);
    return cadena && Tecla(*cadena, foco, *static_cast<QKeyEvent*>(evento));
  }

 private:
  explicit CoordinadorFoco(QObject* padre) : QObject(padre) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &CoordinadorFoco::FocoCambiado);
  }

  // A message box or dialog that closes leaves no window active when nothing
  // else (a window manager) activates the one below: its keys then reach the
  // old focus widget, but the page's Enter and shortcuts see no focus. The
  // window below (or the modal still open) is activated again, which also
  // gives its focus widget back to the application.
  static void DevolverActivacion(QWidget* cerrada) {
    QPointer<QWidget> debajo = cerrada->parentWidget() ? cerrada->parentWidget()->window() : nullptr;
    QTimer::singleShot(0, qApp, [debajo] {
      QWidget* activa = QApplication::activeWindow();
      if (activa && activa->isVisible()) return;
      QWidget* destino = QApplication::activeModalWidget();
      if (!destino) destino = debajo;
      if (!destino)
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && !w->isModal() && w->windowType() == Qt::Window) destino = w;
      if (destino && destino->isVisible()) destino->activateWindow();
    });
  }

  static bool Tecla(CadenaFoco& cadena, QWidget* foco, const QKeyEvent& tecla) {
    if (bool adelante = true; EsTab(tecla, adelante)) {
      if (QWidget* destino = cadena.Siguiente(foco, adelante)) destino->setFocus(Qt::TabFocusReason);
      return true;  // even with nowhere to go, Tab never leaves the panel
    }
    if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (tecla.key() != Qt::Key_Return && tecla.key() != Qt::Key_Enter) return false;
    if (auto* boton = qobject_cast<QAbstractButton*>(foco); boton && boton == cadena.Puerta()) {
      if (!EsRepeticion(tecla)) boton->click();
      return true;
    }
    const CadenaFoco::Miembro* miembro = cadena.MiembroDe(foco);
    if (!miembro || !miembro->alEnter) return false;
    // A held key clicks once, as a held mouse button does.
    if (!EsRepeticion(tecla)) miembro->alEnter();
    return true;
  }

  // Tab in a combo's open list takes the entry reached, as Enter does, and
  // goes on round the ring: otherwise the list swallows every Tab.
  bool TabEnLista(QComboBox* combo, QWidget* lista, const QKeyEvent& tecla) {
    bool adelante = true;
    CadenaFoco* cadena = CadenaDe(combo);
    if (!cadena || !EsTab(tecla, adelante)) return false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(lista, &enter);
    if (combo->view()->isVisible()) combo->hidePopup();  // nothing was reached
    // The choice may have changed what the ring holds: it is asked afterwards.
    if (QWidget* destino = cadena->Siguiente(combo, adelante)) destino->setFocus(Qt::TabFocusReason);
    return true;
  }

  void FocoCambiado(QWidget* antes, QWidget* ahora) {
    focoAnterior_ = antes;
    const Qt::FocusReason razon = razonUltimoFoco_;
    razonUltimoFoco_ = Qt::OtherFocusReason;
    for (CadenaFoco* c : cadenas_) {
      if (const auto* m = c->MiembroDe(antes)) CadenaFoco::MostrarEnfoque(*m, false);
      if (const auto* m = c->MiembroDe(ahora)) CadenaFoco::MostrarEnfoque(*m, true);
    }
    if (!ahora) return;
    Alcanzar(ahora);
    CadenaFoco* modal = ModalSuperior(ahora->window());
    if (!modal || modal->Contiene(ahora)) return;
    if (razon == Qt::OtherFocusReason) modal->focoPendiente_ = ahora;
    QWidget* destino = modal->Contiene(antes) && Disponible(antes) ? antes : modal->Primero();
    // With nothing to take it, no control behind the panel keeps the keys.
    if (destino)
      destino->setFocus(Qt::OtherFocusReason);
    else
      ahora->clearFocus();
  }

  // Scrolls every scroll area around the control so that it shows: a
  // keyboard user follows the focus down a long page.
  static void Alcanzar(QWidget* control) {
    for (QWidget* a = control->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(a);
          area && area->widget() && area->widget()->isAncestorOf(control))
        area->ensureWidgetVisible(control);
  }

  static inline QPointer<CoordinadorFoco> instancia_;  // one per application object
  QList<CadenaFoco*> cadenas_;
  struct ControlVentana {
    QPointer<QAbstractButton> boton;
    std::function<bool()> disponible;
  };
  QList<ControlVentana> controlesVentana_;
  quint64 orden_ = 0;
  Qt::FocusReason razonUltimoFoco_ = Qt::OtherFocusReason;
  QPointer<QWidget> focoAnterior_;  // where the last move of the focus came from
};

CadenaFoco::CadenaFoco(QWidget* panel, Tipo tipo) : QObject(panel), panel_(panel), tipo_(tipo) {
  panel->installEventFilter(this);
  auto& coordinador = CoordinadorFoco::Instancia();
  coordinador.Registrar(this);
  if (panel->isVisible()) ordenMostrado_ = coordinador.SiguienteOrden();
}

CadenaFoco::~CadenaFoco() {
  if (CoordinadorFoco* coordinador = CoordinadorFoco::Existente()) coordinador->Quitar(this);
}

CadenaFoco& CadenaFoco::Control(QWidget* control) { return Control(control, {}); }

CadenaFoco& CadenaFoco::Control(QWidget* control, std::function<void()> alEnter) {
  Miembro m;
  m.control = control;
  m.tipo = control->metaObject();
  m.alEnter = std::move(alEnter);
  return Agregar(std::move(m));
}

CadenaFoco& CadenaFoco::Boton(QAbstractButton* boton, QWidget* rectangulo, Color color) {
  Control(boton, [boton] { boton->click(); });
  Miembro& m = miembros_.last();
  m.rectangulo = rectangulo;
  m.tipoRectangulo = rectangulo ? rectangulo->metaObject() : nullptr;
  m.color = color;
  MostrarEnfoque(m, boton->hasFocus());
  return *this;
}

CadenaFoco& CadenaFoco::Agregar(Miembro miembro) {
  Q_ASSERT(Contiene(miembro.control));
  miembros_.append(std::move(miembro));
  return *this;
}

CadenaFoco& CadenaFoco::Inicio(QWidget* control) {
  QPointer<QWidget> guardado(control);
  return Inicio([guardado] { return guardado.data(); });
}

CadenaFoco& CadenaFoco::Inicio(std::function<QWidget*()> elegir) {
  inicio_ = std::move(elegir);
  return *this;
}

void CadenaFoco::Avanzar(bool adelante) {
  if (QWidget* destino = Siguiente(QApplication::focusWidget(), adelante))
    destino->setFocus(Qt::TabFocusReason);
}

bool CadenaFoco::Contiene(const QWidget* w) const {
  return w && panel_ && (w == panel_ || panel_->isAncestorOf(w));
}

bool CadenaFoco::Abierto() const { return panel_ && panel_->isVisible(); }

const CadenaFoco::Miembro* CadenaFoco::MiembroDe(const QWidget* w) const {
  if (!w) return nullptr;
  for (const Miembro& m : miembros_)
    if (Es(m, w)) return &m;
  return nullptr;
}

QWidget* CadenaFoco::Primero() const {
  if (inicio_)
    if (QWidget* elegido = inicio_(); Disponible(elegido) && Contiene(elegido)) return elegido;
  for (const Miembro& m : miembros_)
    if (Disponible(m.control)) return m.control;
  return nullptr;
}

void CadenaFoco::ControlDeVentana(QAbstractButton* boton, std::function<bool()> disponible) {
  CoordinadorFoco::Instancia().AgregarControlDeVentana(boton, std::move(disponible));
}

QWidget* CadenaFoco::Puerta() const {
  if (tipo_ != Tipo::Pantalla || !panel_) return nullptr;
  QAbstractButton* boton = CoordinadorFoco::Instancia().ControlDeVentana(panel_->window());
  return Disponible(boton) ? boton : nullptr;
}

QWidget* CadenaFoco::Siguiente(QWidget* desde, bool adelante) const {
  const qsizetype n = miembros_.size();
  // The window's control sits before the first one.
  QWidget* puerta = Puerta();
  if (puerta && desde == puerta && adelante) return Primero();
  qsizetype i = -1;
  for (qsizetype k = 0; k < n && i < 0; ++k)
    if (Es(miembros_[k], desde)) i = k;
  if (adelante) {
    for (qsizetype k = i + 1; k < n; ++k)
      if (Disponible(miembros_[k].control)) return miembros_[k].control;
    if (puerta) return puerta;
    return Primero();  // past the last one: round to the start
  }
  const qsizetype desdeIndice = i < 0 ? n : i;
  for (qsizetype k = desdeIndice - 1; k >= 0; --k)
    if (Disponible(miembros_[k].control)) return miembros_[k].control;
  if (puerta && desde != puerta) return puerta;
  for (qsizetype k = n - 1; k >= desdeIndice && k >= 0; --k)
    if (Disponible(miembros_[k].control)) return miembros_[k].control;
  return nullptr;
}

bool CadenaFoco::eventFilter(QObject* objeto, QEvent* evento) {
  // A window brought back from the task bar shows its panels again
  // spontaneously; that opens nothing.
  if (objeto == panel_ && !evento->spontaneous()) {
    if (evento->type() == QEvent::Show) AlMostrarse();
    if (evento->type() == QEvent::Hide) AlOcultarse();
  }
  return false;
}

void CadenaFoco::AlMostrarse() {
  ordenMostrado_ = CoordinadorFoco::Instancia().SiguienteOrden();
  QWidget* foco = panel_->window()->focusWidget();
  if (tipo_ == Tipo::Modal) {
    // A control of the panel that asked for the focus while the panel was
    // hidden takes it as the panel shows: the focus came from the one before.
    QWidget* previo = Contiene(foco) ? CoordinadorFoco::Instancia().FocoAnterior() : foco;
    focoPrevio_ = Contiene(previo) || (previo && previo->window() != panel_->window()) ? nullptr : previo;
    focoPendiente_ = nullptr;
  }
  const bool fuera = !Contiene(foco);
  if (inicio_ || (tipo_ == Tipo::Modal && fuera))
    if (QWidget* destino = Primero()) destino->setFocus(Qt::OtherFocusReason);
}

void CadenaFoco::AlOcultarse() {
  if (tipo_ != Tipo::Modal) return;
  const auto visible = [](const QWidget* w) { return w && w->isVisible(); };
  QPointer<QWidget> destino = visible(focoPendiente_) ? focoPendiente_ : focoPrevio_;
  focoPendiente_ = focoPrevio_ = nullptr;
  // Only when the focus is still in here: whoever closed the panel may have
  // placed it already.
  QWidget* foco = panel_->window()->focusWidget();
  if (!Contiene(foco) || !visible(destino)) return;
  if (Disponible(destino)) {
    destino->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The page behind is enabled again only after its panel hides: the focus
  // waits for it instead of landing on whatever control comes next.
  foco->clearFocus();
  QPointer<QWidget> ventana = panel_->window();
  QTimer::singleShot(0, qApp, [destino, ventana] {
    if (ventana && !ventana->focusWidget() && Disponible(destino)) destino->setFocus(Qt::OtherFocusReason);
  });
}

void CadenaFoco::MostrarEnfoque(const Miembro& m, bool enfocado) {
  // A control in its destructor is no longer of its own class: leave its
  // rectangle alone then.
  if (!m.rectangulo || m.rectangulo->metaObject() != m.tipoRectangulo || !m.control ||
      m.control->metaObject() != m.tipo)
    return;
  if (m.color == Color::Rosa)
    enfocado ? EstiloGradienteRosa(m.rectangulo) : EstiloGradienteRosaRedondeado(m.rectangulo);
  else
    enfocado ? EstiloGradienteMoradoOscuro(m.rectangulo) : EstiloGradienteMoradoRedondeado(m.rectangulo);
}

std::function<void()> TomarFilaActual(QAbstractItemView* vista, QAbstractButton* aceptar) {
  return [vista, aceptar] {
    const QModelIndex actual = vista->currentIndex();
    if (actual.isValid() && !vista->selectionModel()->isSelected(actual))
      vista->selectionModel()->select(actual,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    aceptar->click();
  };
}

void EscapeCancela(QWidget* panel, QAbstractButton* cancelar) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(escape, &QShortcut::activated, cancelar, [boton = QPointer<QAbstractButton>(cancelar)] {
    if (Disponible(boton)) boton->click();
  });
}

}  // namespace zarvo::ui
