// The pull log on a home that has no Desktop folder, as many homes here have none: the program makes the
// desktop folder where the desktop's user folders name it, writes the log there, and says where.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "light_on_desktop.h"
#include "service_tools.h"

namespace {

class PullLogOnDesktop : public LightOnDesktop {
  protected:
    void TearDown() override {
        if (program.running()) program.terminate();
        program.waitForExit(5000);
    }
    // Asks the running program for a pull log, as the test notification does; the path it printed.
    QString askForPullLog() {
        runProgram("dbus-send", {"--session", "--type=signal", "/site/pelm/Test", "site.pelm.Test.Post",
                                 "string:site.pelm.test.log"});
        if (!program.waitForOutput("Pelmlight report: ", 5000)) return {};
        const QString output = program.output();
        return output.mid(output.lastIndexOf("Pelmlight report: ") + 18).section('\n', 0, 0).trimmed();
    }
    QString home() { return program.environment().value("HOME"); }
};

}  // namespace

TEST_F(PullLogOnDesktop, AHomeWithoutADesktopFolderGetsOneWhereTheUserFoldersNameIt) {
    struct Case {
        const char* what;
        QByteArray userDirs;
        QString folder;
    };
    const Case cases[] = {
        {"the usual name", {}, "Desktop"},
        {"a name of the user's language", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "Schreibtisch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(QFileInfo::exists(home() + "/" + c.folder));
        if (!c.userDirs.isEmpty())
            program.writeFile(program.environment().value("XDG_CONFIG_HOME") + "/user-dirs.dirs", c.userDirs);
        start({"--listen-test-pulls"});
        const QString path = askForPullLog();
        EXPECT_EQ(QFileInfo(path).absolutePath(), home() + "/" + c.folder) << program.output().toStdString();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Pelmlight pull log ")) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        program.terminate();
        program.waitForExit(5000);
    }
}
