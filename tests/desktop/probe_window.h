#pragma once

// A window of another program beneath the light, of the desktop's own kind (a native Wayland window in a
// Wayland session), that fills the screen and tells what reached it: clicks, keys, the pointer, its focus.
// Pointer and keys reach it from the X server the desktop runs in, as a person's would.

#include <QPoint>
#include <QProcess>
#include <QStringList>

class ProbeWindow {
  public:
    enum class Size { maximized, fullScreen };
    explicit ProbeWindow(Size size = Size::maximized);
    ~ProbeWindow();

    // Shown, with the keyboard.
    bool ready();
    // It has the keyboard, as it last heard.
    bool hasKeyboard();
    // Its lines so far: "click X Y BUTTON", "key NAME", "motion X Y", "focus in".
    QStringList lines();
    // The clicks and keys it heard since the last mark.
    QStringList clicksSinceMark();
    QStringList keysSinceMark();
    void mark();
    // Where it stands on the screen, in pixels: its own coordinates count from there.
    QPoint origin() const { return origin_; }
    // Moves the pointer over it to (x, y) of the screen, by way of the pixel below, and waits until it saw
    // the pointer there.
    bool pointerSeenAt(int x, int y);

  private:
    QStringList since(const QString& kind);
    QProcess process_;
    QString output_;
    int mark_ = 0;
    QPoint origin_;
};
