/*
 * Exercises the getters and setters of Settings one by one over a real settings file in a
 * temporary folder. Most tests write raw values through the defaults and read them by a getter, or
 * call a setter and look at what was stored, so that reading and writing are checked apart.
 * Together they fix the rules for absent, mistyped and out-of-range values. Separate parts cover
 * turning typed text into a web address and following an open item by its bookmark.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QFile>

#include "fixture.h"
#include "platform/bookmark.h"
#include "store/keys.h"

using namespace pelm;

namespace {

// Built anew for each test, so no stored value carries over. The folder comes first since the
// defaults live in it, and Settings after the defaults it refers to; destruction runs the other
// way round.
class SettingsTest : public ::testing::Test {
  protected:
    DefaultsFolder folder;
    std::unique_ptr<UserDefaults> defaults = folder.open();
    Settings settings{*defaults};
    UserDefaults& d = *defaults;
};

using A = Settings::Action;

}  // namespace

TEST_F(SettingsTest, PullActionsReadAndWriteTheirStoredList) {
    d.remove(keys::PelmDoes);
    EXPECT_EQ(settings.actions(), std::nullopt);
    EXPECT_EQ(actionsOrDefault(settings.actions()), Settings::Actions{A::darkLight});
    // Unknown names are skipped, and "fidget" adds nothing to the set: alone it gives an empty
    // set, beside music it gives just music.
    const std::pair<QStringList, Settings::Actions> reads[] = {
        {{"fidget"}, {}},
        {{"music", "nonsense"}, {A::music}},
        {{"fidget", "music"}, {A::music}},
    };
    for (const auto& [stored, expected] : reads) {
        d.set(keys::PelmDoes, Value::fromStrings(stored));
        EXPECT_EQ(settings.actions(), expected) << stored.join(',').toStdString();
    }
    // A text where a list belongs counts as no choice at all, not as an empty one, so the default
    // applies.
    d.set(keys::PelmDoes, Value("darkLight"));
    EXPECT_EQ(settings.actions(), std::nullopt);

    settings.setActions(Settings::Actions{A::website, A::darkLight, A::coffee});
    EXPECT_EQ(d.value(keys::PelmDoes)->strings(), (QStringList{"coffee", "darkLight", "website"}));
    // The empty set needs a stored name of its own, or it could not be told from an absent key.
    settings.setActions(Settings::Actions{});
    EXPECT_EQ(d.value(keys::PelmDoes)->strings(), QStringList{"fidget"});
    settings.setActions(std::nullopt);
    EXPECT_FALSE(d.contains(keys::PelmDoes));
}

TEST_F(SettingsTest, SizePercentIsClampedAndFallsBackToTheOldSizeName) {
    struct Case {
        std::optional<Value> percent;
        std::optional<Value> artSize;
        double expected;
    };
    // A percent that is a number wins over the art size and is clamped. One stored as text, "120",
    // is ignored, so the "large" beside it gives 150. An unknown name gives 100, as nothing at all
    // does.
    const Case cases[] = {
        {Value(30.0), {}, 50},
        {Value(400), {}, 150},
        {{}, Value("large"), 150},
        {{}, Value("small"), 50},
        {{}, Value("huge"), 100},
        {{}, {}, 100},
        {Value("120"), Value("large"), 150},
    };
    for (const auto& c : cases) {
        // Both keys are cleared, since a value left from the row before would be taken for this
        // row's.
        d.remove(keys::SizePercent);
        d.remove(keys::ArtSize);
        if (c.percent) d.set(keys::SizePercent, *c.percent);
        if (c.artSize) d.set(keys::ArtSize, *c.artSize);
        EXPECT_EQ(settings.sizePercent(), c.expected);
    }
    // These are the values on either side of each step, one below the range, and NaN, which ends
    // up at the lower bound.
    const std::pair<double, const char*> writes[] = {{74.9, "small"},   {75, "medium"},
                                                     {124.9, "medium"}, {125, "large"},
                                                     {20, "small"},     {std::nan(""), "small"}};
    for (const auto& [percent, name] : writes) {
        settings.setSizePercent(percent);
        EXPECT_EQ(*d.value(keys::ArtSize)->text(), QString::fromLatin1(name)) << percent;
        // This fails for NaN too, as every ordered comparison with it is false.
        EXPECT_GE(settings.sizePercent(), 50);
    }
}

// Each type has its own fallback, which need not be its first or middle size: an unusable glow
// size gives large, while a missing menu size gives medium.
TEST_F(SettingsTest, ChoicesMatchOnlyTheirExactStringsAndFallBackPerType) {
    d.set(keys::Swing, Value("Loose"));
    d.set(keys::CordStyle, Value("BLACK"));
    d.set(keys::SlotPlacement, Value("Dock"));
    d.set(keys::PullSide, Value("Left"));
    d.set(keys::GlowSize, Value("tiny"));
    d.set(keys::FlickerSound, Value("z"));
    d.set(keys::FairyLights, Value(3));
    d.remove(keys::MenuSize);
    EXPECT_EQ(settings.swing(), SwingPreset::natural);
    EXPECT_EQ(settings.cordStyle(), CordStyle::classic);
    EXPECT_EQ(settings.slotPlacement(), SlotPlacement::menuBar);
    EXPECT_FALSE(settings.pullSideLeft());
    EXPECT_EQ(settings.glowSize(), GlowSize::large);
    EXPECT_EQ(settings.flickerSound(), Settings::FlickerSound::c);
    EXPECT_EQ(settings.fairyLights(), Settings::FairyLights::a);
    EXPECT_EQ(settings.menuSize(), MenuSize::medium);
    // The exact spellings are accepted, which shows that the fallbacks above came from the values
    // and not from the keys.
    d.set(keys::Swing, Value("loose"));
    d.set(keys::SlotPlacement, Value("dock"));
    EXPECT_EQ(settings.swing(), SwingPreset::loose);
    EXPECT_EQ(settings.slotPlacement(), SlotPlacement::dock);
}

TEST_F(SettingsTest, MenuScaleStoresTheNearestSizeWithTiesToTheEarlier) {
    // The scale is only clamped, never snapped to a size. 0.8875 lies midway between 0.8 and
    // 0.975, and the tie goes to small. 0.9 is 0.1 from small but 0.075 from medium. NaN is stored
    // as the lower bound, 0.8.
    const std::tuple<double, double, const char*> cases[] = {
        {2, 1.15, "large"},  {0.5, 0.8, "small"},       {0.85, 0.85, "small"},       {0.9, 0.9, "medium"},
        {1.1, 1.1, "large"}, {0.8875, 0.8875, "small"}, {std::nan(""), 0.8, "small"}};
    for (const auto& [scale, stored, size] : cases) {
        settings.setMenuScale(scale);
        EXPECT_DOUBLE_EQ(*d.value(keys::MenuScale)->number(), stored);
        EXPECT_EQ(*d.value(keys::MenuSize)->text(), QString::fromLatin1(size)) << scale;
    }
    // The first three are old names, translated to today's tabs. The last one shows that case
    // matters here too.
    EXPECT_EQ(menuTabNamed(u"cordGlow"), MenuTab::lookFeel);
    EXPECT_EQ(menuTabNamed(u"darkLight"), MenuTab::pullAction);
    EXPECT_EQ(menuTabNamed(u"behaviour"), MenuTab::soundBehaviour);
    EXPECT_EQ(menuTabNamed(u"guide"), MenuTab::guide);
    EXPECT_EQ(menuTabNamed(u"Guide"), std::nullopt);
}

TEST_F(SettingsTest, CordLengthsAreClampedPerDesignAndKeepTheOthers) {
    // A whole number is as good as a double, but a number written as text is not read as one.
    d.set(keys::CordLengths, Value(ValueDict{{"a", Value(-5.0)}, {"b", Value(250)}, {"c", Value("50")}}));
    EXPECT_EQ(settings.cordLength("a"), 0);
    EXPECT_EQ(settings.cordLength("b"), 100);
    EXPECT_EQ(settings.cordLength("c"), std::nullopt);
    EXPECT_EQ(settings.cordLength("missing"), std::nullopt);
    settings.setCordLength("a", 42);
    EXPECT_EQ(settings.cordLength("a"), 42);
    // Setting one length keeps the other entries, even "c", whose value cannot be read as a
    // length.
    EXPECT_EQ(d.value(keys::CordLengths)->dict()->size(), 3u);
    // A value of the wrong kind under the key must not stop the setter: the list gives way to a
    // dictionary.
    d.set(keys::TopCordLengths, Value(ValueList{}));
    settings.setTopCordLength("x", 1e308);
    EXPECT_EQ(settings.topCordLength("x"), 100);
}

TEST_F(SettingsTest, HiddenPullCordsStaySortedAndAnEmptyListIsKept) {
    settings.setPullCordShown("b", false);
    settings.setPullCordShown("a", false);
    // Hiding a cord twice must not list it twice.
    settings.setPullCordShown("a", false);
    EXPECT_EQ(settings.hiddenPullCords(), (QStringList{"a", "b"}));
    settings.setPullCordShown("a", true);
    settings.setPullCordShown("b", true);
    // Showing the last hidden cord leaves an empty list behind and does not remove the key.
    ASSERT_TRUE(d.value(keys::HiddenPullCords));
    EXPECT_TRUE(d.value(keys::HiddenPullCords)->list()->empty());
}

TEST_F(SettingsTest, NumbersFromTheFileAreCheckedBeforeUse) {
    d.set(keys::RestingOpacity, Value(7.0));
    EXPECT_EQ(settings.restingOpacity(), 1);
    d.set(keys::RestingOpacity, Value(-1.0));
    EXPECT_EQ(settings.restingOpacity(), 0);
    d.set(keys::RestingOpacity, Value(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(settings.restingOpacity(), 0.5);  // not finite: as if absent, the registered 0.5
    // Far beyond any integer type. Converting such a double would be undefined in C++, so the
    // range has to be checked first.
    d.set(keys::LastRunBuild, Value(1e300));
    EXPECT_EQ(settings.lastRunBuild(), std::nullopt);
    // A fraction is refused and not rounded to a nearby build.
    d.set(keys::LastRunBuild, Value(19.5));
    EXPECT_EQ(settings.lastRunBuild(), std::nullopt);
    d.set(keys::LastRunBuild, Value(21));
    EXPECT_EQ(settings.lastRunBuild(), 21);
    d.remove(keys::CordOffsetFromRight);
    // The default grows by half the argument: 101 gives 59, and 51 gives 34 elsewhere in these
    // tests, which is half of each plus 8.5.
    EXPECT_EQ(settings.cordOffsetFromRight(101), 59);
    d.set(keys::CordOffsetFromRight, Value(120.5));
    // A stored offset is returned as it is, even when it is larger than the argument.
    EXPECT_EQ(settings.cordOffsetFromRight(101), 120.5);
}

TEST_F(SettingsTest, DesignWallpaperAndWhatsNewKeysRemoveWhenGivenNothing) {
    settings.setDesignID(QStringLiteral("03-oiri"));
    EXPECT_EQ(settings.designID(), QStringLiteral("03-oiri"));
    settings.setDesignID(std::nullopt);
    EXPECT_FALSE(d.contains(keys::Design));
    settings.setWallpaperPath(QStringLiteral("/pictures/night.png"), true);
    EXPECT_EQ(settings.wallpaperPath(true), QStringLiteral("/pictures/night.png"));
    // The dark and the light picture have separate keys, so setting one leaves the other absent.
    EXPECT_EQ(settings.wallpaperPath(false), std::nullopt);
    settings.setWallpaperPath(std::nullopt, true);
    EXPECT_FALSE(d.contains(keys::WallpaperDark));
    settings.setWhatsNewUnseen({"glow"});
    EXPECT_EQ(settings.whatsNewUnseen(), QStringList{"glow"});
    settings.setWhatsNewUnseen({});
    // Here an empty list removes the key, unlike the hidden pull cords, whose empty list is kept.
    EXPECT_FALSE(d.contains(keys::WhatsNewUnseen));
}

TEST(WebsiteURL, TypedTextBecomesAnAddressOrNothing) {
    // Text without a scheme gets https, and spaces around it are trimmed. "localhost:8080" must be
    // taken as host and port, not as a scheme, while "mailto:" and "javascript:" must not be taken
    // as hosts. A bare word is refused, as is a one-word host other than localhost. A null pointer
    // means that no address is expected.
    const std::pair<const char*, const char*> cases[] = {
        {"example.com", "https://example.com"},
        {"  example.com/a/b?q=1 \n", "https://example.com/a/b?q=1"},
        {"localhost:8080", "https://localhost:8080"},
        {"HTTP://Example.com/x", "http://example.com/x"},
        {"https://localhost/x", "https://localhost/x"},
        {"example.com:abc", nullptr},
        {"word", nullptr},
        {"two words.com", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"ftp://example.com", nullptr},
        {"http:example.com", nullptr},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"https://", nullptr},
        {"https://intranet/x", nullptr},
        // A number is no host, though the parser would make a dotted address of it.
        {"999", nullptr},
        {"4##", nullptr},
        {"0x7f.1", nullptr},
        {"https://2130706433/", nullptr},
        {"127.0.0.1:8080/x", "https://127.0.0.1:8080/x"},
        {"http://user@192.168.1.20/", "http://user@192.168.1.20/"},
    };
    for (const auto& [typed, expected] : cases) {
        auto url = Settings::websiteURL(QString::fromUtf8(typed));
        if (expected) {
            // Stops the test here, as the next line uses the address and there would be none.
            ASSERT_TRUE(url) << typed;
            EXPECT_EQ(url->toString().toStdString(), expected) << typed;
        } else {
            EXPECT_FALSE(url) << typed << " gave " << (url ? url->toString().toStdString() : "");
        }
    }
}

TEST_F(SettingsTest, TheOpenItemFollowsAMoveAndIsGoneInTheTrash) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Report.pdf";
    // Creates an empty file; the temporary object closes it at the end of the statement. The file
    // must exist before its bookmark is made, since the result is used unchecked.
    QFile(path).open(QIODevice::WriteOnly);
    d.set(keys::OpenItemBookmark, Value(Data{*Bookmark::make(path)}));
    EXPECT_EQ(settings.openItemPath(), path);
    const QString moved = dir.path() + "/Report final.pdf";
    // Only the name changes, and the stored bookmark still dates from before, so the new path can
    // come only from following the file.
    QFile::rename(path, moved);
    EXPECT_EQ(settings.openItemPath(), moved);
    // The stale bookmark was renewed: it now resolves without a search.
    EXPECT_FALSE(Bookmark::resolve(d.value(keys::OpenItemBookmark)->data()->bytes)->stale);

    // The X's are replaced by random characters, which gives a folder in the home directory whose
    // name begins like a trash folder's. It is removed again when the test ends.
    QTemporaryDir trash(QDir::homePath() + "/.Trash-XXXXXX");
    const QString trashed = trash.path() + "/x.pdf";
    QFile(trashed).open(QIODevice::WriteOnly);
    d.set(keys::OpenItemBookmark, Value(Data{*Bookmark::make(trashed)}));
    // The file exists and its bookmark was made where it lies, so the path is withheld because of
    // the folder alone.
    EXPECT_EQ(settings.openItemPath(), std::nullopt);
    d.remove(keys::OpenItemBookmark);
    EXPECT_EQ(settings.openItemPath(), std::nullopt);
}
