#pragma once

// Small design folders made by the tests themselves: pictures drawn with QImage into a temporary designs
// folder, and design.json texts. The numbers of the fixtures below are worked out by hand in the tests.

#include <gtest/gtest.h>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTemporaryDir>

#include "designs/choices.h"
#include "designs/design.h"

namespace fixture {

inline QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Fills the pixel rectangle (columns x .. x + width - 1, rows y .. y + height - 1).
inline void paint(QImage& image, QRect pixels, QColor colour) {
    for (int row = pixels.top(); row <= pixels.bottom(); ++row) {
        for (int column = pixels.left(); column <= pixels.right(); ++column)
            image.setPixelColor(column, row, colour);
    }
}

inline QImage box(int width, int height, QRect pixels, QColor colour) {
    QImage image = canvas(width, height);
    paint(image, pixels, colour);
    return image;
}

// A designs folder of its own; each design is a folder inside it.
class DesignsFolder {
  public:
    QString path() const { return root_.path(); }
    QString folder(const QString& id) const { return root_.path() + QLatin1Char('/') + id; }

    QString add(const QString& id, const QByteArray& json) {
        QDir(root_.path()).mkpath(id);
        write(id, QStringLiteral("design.json"), json);
        return folder(id);
    }
    void write(const QString& id, const QString& name, const QByteArray& bytes) {
        QDir(root_.path()).mkpath(id);
        QFile file(folder(id) + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    void png(const QString& id, const QString& name, const QImage& image) {
        QDir(root_.path()).mkpath(id);
        image.save(folder(id) + QLatin1Char('/') + name, "PNG");
    }
    void remove(const QString& id, const QString& name) {
        QFile::remove(folder(id) + QLatin1Char('/') + name);
    }

  private:
    QTemporaryDir root_;
};

inline const QColor cordColour{200, 100, 50};
inline const QColor bodyColour{40, 80, 120};
inline const QColor litColour{250, 230, 120};
inline const QColor knobColour{10, 10, 10};

// The knob fixture's pictures: off.png and on.png 40 x 60 pixels with a body in columns 10..29, rows
// 10..39, and a cord in columns 19..20 (off) or 21..22 (on), rows 0..9; handle.png 10 x 12 pixels, a
// string in columns 4..5, rows 0..3, over a knob in rows 4..11.
inline void knobPictures(DesignsFolder& designs, const QString& id) {
    QImage off = box(40, 60, QRect(10, 10, 20, 30), bodyColour);
    paint(off, QRect(19, 0, 2, 10), cordColour);
    QImage on = box(40, 60, QRect(10, 10, 20, 30), litColour);
    paint(on, QRect(21, 0, 2, 10), cordColour);
    QImage handle = box(10, 12, QRect(0, 4, 10, 8), knobColour);
    paint(handle, QRect(4, 0, 2, 4), knobColour);
    designs.png(id, QStringLiteral("off.png"), off);
    designs.png(id, QStringLiteral("on.png"), on);
    designs.png(id, QStringLiteral("handle.png"), handle);
}

inline const QByteArray knobJSON = R"({"name": "Knob", "order": 5, "topCordMaxExtraPx": 400,
    "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 40}})";

// The object fixture: off.png and on.png 30 x 20 pixels with the art in columns 5..24, rows 4..15.
inline void objectPictures(DesignsFolder& designs, const QString& id) {
    designs.png(id, QStringLiteral("off.png"), box(30, 20, QRect(5, 4, 20, 12), bodyColour));
    designs.png(id, QStringLiteral("on.png"), box(30, 20, QRect(5, 4, 20, 12), litColour));
}

inline const QByteArray objectJSON = R"({"name": "Object", "topCordMaxExtraPx": 1000})";

// The slot fixture: a casing of 40 x 30 pixels with three transparent reel windows of 10 x 10 at
// x = 2, 14, 26 and y = 2; a strip of six 10-pixel bands, band i coloured symbolColour(i); two lever
// frames of 8 x 20 at (36, 4), so the canvas is 44 x 30.
inline QColor symbolColour(int i) {
    return QColor(i * 40, 0, 255 - i * 40);
}
inline const QColor casingColour{90, 60, 30};
inline const QColor leverColour{220, 0, 0};
inline const QColor dockColour{0, 200, 0};

inline void slotPictures(DesignsFolder& designs, const QString& id) {
    for (const bool lit : {false, true}) {
        QImage casing = box(40, 30, QRect(0, 0, 40, 30), lit ? litColour : casingColour);
        for (const int x : {2, 14, 26}) paint(casing, QRect(x, 2, 10, 10), Qt::transparent);
        designs.png(id, lit ? "casing-on.png" : "casing-off.png", casing);
        designs.png(id, lit ? "dock-on.png" : "dock-off.png",
                    box(40, 6, QRect(0, 0, 40, 6), lit ? QColor(0, 250, 0) : dockColour));
    }
    QImage strip = canvas(10, 60);
    for (int i = 0; i < 6; ++i) paint(strip, QRect(0, 10 * i, 10, 10), symbolColour(i));
    designs.png(id, "strip.png", strip);
    designs.png(id, "tile.png", box(4, 4, QRect(0, 0, 4, 4), Qt::gray));
    designs.png(id, "end.png", box(6, 6, QRect(0, 0, 6, 6), Qt::gray));
    designs.png(id, "lever0.png", box(8, 20, QRect(0, 0, 8, 20), leverColour));
    designs.png(id, "lever1.png", box(8, 20, QRect(0, 0, 8, 20), QColor(120, 0, 0)));
}

inline QByteArray slotJSON(const QByteArray& changes = {}) {
    QByteArray slot =
        R"("casingOff": "casing-off.png", "casingOn": "casing-on.png", "dockTopOff": "dock-off.png",
        "dockTopOn": "dock-on.png", "dockTop": {"x": 0, "y": 0, "width": 40, "height": 6},
        "reelStrip": "strip.png", "reels": [{"x": 2, "y": 2, "width": 10, "height": 10},
            {"x": 14, "y": 2, "width": 10, "height": 10}, {"x": 26, "y": 2, "width": 10, "height": 10}],
        "symbolPitch": 10, "loopDistance": 60, "firstSymbolCentreY": 5,
        "symbols": ["a", "b", "c", "d", "e", "f"], "leverFrames": ["lever0.png", "lever1.png"],
        "leverTopLeft": {"x": 36, "y": 4}, "leverPivot": {"x": 40, "y": 20}, "balls": [[4, 2, 3], [4, 18, 3]],
        "chainTile": "tile.png", "chainEnd": "end.png", "ringHole": {"x": 20, "y": 0},
        "chainEndBelowHole": 2, "shortestChain": 10)";
    if (!changes.isEmpty()) slot += ", " + changes;
    return R"({"name": "Slot", "slot": {)" + slot + "}}";
}

// Loads a design folder that must load.
inline pelm::Design mustLoad(const QString& folder) {
    auto result = pelm::Design::load(folder);
    if (auto* problem = std::get_if<pelm::Design::Problem>(&result)) {
        ADD_FAILURE() << "refused: " << problem->message.toStdString();
        return {};
    }
    return std::get<pelm::Design>(result);
}

inline QString refusal(const QString& folder) {
    auto result = pelm::Design::load(folder);
    if (auto* problem = std::get_if<pelm::Design::Problem>(&result)) return problem->message;
    return QStringLiteral("(loaded)");
}

// Every test of the designs starts from a remembered screen height of 900 points and natural swing.
class DesignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pelm::rememberPrimaryScreenHeight(900);
        pelm::setCurrentSwingPreset(pelm::SwingPreset::natural);
    }
    void TearDown() override {
        pelm::rememberPrimaryScreenHeight(900);
        pelm::setCurrentSwingPreset(pelm::SwingPreset::natural);
    }
    DesignsFolder designs;
};

}  // namespace fixture
