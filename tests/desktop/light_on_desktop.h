#pragma once

// The real program's light on the test desktop, handled from outside as a person would: found by its
// window's title, pulled by its handle with the pointer, and heard through its event log.

#include <gtest/gtest.h>

#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "../store/fixture.h"
#include "designs/design.h"
#include "light/bulb_geometry.h"
#include "light/view_geometry.h"
#include "program.h"

// The light's window as the display has it, in pixels from the top-left.
struct LightWindow {
    QString id;
    QRect frame;
};

std::optional<LightWindow> findLight();

// The design the program shows, with the choices of a fresh profile, laid out as the program lays it out.
struct DefaultLight {
    DefaultLight() { show("00-edison"); }
    // The saved design when it is one of the bundle's, else the one the program falls back to.
    void show(const std::optional<QString>& saved);
    pelm::ViewGeometry view() const { return pelm::ViewGeometry(design, geometry, 1, size()); }
    pelm::Size size() const { return pelm::ViewGeometry(design, geometry, 1, {}).preferredSize(); }
    // Where a hand takes the light, in pixels of the display, for the window at `frame`: the middle of the
    // handle, or of a design that has none.
    QPoint grip(const QRect& frame) const;
    // Pixels of drag at which a pull counts.
    int threshold() const;

    DefaultsFolder folder;
    std::unique_ptr<pelm::UserDefaults> defaults = folder.open();
    pelm::Design design;
    pelm::BulbGeometry geometry;
};

class LightOnDesktop : public ::testing::Test {
  protected:
    // A counted pull may switch the desktop's colour scheme: each test leaves it as it found it.
    LightOnDesktop();
    ~LightOnDesktop() override;

    // Starts the program (another copy of it, when `executable` names one) with its event log on standard
    // output and waits until the light hangs.
    void start(const QStringList& arguments = {}, const QString& executable = {});
    // Finds the light's window and the design it shows.
    void lookAtLight();
    // Presses on the handle, moves the pointer down in small steps and lets go there; `held` runs just
    // before the release.
    void pull(int pixels, const std::function<void()>& held = {});
    // A pull a little past the threshold: one that counts.
    void pullThatCounts() { pull(shown.threshold() + 3); }
    // The pulls that counted, as the program's event log tells them.
    int pulls() { return int(program.output().count(" pull with Pull action")); }

    Program program;
    DefaultLight shown;
    LightWindow light;

  private:
    QString schemeBefore_;
};
