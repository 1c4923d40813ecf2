#pragma once

// A terminal's store with stored sales and a fake back office that keeps
// what the uploads send, for the upload tests. Register 1 ("Caja 1",
// warehouse 1, seller user 8) has the forms "Efectivo" (1), "Tarjeta de
// crédito" (2) and "Dólares" (3, cash in USD).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "core/Logs.h"
#include "core/formats/Fechas.h"
#include "core/store/BaseDatos.h"
#include "core/store/EsquemaBD.h"
#include "fakes/backoffice/BackofficeFalso.h"
#include "platform/CarpetaPrograma.h"
#include "support/CarpetaProgramaTemporal.h"
#include "support/HijoPausado.h"
#include "support/ProcesoHijo.h"
#include "support/VentasGuardadas.h"
#include "sync/ComprobacionIdVenta.h"
#include "sync/EnvioVentas.h"
#include "sync/PantallaSincronizacion.h"

namespace zarvo::pruebas {

class PantallaEnvio : public sync::PantallaSincronizacion {
 public:
  void Inicio(const QString& titulo, const QString&, int) override { titulos << titulo; }
  void Titulo(const QString& titulo) override { titulos << titulo; }
  void Cuenta(int actual, const QString&, int) override {
    if (alContar) alContar(actual);
  }
  void Mensaje(const QString& texto) override { mensajes << texto; }
  void LimpiarAlmacenes() override {}
  void AgregarAlmacen(const QString&) override {}
  void CambiaEstatusControl(int) override {}

  QStringList titulos, mensajes;
  std::function<void(int)> alContar;
};

struct TiendaEnvio {
  TiendaEnvio() {
    conexion = bd::Conexion::Abrir(carpeta.Archivo(QStringLiteral("envio.s3db")), "clave de prueba");
    CrearTablasBD(conexion);
    conexion.Ejecutar(
        "INSERT INTO idsEstatusPedido (IdEstatusPedido, Estatus) VALUES ('1', 'ABIERTO'), ('2', 'PAGADO'), "
        "('3', 'CANCELADO')");
    conexion.Ejecutar(
        "INSERT INTO idsFormasPagoPorCaja (IdCajaFormaPago, IdCaja, IdFormaPago, FormaPago) VALUES "
        "(1, 1, 1, 'Efectivo'), (2, 1, 2, 'Tarjeta de crédito'), (3, 1, 3, 'Dólares')");
    conexion.Ejecutar(
        "INSERT INTO IdsConfiguracion (ID, Usuario, NumeroCaja, IdEmpresa) VALUES (1, 'cajero', 'Caja 1', "
        "1)");
    conexion.Ejecutar(
        "INSERT INTO idsInformacionVendedor (IdUsuarioVendedor, IdCaja, Caja, IdAlmacen, TipoCaja) VALUES "
        "(8, '1', 'Caja 1', '1', 1)");
    backoffice.Iniciar();
  }

  void Configuracion(const QString& clave, const QString& valor) {
    bd::Sentencia s = conexion.Preparar(
        "INSERT INTO Configuraciones (Configuracion, Valor, IdEmpresa) VALUES (:PClave, :PValor, 1)");
    s.Enlazar("PClave", clave).Enlazar("PValor", valor).Ejecutar();
  }

  sync::SolicitudEnvio Solicitud(int idVentaActual = 0) const {
    return SolicitudA(backoffice.UrlBase(), idVentaActual);
  }
  // The same to the back office at `url`, for a process of its own.
  static sync::SolicitudEnvio SolicitudA(const QString& url, int idVentaActual = 0) {
    sync::SolicitudEnvio s;
    s.parametros.credenciales = {QStringLiteral("LIC-1"), QStringLiteral(" Cajero "), QStringLiteral("123")};
    s.parametros.urlServiciosWeb = url;
    s.IdEmpresa = 1;
    s.IdVentaActual = idVentaActual;
    s.TipoCambioVenta = 1;
    s.FolioVenta = QStringLiteral("A-101");
    return s;
  }
  // What a part run in a process of its own needs to work on this store
  // with this back office: the program folder, the store and the address.
  QStringList ParaHijo() const { return {carpeta.Ruta(), Archivo(), backoffice.UrlBase()}; }

