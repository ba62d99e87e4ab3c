// The note after an update: where it goes under what it points at, and how long it stays.

#include "onboarding/update_note.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/screens.h"

using namespace pelm;

namespace {

const std::vector<ScreenInfo> twoScreens{
    {Rect::of(0, 0, 1600, 1000), Rect::of(0, 40, 1600, 930), 1, {}},
    {Rect::of(1600, 200, 1000, 800), Rect::of(1600, 200, 1000, 770), 1, {}},
};

}  // namespace

TEST(UpdateNotePlacement, CentresUnderTheTargetOnWholePointsAndKeepsSixPointsInsideItsScreen) {
    const Size size{120, 34};
    struct Case {
        const char* name;
        Rect target;
        std::vector<ScreenInfo> screens;
        Point origin;
    };
    // The first row traced: the target's middle is 700 + 12 = 712, so x = 712 - 60 = 652; y = 970
    // - 4 - 34 = 932, a gap of 4 under the target, since y grows upward. At the very right 1590 -
    // 60 = 1530 is cut to 1474; at the very left 10 - 60 = -50 is raised to 6.
    const Case cases[] = {
        {"centred under an icon", Rect::of(700, 970, 24, 24), twoScreens, {652, 932}},
        {"at the very right", Rect::of(1580, 970, 20, 24), twoScreens, {1600 - 6 - 120, 932}},
        {"at the very left", Rect::of(0, 970, 20, 24), twoScreens, {6, 932}},
        {"on the second screen, at its right",
         Rect::of(2590, 970, 10, 24),
         twoScreens,
         {2600 - 6 - 120, 932}},
        {"touching no screen: the first one bounds it",
         Rect::of(3000, 970, 20, 24),
         twoScreens,
         {1600 - 6 - 120, 932}},
        {"a screen narrower than the note: its right limit wins",
         Rect::of(10, 50, 20, 20),
         {{Rect::of(0, 0, 100, 100), Rect::of(0, 0, 100, 100), 1, {}}},
         {100 - 6 - 120, 12}},
        // Halves go away from zero, in both directions and for x and y alike.
        {"a half point to the right", Rect::of(160.25, 500.5, 0.5, 10), {}, {101, 463}},
        {"a half point to the left", Rect::of(59.25, -29.5, 0.5, 10), {}, {-1, -68}},
    };
    // With an empty screen list nothing limits the origin, which lets the half-point rows show the
    // rounding alone: 160.5 - 60 = 100.5 gives 101, and 59.5 - 60 = -0.5 gives -1.
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateNotePanel::origin(size, c.target, c.screens), c.origin) << c.name;
    }
}

TEST(UpdateNote, FadesInUnderTheTargetAndOutAfterItsTimeEvenWhenShownAgain) {
    ManualClock clock;
    ScopedClock scoped(clock);
    UpdateNotePanel note;
    FloatingWindow& window = note.window();
    const Size size = window.frame().size;
    EXPECT_EQ(size.height, 34);
    EXPECT_GT(size.width, 100);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.alpha(), 0);
    // Clicks pass through it to whatever lies beneath.
    EXPECT_TRUE(window.ignoresMouse());
    EXPECT_TRUE(window.hoverShape().isEmpty());
    ASSERT_TRUE(window.content());
    // Qt's accessibility cache owns the interface, so the test does not delete it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(window.content());
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::Notification);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Pelmlight was updated");

    const auto screens = Screens::all();
    ASSERT_FALSE(screens.empty());
    const Rect target = Rect::of(screens.front().frame.midX() - 10, 300, 20, 4);
    note.show(target, 5);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frame().origin, UpdateNotePanel::origin(size, target, screens));
    EXPECT_EQ(window.frame().maxY(), 296);
    clock.advance(0.3);
    EXPECT_EQ(window.alpha(), 1);

    // Shown again 3 s in, further down: it moves, and the first showing still ends at 5 s.
    clock.advance(2.7);
    note.show(target.offsetBy(0, -100), 5);
    EXPECT_EQ(window.frame().maxY(), 196);
    // This is 4.9 s after the first show(). Had the second call restarted the 5 s, the note would
    // last until 8 s, and the check at 5.4 s below, which also leaves time for the fade-out, would
    // still find it visible.
    clock.advance(1.9);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.alpha(), 1);
    clock.advance(0.5);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.alpha(), 0);

    // Kept, it shows again.
    clock.advance(10);
    // The hidden panel is reused, not rebuilt: a show() after the end starts a new fade-in, done
    // within 0.3 s.
    note.show(target, 5);
    clock.advance(0.3);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.alpha(), 1);
}
