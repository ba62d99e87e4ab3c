/*
 * Checks which items are listed for a range of builds and how the build number is read from a
 * bundle's Info.json. The list checks compare ids as ordered lists, so order matters as well as
 * membership. The build check makes a fresh bundle folder for each case and reads it back.
 */
#include "onboarding/whats_new.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/bundle.h"

using namespace pelm;

namespace {
QStringList ids(const std::vector<WhatsNew::Item>& items) {
    QStringList list;
    for (const auto& item : items) list << item.id;
    return list;
}
}  // namespace

TEST(WhatsNew, ItemsBetweenBuildsComeInBuildOrder) {
    const QStringList twenty{"pullAction.darkLight", "lookFeel.size", "pullAction.pullShortcut.20",
                             "guide.fullScreen"};
    const QStringList twentyOne{"pullAction.pullShortcut", "pullAction.reverse"};
    // The lower bound is left out and the upper one counts: 19 to 21 gives both groups, 20 to 21
    // only the second.
    EXPECT_EQ(ids(WhatsNew::itemsBetween(19, 21)), twenty + twentyOne);
    EXPECT_EQ(ids(WhatsNew::itemsBetween(20, 21)), twentyOne);
    EXPECT_TRUE(WhatsNew::itemsBetween(21, 30).empty());
    EXPECT_EQ(ids(WhatsNew::itemsForBuild(25)), twentyOne);
    EXPECT_TRUE(WhatsNew::itemsForBuild(19).empty());
    EXPECT_EQ(WhatsNew::allItems().size(), 6u);
}

TEST(WhatsNew, TheCurrentBuildIsAWholeNumberOrZero) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {R"("21")", 21}, {R"("+21")", 21}, {R"("2.1")", 0}, {R"("21a")", 0},
        {R"("")", 0},    {R"("-")", 0},    {"21", 0},       {R"("99999999999999999999")", 0},
    };
    for (const auto& [value, build] : cases) {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("resources"));
        QFile f(dir.filePath("resources/Info.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The value goes in as raw JSON, so its quotes matter: "21" as a string gives 21, a bare
        // 21 is a JSON number and gives 0.
        f.write(QByteArray(R"({"CFBundleVersion": )") + value + "}");
        f.close();
        EXPECT_EQ(WhatsNew::currentBuild(Bundle(dir.path())), build) << value;
    }
}
