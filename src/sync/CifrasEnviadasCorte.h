#pragma once

// What went on the wire for a cut's header and for each of its forms in
// flight, kept with the piece's in-flight mark. A manager asked about a
// piece whose answer was lost is shown these figures, as sent, never ones
// counted again from the store (a cancel, a later payment or another rule
// would show other ones, and the back office's record would seem another's).

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "backoffice/wsComercial.h"

namespace zarvo::sync {

// A form's call, its values in wire text.
struct FormaEnviada {
  QString Importe, Cambio, ValorTipoCambio;
};

// The forms of one sale in a cut, by form key, as stored on its rows.
class CifrasFormas {
 public:
  // Nothing when the text is empty or not a record.
  static CifrasFormas Leer(const QString& texto);
  // Empty when none.
  QString Texto() const;
  void Unir(const CifrasFormas& otras);
  void Poner(const QString& clave, const FormaEnviada& forma);
  void Quitar(const QString& clave);
  std::optional<FormaEnviada> De(const QString& clave) const;

 private:
  QMap<QString, FormaEnviada> formas_;
};

// "importe -5.00, cambio 0, tipo de cambio 1": the form's call as it went.
QString TextoFormaEnviada(const FormaEnviada& forma);

// A cut's header as it went, with the user who took the cut and the forms
// the cut sends after it (each form's amounts summed over its sales, in the
// form's currency).
struct EncabezadoEnviado {
  struct Forma {
    QString Clave, Nombre;
    bool Extranjera = false;
    double Importe = 0;
  };
  backoffice::DatosAgregarCorteCajaRetornaId2 Datos;
  QString Usuario;
  QList<Forma> Formas;

  void Sumar(const QString& clave, const QString& nombre, bool extranjera, double importe);
  QString Texto() const;
  // None when nothing was kept (a header sent by an older version).
  static std::optional<EncabezadoEnviado> Leer(const QString& texto);
};

}  // namespace zarvo::sync
