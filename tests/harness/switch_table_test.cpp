// The table of switches against the documented one, and the value rules every row reads by.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/pelm_app.h"
#include "harness/switch_table.h"
#include "platform/arguments.h"
#include "platform/user_defaults.h"

using namespace pelm;
using namespace pelm::harness;

namespace {

// The switch that opens each row of the documented tables, in their order.
QStringList documentedSwitches() {
    QFile file(QStringLiteral(PELM_SOURCE_DIR "/docs/switches.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    static const QRegularExpression row(QStringLiteral("^\\| *\\d* *\\| `(--[a-z0-9-]+)`"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const auto match = row.match(line);
        if (match.hasMatch()) names << match.captured(1);
    }
    return names;
}

}  // namespace

TEST(SwitchTable, IsTheDocumentedOneInTheSameOrder) {
    QStringList names;
    int expectedRow = 1;
    for (const Switch& row : switches()) {
        names << row.name.toString();
        if (row.read != Switch::Read::inScan) continue;
        EXPECT_EQ(row.row, expectedRow++) << row.name.toString().toStdString();
        EXPECT_NE(row.act, nullptr) << row.name.toString().toStdString();
    }
    EXPECT_EQ(expectedRow, 46);
    EXPECT_EQ(names, documentedSwitches());
}

TEST(SwitchTable, ValuesReadByTheRules) {
    QTemporaryDir home;
    UserDefaults defaults(home.path(), QStringLiteral("site.pelm.Test"));
    PelmApp app(defaults);
    const Arguments arguments({"pelmlight", "--measure-switches", "--lit", "--self-test-pulls", "+3",
                               "--save-report-at", "1e1", "reports", "--listen-test-pulls", "--test-hover",
                               "--render-glow-sheet", "sheet.png", "style", "--self-test-pulls", "9"});
    const Scan scan(app, arguments);
    // A value is the next argument whatever it is; only the optional ones give way to another switch.
    EXPECT_EQ(scan.value(u"--measure-switches"), QStringLiteral("--lit"));
    EXPECT_EQ(scan.count(u"--measure-switches"), std::nullopt);
    EXPECT_EQ(scan.count(u"--self-test-pulls"), 3) << "the first occurrence counts";
    EXPECT_EQ(scan.number(u"--save-report-at"), 10.0);
    EXPECT_EQ(scan.path(u"--save-report-at", 2), QDir::current().absoluteFilePath(QStringLiteral("reports")));
    EXPECT_EQ(scan.optionalValue(u"--listen-test-pulls"), std::nullopt);
    EXPECT_EQ(scan.optionalValue(u"--render-glow-sheet", 2), QStringLiteral("style"));
    EXPECT_EQ(scan.value(u"--self-test-pulls", 20), std::nullopt);
    EXPECT_FALSE(scan.has(u"--unlit"));
}