  template <class Emisor>
  sync::ResultadoEnvio Correr(Emisor emisor, int idVentaActual = 0) {
    sync::ContextoEnvio c(conexion, Solicitud(idVentaActual), &pantalla);
    if (reloj) c.ahora = reloj;
    return emisor(c);
  }

  // The operations the fake received, in order, leaving out the reads.
  QStringList Operaciones() const {
    QStringList ops;
    for (const auto& p : backoffice.Peticiones()) ops << p.operacion;
    return ops;
  }
  QList<BackofficeFalso::PeticionRecibida> De(const QString& operacion) const {
    QList<BackofficeFalso::PeticionRecibida> r;
    for (const auto& p : backoffice.Peticiones())
      if (p.operacion == operacion) r << p;
    return r;
  }

  QString Valor(const QString& sql) {
    bd::Sentencia s = conexion.Preparar(sql.toUtf8());
    return s.Siguiente() ? s.TextoEn(0) : QString();
  }
  QString LogExcepciones() const { return carpeta.Leer(QString::fromLatin1(kLogExcepciones)); }

  // A manager's "Llegó" with `id` on a sale listed without one, read back
  // from the fake back office.
  sync::RespuestaIdVenta LlegoConId(const sync::TPorConfirmar& pieza, int id) {
    return sync::LlegoConIdVenta(conexion, Solicitud().parametros, pieza, id, QStringLiteral("gerente"));
  }
  // The back office holds a record where it keeps a sale of seller 3 in
  // register 1 (the fixture sale's), A and `folio`: its header alone, its
  // moment `termino` as written (empty: left out), its register `caja`.
  void RegistroEnBackoffice(int idPedido, const QString& folio, const QString& termino = {},
                            const QString& caja = QStringLiteral("1")) {
    const QString momento = termino.isEmpty()
                                ? QString()
                                : QStringLiteral("<FechaHoraTermino>%1</FechaHoraTermino>").arg(termino);
    backoffice.AgregarFilaFixture(
        QStringLiteral("reimpresiones"),
        {{QStringLiteral("@IdVendedor"), QStringLiteral("3")},
         {QStringLiteral("@IdCaja"), QStringLiteral("1")},
         {QStringLiteral("@Serie"), QStringLiteral("A")},
         {QStringLiteral("@Folio"), folio},
         {QStringLiteral("Respuesta"), QStringLiteral("0")},
         {QStringLiteral("Mensaje"), QStringLiteral("Exito!")},
         {QStringLiteral("Pedido"),
          QStringLiteral("<IdPedido>%1</IdPedido>%2<ImporteTotal>130</ImporteTotal>"
                         "<ImportePagado>0</ImportePagado><IdEstatusPedido>2"
                         "</IdEstatusPedido><Serie>A</Serie><Folio>%3</Folio><IdCaja>"
                         "%4</IdCaja><IdVendedor>3</IdVendedor>")
              .arg(idPedido)
              .arg(momento, folio, caja)}});
  }

  // The store's file kept aside as `copia` as it is now, and later put back
  // in the store's place (a terminal restored from that copy). False when
  // the file could not be copied.
  bool GuardarCopia(const QString& copia) { return Copiar(Archivo(), carpeta.Archivo(copia)); }
  bool RestaurarCopia(const QString& copia) { return Copiar(carpeta.Archivo(copia), Archivo(), true); }

  QString Archivo() const { return carpeta.Archivo(QStringLiteral("envio.s3db")); }
  // With the store closed; it is open again afterwards whatever happened.
  bool Copiar(const QString& de, const QString& a, bool reemplazar = false) {
    conexion.Cerrar();
    const bool copiado = (!reemplazar || QFile::remove(a)) && QFile::copy(de, a);
    conexion = bd::Conexion::Abrir(Archivo(), "clave de prueba");
    return copiado;
  }

