#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zarvo {

// A cash withdrawal or deposit (a row of IdsSkims).
struct TSkim {
  int IdSkim = 0;
  int IdSkimServidor = 0;
  int IdTurno = 0;
  int IdTurnoServidor = 0;
  int IdTipoSkim = 0;
  int IdCaja = 0;
  QDateTime Fecha;
  double Importe = 0;
  int IdConceptoSkim = 0;
  int IdEmpresa = 0;
  QString ClaveMoneda;
  double ValorTipoCambio = 0;
  bool EnvioEnCurso = false;  // sent to the back office, its answer never came
};

using ASkim = QList<TSkim>;

}  // namespace zarvo
