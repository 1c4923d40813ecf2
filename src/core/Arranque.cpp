#include "core/Arranque.h"

#include <QDir>
#include <QFileInfo>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "platform/CarpetaPrograma.h"
#include "platform/InstanciaUnica.h"

namespace zarvo {
namespace {

// nullopt when held; otherwise the exit status.
std::optional<int> Tomar(std::unique_ptr<plataforma::InstanciaUnica>& guardia, const QString& ruta,
                         Avisos& avisos) {
  guardia = std::make_unique<plataforma::InstanciaUnica>(ruta);
  if (guardia->Adquirida()) return std::nullopt;
  if (!guardia->Fallida()) return 0;
  const QString texto =
      QStringLiteral("No se pudo abrir el archivo de bloqueo %1: %2. La terminal se cerrará.")
          .arg(QDir::toNativeSeparators(ruta), guardia->Error());
  EscribirLogExcepciones(texto);
  avisos.Mostrar(texto);
  return 1;
}

}  // namespace

GuardiasArranque::GuardiasArranque() = default;
GuardiasArranque::~GuardiasArranque() = default;

std::optional<int> GuardiasArranque::Tomar(Avisos& avisos) {
  // Two copies in one program folder share the settings file even before
  // the store's folder is known.
  if (auto salida =
          zarvo::Tomar(programa_, plataforma::RutaJuntoAlPrograma(QLatin1String(kBloqueoPrograma)), avisos))
    return salida;
  const QString carpeta = configuracion::LeerRutaBD();
  if (!carpeta.isEmpty() && !QDir(carpeta).exists()) QDir().mkdir(carpeta);
  const QString ruta =
      QFileInfo(carpeta + QLatin1String(kArchivoBaseDatos) + QStringLiteral(".lock")).absoluteFilePath();
  if (auto salida = zarvo::Tomar(almacen_, ruta, avisos)) return salida;
  try {
    configuracion::ReiniciarControlBloqueo();
  } catch (const std::exception&) {
    // Already logged; the terminal works on and the next synchronisation
    // writes the flag again.
  }
  return std::nullopt;
}

}  // namespace zarvo
