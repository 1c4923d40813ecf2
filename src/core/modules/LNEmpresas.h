#pragma once

#include <QString>
#include <functional>

#include "core/records/ECaja.h"
#include "core/records/EEmpresa.h"
#include "core/records/EMoneda.h"

namespace zarvo {

namespace bd {
class Conexion;
}
namespace backoffice {
struct clEmpresa;
}

// The companies stored in the local store. Readers never throw but the one
// of the price lists' currencies: a failure is logged and gives the neutral
// result named on each.

// The currency of a currency id in a company, as the payment module reads
// it. The company is the one whose lists are read, which a settings save
// reads before the session takes it.
using MonedaPorId = std::function<TMoneda(int idMoneda, int idEmpresa)>;

// The price-list currencies of a company; no row gives both ids 0. Each
// currency comes from monedaPorId (left empty when none is given). A store
// failure, or a currency monedaPorId could not read, throws a LecturaFallida.
TEmpresaExtra ObtenerEmpresaExtra(bd::Conexion& conexion, int idEmpresa, const MonedaPorId& monedaPorId);

// IdEmpresa 0 when the company is not stored.
TEmpresa ObtenerEmpresaPorIdEmpresa(bd::Conexion& conexion, int idEmpresa);

// The companies of a user's registers, only IdEmpresa set: by the register's
// back-office user when caja.IdCaja is above 0, otherwise by the user name
// (lower-cased, trimmed) without regard to case.
AEmpresa ObtenerIdEmpresasPorCajasUsuario(bd::Conexion& conexion, const TCaja& caja, const QString& usuario);

// For the downloads; these throw on a store error.
bool ExisteEmpresa(bd::Conexion& conexion, int idEmpresa);
void AgregarEmpresa(bd::Conexion& conexion, const backoffice::clEmpresa& empresa);
// The statement AgregarEmpresa runs, as a failed insert shows it.
inline constexpr const char* kSentenciaAgregarEmpresa =
    "INSERT INTO IdsEmpresa (IdEmpresa, RazonSocial, RFC, Calle, NoExt, Colonia, Ciudad, Municipio, "
    "Telefono, RegimenFiscal, CP, CorreoContacto, Estado, Nombre, IdMoneda, NumeroDecimales, "
    "FacturacionGlobal) VALUES (:PIdEmpresa, :PRazonSocial, :PRFC, :PCalle, :PNoExt, :PColonia, "
    ":PCiudad, :PMunicipio, :PTelefono, :PRegimenFiscal, :PCP, :PCorreoContacto, :PEstado, :PNombre, "
    ":PIdMoneda, :PNumeroDecimales, :PFacturacionGlobal)";

}  // namespace zarvo
