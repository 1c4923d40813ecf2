/*
 * Replaces one register's stored forms of payment with those the back office returns. The answer
 * is fetched and judged before the transaction opens; then the old rows are deleted, the new ones
 * inserted, and the confirmation makes both changes stand together.
 */
#include "core/modules/LNFormasPagoPorCaja.h"

#include "backoffice/soap/Respuesta.h"
#include "backoffice/wsComercial.h"
#include "core/store/BaseDatos.h"

namespace zarvo {

using backoffice::soap::FilasTrasEstado;

void ActualizarFormasPagoPorCaja(bd::Conexion& conexion, const QString& url,
                                 const std::shared_ptr<backoffice::soap::Transporte>& transporte,
                                 const backoffice::soap::Credenciales& credenciales,
                                 const QString& idDispositivo, int idCaja) {
  try {
    // The first element carries the answer's status and the forms follow it, so three forms arrive
    // as a list of four and a list of one has nothing to store.
    const QList<backoffice::clCajaFormaPago> formas =
        backoffice::GetwsComercialSoap(url, transporte)
            .ObtenerFormasPagoPorCaja(credenciales, idDispositivo, idCaja);
    // A refused answer deletes nothing; a failure half-way keeps the
    // register's previous forms of payment.
    if (formas.size() <= 1 || formas.front().IdRespuesta != 0) return;
    bd::Transaccion transaccion(conexion);
    conexion.Preparar("Delete from idsFormasPagoPorCaja Where IdCaja = :PIdCaja")
        .Enlazar("PIdCaja", idCaja)
        .Ejecutar();
    // Baja is bound as text, "-1" for true and "0" for false.
    for (const backoffice::clCajaFormaPago& f : FilasTrasEstado(formas))
      conexion
          .Preparar(
              "Insert Into idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, NombreCaja, "
              "FormaPago, "
              "Baja, ClaveSAT)Values(:IdCajaFormaPago, :IdCaja, :IdFormaPago, :NombreCaja, :FormaPago, "
              ":Baja, "
              ":ClaveSAT)")
          .Enlazar("IdCajaFormaPago", f.IdCajaFormaPago)
          .Enlazar("IdCaja", f.IdCaja)
          .Enlazar("IdFormaPago", f.IdFormaPago)
          .Enlazar("NombreCaja", f.NombreCaja)
          .Enlazar("FormaPago", f.FormaPago)
          .Enlazar("Baja", f.Baja ? QStringLiteral("-1") : QStringLiteral("0"))
          .Enlazar("ClaveSAT", f.ClaveSAT)
          .Ejecutar();
    // An exception from an insert leaves the block before this runs, so the delete is undone along
    // with the inserts already made.
    transaccion.Confirmar();
  } catch (const std::exception&) {
    // A register without its forms of payment still works; they come with
    // the next synchronisation.
  }
}

}  // namespace zarvo
