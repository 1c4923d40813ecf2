#include <QApplication>

#include "app/Terminal.h"
#include "backoffice/soap/Transporte.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "platform/InstanciaUnica.h"

int main(int argc, char** argv) {
  // A second copy ends at once and silently, before any window exists.
  zarvo::plataforma::InstanciaUnica instancia(QStringLiteral("LumeqPOS"));
  if (!instancia.Adquirida()) return 0;

  // libcurl's global set-up must come before any worker thread exists.
  zarvo::backoffice::soap::IniciarTransporte();
  QApplication app(argc, argv);
  zarvo::Sesion sesion;
  zarvo::AlmacenLocal almacen(sesion);
  const auto ventana = zarvo::app::ArmarTerminal(sesion, almacen);
  ventana->showMaximized();
  return app.exec();
}
