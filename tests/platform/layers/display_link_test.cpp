// The display link and the animation timeline ask for frames only while something moves, and hold no
// timer at all at rest.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/clock.h"
#include "platform/layers/display_link.h"
#include "platform/layers/layer.h"
#include "platform/layers/layer_host.h"

using namespace pelm;

namespace {

// A host that counts the frames it is asked for and paints each one into an image when told.
class CountingHost final : public LayerHost {
  public:
    CountingHost() { setSize({20, 20}); }
    int requests = 0;
    void paint() {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        paintFrame(painter);
    }
    // Paints whenever a frame is pending, as the event loop would: the count of frames painted.
    int advancePainting(ManualClock& clock, Seconds seconds) {
        int painted = 0;
        const Seconds step = 1.0 / 240;
        for (Seconds done = 0; done < seconds - 1e-9; done += step) {
            clock.advance(step);
            if (isFramePending()) {
                paint();
                ++painted;
            }
        }
        return painted;
    }

  protected:
    void requestFrame() override { ++requests; }
};

BasicAnimation fade(Seconds duration) {
    BasicAnimation a("opacity");
    a.from = 0.0;
    a.to = 1.0;
    a.duration = duration;
    return a;
}

class DisplayLinkTest : public ::testing::Test {
  protected:
    ManualClock clock;
    ScopedClock scoped{clock};
};

}  // namespace

TEST_F(DisplayLinkTest, TicksAtTheFrameRateWhileRunningAndHoldsNoTimerWhenStopped) {
    std::vector<Seconds> stamps;
    DisplayLink link([&](Seconds t) { stamps.push_back(t); });
    EXPECT_EQ(clock.pendingCount(), 0);
    link.start();
    link.start();  // once is enough
    clock.advance(0.1);
    ASSERT_EQ(stamps.size(), 6u);
    EXPECT_NEAR(stamps[0], 1.0 / 60, 1e-9);
    EXPECT_NEAR(stamps[5] - stamps[4], 1.0 / 60, 1e-9);
    link.stop();
    EXPECT_EQ(clock.pendingCount(), 0);
    clock.advance(1);
    EXPECT_EQ(stamps.size(), 6u);
}

TEST_F(DisplayLinkTest, LinksShareOneClockAndALinkMayStopItselfInItsFrame) {
    int a = 0, b = 0;
    DisplayLink second([&](Seconds) { ++b; });
    DisplayLink first([&](Seconds) {
        if (++a == 3) first.stop();
    });
    first.start();
    second.start();
    EXPECT_EQ(clock.pendingCount(), 1);
    clock.advance(0.1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    second.stop();
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(DisplayLinkTest, AChangeAsksForOneFrameAndATreeAtRestForNone) {
    CountingHost host;
    auto layer = std::make_shared<Layer>();
    host.rootLayer().addSublayer(layer);
    host.paint();
    const int before = host.requests;
    layer->setOpacity(0.5);
    layer->setPosition({3, 4});
    layer->setBackgroundColor(Qt::red);
    EXPECT_EQ(host.requests, before + 1);  // one frame, however many changes
    host.paint();
    layer->setOpacity(0.5);  // no change, no frame
    EXPECT_EQ(host.requests, before + 1);
    EXPECT_EQ(host.advancePainting(clock, 5), 0);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(DisplayLinkTest, FramesComeWhileAnAnimationRunsAndStopAfterTheLast) {
    CountingHost host;
    auto layer = std::make_shared<Layer>();
    host.rootLayer().addSublayer(layer);
    host.paint();
    layer->addAnimation(fade(0.5), "fade");
    auto other = std::make_shared<Layer>();
    host.rootLayer().addSublayer(other);
    other->addAnimation(fade(1.0), "fade");
    // Two animations, one frame clock: 60 frames a second until the longer one ends.
    const int painted = host.advancePainting(clock, 1.5);
    EXPECT_GE(painted, 59);
    EXPECT_LE(painted, 62);
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_FALSE(other->hasAnimations());
    EXPECT_EQ(clock.pendingCount(), 0);
    const int requests = host.requests;
    clock.advance(10);
    EXPECT_EQ(host.requests, requests);
}

TEST_F(DisplayLinkTest, AnAnimationThatBeginsLaterSleepsUntilItBegins) {
    CountingHost host;
    auto layer = std::make_shared<Layer>();
    host.rootLayer().addSublayer(layer);
    host.paint();
    auto later = fade(0.25);
    later.beginTime = 2;
    later.fillMode = FillMode::Backwards;  // shows its first value, which does not move
    layer->addAnimation(later, "warmUp");
    host.paint();                        // the frame that shows the backward fill
    EXPECT_EQ(clock.pendingCount(), 1);  // one wake-up at the begin, no frame ticks
    EXPECT_EQ(host.advancePainting(clock, 1.9), 0);
    const int painted = host.advancePainting(clock, 0.6);
    EXPECT_GE(painted, 14);
    EXPECT_LE(painted, 17);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(DisplayLinkTest, AnAnimationOutsideAnyShownTreeNeedsNoFramesButStillEnds) {
    auto loose = std::make_shared<Layer>();
    bool finished = false;
    auto a = fade(1);
    a.onStop = [&](bool done) { finished = done; };
    loose->addAnimation(a, "fade");
    EXPECT_EQ(clock.pendingCount(), 1);  // only the wake-up at its end
    clock.advance(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(DisplayLinkTest, RemovingTheLastAnimationStopsTheFramesAtOnce) {
    CountingHost host;
    auto layer = std::make_shared<Layer>();
    host.rootLayer().addSublayer(layer);
    auto forever = fade(1);
    forever.repeatCount = std::numeric_limits<double>::infinity();
    layer->addAnimation(forever, "spin");
    host.advancePainting(clock, 0.5);
    EXPECT_EQ(clock.pendingCount(), 1);  // the frame clock
    layer->removeAllAnimations();
    host.paint();
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(DisplayLinkTest, ALayerRemovedFromTheTreeStopsAskingForFrames) {
    CountingHost host;
    auto layer = std::make_shared<Layer>();
    host.rootLayer().addSublayer(layer);
    layer->addAnimation(fade(5), "fade");
    host.advancePainting(clock, 0.2);
    layer->removeFromSuperlayer();
    host.paint();
    EXPECT_EQ(host.advancePainting(clock, 1), 0);
    EXPECT_EQ(clock.pendingCount(), 1);  // the wake-up at its end, nothing per frame
}
