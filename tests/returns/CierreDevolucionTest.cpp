/*
 * Confirms or cancels an open return against the fake back office, then checks the request sent,
 * the message shown and the status held afterwards. Each close has two steps: a Preparar function
 * checks the state, and for a confirmation the local store too, and gives a message when the close
 * must stop; then the call goes out through the port. The fixture starts each test with a return
 * of one line and an empty request record, so the requests a test sees are its own.
 */
#include "DevolucionEnCurso.h"
#include "returns/CierreDevolucion.h"

namespace zarvo::pruebas {
namespace {

using Guion = BackofficeFalso::Guion;
using Parametros = QList<std::pair<QString, QString>>;

class CierreDevolucionTest : public DevolucionEnCurso {
 public:
  void SetUp() override {
    DevolucionEnCurso::SetUp();
    // Recording the first item also opens the return, which gives estado.IdDevolucionActual the id
    // the tests close.
    ASSERT_TRUE(Agregar(QStringLiteral("PAN-CONCHA"), 1));
    // Drops the requests sent while adding the line; the last test needs this to expect no
    // operations at all.
    servidor.Limpiar();
  }
  // The status the back office holds for the open return.
  int EstatusEnBackoffice() {
    for (const auto& d : puerto.ObtenerDevolucion(estado.IdDevolucionActual))
      if (d.IdDevolucion == estado.IdDevolucionActual) return d.IdEstatusDevolucion;
    // The tests expect 1, 2 or 3, so -1 makes a return the back office does not hold fail the
    // comparison.
    return -1;
  }
};

TEST_F(CierreDevolucionTest, ConfirmingSendsTheFinishedStatusWithPasswordBeforeUser) {
  const auto preparada = PrepararConfirmacionDevolucion(t.conexion, estado);
  ASSERT_TRUE(std::holds_alternative<int>(preparada));
  const ResultadoCierreDevolucion r =
      ConfirmarDevolucion(puerto, estado.IdDevolucionActual, std::get<int>(preparada));
  EXPECT_TRUE(r.Aceptado);
  EXPECT_EQ(r.Mensaje, "Se ha confirmado la devolución");
  // Lists compare in order, so swapping clave and usuario would fail here even with the right
  // values.
  EXPECT_EQ(ParametrosDe("ActualizarEstatusDevolucion"),
            Parametros({{"licencia", "demo"},
                        {"clave", "secreto1"},
                        {"usuario", "cajero1"},
                        {"idDispositivo", "WINDOWS"},
                        {"IdDevolucion", QString::number(estado.IdDevolucionActual)},
                        {"IdEstatusDevolucion", "2"}}));
  EXPECT_EQ(EstatusEnBackoffice(), 2);
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(CierreDevolucionTest, CancellingSendsUserBeforePassword) {
  ASSERT_EQ(PrepararCancelacionDevolucion(estado), "");
  const ResultadoCierreDevolucion r = CancelarDevolucion(puerto, estado.IdDevolucionActual);
  EXPECT_TRUE(r.Aceptado);
  EXPECT_EQ(r.Mensaje, "Devolución cancelada con éxito");
  EXPECT_EQ(ParametrosDe("CancelarDevolucion"),
            Parametros({{"licencia", "demo"},
                        {"usuario", "cajero1"},
                        {"clave", "secreto1"},
                        {"idDispositivo", "WINDOWS"},
                        {"IdDevolucion", QString::number(estado.IdDevolucionActual)}}));
  EXPECT_EQ(EstatusEnBackoffice(), 3);
  EXPECT_EQ(servidor.Anomalias(), QStringList());
}

TEST_F(CierreDevolucionTest, ARefusalShowsTheBackOfficeMessageAndLeavesTheReturnOpen) {
  for (const char* operacion : {"ActualizarEstatusDevolucion", "CancelarDevolucion"})
    servidor.Programar(operacion, {Guion::Modo::EstadoDistinto, 5, QStringLiteral("Devolución en uso")});
  // Both calls run while the list is built, before the first check, so the status read after the
  // loop covers the two refusals together.
  for (const ResultadoCierreDevolucion& r : {ConfirmarDevolucion(puerto, estado.IdDevolucionActual, 2),
                                             CancelarDevolucion(puerto, estado.IdDevolucionActual)}) {
    EXPECT_FALSE(r.Aceptado);
    EXPECT_EQ(r.Mensaje, "Devolución en uso");
  }
  EXPECT_EQ(EstatusEnBackoffice(), 1);
}

TEST_F(CierreDevolucionTest, NothingIsSentWithoutAnOpenReturnOrAFinishedStatus) {
  t.conexion.Ejecutar("DELETE FROM IdsEstatusDevolucion WHERE Estatus = 'TERMINADA'");
  const auto sinEstatus = PrepararConfirmacionDevolucion(t.conexion, estado);
  ASSERT_TRUE(std::holds_alternative<QString>(sinEstatus));
  EXPECT_EQ(std::get<QString>(sinEstatus), "No se encontró el estatus TERMINADA de las devoluciones");

  // The TERMINADA row is still missing here, so getting the message about the return shows that
  // the open return is checked before the status is looked up.
  EstadoDevolucion sinDevolucion;
  const auto sinAbrir = PrepararConfirmacionDevolucion(t.conexion, sinDevolucion);
  ASSERT_TRUE(std::holds_alternative<QString>(sinAbrir));
  EXPECT_EQ(std::get<QString>(sinAbrir), "Guarde primeramente un registro de devolución");
  EXPECT_EQ(PrepararCancelacionDevolucion(sinDevolucion), "Agregue primera un registro de devolución");
  EXPECT_EQ(Operaciones(), QStringList());
}

}  // namespace
}  // namespace zarvo::pruebas
