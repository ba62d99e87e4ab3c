// Xfce's theme for each mode and its backdrop properties, as read from the names its store gives.

#include <gtest/gtest.h>

#include <QSet>
#include <QVariantMap>

#include "platform/linux/xfce_backdrop.h"
#include "platform/linux/xfce_color_scheme.h"

using pelm::linux_desktop::XfceBackdrop;
using pelm::linux_desktop::XfceColorScheme;

// The table runs variantOf from a light or dark theme to each mode, with and without a counterpart
// installed.
TEST(XfceTheme, EachModeTakesTheVariantOfTheUsersThemeOrGtksOwn) {
    const QSet<QString> installed{"Greybird", "Greybird-dark", "Arc", "Arc-Dark", "Lonely", "Orphan-dark"};
    // Stands in for the look at the installed themes, so the outcome does not depend on the
    // machine.
    const auto has = [&](const QString& name) { return installed.contains(name); };
    struct Case {
        const char* theme;
        bool dark;
        const char* expected;
    };
    // Both endings count, "-dark" and "-Dark". "Lonely" has no dark variant and "Orphan-dark" no
    // light one, so Adwaita's come instead, though Adwaita is not in the installed set. A theme
    // already of the wanted mode stays.
    const Case cases[] = {
        {"Greybird", true, "Greybird-dark"}, {"Greybird-dark", false, "Greybird"},
        {"Arc", true, "Arc-Dark"},           {"Arc-Dark", false, "Arc"},
        {"Lonely", true, "Adwaita-dark"},    {"Orphan-dark", false, "Adwaita"},
        {"Greybird", false, "Greybird"},     {"Arc-Dark", true, "Arc-Dark"},
        {"Adwaita", true, "Adwaita-dark"},   {"Adwaita-dark", false, "Adwaita"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XfceColorScheme::variantOf(c.theme, c.dark, has), c.expected) << c.theme << " " << c.dark;
    }
    // "Dark" counts inside the name too, not just as its ending.
    EXPECT_TRUE(XfceColorScheme::isDarkTheme("Numix-DarkBlue"));
    EXPECT_FALSE(XfceColorScheme::isDarkTheme("Greybird"));
}

TEST(XfceBackdropProperties, EachMonitorIsAPlaceWithItsWorkspacesPictures) {
    const QVariantMap properties{
        {"/backdrop/screen0/monitorHDMI-1/workspace1/last-image", "/b.png"},
        {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "/a.png"},
        {"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", 3},
        {"/backdrop/screen0/monitor1/workspace0/last-image", "/c.png"},
        {"/backdrop/screen0/monitor1/workspace0/color-style", 0},
        {"/backdrop/single-workspace-mode", true},
    };
    // The single-workspace-mode key names no monitor and adds none. QVariantMap sorts by key, so
    // "monitor1" comes before "monitorHDMI-1" and workspace0 before workspace1, however they were
    // entered.
    const auto monitors = XfceBackdrop::monitorsOf(properties);
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0].place, "/backdrop/screen0/monitor1");
    EXPECT_EQ(monitors[0].name, "1");
    EXPECT_EQ(monitors[0].picture.uri, "/c.png");
    // This monitor has a color-style but no image-style, and only the latter gives a scaling.
    EXPECT_FALSE(monitors[0].picture.scaling);
    EXPECT_EQ(monitors[1].place, "/backdrop/screen0/monitorHDMI-1");
    EXPECT_EQ(monitors[1].images, (std::vector<QString>{"/a.png", "/b.png"}));
    EXPECT_EQ(monitors[1].picture.uri, "/a.png");
    // The stored number 3 comes out as text.
    EXPECT_EQ(monitors[1].picture.scaling, "3");
    EXPECT_TRUE(XfceBackdrop::monitorsOf({}).empty());
}
