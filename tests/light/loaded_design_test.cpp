// The light on designs as the loader makes them: the window it asks for holds every pose a pull gives.

#include <gtest/gtest.h>

#include "designs/design_fixture.h"
#include "motion_rig.h"

using namespace pelm;

namespace {

class LoadedDesign : public fixture::DesignTest {};

}  // namespace

TEST_F(LoadedDesign, TheWindowHoldsTheHandleThroughAFullPull) {
    fixture::knobPictures(designs, "knob");
    const Design loaded = fixture::mustLoad(designs.add("knob", fixture::knobJSON));
    for (const double percent : {50.0, 100.0, 150.0}) {
        SCOPED_TRACE(percent);
        DesignChoices choices;
        choices.sizePercent = percent;
        lightfixture::MotionRig rig(loaded.configured(choices));
        ASSERT_TRUE(rig.view().showsPullString());
        EXPECT_GE(rig.viewSize.width, 136);

        // Straight down as far as a hand goes: the cord and the handle take the whole pull, and the view's
        // edges never hold the handle back.
        rig.dragTo({500, 800}, {500, -5000});
        EXPECT_NEAR(rig.motion.knobOffset().x, rig.motion.targets().knob.x, 1e-3);
        EXPECT_NEAR(rig.motion.knobOffset().y, rig.motion.targets().knob.y, 1e-3);
        EXPECT_LT(rig.motion.knobOffset().y, -20);
        const StringPoints string = rig.view().stringGeometry(rig.motion.pose());
        EXPECT_GE(string.handle.y, 4);
        // And the light comes back to rest.
        rig.letGo({500, -5000});
        EXPECT_TRUE(rig.secondsToRest(5));
    }
}

TEST_F(LoadedDesign, AnObjectDipsWithinItsWindow) {
    fixture::objectPictures(designs, "object");
    lightfixture::MotionRig rig(fixture::mustLoad(designs.add("object", fixture::objectJSON)).configured({}));
    EXPECT_FALSE(rig.view().showsPullString());
    rig.dragTo({500, 800}, {560, -5000});
    const BulbGeometry& g = rig.geometry;
    EXPECT_LE(rig.motion.pose().stretch, g.maxDip);
    // The cord end stays above the room kept below the art.
    EXPECT_GT(rig.view().cordPoints(rig.motion.pose()).end.y, g.hangHeight + g.bottomPad - 2);
}
