#pragma once

// The returns page in the real window, logged in to the fake back office as
// its cashier with the returns register "Caja devoluciones" (series D), on a
// fixed day.

#include <QDateTime>
#include <QTreeWidget>
#include <optional>

#include "ControlesDevolucion.h"
#include "VentaPrueba.h"
#include "core/ui/MenuLateral.h"
#include "ui/ControlesPantallas.h"

namespace zarvo::pruebas {

inline const QDateTime kAhoraDevolucion(QDate(2026, 12, 14), QTime(12, 0));

class PaginaDevolucionPrueba : public VentaPrueba {
 protected:
  void SetUp() override {
    VentaPrueba::SetUp();
    if (HasFatalFailure()) return;
    d = ventana->findChild<ui::tbDevoluciones*>(QStringLiteral("tbDevoluciones"));
    ASSERT_NE(d, nullptr);
    ctl.emplace(d, ventana.get());
    d->Reloj = [] { return kAhoraDevolucion; };
    Bd().Preparar("UPDATE IdsConfiguracion SET NumeroCajaDevolucion = :PCaja WHERE Usuario = :PUsuario")
        .Enlazar("PCaja", QStringLiteral("Caja devoluciones"))
        .Enlazar("PUsuario", QStringLiteral("cajero1"))
        .Ejecutar();
  }

  // "Nueva Devolución" of the side menu (the fixture's cashier has it under
  // "Ventas"), and the opening's back-office answer.
  void AbrirDesdeMenu() {
    ElegirEntrada(QStringLiteral("Nueva Devolución"));
    Esperar();
  }
  void ElegirEntrada(const QString& texto) {
    auto* arbol = Controles(ventana->Menu()).treViewMenu;
    const auto elementos = arbol->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(elementos.size(), 1) << texto.toStdString();
    arbol->setCurrentItem(elementos.first());
  }
  // Until the screen's back-office calls, chained ones included, have answered.
  void Esperar() {
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !d->Ocupada() && ventana->trabajos().EnCurso() == 0; }, 60000));
  }
  QString Mensajes() const { return avisos->mensajes.join(u'\n'); }

  ui::tbDevoluciones* d = nullptr;
  std::optional<ControlesDevolucion> ctl;
};

}  // namespace zarvo::pruebas
