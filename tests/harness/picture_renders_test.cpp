// The picture renders on the whole pull engine over the shipped designs: what the pictures they write
// show.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "../light/controller_rig.h"
#include "../light/light_fixture.h"
#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "harness/glow_renders.h"
#include "platform/bundle.h"

using namespace pelm;

namespace {

class PictureRendersTest : public lightfixture::LightTest {};

std::vector<Design> shippedDesigns() {
    return Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs"))).designs;
}

// How many pixels differ between two pictures of one size, by more than a little in any channel.
int differing(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            count += most > 8;
        }
    }
    return count;
}

}  // namespace

TEST_F(PictureRendersTest, TheDesignPreviewsShowTheFairyLightsWithEveryLampLit) {
    const auto designs = shippedDesigns();
    const auto fairy =
        std::find_if(designs.begin(), designs.end(), [](const Design& d) { return !d.lights.empty(); });
    ASSERT_NE(fairy, designs.end());
    lightfixture::ControllerRig rig(*fairy, designs);
    rig.controller->idleForMeasurement = true;
    rig.view->setLit(true, 0, 0);
    rig.controller->updateMotionGating();
    // The lit light's chase runs, as on the desktop when a render starts.
    ASSERT_TRUE(rig.controller->isBlinkingNow());

    QTemporaryDir folder;
    EXPECT_EQ(harness::renderDesignPreviews(*rig.controller, folder.path()), 0);
    const QImage rendered(QDir(folder.path()).filePath(fairy->id + QStringLiteral("_on.png")));
    ASSERT_FALSE(rendered.isNull());
    // Put back, the light blinks again as it did.
    EXPECT_TRUE(rig.controller->isBlinkingNow());

    // The lit look whole: the design lit, steady, every lamp on.
    rig.controller->switchDesign(*fairy, false);
    rig.view->setLit(true, 0, 0);
    rig.view->art().lights()->setPattern(std::nullopt);
    const QImage whole = rig.view->picture(2);
    ASSERT_EQ(rendered.size(), whole.size());
    EXPECT_EQ(differing(rendered, whole), 0);
}
