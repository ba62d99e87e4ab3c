// The notes under the light and the credit caption, on a clock the test moves.

#include <gtest/gtest.h>

#include "light/caption_panel.h"
#include "light/note_panel.h"
#include "light/view_geometry.h"
#include "light_fixture.h"
#include "platform/floating_window.h"
#include "pull_rig.h"

using namespace pelm;

// Heights grow upward here, so maxY is a window's top edge. With the rig's anchor at (400, 500)
// the note's top lands at 492, centred on x 400.
TEST(PullFeedback, ANoteHangsUnderTheLightAndBelowTheCaptionWhileThatShows) {
    pullrig::Rig rig;
    PullFeedback& feedback = rig.actions->feedback();
    feedback.showNote(QStringLiteral("Add a website first"), 3);
    const Rect alone = feedback.notePanel()->window().frame();
    EXPECT_NEAR(alone.maxY(), rig.host.anchor.y - 8, 1);
    EXPECT_NEAR(alone.midX(), rig.host.anchor.x, 1);

    // The caption's top sits 4 points under the light (its window's top less the light's depth); it hides
    // the note, and a later note goes below it.
    feedback.showCaption();
    ASSERT_TRUE(feedback.caption());
    const Rect caption = feedback.caption()->window().frame();
    EXPECT_NEAR(caption.maxY(), rig.host.frame.maxY() - rig.host.depth - 4, 1);
    // Half a second is enough for the note's fade to end; it is checked by its window, since the
    // panel itself stays.
    rig.clock.advance(0.5);
    EXPECT_FALSE(feedback.notePanel()->window().isVisible());
    // Moves the anchor to the caption's top, 446 in the rig (600 - 150 - 4). Hung from there as
    // usual, the note's top would be at 438, over the caption, so passing the next check takes the
    // caption's own frame into account.
    rig.host.anchor.y = caption.maxY();
    feedback.showNote(QStringLiteral("Pick an app or file first"), 3);
    EXPECT_LE(feedback.notePanel()->window().frame().maxY(), caption.minY() - 6 + 1e-9);
}

TEST(PullFeedback, ANewNoteReplacesTheOneShowingAndRestartsItsTime) {
    pullrig::Rig rig;
    PullFeedback& feedback = rig.actions->feedback();
    feedback.showNote(QStringLiteral("Add a website first"), 3);
    rig.clock.advance(2);
    feedback.showNote(QStringLiteral("Not found. Pick it again."), 3);
    // Now 4.9 seconds in: past the first note's end at 3 and just short of the second's at 5. A
    // timer left over from the first note would have emptied the text by now.
    rig.clock.advance(2.9);
    EXPECT_EQ(rig.note(), QStringLiteral("Not found. Pick it again."));
    rig.clock.advance(0.5);
    EXPECT_TRUE(rig.note().isEmpty());
}

TEST(PullFeedback, ANoteShownWhileTheLastOneFadesOutStays) {
    pullrig::Rig rig;
    PullFeedback& feedback = rig.actions->feedback();
    feedback.showNote(QStringLiteral("Add a website first"), 3);
    feedback.hideNote();
    // Stops partway through the fade, so the new note arrives while the old one's hiding is still
    // pending.
    rig.clock.advance(0.1);
    feedback.showNote(QStringLiteral("Pick an app or file first"), 3);
    rig.clock.advance(1);
    EXPECT_EQ(rig.note(), QStringLiteral("Pick an app or file first"));
    // Full opacity shows that the interrupted fade neither hid the new note nor left it half
    // transparent.
    EXPECT_EQ(feedback.notePanel()->window().alpha(), 1);
}

TEST(PullFeedback, TheCaptionShowsOnceARunAndItsClickOpensTheMakersSite) {
    pullrig::Rig rig;
    PullFeedback& feedback = rig.actions->feedback();
    feedback.showCaption();
    CaptionPanel* first = feedback.caption();
    ASSERT_TRUE(first);
    feedback.showCaption();
    EXPECT_EQ(feedback.caption(), first);

    // Once it has closed, a later pull shows none.
    first->close();
    // From here on only feedback.caption() is asked; `first` must not be used again, as the panel
    // it points to has been closed.
    fakes::settleBriefly();
    EXPECT_EQ(feedback.caption(), nullptr);
    feedback.showCaption();
    EXPECT_EQ(feedback.caption(), nullptr);

    // Called directly with no caption left, so the link does not depend on the panel being alive.
    feedback.openWebsite();
    EXPECT_EQ(rig.workspace.openedDefault,
              QStringList{QStringLiteral(
                  "https://brindle.example/?utm_source=pelm&utm_medium=app&utm_content=caption")});
}

TEST(PullFeedback, NotesHangFromTheHandlesBottomOrUnderTheWholeObject) {
    setCurrentSwingPreset(SwingPreset::natural);
    const Design stringDesign = lightfixture::pullString(), objectDesign = lightfixture::object();
    const BulbGeometry stringGeometry = BulbGeometry::of(stringDesign, ClickMode::off);
    const ViewGeometry string(stringDesign, stringGeometry, 1, {136, 298});
    // A tilted, drifting pose moves the handle sideways too; at rest, an answer that ignored the
    // pose could still pass.
    LightPose pose;
    pose.angle = 0.2;
    pose.hoverDrift = 3;
    // For a light that hangs by a string: the bottom of the handle, where the hint points too.
    const Point bottom = string.handleBottom(pose);
    EXPECT_NEAR(lowestHangingPoint(string, pose).x, bottom.x, 1e-9);
    EXPECT_NEAR(lowestHangingPoint(string, pose).y, bottom.y, 1e-9);

    const BulbGeometry objectGeometry = BulbGeometry::of(objectDesign, ClickMode::off);
    const ViewGeometry object(objectDesign, objectGeometry, 1, {136, 298});
    const Point end = object.cordPoints(pose).end;
    // An object's lowest point is a fixed 30 points below the cord's end, whatever the lean.
    EXPECT_EQ(lowestHangingPoint(object, pose), (Point{end.x, end.y - 30}));
}
