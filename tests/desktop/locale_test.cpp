// Numbers in what the program prints keep the point whatever the user's locale: other tools read them.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "light_on_desktop.h"
#include "service_tools.h"

namespace {

class GermanLocale : public LightOnDesktop {
  protected:
    void SetUp() override {
        // A locale of the test's own, made from Debian's locale sources, so that the machine needs none
        // generated.
        const Ran made =
            runProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
        ASSERT_EQ(made.status, 0) << made.errors.toStdString();
        program.environment().insert("LOCPATH", locales.path());
        program.environment().insert("LC_ALL", "de_DE.UTF-8");
    }
    void TearDown() override {
        if (program.running()) program.terminate();
        program.waitForExit(5000);
    }
    QTemporaryDir locales;
};

}  // namespace

TEST_F(GermanLocale, EventLinesPrintTheirTimesWithAPoint) {
    // The locale really is German here: it writes a comma.
    const Ran german = runProgram("/usr/bin/printf", {"%.3f", "1"}, 5000, program.environment());
    ASSERT_EQ(german.output, "1,000");

    start();
    pullThatCounts();
    ASSERT_TRUE(program.waitForOutput(" pull with Pull action", 5000)) << program.output().toStdString();
    const QStringList lines = program.output().split('\n').filter("Pelmlight event: ");
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith("Pelmlight event: t=0.000 ")) << lines.first().toStdString();
    static const QRegularExpression stamp("^Pelmlight event: t=\\d+\\.\\d{3} ");
    for (const QString& line : lines) EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
}

TEST_F(GermanLocale, MeasurementLinesKeepThePoint) {
    program.start({"--measure-launch"});
    ASSERT_TRUE(program.waitForOutput("Pelmlight measure: the light's first frame at ", 10000))
        << program.errors().toStdString();
    ASSERT_TRUE(program.waitForOutput(" s\n", 2000));
    static const QRegularExpression line("Pelmlight measure: the light's first frame at (\\S+) s\n");
    const auto match = line.match(program.output());
    ASSERT_TRUE(match.hasMatch()) << program.output().toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{6}$").match(match.captured(1)).hasMatch())
        << match.captured(1).toStdString();
}
