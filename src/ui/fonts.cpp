#include "ui/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "platform/bundle.h"

namespace pelm {
namespace {

bool spaceGrotesk = false;
bool caveat = false;

QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
        case FontWeight::regular:
            return QFont::Normal;
        case FontWeight::medium:
            return QFont::Medium;
        case FontWeight::semibold:
            return QFont::DemiBold;
        case FontWeight::bold:
            return QFont::Bold;
    }
    return QFont::Normal;
}

// This Qt cannot use a variable font's weights, so the bundle carries one static file per weight.
bool registerFamily(const Bundle& bundle, const QString& family, const QStringList& files) {
    bool any = false;
    for (const auto& file : files) {
        const QString path = bundle.resourcePath(QStringLiteral("Fonts/") + file);
        if (QFontDatabase::addApplicationFont(path) >= 0) any = true;
    }
    return any || QFontDatabase::hasFamily(family);
}

// Our sizes count points as the light's windows do, one point a logical pixel; Qt's point sizes follow
// the screen's dots per inch, so a size is turned into Qt's points through that.
double qtPoints(double size) {
    double dpi = 96;
    if (auto* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchY();
    if (!(dpi > 0)) dpi = 96;
    return size * 72.0 / dpi;
}

QFont systemFont(double size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(qtPoints(size));
    font.setWeight(weight);
    return font;
}

// Space Grotesk has no signs of the modifier keys (⌘ ⌥ ⌃ ⇧) nor some arrows; a glyph a face lacks is
// taken from the next face of the list that has it, one glyph at a time.
const QStringList& fallbackFamilies() {
    static const QStringList families{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                                      QStringLiteral("Noto Sans Symbols"),
                                      QStringLiteral("Noto Sans Symbols 2")};
    return families;
}

QFont familyFont(const QString& family, double size, QFont::Weight weight) {
    QFont font(family);
    font.setFamilies(QStringList{family} + fallbackFamilies());
    font.setPointSizeF(qtPoints(size));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

void registerSpaceGroteskFont(const Bundle& bundle) {
    if (spaceGrotesk) return;
    spaceGrotesk = registerFamily(
        bundle, QStringLiteral("Space Grotesk"),
        {QStringLiteral("SpaceGrotesk-Regular.ttf"), QStringLiteral("SpaceGrotesk-Medium.ttf"),
         QStringLiteral("SpaceGrotesk-SemiBold.ttf"), QStringLiteral("SpaceGrotesk-Bold.ttf")});
}

void registerCaveatFont(const Bundle& bundle) {
    if (caveat) return;
    caveat = registerFamily(bundle, QStringLiteral("Caveat"), {QStringLiteral("Caveat-SemiBold.ttf")});
}

bool spaceGroteskAvailable() {
    return spaceGrotesk;
}
bool caveatAvailable() {
    return caveat;
}

QFont appFont(double size, FontWeight weight) {
    if (!spaceGrotesk) return systemFont(size, qtWeight(weight));
    return familyFont(QStringLiteral("Space Grotesk"), size, qtWeight(weight));
}

QFont handwritingFont(double size) {
    if (!caveat) return systemFont(0.7 * size, QFont::Medium);
    return familyFont(QStringLiteral("Caveat"), size, QFont::DemiBold);
}

}  // namespace pelm
