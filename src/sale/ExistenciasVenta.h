#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/records/EProducto.h"

namespace zarvo {

// Where a line's stock comes from when it is not the product's own figure.
enum class OrigenExistencia { Capa, Caracteristica };

// How a product's stock is kept (TProducto::ControlExistencias).
bool ControlPorCapas(int controlExistencias);
bool ControlPorCaracteristicas(int controlExistencias);

// A layer of a product with its stock in the register's warehouse.
struct CapaProducto {
  int IdProductoCapa = 0;  // the back-office id: the key of its stock
  int IdProducto = 0;
  QString NumeroSerie, NumeroLote, FechaHoraFabricacion, FechaHoraCaducidad;
  QString NumeroPedimento, FechaHoraPedimento, Aduana, ClaveSAT, NumeroProducto;
  int NumeroAduana = 0;
  std::optional<double> Existencia;  // nullopt: no stock row
};

// A characteristic combination of a product with its stock.
struct CaracteristicaProducto {
  int IdProductoCaracteristica = 0;  // the back-office id: the key of its stock
  int IdProducto = 0;
  QString Clave[3], Descripcion[3];
  QString NumeroProductoCaracteristica, NumeroProducto;
  std::optional<double> Existencia;  // nullopt: no stock row; never below 0
};

// What a line taken from a layer or a characteristic says in its remarks:
// "Serie: …" for a series row; else "Serie: …", " Lote: …" ("Lote: …"
// first) and " Pedimento :…"; the descriptions of the characteristics
// that have a key too, joined with "/".
QString TextoCapa(const CapaProducto& capa, bool series);
QString TextoCaracteristica(const CaracteristicaProducto& caracteristica);

// One product of a package.
struct DetallePaquete {
  int IdProducto = 0;
  QString NumeroProducto;
  int Cantidad = 0;
};

struct PaqueteVenta {
  int IdPaqueteServidor = 0;  // 0: no package
  QList<DetallePaquete> Detalle;
};

// The local stock of layers and characteristics, the stock setting and the
// packages, as a sale reads and moves them. Every read and move is for the
// register's warehouse; quantities are in the product's base unit.
class ExistenciasVenta {
 public:
  virtual ~ExistenciasVenta() = default;

  // The company's "ValidarExistencia"; nullopt without a row.
  virtual std::optional<bool> ValidarExistencia() = 0;
  // IdTipoCategoriaProducto of the product's category; nullopt when the
  // product or its category is not found.
  virtual std::optional<int> TipoCategoriaProducto(int idProducto) = 0;

  virtual QList<CapaProducto> CapasProducto(int idProducto) = 0;
  virtual QList<CaracteristicaProducto> CaracteristicasProducto(int idProducto) = 0;
  // The characteristic whose number is exactly the text (a size or colour
  // label), of any product; nullopt when none. A reader without
  // characteristics finds none.
  virtual std::optional<CaracteristicaProducto> CaracteristicaPorNumero(const QString&) {
    return std::nullopt;
  }

  // 0 without a row; a layer's negative stock as it is, a characteristic's as 0.
  virtual double Existencia(OrigenExistencia origen, int id) = 0;
  // Each one statement; a missing row stays missing.
  virtual void Descontar(OrigenExistencia origen, int id, double cantidad) = 0;
  virtual void Aumentar(OrigenExistencia origen, int id, double cantidad) = 0;

  // The package for the customer or for every customer whose code, else
  // whose name, is the text in any letter case.
  virtual PaqueteVenta Paquete(const QString& codigo, int idCliente) = 0;
};

}  // namespace zarvo
