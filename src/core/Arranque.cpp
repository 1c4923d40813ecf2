#include "core/Arranque.h"

#include <QDir>
#include <QFileInfo>

#include "core/Avisos.h"
#include "core/Logs.h"
#include "core/modules/EnvioSoporte.h"
#include "core/settings/ArchivoConfiguracion.h"
#include "core/store/AlmacenLocal.h"
#include "core/store/BaseDatos.h"
#include "platform/ArchivoPrivado.h"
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

void RestringirArchivosExistentes(const QString& carpetaBD) {
  const QDir programa(plataforma::CarpetaPrograma());
  QStringList rutas;
  for (const char* nombre : {configuracion::kArchivo, kLogExcepciones, kLogOperaciones, kBloqueoPrograma})
    rutas << programa.filePath(QLatin1String(nombre));
  for (const QString& zip :
       programa.entryList({QStringLiteral("LOGS_*.zip"), QStringLiteral("BD_*.zip")}, QDir::Files))
    rutas << programa.filePath(zip);
  rutas << bd::ConCompanieros(carpetaBD + QLatin1String(kArchivoBaseDatos)) << RutaBloqueoAlmacen(carpetaBD);
  rutas << bd::ConCompanieros(RutaCopiaBaseDatos(carpetaBD));
  // The previews and the printed tickets, as the printing names them.
  for (const char* vista : {"Formato.png", "Remision.png"})
    rutas << QDir(carpetaBD).filePath(QLatin1String(vista));
  const QDir tickets(QDir(carpetaBD).filePath(QStringLiteral("Tickets")));
  if (tickets.exists()) {
    rutas << tickets.path();
    for (const QString& ticket : tickets.entryList(QDir::Files)) rutas << tickets.filePath(ticket);
  }
  for (const QString& ruta : std::as_const(rutas))
    if (QFileInfo::exists(ruta)) plataforma::HacerSoloDueno(ruta);
}

GuardiasArranque::GuardiasArranque() = default;
GuardiasArranque::~GuardiasArranque() = default;

std::unique_ptr<plataforma::InstanciaUnica> GuardiasArranque::EntregarBloqueoAlmacen() {
  return std::move(almacen_);
}

std::optional<int> GuardiasArranque::Tomar(Avisos& avisos) {
  // Two copies in one program folder share the settings file even before
  // the store's folder is known.
  if (auto salida =
          zarvo::Tomar(programa_, plataforma::RutaJuntoAlPrograma(QLatin1String(kBloqueoPrograma)), avisos))
    return salida;
  // An unreadable file would read as empty, and an empty RUTABD would put a
  // new store beside the program.
  if (const QString motivo = configuracion::MotivoArchivoIlegible(); !motivo.isEmpty()) {
    const QString texto =
        QStringLiteral("No se pudo leer el archivo de configuración %1: %2. La terminal se cerrará.")
            .arg(QDir::toNativeSeparators(configuracion::RutaArchivo()), motivo);
    EscribirLogExcepciones(texto);
    avisos.Mostrar(texto);
    return 1;
  }
  const QString carpeta = configuracion::LeerRutaBD();
  if (!carpeta.isEmpty() && !QDir(carpeta).exists()) QDir().mkdir(carpeta);
  if (auto salida = zarvo::Tomar(almacen_, RutaBloqueoAlmacen(carpeta), avisos)) return salida;
  RestringirArchivosExistentes(carpeta);
  try {
    configuracion::ReiniciarControlBloqueo();
  } catch (const std::exception&) {
    // Already logged; the terminal works on and the next synchronisation
    // writes the flag again.
  }
  return std::nullopt;
}

}  // namespace zarvo
