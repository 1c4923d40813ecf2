/*
 * Stands in for the printer layer so that a ticket's layout and its failure paths can be checked
 * without a printer. AbrirCola hands out a document whose paint device feeds a recording engine,
 * and what was drawn reaches the shared lists only when that document is destroyed, so a test
 * reads them after the caller has let it go. Raw jobs are logged at once, while PDFs go on to the
 * system implementation and their drawing is not recorded here.
 */
#pragma once

// A printing system that records: each document is drawn on a paint device
// whose engine keeps the texts, images and fonts it was given, and raw jobs
// keep their bytes. Failures are switched on per test.

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <functional>

#include "platform/SalidaTicket.h"

namespace zarvo::pruebas {

class MotorGrabador final : public QPaintEngine {
 public:
  MotorGrabador() : QPaintEngine(QPaintEngine::AllFeatures) {}
  // QPainter passes this result on, so false makes the caller's begin fail; end works the same
  // way.
  bool begin(QPaintDevice*) override { return empieza; }
  bool end() override { return termina; }
  void updateState(const QPaintEngineState& estado) override {
    if (estado.state() & QPaintEngine::DirtyFont) letra = estado.font();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    imagenes.append(r);
  }
  // Text and baseline are appended together, so index i of textos and of alturas is the same item.
  // Trimming keeps padding out of the comparisons.
  void drawTextItem(const QPointF& p, const QTextItem& t) override {
    textos.append(t.text().trimmed());
    alturas.append(p.y());
  }
  Type type() const override { return QPaintEngine::User; }

  bool empieza = true, termina = true;
  QStringList textos;
  QList<qreal> alturas;  // baseline of each text drawn
  QList<QRectF> imagenes;
  QFont letra;
};

class DispositivoGrabador final : public QPaintDevice {
 public:
  // Painting needs a non-const engine from a const method, hence the mutable member.
  QPaintEngine* paintEngine() const override { return &motor; }
  mutable MotorGrabador motor;
  static constexpr int kAncho = 3000;  // wide enough that no line wraps

 protected:
  // The sizes agree with each other: 3000 dots at 203 dpi are 3000 / 203 * 25.4, about 375 mm.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return kAncho;
      case PdmHeight:
        return 20000;
      case PdmWidthMM:
        return 375;
      case PdmHeightMM:
        return 2500;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 203;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      // Qt reads this ratio as a fixed-point integer, so the bare scale factor means 1.0.
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
      default:
        return 0;
    }
  }
};

class ImpresorasGrabadas final : public plataforma::Impresoras {
 public:
  struct Documento final : plataforma::DocumentoTicket {
    explicit Documento(ImpresorasGrabadas& d) : dueno(d) {
      // The painter switches are copied here, so a test sets them before the queue is opened;
      // documentoAceptado is read later, in Terminado.
      dispositivo.motor.empieza = d.pintorEmpieza;
      dispositivo.motor.termina = d.pintorTermina;
    }
    // Lists accumulate over several documents, but the font is that of the last one destroyed. An
    // aborted document still hands over what it drew.
    ~Documento() override {
      dueno.textos += dispositivo.motor.textos;
      dueno.alturas += dispositivo.motor.alturas;
      dueno.imagenes += dispositivo.motor.imagenes;
      dueno.letra = dispositivo.motor.letra;
    }
    QPaintDevice* Dispositivo() override { return &dispositivo; }
    bool Terminado(QString& razon) override {
      if (!dueno.documentoAceptado) razon = QStringLiteral("la cola rechazó el trabajo");
      return dueno.documentoAceptado;
    }
    void Abortar() override { dueno.trabajos.append(QStringLiteral("abortado")); }
    ImpresorasGrabadas& dueno;
    DispositivoGrabador dispositivo;
  };

  std::unique_ptr<plataforma::DocumentoTicket> AbrirCola(const QString& cola, QString& razon) override {
    // Runs before colaExiste is read, so the hook can still change the outcome of this very call.
    if (alAbrir) alAbrir();
    if (!colaExiste) {
      razon = QStringLiteral("no existe la impresora \"%1\"").arg(cola);
      return nullptr;
    }
    trabajos.append(QStringLiteral("ticket ") + cola);
    return std::make_unique<Documento>(*this);
  }
  std::unique_ptr<plataforma::DocumentoTicket> AbrirPdf(const QString& archivo, qsizetype lineas, bool logo,
                                                        QString& razon) override {
    trabajos.append(QStringLiteral("pdf"));
    return sistema.AbrirPdf(archivo, lineas, logo, razon);
  }
  bool EnviarCrudo(const QString& cola, const QByteArray& bytes, QString& razon) override {
    // Logged before the failure switch matters, so a refused job shows up too. Bytes 0x1B 0x70
    // read as "1b 70".
    trabajos.append(QStringLiteral("crudo %1 %2").arg(cola, QString::fromLatin1(bytes.toHex(' '))));
    if (crudoFalla) razon = QStringLiteral("client-error-not-possible");
    return !crudoFalla;
  }

  bool colaExiste = true, pintorEmpieza = true, pintorTermina = true, documentoAceptado = true;
  bool crudoFalla = false;
  std::function<void()> alAbrir;
  QStringList trabajos;
  QStringList textos;
  QList<qreal> alturas;
  QList<QRectF> imagenes;
  QFont letra;
  plataforma::ImpresorasSistema sistema;
};

}  // namespace zarvo::pruebas