  CarpetaProgramaTemporal carpeta;
  bd::Conexion conexion;
  BackofficeFalso backoffice;
  PantallaEnvio pantalla;
  VentasGuardadas ventas{conexion};
  // The wall clock the uploads read, when a test moves it.
  std::function<QDateTime()> reloj;
};

// The upload of sale `id`, as a process of its own runs it: the arguments
// of TiendaEnvio::ParaHijo, the sale and, for MatarParteEnPausa, the
// descriptor it pauses on.
inline const RegistroParteHijo kEnviarVentaHijo("enviar-venta", [](const QStringList& a) {
  plataforma::EstablecerCarpetaPrograma(a[0]);
  bd::Conexion propia = bd::Conexion::Abrir(a[1], "clave de prueba");
  if (a.size() > 4) RegistrarPausa(propia.Nativa(), a[4].toInt());
  sync::ContextoEnvio c(propia, TiendaEnvio::SolicitudA(a[2], a[3].toInt()));
  sync::EnviarVentaGenerada(c);
});

// The terminal killed (SIGKILL) once the back office has applied the
// `llamada`-th call of `operacion` and before its answer goes, while the
// part `parte` (ProcesoHijo.h) uploads, given TiendaEnvio::ParaHijo and
// `argumentos`: the upload runs in a process of its own (the back office's
// threads run here) with a connection of its own to the store. Succeeds
// when the child was killed there; a child that never gets there is killed
// after kPlazoHijo. The store is open again afterwards and the operation
// answered as usual.
inline ::testing::AssertionResult MatarParteTrasAplicar(TiendaEnvio& t, const QString& operacion, int llamada,
                                                        const QString& parte, const QStringList& argumentos) {
  const QString archivo = t.Archivo();
  // Shared with the back office's thread, which may still hold the script.
  const auto hijo = std::make_shared<std::atomic<pid_t>>(0);
  BackofficeFalso::Guion muerte;
  muerte.llamada = llamada;
  muerte.trasAplicar = [hijo] {
    while (hijo->load() == 0) std::this_thread::yield();
    kill(hijo->load(), SIGKILL);
  };
  t.backoffice.Programar(operacion, muerte);
  t.conexion.Cerrar();
  const pid_t pid = LanzarParteHijo(parte, t.ParaHijo() << argumentos);
  int estado = 0;
  bool termino = false;
  if (pid > 0) {
    *hijo = pid;
    termino = EsperarHijo(pid, estado);
  }
  t.conexion = bd::Conexion::Abrir(archivo, "clave de prueba");
  t.backoffice.Programar(operacion, {});
  if (pid < 0) return ::testing::AssertionFailure() << "no child started";
  if (!termino)
    return ::testing::AssertionFailure() << "the child sending " << operacion.toStdString()
                                         << " did not end within " << kPlazoHijo.count() << " s: killed";
  if (!WIFSIGNALED(estado) || WTERMSIG(estado) != SIGKILL)
    return ::testing::AssertionFailure() << "the child ended before the back office applied call " << llamada
                                         << " of " << operacion.toStdString();
  return ::testing::AssertionSuccess();
}

// The same while it uploads sale `id`.
inline ::testing::AssertionResult MatarTrasAplicar(TiendaEnvio& t, const QString& operacion, int llamada,
                                                   int id) {
  return MatarParteTrasAplicar(t, operacion, llamada, QStringLiteral("enviar-venta"), {QString::number(id)});
}

// The sale of the upload table: a cash sale of 130 paid 100 in cash (20
// change) and 50 by card, three lines of which the second was removed.
inline VentaGuardada VentaFixture(const QString& folio = QStringLiteral("101")) {
  VentaGuardada v;
  v.Folio = folio;
  v.NumeroOrden = QStringLiteral("ORD-") + folio;
  v.IdCliente = 5;
  v.IdVendedor = 3;
  v.PorcDescuentoGlobal = 2.5;
  v.Lineas = {{101, 2, 15, 30, 30, 0, QStringLiteral("sin hielo")},
              {102, 1, 10, 10, 10, 0, {}, QStringLiteral("H87"), true},
              {103, 4, 25, 100, 100, 0}};
  v.Pagos = {{QStringLiteral("Efectivo"), 100, 20}, {QStringLiteral("Tarjeta de crédito"), 50, 0}};
  return v;
}

}  // namespace zarvo::pruebas
