#pragma once

// The three pictures of the tray icon, drawn in code at whatever size and pixel density they are shown
// at: the light dark, the light lit, and a coffee cup while Coffee mode keeps the computer awake. They
// are masks in black; the tray colours them for its bar.

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>

class QPainter;

namespace pelm {

struct MenuBarImage {
    QIcon icon;  // a mask in black
    QString description;
    // The drawing in the picture's own 18 points, y downward.
    std::function<void(QPainter&)> drawing;

    // The same picture in one colour, for a bar that does not colour masks itself.
    QIcon tinted(QColor colour) const;
};

namespace MenuBarIcon {

// Each is made once, on first use, on the main thread, and kept for the life of the program.
const MenuBarImage& bulbDark();
const MenuBarImage& bulbLit();
const MenuBarImage& coffee();

// The size of each picture, in points.
inline constexpr double side = 18;

}  // namespace MenuBarIcon

}  // namespace pelm
