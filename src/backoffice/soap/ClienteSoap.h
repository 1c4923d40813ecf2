#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "backoffice/soap/LectorSoap.h"
#include "backoffice/soap/Operacion.h"
#include "backoffice/soap/Registro.h"
#include "backoffice/soap/Transporte.h"

namespace zarvo::backoffice::soap {

// What takes a list answer's records in batches while it arrives.
template <class R>
using RecibirLote = std::function<void(QList<R>&)>;
// Records per batch: memory follows a batch, not the answer.
inline constexpr qsizetype kFilasPorLote = 500;

// The calls of one back-office service: its endpoint is the base address
// followed by the service's name and ".asmx", joined as they are. Keeps no
// state beyond that; a failed call throws ErrorSoap.
class ClienteSoap {
 public:
  // A null transport gives a new HTTP transport with the standard limits.
  ClienteSoap(QString servicio, QString urlBase, std::shared_ptr<Transporte> transporte = {});

  const QString& Servicio() const { return servicio_; }
  QString Direccion() const { return urlBase_ + servicio_ + QStringLiteral(".asmx"); }

  // An array of records R, items named after R; an absent result gives none.
  template <class R>
  QList<R> Arreglo(const QString& operacion, QList<Parametro> parametros) const {
    QList<R> filas;
    ArregloPorPartes<R>(operacion, std::move(parametros), [&filas](R& r) { filas.append(std::move(r)); });
    return filas;
  }

  // The same array handed to `recibir` one record at a time while the answer
  // arrives (it may move from the record): memory follows one record, not the
  // answer. What it was given counts only once the call returns: when the
  // call throws, the answer is refused and what came of it must be dropped
  // (the caller's transaction).
  template <class R>
  void ArregloPorPartes(const QString& operacion, QList<Parametro> parametros,
                        const std::function<void(R&)>& recibir) const {
    const QString item = R::Descriptor().nombre;
    Llamar(
        operacion, std::move(parametros), [&](Lector& l) { LeerArregloPorPartes<R>(l, item, recibir); },
        true);
  }

  // The same in batches of `tamano` records; the last, shorter one comes
  // after the whole answer has been read.
  template <class R>
  void ArregloEnLotes(const QString& operacion, QList<Parametro> parametros, qsizetype tamano,
                      const std::function<void(QList<R>&)>& recibirLote) const {
    QList<R> lote;
    lote.reserve(tamano);
    ArregloPorPartes<R>(operacion, std::move(parametros), [&](R& r) {
      lote.append(std::move(r));
      if (lote.size() < tamano) return;
      recibirLote(lote);
      lote.clear();
    });
    if (!lote.isEmpty()) recibirLote(lote);
  }

  // One record; an absent result gives nullopt.
  template <class R>
  std::optional<R> Registro(const QString& operacion, QList<Parametro> parametros) const {
    std::optional<R> registro;
    Llamar(operacion, std::move(parametros), [&](Lector& l) { registro = LeerRegistro<R>(l); });
    return registro;
  }

  // One record whose result element must be there (the stock tuples).
  template <class R>
  R RegistroRequerido(const QString& operacion, QList<Parametro> parametros) const {
    R registro;
    LlamarRequerido(operacion, std::move(parametros), [&](Lector& l) { registro = LeerRegistro<R>(l); });
    return registro;
  }

  // An xs:int result, which must be there.
  int Entero(const QString& operacion, QList<Parametro> parametros) const;

  // A result with no field table (a schema-less document): `leer` reads the
  // result element through its end. False when the element is absent.
  bool Resultado(const QString& operacion, QList<Parametro> parametros,
                 const std::function<void(Lector&)>& leer) const {
    return Llamar(operacion, std::move(parametros), leer);
  }

 private:
  // `catalogo`: a list answer, with the catalogue deadline.
  bool Llamar(const QString& operacion, QList<Parametro> parametros, const std::function<void(Lector&)>& leer,
              bool catalogo = false) const;
  void LlamarRequerido(const QString& operacion, QList<Parametro> parametros,
                       const std::function<void(Lector&)>& leer) const;

  QString servicio_;
  QString urlBase_;
  std::shared_ptr<Transporte> transporte_;
};

}  // namespace zarvo::backoffice::soap
