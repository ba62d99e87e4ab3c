// The picture switches of the whole program on the test desktop: each run is started as a test script
// would, side by side with the others, and what it printed and wrote is checked from outside.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "desktop_tools.h"
#include "program.h"

namespace {

// The designs the bundle ships, and those that are not drafts.
constexpr int shippedDesigns = 6;

QSize pictureSize(const QString& path) {
    return QImageReader(path).size();
}

// The PNG files under a folder, by their path inside it.
QStringList picturesIn(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

void copyForReview(const QString& path, const QString& name) {
    const QImage image(path);
    if (!image.isNull()) desktop::keep(image, name);
}

struct SwitchRun {
    QStringList arguments;
    std::unique_ptr<Program> program = std::make_unique<Program>();
};

// Starts every run at once and waits for each to end by itself.
void runSideBySide(std::map<QString, SwitchRun>& runs, int milliseconds) {
    for (auto& [name, run] : runs) run.program->start(run.arguments);
    for (auto& [name, run] : runs) {
        EXPECT_TRUE(run.program->waitForExit(milliseconds)) << name.toStdString() << " did not end";
        run.program->output();
    }
}

TEST(PictureSwitches, EachRenderWritesItsPicturesAndSaysSo) {
    QTemporaryDir folder;
    const QDir out(folder.path());
    std::map<QString, SwitchRun> runs;
    const auto add = [&](const QString& name, QStringList arguments) {
        runs[name].arguments = std::move(arguments);
    };
    add("bulb", {"--render-bulb-checks", out.filePath("bulb")});
    add("previews", {"--render-design-previews", out.filePath("previews")});
    add("edges", {"--glow-edges", out.filePath("edges/not/yet/there/edges.csv")});
    add("sheet", {"--render-glow-sheet", out.filePath("sheets/glow.png")});
    add("style", {"--render-glow-sheet", out.filePath("sheets/style.png"), "style"});
    add("icons", {"--render-menu-icons", out.filePath("icons")});
    add("menu", {"--render-menu", out.filePath("menu")});
    add("round18", {"--render-round18", out.filePath("round18")});
    add("round19", {"--render-round19", out.filePath("round19")});
    // A folder under a plain file cannot be made: the run must say so and fail.
    QFile blocker(out.filePath("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    add("unwritable", {"--render-bulb-checks", out.filePath("plain/bulb")});
    add("unwritable-icons", {"--render-menu-icons", out.filePath("plain/icons")});
    // What the user chose before a render comes back: the size as its level's percent, the glow, the
    // hidden pull cord and the design.
    const QByteArray chosen =
        R"({"Design": "03-oiri", "SizePercent": 110, "GlowSize": "small", "HiddenPullCords": ["00-edison"]})";
    for (const QString name : {"edges", "round18", "round19"})
        runs[name].program->writeFile(runs[name].program->settingsPath(), chosen);
    runSideBySide(runs, 240000);

    for (auto& [name, run] : runs) {
        const bool failing = name.startsWith("unwritable");
        EXPECT_EQ(run.program->exitCode(), failing ? 1 : 0) << name.toStdString() << "\n"
                                                            << run.program->errors().toStdString();
    }
    const auto output = [&](const QString& name) { return runs[name].program->output(); };

    // Bulb checks: two framed pictures a design, 24 points of margin around the window at 3 pixels a point.
    EXPECT_TRUE(output("bulb").contains("Pelmlight bulb pictures written to " + out.filePath("bulb")));
    const QStringList checks = picturesIn(out.filePath("bulb"));
    EXPECT_EQ(checks.size(), 2 * shippedDesigns);
    EXPECT_TRUE(checks.contains("glow_check/00-edison_bright_longest-pull.png"));
    EXPECT_TRUE(checks.contains("glow_check/00-edison_dark_longest-pull.png"));

    // Previews: a window line for every design, pictures at 2 pixels a point, and the sheet.
    const QString previews = output("previews");
    const QRegularExpression windowLine(
        R"(Pelmlight window: (\S+) (\d+) x (\d+) pt \(wire [\d.]+, hang [\d.]+, total [\d.]+ design pt\))");
    auto match = windowLine.globalMatch(previews);
    int windows = 0;
    while (match.hasNext()) {
        const auto line = match.next();
        ++windows;
        const QSize lit = pictureSize(out.filePath("previews/" + line.captured(1) + "_on.png"));
        EXPECT_EQ(lit, QSize(2 * line.captured(2).toInt(), 2 * line.captured(3).toInt()))
            << line.captured(1).toStdString();
        if (line.captured(1) == "00-edison") {
            const QSize framed = pictureSize(out.filePath("bulb/glow_check/00-edison_dark_longest-pull.png"));
            EXPECT_EQ(framed,
                      QSize(3 * (line.captured(2).toInt() + 48), 3 * (line.captured(3).toInt() + 48)));
        }
    }
    EXPECT_EQ(windows, shippedDesigns);
    EXPECT_TRUE(previews.contains("Pelmlight design previews written to " + out.filePath("previews")));
    EXPECT_TRUE(QFile::exists(out.filePath("previews/contact_sheet.png")));

    // Glow edges: the folder of the values file is made; no shipped glow reaches its window's edge.
    const QString edges = output("edges");
    const auto summary =
        QRegularExpression(R"(Pelmlight glow edges: (\d+) checks, largest edge alpha (\d\.\d{4}))")
            .match(edges);
    ASSERT_TRUE(summary.hasMatch()) << edges.toStdString();
    EXPECT_EQ(summary.captured(2), "0.0000");
    QFile values(out.filePath("edges/not/yet/there/edges.csv"));
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(values.readAll()).split('\n');
    EXPECT_EQ(lines.first(), "design,glow,size,mode,pose,window,edgeAlpha,pictureEdgeAlpha");
    EXPECT_EQ(lines.last(), "");  // the last line ends with a line feed too
    EXPECT_EQ(lines.size() - 2, summary.captured(1).toInt());
    EXPECT_EQ(summary.captured(1).toInt() % 72, 0);
    const int checked = summary.captured(1).toInt() / 72;
    EXPECT_GE(checked, 1);
    EXPECT_EQ(picturesIn(out.filePath("edges/not/yet/there/glow-only")).size(), 18 * checked);
    EXPECT_TRUE(QRegularExpression(R"(^00-edison,small,small,dark,rest,\d+x\d+,0\.0000,\d\.\d{4}$)")
                    .match(lines.at(1))
                    .hasMatch())
        << lines.at(1).toStdString();

    EXPECT_TRUE(
        output("sheet").contains("Pelmlight glow sheet written to " + out.filePath("sheets/glow.png")));
    EXPECT_TRUE(
        output("style").contains("Pelmlight glow sheet written to " + out.filePath("sheets/style.png")));

    // Menu-bar icons: six pictures of 144 pixels; the two light icons are masks the bar colours.
    EXPECT_TRUE(output("icons").contains("Pelmlight menu bar icons: template yes (both); written to " +
                                         out.filePath("icons")));
    const QStringList icons = picturesIn(out.filePath("icons"));
    EXPECT_EQ(icons.size(), 6);
    for (const QString& icon : icons) EXPECT_EQ(pictureSize(out.filePath("icons/" + icon)), QSize(144, 144));

    // The menu: every tab, part, option and action in both looks, and both slot placements.
    const QStringList menu = picturesIn(out.filePath("menu"));
    EXPECT_EQ(menu.size(), 36);
    EXPECT_TRUE(menu.contains("render-pullAction-dark.png"));
    EXPECT_TRUE(menu.contains("render-lookfeel-glow-light.png"));
    EXPECT_TRUE(menu.contains("render-pullaction-darklight-options-dark.png"));
    EXPECT_TRUE(menu.contains("render-design-slot-dock-light.png"));
    EXPECT_EQ(pictureSize(out.filePath("menu/render-guide-light.png")).width() % 756, 0);

    // The rounds: frames, sheets and their line.
    EXPECT_TRUE(
        output("round18").contains("Pelmlight round 18 pictures written to " + out.filePath("round18")));
    const QStringList edison = picturesIn(out.filePath("round18"));
    EXPECT_EQ(edison.size(), 9 + 2 + 11 + 3);
    EXPECT_TRUE(edison.contains("frames/swing-10.png"));
    EXPECT_TRUE(edison.contains("edison-swing-frames.png"));
    EXPECT_TRUE(
        output("round19").contains("Pelmlight round 19 pictures written to " + out.filePath("round19")));
    const QStringList lean = picturesIn(out.filePath("round19"));
    EXPECT_EQ(lean.size(), checked * (3 + 3 + 8) + 3);

    for (const QString name : {"edges", "round18", "round19"}) {
        const pelm::ValueDict stored = runs[name].program->settingsFile();
        const auto text = [&](const char* key) {
            const auto found = stored.find(key);
            const QString* value = found == stored.end() ? nullptr : found->second.text();
            return value ? *value : QString();
        };
        EXPECT_EQ(text("Design"), "03-oiri") << name.toStdString();
        EXPECT_EQ(text("GlowSize"), "small") << name.toStdString();
        const auto size = stored.find("SizePercent");
        ASSERT_NE(size, stored.end());
        EXPECT_EQ(size->second.number(), 100.0) << name.toStdString();
        const auto hidden = stored.find("HiddenPullCords");
        ASSERT_NE(hidden, stored.end());
        EXPECT_EQ(hidden->second.strings().value_or(QStringList{}), QStringList{"00-edison"})
            << name.toStdString();
    }

    // A run that lost its files names one and keeps quiet about writing.
    for (const QString name : {"unwritable", "unwritable-icons"}) {
        EXPECT_FALSE(output(name).contains("written to")) << name.toStdString();
        EXPECT_TRUE(
            runs[name].program->errors().contains("Pelmlight: could not write " + out.filePath("plain/")))
            << runs[name].program->errors().toStdString();
    }

    for (const QString sheet :
         {"previews/contact_sheet.png", "sheets/glow.png", "sheets/style.png",
          "round18/edison-pull-small-medium-large.png", "round18/edison-swing-frames.png",
          "round19/glow-sizes-all-designs.png", "round19/lean-all-designs.png",
          "menu/render-lookFeel-dark.png", "icons/menu_icon_lit_dark-bar.png"})
        copyForReview(out.filePath(sheet), QString(sheet).replace('/', '-').chopped(4));
}

// The menu tour, with a screenshot tool that follows its lines and grabs the panel's window.
TEST(PictureSwitches, MenuTourWaitsForEachPictureOfThePanel) {
    QTemporaryDir folder;
    Program program;
    program.start({"--menu-tour", folder.path()});
    QStringList shots;
    const QRegularExpression shotLine(R"(^SHOT (\S+) (\d+) (menu \d+ × \d+ pt .*)$)",
                                      QRegularExpression::MultilineOption);
    const auto followLines = [&] {
        auto match = shotLine.globalMatch(program.output());
        int seen = 0;
        while (match.hasNext()) {
            const auto line = match.next();
            if (seen++ < shots.size()) continue;
            shots << line.captured(1);
            // The window's part of the whole screen, as the compositor shows it over the desktop: the
            // panel's rounded corners are translucent.
            const QRect frame = desktop::windowGeometry(line.captured(2)).adjusted(-12, -12, 12, 12);
            const QString file = QDir(folder.path()).filePath(line.captured(1) + ".png");
            desktop::run(
                "import",
                {"-window", "root", "-crop",
                 QString("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()),
                 "+repage", file});
        }
        return !program.running();
    };
    EXPECT_TRUE(desktop::waitUntil(followLines, 120000));
    EXPECT_EQ(program.exitCode(), 0);
    ASSERT_EQ(shots.size(), 19) << program.output().toStdString();
    EXPECT_EQ(shots.first(), "tab-pullAction-dark");
    EXPECT_EQ(shots.at(15), "pullaction-openitem-dark");
    EXPECT_EQ(shots.last(), "menu-size-max");
    EXPECT_FALSE(shots.contains("pullaction-restore"));
    // The panel grows with the menu size: the largest picture is wider than the smallest.
    const QSize small = pictureSize(QDir(folder.path()).filePath("menu-size-min.png"));
    const QSize large = pictureSize(QDir(folder.path()).filePath("menu-size-max.png"));
    EXPECT_GT(large.width(), small.width());
    EXPECT_GT(small.width(), 300);
    // The tour puts back the menu scale it found.
    const pelm::ValueDict stored = program.settingsFile();
    const auto scale = stored.find("MenuScale");
    ASSERT_NE(scale, stored.end());
    EXPECT_NEAR(scale->second.number().value_or(0), 0.975, 0.001);
    for (const QString name :
         {"tab-lookFeel-light", "tab-design-dark", "pullaction-website-dark", "menu-size-max"})
        copyForReview(QDir(folder.path()).filePath(name + ".png"), "tour-" + name);
}

}  // namespace
