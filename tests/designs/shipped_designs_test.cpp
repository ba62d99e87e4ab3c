// The designs the bundle ships, loaded as the program loads them: every one must come through whole, with
// no default chosen for it and nothing said about it in the system log.

#include <gtest/gtest.h>

#include <map>

#include "art_render.h"
#include "designs/design.h"
#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "platform/bundle.h"

using namespace pelm;

namespace {

const Design* find(const std::vector<Design>& designs, const QString& id) {
    for (const Design& d : designs) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

}  // namespace

TEST(ShippedDesigns, AllSixLoadLiveWithNothingDefaultedOrLogged) {
    testing::internal::CaptureStderr();
    const Design::List list =
        Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")));
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_FALSE(list.stop) << list.stop->toStdString();
    EXPECT_EQ(log, "");
    const std::map<QString, QString> names{
        {"00-edison", "Edison"}, {"01-fairy-lights", "Fairy lights"}, {"02-bauble", "Bauble"},
        {"03-oiri", "Oiri"},     {"04-charm", "Vaviv Everid"},        {"05-slot-machine", "Slot machine"},
    };
    ASSERT_EQ(list.designs.size(), names.size());
    for (const auto& [id, name] : names) {
        const Design* d = find(list.designs, id);
        ASSERT_NE(d, nullptr) << id.toStdString();
        EXPECT_EQ(d->name, name);
        EXPECT_EQ(d->status, Design::Status::live) << id.toStdString();
        // A note is a default the loader had to choose: an anchor, a handle top, a pull type or a size.
        EXPECT_TRUE(d->notes.isEmpty()) << id.toStdString() << ": " << d->notes.join("; ").toStdString();
        EXPECT_DOUBLE_EQ(d->fitScale, 1) << id.toStdString();
    }
}

TEST(ShippedDesigns, EachCarriesWhatItsLookNeeds) {
    const Design::List list =
        Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")));
    ASSERT_FALSE(list.stop);

    const Design& edison = *find(list.designs, "00-edison");
    EXPECT_EQ(edison.pullType, Design::PullType::knob);
    EXPECT_TRUE(edison.glowShape && edison.glowColours && edison.glowColoursLight && edison.coffeeLook);
    EXPECT_TRUE(edison.socketRegion);
    EXPECT_TRUE(edison.pullSideChoice);
    EXPECT_GT(edison.lightOn.warmUp, 0);
    // The cord is sampled where it enters the picture, so the drawn cord continues it without a seam.
    EXPECT_TRUE(edison.wireStripOff && edison.wireStripOn);
    // The string hangs from a ring beside the socket, in front of the wider glass below, and its default
    // length is the middle of its range, where a reset of the settings puts it too.
    EXPECT_TRUE(edison.ringCentre);
    EXPECT_DOUBLE_EQ(edison.defaultCord, 50);

    const Design& fairy = *find(list.designs, "01-fairy-lights");
    EXPECT_GE(fairy.lights.size(), 10u);
    for (const auto& spot : fairy.lights) EXPECT_TRUE(Design::colour(spot.color)) << spot.color.toStdString();

    const Design& bauble = *find(list.designs, "02-bauble");
    EXPECT_EQ(bauble.pullType, Design::PullType::object);
    EXPECT_TRUE(bauble.festival);

    const Design& oiri = *find(list.designs, "03-oiri");
    EXPECT_EQ(oiri.pullType, Design::PullType::tassel);
    EXPECT_TRUE(oiri.glowShape);

    const Design& charm = *find(list.designs, "04-charm");
    EXPECT_TRUE(charm.knot && charm.chainJoints && charm.cordTop);
    int cords = 0, knots = 0, lemons = 0, swinging = 0;
    for (const auto& piece : charm.pieces) {
        cords += piece.part == QStringLiteral("cord");
        knots += piece.part == QStringLiteral("knot");
        lemons += piece.part == QStringLiteral("lemon");
        swinging += piece.motion && piece.motion->type == QStringLiteral("pull3d");
    }
    EXPECT_EQ(cords, 1);
    EXPECT_EQ(knots, 1);
    EXPECT_EQ(lemons, 1);
    EXPECT_GE(swinging, 4);

    const Design& slot = *find(list.designs, "05-slot-machine");
    ASSERT_TRUE(slot.slot);
    EXPECT_GE(slot.slot->layout.symbols.size(), 6u);
    EXPECT_GE(slot.slot->lever.size(), 8u);

    // Every design swings in its own way.
    for (const Design& d : list.designs) EXPECT_TRUE(d.swingAll) << d.id.toStdString();
}

// Each shipped design drawn by its art, lit and unlit, over a dark and a light desktop; kept for a person
// to look at when PELM_ART_PICTURES names a folder.
TEST(ShippedDesigns, EachDrawsLitAndUnlitThroughItsArt) {
    const auto list = Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")));
    ASSERT_FALSE(list.stop);
    for (const Design& loaded : list.designs) {
        DesignChoices choices;
        choices.sizePercent = 100;
        ImageArt art(loaded.configured(choices));
        for (const bool darkDesktop : {true, false}) {
            const artfixture::Scene scene = artfixture::sceneOf(art, darkDesktop);
            art.setDark(darkDesktop);
            art.setLit(true, 0, 0);
            const QImage lit = artfixture::render(scene, 2);
            art.setLit(false, 0, 0);
            const QImage unlit = artfixture::render(scene, 2);
            // A charm has no lit look; everything that glows must look different lit.
            if (art.hasGlow()) {
                EXPECT_NE(lit, unlit) << loaded.id.toStdString();
            }
            const QString name = loaded.id + (darkDesktop ? QStringLiteral("-dark-desktop")
                                                          : QStringLiteral("-light-desktop"));
            artfixture::keep(lit, name + QStringLiteral("-lit"));
            artfixture::keep(unlit, name + QStringLiteral("-unlit"));
        }
    }
}

// A fairy lamp goes dark by letting the unlit picture show through its patch of the lit picture's mask.
// Wherever the mask lets any of the lit picture through while the lamp is dark (the patch's feathered
// rim), the two pictures must agree, or a dark lamp keeps a ring of its glass or its halo lit.
TEST(ShippedDesigns, ADarkFairyLampShowsNoneOfItsLitPicture) {
    const auto list = Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")));
    ASSERT_FALSE(list.stop);
    const Design& lights = *find(list.designs, "01-fairy-lights");
    ASSERT_TRUE(lights.onImage && lights.offImage);
    const QImage lit = lights.onImage->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage unlit = lights.offImage->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto mask = FairyLights::maskPicture(lights);
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->size(), lit.size());
    const QImage dark = mask->convertToFormat(QImage::Format_ARGB32);

    double worst = 0;
    QPoint where;
    for (int y = 0; y < lit.height(); ++y) {
        for (int x = 0; x < lit.width(); ++x) {
            const double through = qAlpha(dark.pixel(x, y)) / 255.0;
            if (through >= 1) continue;
            const QRgb a = lit.pixel(x, y), b = unlit.pixel(x, y);
            const int apart = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (through * apart > worst) {
                worst = through * apart;
                where = {x, y};
            }
        }
    }
    EXPECT_LT(worst, 8) << "at pixel " << where.x() << ", " << where.y();
}
