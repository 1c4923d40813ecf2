/*
 * Checks that one column list can drive both the writing and the reading of a record. The list
 * gives an insert and a select by key over the same in-memory type; two packages go through the
 * insert into a fresh unencrypted store and come back through the select. A last raw query looks
 * at the stored text itself, since a round trip alone would not show its form.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "sync/EscrituraSoap.h"

using namespace zarvo;
using zarvo::backoffice::soap::Decimal;

namespace {

// A package as a screen would hold it.
struct Paquete {
  // Stays the first member: `Paquete{8}` fills only this one, which is how the test builds a
  // search key.
  int IdPaquete = 0;
  QString Codigo;
  Decimal Precio;
  bool Baja = false;
  QDateTime Alta;
  int IdEmpresa = 0;
  QString Descripcion;
};

sync::Mapa<Paquete> MapaPaquetes() {
  using P = Paquete;
  // The order here is the order of the selected columns, and the closing list names the key that
  // becomes the WHERE condition.
  return {"IdsPaquetes",
          {{"IdPaqueteServidor", sync::Campo(&P::IdPaquete)},
           {"Codigo", sync::Campo(&P::Codigo, sync::Limpio)},
           {"PrecioUnitario", sync::Campo(&P::Precio)},
           {"Baja", sync::Campo(&P::Baja)},
           {"FechaHoraAlta", sync::Campo(&P::Alta)},
           {"IdEmpresa", sync::Campo(&P::IdEmpresa, sync::EnteroTexto)},
           // Worked out, not one field: written, never read back.
           {"Descripcion", [](const P& p) { return sync::Texto(p.Codigo + QStringLiteral(" (paquete)")); }}},
          {"IdPaqueteServidor"}};
}

Decimal DecimalDe(const char* texto) {
  Decimal d;
  Decimal::DesdeTexto(QString::fromLatin1(texto), d);
  return d;
}

TEST(Lectura, ARecordWrittenFromTheColumnListReadsBackFromIt) {
  QTemporaryDir dir;
  bd::Conexion conexion = bd::Conexion::AbrirSinCifrar(dir.filePath(QStringLiteral("t.s3db")));
  // Creates IdsPaquetes, so it must come before the insert and the select are used.
  CrearTablasBD(conexion);
  const sync::Mapa<Paquete> mapa = MapaPaquetes();

  const QDateTime alta(QDate(2026, 3, 4), QTime(17, 5, 9), Qt::UTC);
  const Paquete paquetes[] = {
      {7, QStringLiteral("Ca'nasta"), DecimalDe("120.75"), true, alta, 3, {}},
      {8, QStringLiteral("Despensa"), DecimalDe("0.5"), false, alta.addDays(1), 12, {}},
  };
  sync::Escritura<Paquete> insercion = mapa.Insercion(conexion);
  for (const Paquete& p : paquetes) insercion.Ejecutar(p);

  sync::Lectura<Paquete> lectura = mapa.Seleccion(conexion);
  EXPECT_EQ(lectura.Texto(),
            QStringLiteral("SELECT IdPaqueteServidor, Codigo, PrecioUnitario, Baja, FechaHoraAlta, IdEmpresa "
                           "FROM IdsPaquetes WHERE IdPaqueteServidor = :PIdPaqueteServidor"));
  // Each package by its key, the second before the first: every text is
  // its own row's, not the last one bound.
  const struct {
    int id;
    QString codigo;
    double precio;
    bool baja;
    QDateTime alta;
    int empresa;
  } casos[] = {
      {8, QStringLiteral("Despensa"), 0.5, false, alta.addDays(1), 12},
      {7, QStringLiteral("Canasta"), 120.75, true, alta, 3},
  };
  for (const auto& caso : casos) {
    // Only the key is filled in; the other fields of the result must come from the row.
    const std::optional<Paquete> leido = lectura.Buscar(Paquete{caso.id});
    ASSERT_TRUE(leido.has_value()) << caso.id;
    EXPECT_EQ(leido->IdPaquete, caso.id);
    EXPECT_EQ(leido->Codigo, caso.codigo);
    EXPECT_DOUBLE_EQ(leido->Precio.ToDouble(), caso.precio);
    EXPECT_EQ(leido->Baja, caso.baja);
    EXPECT_EQ(leido->Alta, caso.alta);
    EXPECT_EQ(leido->IdEmpresa, caso.empresa);
    // Empty although the row holds a text, because the select leaves out the worked-out column.
    EXPECT_EQ(leido->Descripcion, QString());
  }
  // A key with no row gives an empty optional, not a default package.
  EXPECT_FALSE(lectura.Buscar(Paquete{9}).has_value());

  // The stored forms are the writer's, whatever reads them back.
  bd::Sentencia crudo =
      conexion.Preparar("SELECT Baja, IdEmpresa, Descripcion FROM IdsPaquetes WHERE IdPaqueteServidor = 7");
  ASSERT_TRUE(crudo.Siguiente());
  EXPECT_EQ(crudo.Texto("Baja"), QStringLiteral("-1"));
  EXPECT_EQ(crudo.Texto("IdEmpresa"), QStringLiteral("3"));
  // Keeps the apostrophe that Codigo loses ("Ca'nasta" reads back as "Canasta"): the lambda takes
  // the field as it is in memory, before Limpio.
  EXPECT_EQ(crudo.Texto("Descripcion"), QStringLiteral("Ca'nasta (paquete)"));
}

}  // namespace
