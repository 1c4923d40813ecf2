/*
 * Runs CorridaSincronizacion over a recording screen, a temporary program folder and scripted
 * steps, and checks how each run ends. Constructing the object takes the run by marking the shared
 * EstadoSincronizacion, and Ejecutar then goes through the checks, the start callback, the lock
 * and the steps in that order. A check that fails stops it before the lock is written or a step
 * runs. Once steps begin, the lock goes to 1 and returns to 0 whichever way they end. The last
 * test covers the web service check separately, with a fake transport in place of the network.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "TiendaPrueba.h"
#include "backoffice/TransporteFalso.h"
#include "core/Logs.h"
#include "core/Sesion.h"
#include "support/CarpetaProgramaTemporal.h"
#include "sync/CorridaSincronizacion.h"

namespace zarvo {
namespace {

using sync::CorridaSincronizacion;
using sync::DefinicionCorrida;
using sync::FinCorrida;
using sync::PasoCorrida;

// One run over fakes: which steps ran, what the run logged and wrote to
// ControlBloqueo.
struct Corrida {
  // Declared first, so it is destroyed last and outlives the members that follow.
  pruebas::CarpetaProgramaTemporal carpeta;
  pruebas::PantallaGrabadora pantalla;
  // The runs of one test share this object, which is how a second run finds the first in progress.
  EstadoSincronizacion estado;
  // A step adds its name before its outcome is decided, so a step that fails or throws is listed
  // too.
  QStringList ejecutados;
  bool iniciada = false;

  // Each letter is a step: 'b' succeeds, 'f' fails, 'x' throws, 'c' clears
  // SincronizacionCorrecta itself and reports success.
  DefinicionCorrida Definicion(const QString& pasos) {
    DefinicionCorrida d;
    // The callbacks capture this, so the Corrida must stay alive and in place for as long as the
    // definition is used.
    d.AlIniciar = [this] { iniciada = true; };
    for (int i = 0; i < pasos.size(); ++i) {
      const QString nombre = QStringLiteral("paso %1").arg(i + 1);
      const QChar tipo = pasos.at(i);
      // nombre and tipo are copied into the callback because they belong to a single pass of the
      // loop, while the step runs later.
      d.Pasos.push_back({QStringLiteral("Antes del ") + nombre, [this, nombre, tipo] {
                           ejecutados << nombre;
                           if (tipo == u'x') throw std::runtime_error("falla del paso");
                           // This step still returns true, so the run has to look at the flag as
                           // well as the returned value: "bcb" stops after paso 2.
                           if (tipo == u'c') estado.SincronizacionCorrecta = false;
                           return tipo != u'f';
                         }});
    }
    return d;
  }
  QString Log() const { return carpeta.Leer(QLatin1String(kLogOperaciones)); }
};

struct CasoPasos {
  const char* pasos;
  QStringList ejecutados;
  FinCorrida fin;
  const char* mensaje;
};

// In "bfb", paso 2 returns false, paso 3 never runs and the run ends ConErrores. "bbf" ends the
// same way although no step was left to skip.
TEST(CorridaSincronizacion, EachStepRunsOnlyWhileTheRunHasNotFailed) {
  const CasoPasos casos[] = {
      {"bbb", {"paso 1", "paso 2", "paso 3"}, FinCorrida::Terminada, "Sincronización Terminada"},
      {"", {}, FinCorrida::Terminada, "Sincronización Terminada"},
      {"fbb", {"paso 1"}, FinCorrida::ConErrores, "Sincronización terminada con errores"},
      {"bfb", {"paso 1", "paso 2"}, FinCorrida::ConErrores, "Sincronización terminada con errores"},
      {"bcb", {"paso 1", "paso 2"}, FinCorrida::ConErrores, "Sincronización terminada con errores"},
      {"bbf", {"paso 1", "paso 2", "paso 3"}, FinCorrida::ConErrores, "Sincronización terminada con errores"},
      {"bxb", {"paso 1", "paso 2"}, FinCorrida::Fallo, ""},
  };
  for (const CasoPasos& caso : casos) {
    SCOPED_TRACE(caso.pasos);
    Corrida c;
    const QString pasos = QString::fromLatin1(caso.pasos);
    CorridaSincronizacion corrida(c.estado, c.pantalla);
    ASSERT_TRUE(corrida.Tomada());
    // The mark is already set here, before Ejecutar is called, because the constructor sets it.
    EXPECT_TRUE(c.estado.SincronizacionEnCurso);
    const auto r = corrida.Ejecutar(c.Definicion(pasos));
    EXPECT_EQ(c.ejecutados, caso.ejecutados);
    EXPECT_EQ(r.Fin, caso.fin);
    EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje));
    // An exception from a step does not leave Ejecutar: it comes back in Error. A step that merely
    // returns false leaves Error null.
    EXPECT_EQ(r.Error != nullptr, caso.fin == FinCorrida::Fallo);
    EXPECT_TRUE(c.iniciada);
    // The outside process is told, and freed however the run ended.
    EXPECT_EQ(c.pantalla.bloqueos, (QList<int>{1, 0}));
    // corrida is still in scope, so it is Ejecutar that frees the run, without waiting for the
    // destructor.
    EXPECT_FALSE(c.estado.SincronizacionEnCurso);
    // The log lines between the steps are written even for skipped steps,
    // up to a failure that threw.
    const int escritos = caso.fin == FinCorrida::Fallo ? int(caso.ejecutados.size()) : int(pasos.size());
    // For "bfb" all three lines are expected although two steps ran. For "bxb" two are: the line
    // of the throwing step is written before it runs, and that of paso 3 is not.
    for (int i = 0; i < pasos.size(); ++i)
      EXPECT_EQ(c.Log().contains(QStringLiteral("Antes del paso %1").arg(i + 1)), i < escritos) << i;
  }
}

struct CasoComprobacion {
  const char* nombre;
  bool sinConexionSesion, internet, serviciosWeb, fuera;
  FinCorrida fin;
  const char* mensaje;
  QStringList preguntas;  // the checks asked, in order
  // Cases that leave this out get a well-formed address, so only those about the address need to
  // give one.
  const char* wsdl = "http://tienda.example/ZarvoServicios/";
};

// The text quotes the configured address, so it must match the wsdl of the cases that expect it.
const char* const kDireccionInvalida =
    "La dirección del servicio web en Configuracion.ini (clave WSDL) no es válida: "
    "\"tienda/ZarvoServicios/\". "
    "Debe empezar con http:// o https:// seguido del nombre o la dirección del servidor.";

// The checks go from the session to the internet, the web services and the outside process, and
// stop at the first that fails. With no internet, for example, only "internet" is asked. An
// invalid address changes the message but not the Fin.
TEST(CorridaSincronizacion, AFailedCheckTouchesNothingAndFreesTheRun) {
  const CasoComprobacion casos[] = {
      {"sesión sin conexión",
       true,
       true,
       true,
       false,
       FinCorrida::SesionSinConexion,
       "Es necesario volver a iniciar sesión para validar credenciales.",
       {}},
      {"sin internet",
       false,
       false,
       true,
       false,
       FinCorrida::SinConexion,
       "El sistema no cuenta con una conexión a internet en este momento.",
       {"internet"}},
      {"servicios web caídos",
       false,
       true,
       false,
       false,
       FinCorrida::SinServiciosWeb,
       "",
       {"internet", "servicios"}},
      // Signing in again would not help: the address is named instead.
      {"sesión sin conexión, dirección inválida",
       true,
       false,
       true,
       false,
       FinCorrida::SesionSinConexion,
       kDireccionInvalida,
       {},
       "tienda/ZarvoServicios/"},
      {"sin internet, dirección inválida",
       false,
       false,
       true,
       false,
       FinCorrida::SinConexion,
       kDireccionInvalida,
       {"internet"},
       "tienda/ZarvoServicios/"},
      {"otro proceso sincroniza",
       false,
       true,
       true,
       true,
       FinCorrida::SincronizandoFuera,
       "",
       {"internet", "servicios", "fuera"}},
  };
  for (const CasoComprobacion& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Corrida c;
    // Written before the run is created, so the address is in place whenever the run reads it.
    c.carpeta.EscribirConfiguracion({{QStringLiteral("WSDL"), QString::fromUtf8(caso.wsdl)}});
    QStringList preguntas;
    DefinicionCorrida d = c.Definicion(QStringLiteral("bb"));
    d.Comprobaciones.InicioSesionSinConexion = caso.sinConexionSesion;
    // The comma operator records the question first and then returns the case's answer, which lets
    // the test compare the order of the checks.
    d.Comprobaciones.HayConexion = [&] { return preguntas << "internet", caso.internet; };
    d.Comprobaciones.ServiciosWebDisponibles = [&] { return preguntas << "servicios", caso.serviciosWeb; };
    d.Comprobaciones.SincronizandoFuera = [&] { return preguntas << "fuera", caso.fuera; };
    CorridaSincronizacion corrida(c.estado, c.pantalla);
    const auto r = corrida.Ejecutar(d);
    EXPECT_EQ(r.Fin, caso.fin);
    EXPECT_EQ(r.Mensaje, QString::fromUtf8(caso.mensaje));
    EXPECT_EQ(preguntas, caso.preguntas);
    EXPECT_TRUE(c.ejecutados.isEmpty());
    EXPECT_FALSE(c.iniciada);
    // Not even a 0 may be written: the lock could be held by the other process.
    EXPECT_TRUE(c.pantalla.bloqueos.isEmpty());
    EXPECT_FALSE(c.estado.SincronizacionEnCurso);
  }
}

TEST(CorridaSincronizacion, ASecondRunIsRefusedWhileTheFirstRuns) {
  Corrida c;
  std::optional<sync::ResultadoCorrida> segunda;
  // Starts as true so that the expectation below fails if the step never runs.
  bool tomadaDurante = true;
  DefinicionCorrida d = c.Definicion(QStringLiteral("b"));
  d.Pasos.push_back({{}, [&] {
                       // Created inside a step, so the first run is certainly in progress, and
                       // destroyed before that run ends.
                       CorridaSincronizacion otra(c.estado, c.pantalla);
                       tomadaDurante = otra.Tomada();
                       segunda = otra.Ejecutar(c.Definicion(QStringLiteral("b")));
                       return true;
                     }});
  CorridaSincronizacion primera(c.estado, c.pantalla);
  const auto r = primera.Ejecutar(d);
  EXPECT_EQ(r.Fin, FinCorrida::Terminada);
  EXPECT_FALSE(tomadaDurante);
  ASSERT_TRUE(segunda);
  EXPECT_EQ(segunda->Fin, FinCorrida::EnCurso);
  EXPECT_EQ(segunda->Mensaje, QStringLiteral("Hay una sincronización en curso, intente más tarde."));
  // The refused run ran nothing and neither cleared the hold nor the lock.
  EXPECT_EQ(c.ejecutados, (QStringList{"paso 1"}));
  EXPECT_EQ(c.pantalla.bloqueos, (QList<int>{1, 0}));
  // Free again once the first ended.
  CorridaSincronizacion tercera(c.estado, c.pantalla);
  // primera still exists at this point; having finished Ejecutar is enough to let another run in.
  EXPECT_TRUE(tercera.Tomada());
}

TEST(CorridaSincronizacion, ANestedDownloadLeavesTheLockToTheRun) {
  Corrida c;
  // No start callback or checks are set, so the run must also work with those left empty.
  DefinicionCorrida d;
  d.Pasos.push_back({{}, [&] {
                       sync::BloqueoSincronizacion anidado(c.pantalla);
                       return true;
                     }});
  CorridaSincronizacion corrida(c.estado, c.pantalla);
  corrida.Ejecutar(d);
  // The run writes the first 1, the nested lock the second, and the single 0 comes from the run. A
  // 0 from the nested lock would free the outside process while later steps were still to run.
  EXPECT_EQ(c.pantalla.bloqueos, (QList<int>{1, 1, 0}));
}

struct CasoServicios {
  const char* nombre;
  QByteArray respuesta;
  long estado;
  bool disponible;
  const char* excepcion;  // in the exception log
};

// Rejected credentials still count as available, since the service did answer, and their message
// goes to the exception log. A 500 status and a 200 whose body is not a SOAP answer both count as
// unavailable.
TEST(VerificarConexionServiciosWeb, PassesWhenTheServiceAnswersWhateverItSays) {
  const auto sobre = [](const char* resultado) {
    return pruebas::SobreRespuesta(QStringLiteral("ValidaCredencialesUsuario"), QString::fromUtf8(resultado));
  };
  const CasoServicios casos[] = {
      {"credenciales válidas", sobre("<idRespuesta>0</idRespuesta><valorRespuesta>true</valorRespuesta>"),
       200, true, ""},
      {"credenciales rechazadas",
       sobre("<idRespuesta>1</idRespuesta><mensajeRespuesta>Usuario bloqueado</mensajeRespuesta>"), 200, true,
       "Usuario bloqueado"},
      {"error del servidor", "caído", 500, false,
       "No se pudo conectar con los servicios web de Zarvo para continuar la operación"},
      {"no es XML", "<html>", 200, false,
       "No se pudo conectar con los servicios web de Zarvo para continuar la operación"},
  };
  for (const CasoServicios& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A new folder for each case keeps one case's exceptions out of the next one's log.
    pruebas::CarpetaProgramaTemporal carpeta;
    auto transporte = std::make_shared<pruebas::TransporteFalso>(caso.respuesta, caso.estado);
    sync::ParametrosDescarga p;
    p.credenciales = {QStringLiteral("LIC-1"), QStringLiteral("cajero"), QStringLiteral("secreta")};
    p.urlServiciosWeb = QStringLiteral("http://127.0.0.1:1/");
    p.transporte = transporte;
    EXPECT_EQ(sync::VerificarConexionServiciosWeb(p), caso.disponible);
    // One request is expected even when the service fails, so there is no retry. The assertion
    // also protects the indexing that follows.
    ASSERT_EQ(transporte->peticiones.size(), 1);
    const QString cuerpo = QString::fromUtf8(transporte->peticiones[0].cuerpo);
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("<licencia>LIC-1</licencia>"))) << cuerpo.toStdString();
    EXPECT_TRUE(cuerpo.contains(QStringLiteral("<clave>secreta</clave>")));
    const QString operaciones = carpeta.Leer(QLatin1String(kLogOperaciones));
    EXPECT_TRUE(
        operaciones.contains(QStringLiteral("Se inició la verificación de conexión con los servicios web")));
    // The closing line is expected in the failing cases too.
    EXPECT_TRUE(
        operaciones.contains(QStringLiteral("Se terminó la verificación de conexión con los servicios web")));
    const QString excepciones = carpeta.Leer(QLatin1String(kLogExcepciones));
    if (*caso.excepcion)
      EXPECT_TRUE(excepciones.contains(QString::fromUtf8(caso.excepcion))) << excepciones.toStdString();
    else
      EXPECT_TRUE(excepciones.isEmpty()) << excepciones.toStdString();
  }
}

}  // namespace
}  // namespace zarvo
