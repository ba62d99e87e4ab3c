// Designs that anyone may write, taken the whole road: loaded, hung in the pull engine, hovered, pulled, let
// go and drawn. Absurd numbers that the loader accepts, in every key of a full knob and a full slot machine
// and in the shipped designs beside their own pictures, neither crash nor make a window or a picture larger
// than the screen. The light's fuzzer walks the same road at length (scripts/fuzz light).

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "../designs/bad_input_fixture.h"
#include "../fuzz/shipped_copies.h"
#include "design_road.h"
#include "platform/bundle.h"

using namespace pelm;
using namespace badinput;

namespace {

class DesignRoad : public fixture::DesignTest {};

QByteArray shippedJSON(const QString& id) {
    QFile file(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")) + '/' + id + "/design.json");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

// The numbers that brought the light down at launch: each is accepted by the loader.
TEST_F(DesignRoad, HugeGlowsCordsAndSizeLimitsOfAShippedDesignHangAndArePulled) {
    const ShippedCopies copies(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")));
    const QString edison = copies.root.filePath(QStringLiteral("00-edison"));
    const QByteArray json = shippedJSON(QStringLiteral("00-edison"));
    const struct {
        Path path;
        double value;
    } cases[] = {
        {{"glowCentre", "x"}, 99999},  {{"glowCentre", "y"}, 99999}, {{"glowRadii", "rx"}, 100000},
        {{"glowRadii", "ry"}, 100000}, {{"sizeLimitScale"}, 1e308},  {{"sizeLimitScale"}, 99999},
        {{"wireWidth"}, 1e308},        {{"glowGlass", "rx"}, 1e308}, {{"cordMaxPx"}, 1e308},
    };
    for (const auto& [path, value] : cases) {
        SCOPED_TRACE((describe(path) + " = " + QString::number(value)).toStdString());
        ASSERT_TRUE(ShippedCopies::write(edison, withValue(json, path, value)));
        ASSERT_TRUE(std::holds_alternative<Design>(Design::load(edison)));
        EXPECT_EQ(lightfixture::hangAndPull(edison), QString());
    }
}

TEST_F(DesignRoad, AbsurdNumbersInAnyKeyHangArePulledAndStayWithinTheScreen) {
    everyKeyPictures(designs, "every");
    fixture::slotPictures(designs, "slot");
    const QJsonValue absurd[] = {1e308, -1e308, 99999.0};
    int hung = 0;
    for (const auto& [id, json] :
         {std::pair{QString("every"), everyKey}, {QString("slot"), slotWithEverything()}}) {
        std::vector<Path> paths;
        collect(QJsonDocument::fromJson(json).object(), {}, true, paths);
        for (const Path& path : paths) {
            for (const QJsonValue& number : absurd) {
                SCOPED_TRACE((describe(path) + " = " + QString::number(number.toDouble())).toStdString());
                designs.add(id, withValue(json, path, number));
                hung += std::holds_alternative<Design>(Design::load(designs.folder(id)));
                EXPECT_EQ(lightfixture::hangAndPull(designs.folder(id)), QString());
            }
        }
    }
    EXPECT_GT(hung, 200);
}
