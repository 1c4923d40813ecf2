#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace zarvo::ui {

// The terminal's look is one style sheet. A control gets it in one of two ways:
// - by its objectName, when it is one of the rectangles, labels, edits, combos,
//   memos, grids, buttons or lines named in the sheet (the start-up list and the
//   style hooks of every screen);
// - from the routines below, which set role properties that the sheet reads.
//   Each property is one aspect, so a routine changes only what it names and
//   keeps the rest (a focused look keeps the rounded corners it had):
//     relleno    grisClaro blanco ninguno morado moradoOscuro rosa rosaOscuro gris negro gerente
//     borde      grisClaro ninguno morado moradoOscuro rosa rosaOscuro gris negro
//     esquinas   redondeadas                       (radius 4 px)
//     fondo      beige morado                      (edits, memos, combos, spin and date edits)
//     encabezado morado                            (header of a table view)
//     linea      morada                            (the widget is the stroke)
//     tinte      azul rojo                         (push buttons)
//     texto      blanco verde rojo                 (verde and rojo are 19 px)
//     rectangulo boton                             (a button's rectangle: the action
//                                                   buttons' look, below every other rule)
//     apagado    si                                (a button's rectangle while its button is
//                                                   disabled: above every other rule)
// Font sizes are pixels, against the 12 px application font.
// A widget's own style sheet overrides all of this: screens should not set one.

// The application style sheet (built once).
const QString& HojaEstilos();
// The object names the sheet gives a look of their own.
QStringList NombresConEstilo();
// The application font, 12 px: Segoe UI where installed (Windows), else DejaVu Sans.
QFont FuenteTerminal();
// Applies the sheet and the font to the whole application, or only below raiz.
void AplicarEstilosBotones(QWidget* raiz = nullptr);

// Rectangles (and buttons that stand for a rectangle with a button over it).
// The rectangle under a button's white text: purple, rounded, until a name in
// the sheet or another routine gives it its own look.
void EstiloRectanguloBoton(QWidget* control);
// A button's rectangle whose button cannot be pressed: pale, its text grey,
// over any other look; false gives the rectangle its look back.
void EstiloBotonApagado(QWidget* rectangulo, bool apagado);
void EstiloRectanguloGrisClaro(QWidget* control);
void EstiloRectanguloBlanco(QWidget* control);
void EstiloRectanguloNegro(QWidget* control);
void EstiloGradienteMorado(QWidget* control);
void EstiloRellenoBordeNegro(QWidget* control);
void EstiloGradienteMoradoRedondeado(QWidget* control);
void EstiloGradienteMoradoOscuro(QWidget* control);
void EstiloGradienteRosaRedondeado(QWidget* control);
void EstiloGradienteRosa(QWidget* control);
void EstiloRectanguloGrisRedondeado(QWidget* control);
void EstiloRellenoNegro(QWidget* control);
// The toolbar while manager mode is open (0xFFDCDCDC).
void EstiloRellenoModoGerente(QWidget* control);
void EstiloBordeMoradoRedondeado(QWidget* control);
void EstiloLineaMorada(QWidget* control);

// Buttons and texts.
void EstiloBotonAzul(QWidget* control);
void EstiloBotonRojo(QWidget* control);
void EstiloEtiquetaBlanca(QWidget* control);
void EstiloEtiquetaVerde(QWidget* control);
void EstiloTextoRojo(QWidget* control);
// A red message on a dark band: dark red on its own white ground.
void EstiloAvisoRojo(QWidget* control);

// Edits, memos, combo boxes and grids; other kinds of control are left as drawn.
void EstiloFondoControl(QWidget* control);
void EstiloFondoMemo(QWidget* control);
void EstiloFondoComboBox(QWidget* control);
void EstiloFondoComboBoxGradiente(QWidget* control);
void EstiloEncabezadoGrid(QWidget* control);

}  // namespace zarvo::ui
