// Where the display never says that the pointer left a window (GNOME's Wayland session), a window guesses
// it from the pointer's silence, on the program's clock.

#include "platform/linux/quiet_pointer.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMouseEvent>

namespace pelm::linux_desktop {
namespace {

// The pointer and the window as the test sets them.
struct FakeSight final : QuietPointerGuess::Sight {
    bool held = false;
    QPointF at;
    QRect box{100, 100, 50, 80};
    QObject* handle() const override { return nullptr; }
    bool buttonHeld() const override { return held; }
    QPointF pointer() const override { return at; }
    QRect window() const override { return box; }
};

const DesktopSession gnomeWayland = DesktopSession::of("GNOME", "wayland", "wayland-0");

class QuietPointerTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ScopedClock scoped{clock};
    FakeSight* sight = nullptr;
    int gone = 0;

    std::unique_ptr<QuietPointerGuess> guessOn(const DesktopSession& session) {
        auto owned = std::make_unique<FakeSight>();
        sight = owned.get();
        return std::make_unique<QuietPointerGuess>(session, std::move(owned), [this] { ++gone; });
    }

    void enter(QuietPointerGuess& guess, QPointF at) {
        sight->at = at;
        guess.heard(QEnterEvent(QPointF(), QPointF(), at));
    }
    void move(QuietPointerGuess& guess, QPointF to) {
        sight->at = to;
        const Qt::MouseButtons buttons = sight->held ? Qt::LeftButton : Qt::NoButton;
        guess.heard(QMouseEvent(QEvent::MouseMove, QPointF(), to, Qt::NoButton, buttons, Qt::NoModifier));
    }
    void button(QuietPointerGuess& guess, QEvent::Type type) {
        const Qt::MouseButtons buttons = sight->held ? Qt::LeftButton : Qt::NoButton;
        guess.heard(QMouseEvent(type, QPointF(), sight->at, Qt::LeftButton, buttons, Qt::NoModifier));
    }
};

TEST_F(QuietPointerTest, APointerQuietForASecondAndAHalfWithNoButtonHeldHasGone) {
    auto guess = guessOn(gnomeWayland);
    enter(*guess, {120, 120});
    clock.advance(1.0);
    // Each word from the pointer starts the quiet time again.
    move(*guess, {122, 121});
    clock.advance(1.49);
    EXPECT_EQ(gone, 0);
    clock.advance(0.02);
    EXPECT_EQ(gone, 1);
    // Gone once: the next guess waits for the pointer to be heard again.
    clock.advance(10);
    EXPECT_EQ(gone, 1);
    move(*guess, {125, 121});
    clock.advance(1.51);
    EXPECT_EQ(gone, 2);
}

TEST_F(QuietPointerTest, AHeldButtonOrALeaveStopsTheGuess) {
    auto guess = guessOn(gnomeWayland);
    enter(*guess, {120, 120});
    sight->held = true;
    button(*guess, QEvent::MouseButtonPress);
    clock.advance(5);
    EXPECT_EQ(gone, 0) << "a held button is a drag, however still";
    // The release starts it again.
    sight->held = false;
    button(*guess, QEvent::MouseButtonRelease);
    clock.advance(1.51);
    EXPECT_EQ(gone, 1);

    // A button pressed elsewhere and still held when the time is up keeps the pointer here too.
    move(*guess, {121, 120});
    clock.advance(1.0);
    sight->held = true;
    clock.advance(1.0);
    EXPECT_EQ(gone, 1);

    // A leave that the display did say needs no guess.
    sight->held = false;
    move(*guess, {122, 120});
    guess->heard(QEvent(QEvent::Leave));
    clock.advance(5);
    EXPECT_EQ(gone, 1);
}

TEST_F(QuietPointerTest, AWindowThatStaysUpIsLeftOnlyWhenThePointersLastStepWouldCarryItOut) {
    // The window spans x 100 to 149: a step of 10 to 130, a moment after the arrival, ends still inside.
    auto stepInsideAndWait = [&](QuietPointerGuess& guess) {
        enter(guess, {120, 120});
        clock.advance(0.05);
        move(guess, {130, 120});
        clock.advance(1.51);
    };
    auto guess = guessOn(gnomeWayland);
    guess->setRule(FloatingWindow::QuietPointer::stays);
    stepInsideAndWait(*guess);
    EXPECT_EQ(gone, 0);
    // A step of 15 from 140 would reach 155, past the edge.
    move(*guess, {125, 120});
    clock.advance(0.05);
    move(*guess, {140, 120});
    clock.advance(1.51);
    EXPECT_EQ(gone, 1);
    // Steps further apart than a tenth of a second are no step: a pointer that comes back after a while
    // comes from anywhere.
    move(*guess, {125, 120});
    clock.advance(0.11);
    move(*guess, {140, 120});
    clock.advance(1.51);
    EXPECT_EQ(gone, 1);
    // The first place after an arrival is no step either.
    enter(*guess, {140, 120});
    clock.advance(1.51);
    EXPECT_EQ(gone, 1);

    // The same steps on a window that need not stay count it left.
    stepInsideAndWait(*guessOn(gnomeWayland));
    EXPECT_EQ(gone, 2);
}

TEST_F(QuietPointerTest, DesktopsThatSayWhenThePointerLeavesAreNeverGuessedFor) {
    const DesktopSession others[] = {
        DesktopSession::of("GNOME", "x11", ""),         DesktopSession::of("KDE", "wayland", "wayland-0"),
        DesktopSession::of("KDE", "x11", ""),           DesktopSession::of("XFCE", "x11", ""),
        DesktopSession::of("", "wayland", "wayland-0"),
    };
    for (const DesktopSession& session : others) {
        EXPECT_FALSE(QuietPointerGuess::neededOn(session)) << session.names.join(':').toStdString();
        auto guess = guessOn(session);
        enter(*guess, {120, 120});
        move(*guess, {121, 120});
        clock.advance(10);
        EXPECT_EQ(gone, 0) << session.names.join(':').toStdString();
    }
    EXPECT_TRUE(QuietPointerGuess::neededOn(gnomeWayland));
    EXPECT_TRUE(QuietPointerGuess::neededOn(DesktopSession::of("ubuntu:GNOME", "wayland", "wayland-0")));
}

}  // namespace
}  // namespace pelm::linux_desktop
