#pragma once

// The system symbols the program shows, from an openly licensed icon set the bundle carries as SVG
// files. A symbol is sized like text: at size s it takes about the room of a glyph of s points.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

class QPainter;

namespace pelm {

class Bundle;

enum class Symbol {
    halfCircle,       // Dark & Light
    playPause,        // Music
    playPauseFilled,  // Music, in the welcome window
    globe,            // a website
    openOutward,      // an app, a file or a folder
    arrowDownRight,   // pull side right
    arrowDownLeft,    // pull side left
    sun,              // glow size
    prohibited,       // fairy lights off
    arrowUpCircle,    // fairy lights chasing upward
    sparkles,         // fairy lights blinking
    sparklesFilled,   // the update note
    speakerOff,       // sound off
    speakerOn,        // the Sound & Behaviour tab
    checkCircle,      // a chosen card's badge (filled; the check is cut out)
    crossCircle,      // clear buttons (filled; the cross is cut out)
    newArrow,         // what is new
    triangleUp,       // the update note's pointer
    handTap,          // the Pull action tab, Fidget in the welcome window
    lightbulb,        // the Design tab
    paintBrush,       // the Look & Feel tab
    questionMark,     // Help
    power,            // Quit
    downloadArrow,    // the update card
    clockwiseArrow,   // the update card while restarting
    check,            // the tour's last step
    arrowRight,
    arrowLeft,
    arrowUp,
    arrowUpLeft,
    cross,  // hiding the update card
};

inline constexpr int symbolCount = int(Symbol::cross) + 1;

// The file a symbol is read from, inside the bundle's "Symbols" folder.
QString symbolFileName(Symbol symbol);

// Where the SVG files are read from; the running bundle's unless set.
void setSymbolFolder(const QString& folder);
void useSymbolsOf(const Bundle& bundle);
bool symbolAvailable(Symbol symbol);

// The side of the square a symbol of `size` takes.
double symbolSide(double size);

// A picture of the symbol at `size` logical pixels, for `pixelRatio` device pixels each, in `colour`.
// `cutOut` fills what a filled circle leaves open (the check of a badge, the cross of a clear button).
// Pictures are kept, so drawing the same symbol again costs a lookup.
QImage symbolImage(Symbol symbol, double size, QColor colour, double pixelRatio,
                   std::optional<QColor> cutOut = std::nullopt);

// Draws the symbol centred on `centre`, at the painter's device's pixel density.
void drawSymbol(QPainter& painter, Symbol symbol, QPointF centre, double size, QColor colour,
                std::optional<QColor> cutOut = std::nullopt);

}  // namespace pelm
