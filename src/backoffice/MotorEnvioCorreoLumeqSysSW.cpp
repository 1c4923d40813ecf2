#include "backoffice/MotorEnvioCorreoLumeqSysSW.h"

#include <array>

namespace zarvo::backoffice {
namespace {

using Campo = QString DatosEnvioCorreos::*;
const std::array<std::pair<QStringView, Campo>, 5> kCampos{{
    {u"ServidorSMTP", &DatosEnvioCorreos::ServidorSMTP},
    {u"PuertoServidorSMTP", &DatosEnvioCorreos::PuertoServidorSMTP},
    {u"Email", &DatosEnvioCorreos::Email},
    {u"ClaveEmail", &DatosEnvioCorreos::ClaveEmail},
    {u"UsaSSL", &DatosEnvioCorreos::UsaSSL},
}};

Campo CampoDe(QStringView elemento) {
  for (const auto& [nombre, campo] : kCampos)
    if (nombre == elemento) return campo;
  return nullptr;
}

// The first row within the current element, in document order: the element
// itself when a field comes first, else the first nested element that holds
// one (a data set inside the result). Reads through the element's end.
std::optional<DatosEnvioCorreos> LeerFila(soap::Lector& lector) {
  std::optional<DatosEnvioCorreos> fila;
  bool propia = false;
  while (lector.SiguienteHijo()) {
    const Campo campo = CampoDe(lector.Nombre());
    if (campo && (!fila || propia)) {
      const QString texto = lector.Texto();
      if (!fila) fila.emplace();
      propia = true;
      (*fila).*campo = texto;
    } else if (!fila && !campo) {
      fila = LeerFila(lector);
    } else {
      lector.Saltar();
    }
  }
  return fila;
}

}  // namespace

std::optional<DatosEnvioCorreos> LeerDatosEnvioCorreos(soap::Lector& lector) { return LeerFila(lector); }

std::optional<DatosEnvioCorreos> Service1Soap::ObtenerConfiguracionCuentaEnvioParaEscritorio(
    const QString& NickName, int IdSistema) const {
  std::optional<DatosEnvioCorreos> datos;
  cliente_.Resultado(QStringLiteral("ObtenerConfiguracionCuentaEnvioParaEscritorio"),
                     {{"NickName", NickName}, {"IdSistema", IdSistema}},
                     [&](soap::Lector& lector) { datos = LeerDatosEnvioCorreos(lector); });
  return datos;
}

Service1Soap GetService1Soap(const QString& urlServicioCorreo, std::shared_ptr<soap::Transporte> transporte) {
  return Service1Soap(soap::ClienteSoap(QStringLiteral("MotorEnvioCorreoLumeqSysSW"), urlServicioCorreo,
                                        std::move(transporte)));
}

}  // namespace zarvo::backoffice
