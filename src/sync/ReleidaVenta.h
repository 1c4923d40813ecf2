#pragma once

// A sale read back from the back office during its upload's pass: what an
// answer lost leaves in doubt, a header answered as a duplicate, and a
// linked sale the back office may have cancelled or filled from another
// copy of this store. The verdicts are RelecturaVenta's; this acts on them,
// writing every mark through the sale's one holder of its state
// (MarcasVenta) and leaving the pass's own marks and listings to the pass.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "backoffice/wsComercial.h"
#include "core/records/EPedido.h"
#include "payment/EstadoEnvioVenta.h"
#include "sync/EnvioComun.h"
#include "sync/LlamadasVenta.h"
#include "sync/RelecturaVenta.h"

namespace zarvo::sync {

class MarcasVenta;
struct Politica;

// What the sale's pass does for its read-back: the marks and listings it
// shares with the sale's writes.
class PaseLectura {
 public:
  // The sale waits for the next run.
  virtual void Pendiente() = 0;
  // A manager is asked, told why; false.
  virtual bool Listar(const QString& motivo) = 0;
  // Named in the run's end under the next run's read.
  virtual void DejarEnDuda() = 0;
  // A clear refusal, named in the run's end.
  virtual void Rechazada(const QString& mensaje) = 0;
  // Linked to the back office's id; false as for a store failure.
  virtual bool Enlazar(int id) = 0;
  // In doubt again as before its header went again.
  virtual void RestaurarDuda() = 0;
  // Cancelled here: nothing of it goes.
  virtual void CanceladaSinEnviar() = 0;
  // Cancelled here while the back office holds it, or may.
  virtual void ListarCancelada(int idPedidoWeb) = 0;
  virtual void CambiarPosteo(EstadoPosteo posteo) = 0;

 protected:
  virtual ~PaseLectura() = default;
};

// The read-back of one sale in its pass.
class ReleidaVenta {
 public:
  // `reenvio`: the state of a header sent again after its wait, as it was
  // before, while the pass holds it.
  ReleidaVenta(ContextoEnvio& c, const Politica& politica, const TPedido& venta, ResultadoEnvio& r,
               MarcasVenta& marcas, const std::optional<EstadoEnvioVenta>& reenvio, PaseLectura& pase);
  ReleidaVenta(const ReleidaVenta&) = delete;
  ReleidaVenta& operator=(const ReleidaVenta&) = delete;

  void ReleerCancelada();
  Escrito Duplicada(int id, double importe, bool& conciliar);
  Escrito ReleerEncabezado(const QString& rechazo, bool& conciliar);
  bool EstadoLeido();
  bool Conciliar();
  void AnotarCanceladaEnBackoffice(const QStringList& enviado);
  void NombrarCanceladaEnBackoffice();

  // A read got an answer of the back office.
  bool Respondio() const { return respondio_; }
  // Only a read answered after a loss of the back office tells it is in reach.
  void OlvidarRespuesta() { respondio_ = false; }
  // A read's answer did not come: the back office is out of reach.
  bool LecturaPerdida() const { return lecturaPerdida_; }

 private:
  const backoffice::soap::Credenciales& Credenciales() const;
  backoffice::wsComercialSoap Comercial() const;

  Relectura Senas() const;
  Escrito SegunDuplicado(const JuicioDuplicado& j, const Relectura& r, bool& conciliar);
  void PosteoDeOtraCopia(const Juicio& piezas, int idPedidoWeb);
  Relectura ConPiezas(const Relectura& leida, int id);
  Escrito LecturaEncabezadoFallida(Suceso suceso, const QString& motivo);
  void NombrarDiferencia(const QString& diferencia);
  void CanceladaPorBackoffice();
  bool PiezasDelRegistro(const Juicio& j, const Relectura& r);
  bool PiezasSinLectura(const QString& motivo);
  void ListarOtraVenta(int otra, const QString& motivo);
  std::optional<QList<backoffice::clPedidoReimpresion>> LeerDelBackoffice(int folio, bool listada);
  static bool HayEnVuelo(const Relectura& r);
  bool Aplicar(const Juicio& j, const Relectura& r);

  ContextoEnvio& c_;
  const Politica& p_;
  const TPedido& v_;
  ResultadoEnvio& r_;
  MarcasVenta& marcas_;
  const EstadoEnvioVenta& estado_;
  const std::optional<EstadoEnvioVenta>& reenvio_;
  PaseLectura& pase_;
  bool respondio_ = false;       // a read-back got an answer of the back office
  bool lecturaPerdida_ = false;  // a read-back's answer did not come
  bool estadoConocido_ = false;  // a read in this pass showed the sale not cancelled
};

}  // namespace zarvo::sync
