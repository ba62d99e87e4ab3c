#pragma once

// The settings panel's small design vocabulary: named fonts and colours by role, which every view of
// the panel, the welcome window and the update note take instead of repeating sizes and colours.

#include <QColor>
#include <QFont>

#include "ui/fonts.h"

namespace pelm {

enum class Mode { light, dark };

// The colour of a text or symbol, by role.
enum class Ink { strong, soft, accent, white, warning };

// A text size that comes in a pair: the smaller while Space Grotesk is registered (it runs larger than
// the system font), the larger without it. The choice is made once, when the font is made.
class PanelFont {
  public:
    PanelFont(double withSpaceGrotesk, double withSystemFont, FontWeight weight);

    double size() const { return size_; }
    FontWeight weight() const { return weight_; }
    PanelFont withWeight(FontWeight weight) const;
    // The face at the panel's scale: the size grows with the scale, the glyphs are never stretched.
    QFont at(double scale) const { return appFont(size_ * scale, weight_); }

  private:
    PanelFont(double size, FontWeight weight) : size_(size), weight_(weight) {}
    double size_;
    FontWeight weight_;
};

// Colours by role, for one mode.
struct PanelColours {
    QColor accent;
    QColor accentWash;
    QColor strongText;
    QColor softText;
    QColor faintFill;
    QColor hairline;
    QColor idleIconFill;
    QColor cardFill;
    QColor chosenCardFill;
    // The primary colour at full strength, which quiet fills are made of.
    QColor primary;
    // The orange of a warning.
    QColor warning;

    QColor ink(Ink ink) const;
};

class PanelStyle {
  public:
    // Made once, on first use; nothing rebuilds it.
    static const PanelStyle& shared();

    const PanelFont pageTitle{21, 22, FontWeight::bold};
    const PanelFont appTitle{21, 22, FontWeight::bold};
    const PanelFont tabTitle{13, 14, FontWeight::medium};
    const PanelFont makerLine{10.5, 11.5, FontWeight::regular};
    const PanelFont cardLabel{10.5, 11.5, FontWeight::medium};
    const PanelFont label{10.5, 11.5, FontWeight::medium};
    const PanelFont segment{10, 11, FontWeight::regular};
    const PanelFont segmentChosen{10, 11, FontWeight::semibold};
    const PanelFont button{10, 11, FontWeight::medium};
    const PanelFont caption{9.5, 10.5, FontWeight::regular};
    const PanelFont guideText{9.5, 10.5, FontWeight::regular};
    const PanelFont guideNumber{9.5, 10.5, FontWeight::semibold};

    const PanelColours& colours(Mode mode) const { return mode == Mode::dark ? dark_ : light_; }
    // The colours of the mode the program draws in now.
    const PanelColours& colours() const;

    static Mode currentMode();

  private:
    PanelStyle();
    PanelColours light_;
    PanelColours dark_;
};

// A colour at a share of its own alpha.
QColor faded(QColor colour, double opacity);

}  // namespace pelm
