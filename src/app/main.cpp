#include <QApplication>

#include "backoffice/soap/Transporte.h"
#include "core/Sesion.h"
#include "core/ui/TfrmLumeqPOS.h"
#include "platform/InstanciaUnica.h"

int main(int argc, char** argv) {
  // A second copy ends at once and silently, before any window exists.
  zarvo::plataforma::InstanciaUnica instancia(QStringLiteral("LumeqPOS"));
  if (!instancia.Adquirida()) return 0;

  // libcurl's global set-up must come before any worker thread exists.
  zarvo::backoffice::soap::IniciarTransporte();
  QApplication app(argc, argv);
  zarvo::Sesion sesion;
  zarvo::ui::TfrmLumeqPOS ventana(sesion);
  ventana.showMaximized();
  return app.exec();
}
