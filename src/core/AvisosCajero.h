#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/Avisos.h"
#include "core/records/ERespuesta.h"

namespace zarvo {

// The cashier's words for a technical failure that reached a message (the
// store's "database is locked", a number the reader refused): a short text
// saying what happened and what to do. nullopt for any other text.
std::optional<QString> MensajeParaCajero(const QString& texto);
// The text a label shows: those words, the technical text then going to the
// exception log; any other text as it is.
QString TextoParaCajero(const QString& texto);

// A store write that failed, in the cashier's words.
inline const QString kVentaNoGuardadaCajero =
    QStringLiteral("No se pudo guardar la venta. Intente de nuevo; si se repite, avise a soporte.");

// A store failure as an answer: the cashier's words for the engine's text
// when there are some, else porOmision; the engine's text kept apart for
// the log (the caller logs it).
TRespuesta RespuestaDeFalloAlmacen(const std::exception& e, const QString& porOmision);

// Messages shown as the cashier reads them: a technical failure becomes its
// cashier's words and its own text goes to the exception log; any other
// text, question or prompt passes as it is.
class AvisosCajero : public Avisos {
 public:
  explicit AvisosCajero(std::unique_ptr<Avisos> avisos) : avisos_(std::move(avisos)) {}

  void Mostrar(const QString& texto) override;
  bool Preguntar(const QString& texto) override { return avisos_->Preguntar(texto); }
  bool PreguntarNoPorOmision(const QString& texto) override { return avisos_->PreguntarNoPorOmision(texto); }
  int Elegir(const QString& texto, const QStringList& respuestas, int escape) override {
    return avisos_->Elegir(texto, respuestas, escape);
  }
  std::optional<QString> Pedir(const QString& titulo, const QString& etiqueta, const QString& valorInicial,
                               bool oculto = false) override {
    return avisos_->Pedir(titulo, etiqueta, valorInicial, oculto);
  }

 private:
  std::unique_ptr<Avisos> avisos_;
};

}  // namespace zarvo
