// Plasma's colour scheme through a stand-in for its tool that does what the tool does to kdeglobals.

#include "platform/linux/plasma_color_scheme.h"

#include "platform/user_defaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

using pelm::ColorSchemeStore;
using pelm::linux_desktop::PlasmaColorScheme;

namespace {

struct PlasmaStore : ::testing::Test {
    QTemporaryDir config;
    QTemporaryDir tools;
    QTemporaryDir profile;
    pelm::UserDefaults memory{profile.path(), QStringLiteral("site.pelm.Pelmlight")};
    QString tool = tools.filePath(QStringLiteral("plasma-apply-colorscheme"));

    // The tool writes the scheme it is given into kdeglobals, with the hash that Plasma's own tool writes
    // after it, replacing the file as Plasma does; like Plasma's, it drops the key for the default scheme.
    // It refuses a scheme named in `missing`.
    void makeTool(const QString& missing = QStringLiteral("none")) {
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral(
                         "#!/bin/sh\n"
                         "if [ \"$1\" = %2 ]; then echo \"The color scheme $1 does not exist\"; exit 1; fi\n"
                         "if [ \"$1\" = BreezeLight ]; then printf '[WM]\\n' > %1/kdeglobals.new; else\n"
                         "printf '[General]\\nColorScheme=%s\\nColorSchemeHash=2ef8a9f7\\n' \"$1\" > "
                         "%1/kdeglobals.new; fi\n"
                         "mv %1/kdeglobals.new %1/kdeglobals\n")
                         .arg(config.path(), missing)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    void writeGlobals(const QByteArray& text) {
        QFile file(config.filePath(QStringLiteral("kdeglobals.new")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QFile::remove(config.filePath(QStringLiteral("kdeglobals")));
        ASSERT_TRUE(file.rename(config.filePath(QStringLiteral("kdeglobals"))));
    }
    static bool settle(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    static bool opened(PlasmaColorScheme& store) {
        bool result = false;
        store.open([&](bool ok) { result = ok; });
        return result;
    }
};

}  // namespace

TEST_F(PlasmaStore, TheToolSwitchesAndTheFileConfirmsIt) {
    makeTool();
    writeGlobals("[General]\nColorScheme=BreezeLight\n");
    PlasmaColorScheme store(config.path(), tool, memory);
    std::vector<bool> seen;
    store.onChange = [&](bool dark) { seen.push_back(dark); };
    EXPECT_TRUE(store.exists());
    EXPECT_EQ(store.access(), ColorSchemeStore::Access::notOpen);
    ASSERT_TRUE(opened(store));
    EXPECT_EQ(store.access(), ColorSchemeStore::Access::allowed);

    // On a worker thread, as the switch writes.
    ColorSchemeStore::Outcome outcome;
    // The confirmed write gives the new mode at once, before the folder's watcher has seen the file.
    std::thread([&] { outcome = store.write(true, 10); }).join();
    EXPECT_EQ(outcome.result, ColorSchemeStore::Result::written) << outcome.message.toStdString();
    EXPECT_TRUE(store.dark());
    EXPECT_TRUE(settle([&] { return seen.size() == 1; }));
    outcome = store.write(false, 10);
    EXPECT_EQ(outcome.result, ColorSchemeStore::Result::written) << outcome.message.toStdString();
    EXPECT_FALSE(store.dark());
    EXPECT_TRUE(settle([&] { return seen.size() == 2; }));
    writeGlobals("[General]\nColorScheme=BreezeDark\n");
    EXPECT_TRUE(settle([&] { return store.dark(); })) << "changed by another program";
    EXPECT_TRUE(settle([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

// A fresh profile has no kdeglobals until the first scheme is applied: Plasma shows its light default, and
// the store answers.
TEST_F(PlasmaStore, AFreshProfileWithoutKdeglobalsAnswersAndSwitches) {
    makeTool();
    PlasmaColorScheme store(config.path(), tool, memory);
    ASSERT_TRUE(opened(store));
    EXPECT_FALSE(store.dark());
    EXPECT_EQ(store.access(), ColorSchemeStore::Access::allowed);
    EXPECT_TRUE(store.ask(10));
    EXPECT_EQ(store.write(true, 10).result, ColorSchemeStore::Result::written);
    EXPECT_TRUE(store.dark());
    EXPECT_TRUE(store.ask(10));
}

TEST_F(PlasmaStore, ARefusalALockAndAMissingToolAreNoSuccess) {
    makeTool(QStringLiteral("BreezeDark"));
    writeGlobals("[General]\nColorScheme=BreezeLight\n");
    PlasmaColorScheme store(config.path(), tool, memory);
    ASSERT_TRUE(opened(store));
    auto outcome = store.write(true, 10);
    EXPECT_EQ(outcome.result, ColorSchemeStore::Result::notKept);
    EXPECT_EQ(outcome.message, "The color scheme BreezeDark does not exist");

    writeGlobals("[$i]\n[General]\nColorScheme=BreezeLight\n");
    EXPECT_EQ(store.access(), ColorSchemeStore::Access::notPermitted);
    EXPECT_EQ(store.write(true, 10).result, ColorSchemeStore::Result::notPermitted);

    PlasmaColorScheme missing(config.path(), tools.filePath(QStringLiteral("no-such-tool")), memory);
    EXPECT_FALSE(missing.exists());
    EXPECT_FALSE(opened(missing));
    EXPECT_EQ(missing.write(true, 10).result, ColorSchemeStore::Result::notOpen);
}

// The user's own schemes come back: Breeze's only stands in for a mode the user never had, or a scheme
// that is gone.
TEST_F(PlasmaStore, EachModeBringsBackTheUsersOwnSchemeAcrossRuns) {
    makeTool(QStringLiteral("Removed"));
    writeGlobals("[General]\nColorScheme=Honeycomb\n");
    const auto scheme = [&] {
        QFile file(config.filePath(QStringLiteral("kdeglobals")));
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return PlasmaColorScheme::parseGlobals(file.readAll()).scheme.value_or(QStringLiteral("BreezeLight"));
    };
    {
        PlasmaColorScheme store(config.path(), tool, memory);
        ASSERT_TRUE(opened(store));
        ASSERT_EQ(store.write(true, 10).result, ColorSchemeStore::Result::written);
        EXPECT_EQ(scheme(), "BreezeDark") << "never had a dark one";
        ASSERT_EQ(store.write(false, 10).result, ColorSchemeStore::Result::written);
        EXPECT_EQ(scheme(), "Honeycomb");
        // The user picks a dark scheme of their own.
        writeGlobals("[General]\nColorScheme=MidnightDark\n");
        ASSERT_EQ(store.write(false, 10).result, ColorSchemeStore::Result::written);
        EXPECT_EQ(scheme(), "Honeycomb");
    }
    // A later run remembers both.
    PlasmaColorScheme store(config.path(), tool, memory);
    ASSERT_TRUE(opened(store));
    ASSERT_EQ(store.write(true, 10).result, ColorSchemeStore::Result::written);
    EXPECT_EQ(scheme(), "MidnightDark");
    ASSERT_EQ(store.write(false, 10).result, ColorSchemeStore::Result::written);
    EXPECT_EQ(scheme(), "Honeycomb");

    // A remembered scheme that is gone: Breeze's takes its place.
    writeGlobals("[General]\nColorScheme=Removed\n");
    ASSERT_EQ(store.write(true, 10).result, ColorSchemeStore::Result::written);
    ASSERT_EQ(store.write(false, 10).result, ColorSchemeStore::Result::written);
    EXPECT_EQ(scheme(), "BreezeLight");
}
