#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/Terminal.h"
#include "backoffice/soap/Transporte.h"
#include "core/Arranque.h"
#include "core/Sesion.h"
#include "core/store/AlmacenLocal.h"
#include "core/ui/AvisosQt.h"
#include "platform/InstanciaUnica.h"
#include "platform/SenalesTerminacion.h"

int main(int argc, char** argv) {
  // libcurl's global set-up must come before any worker thread exists.
  zarvo::backoffice::soap::IniciarTransporte();
  QApplication app(argc, argv);
  // Qt's own texts (a file dialog, an edit's menu) in Spanish where the
  // distribution's translations are installed; the message boxes name their
  // buttons themselves.
  QTranslator traduccionQt;
  if (traduccionQt.load(QLocale(QLocale::Spanish, QLocale::Mexico), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traduccionQt);
  // Before any window: a second copy on this program folder or this store
  // ends at once and silently; a lock file that cannot be opened is shown.
  zarvo::GuardiasArranque guardias;
  {
    zarvo::ui::AvisosQt avisos;
    if (const std::optional<int> salida = guardias.Tomar(avisos)) return *salida;
  }
  zarvo::Sesion sesion;
  zarvo::AlmacenLocal almacen(sesion);
  almacen.AdoptarBloqueo(guardias.EntregarBloqueoAlmacen());
  const auto ventana = zarvo::app::ArmarTerminal(sesion, almacen);
  // A shutdown ends the program as the window's close does; exit, unlike
  // quit, does not close the window again (the close would ask).
  const zarvo::plataforma::SenalesTerminacion senales([&ventana] {
    ventana->TerminarPorSenal();
    QApplication::exit(0);
  });
  ventana->showMaximized();
  return app.exec();
}
