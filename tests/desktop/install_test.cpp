// `cmake --install` gives a launcher entry, an icon and a command that starts the bundle.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "program.h"

TEST(Install, TheInstalledCommandRunsTheBundleWithItsResources) {
    QTemporaryDir prefix;
    QProcess install;
    install.start("cmake", {"--install", PELM_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString bundle = prefix.path() + "/lib/pelmlight";
    EXPECT_TRUE(QFileInfo(bundle + "/pelmlight").isExecutable());
    EXPECT_TRUE(QFile::exists(bundle + "/resources/Info.json"));
    EXPECT_TRUE(QFile::exists(prefix.path() + "/share/icons/hicolor/scalable/apps/site.pelm.Pelmlight.svg"));
    QFile entry(prefix.path() + "/share/applications/site.pelm.Pelmlight.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("\nExec=pelmlight\n"));
    EXPECT_TRUE(text.contains("\nIcon=site.pelm.Pelmlight\n"));

    // Started through the link in bin/, it finds its bundle and keeps its settings.
    Program program;
    QProcess run;
    run.setProcessEnvironment(program.environment());
    run.start(prefix.path() + "/bin/pelmlight", {"--quit-at", "0.2"});
    ASSERT_TRUE(run.waitForFinished(8000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(program.settingsPath()));
}
