/*
 * Tests the event log under a clock that moves only when told to: pruning, reasons attached to
 * bulb events, the pull log's text and file, and the echo to standard output. Events are stamped
 * as they are added, and their age is judged later, both when the log prunes itself and when the
 * text is put together. That is why most tests alternate between adding events and advancing the
 * clock by exact amounts.
 */
#include "store/event_log.h"

#include <gtest/gtest.h>

#include <QSysInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/arguments.h"
#include "platform/clock.h"

using namespace pelm;

namespace {

// The order of the members matters: the clock is installed before the log is made, and since
// members are destroyed in reverse, the log goes first and never outlives the clock.
class EventLogTest : public ::testing::Test {
  protected:
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    ScopedClock installed{clock};
    EventLog log;
};

}  // namespace

// The 64th event triggers the pruning: the 63 old ones are 601 seconds old, past the limit of 600,
// and only the new one stays. In the second log they are 599 seconds old, so all 64 stay. Ten
// seconds later they are too old at 609, but 65 is no multiple of 64.
TEST_F(EventLogTest, PrunesOnlyAtMultiplesOf64AndOnlyWhatIsOlderThanTenMinutes) {
    for (int i = 0; i < 63; ++i) log.add("pull", "old");
    clock.advance(601);
    log.add("pull", "new");
    ASSERT_EQ(log.events().size(), 1u);
    EXPECT_EQ(log.events().front().text, "new");

    EventLog recent;
    for (int i = 0; i < 63; ++i) recent.add("pull", "old");
    clock.advance(599);
    recent.add("pull", "64th");
    EXPECT_EQ(recent.events().size(), 64u);
    clock.advance(10);
    recent.add("pull", "65th");  // not a multiple of 64: nothing goes
    EXPECT_EQ(recent.events().size(), 65u);
}

TEST_F(EventLogTest, ABulbEventCarriesAFreshReasonAndAlwaysClearsIt) {
    log.setReason("pull");
    // A reason 1.4 seconds old still counts and one of 1.6 does not, so the limit lies between
    // them.
    clock.advance(1.4);
    log.bulbChanged(true);
    log.setReason("stale");
    clock.advance(1.6);
    log.bulbChanged(true);
    log.bulbChanged(false);
    ASSERT_EQ(log.events().size(), 3u);
    EXPECT_EQ(log.events()[0].text, "lit (pull)");
    EXPECT_EQ(log.events()[1].text, "lit (other)");
    EXPECT_EQ(log.events()[2].text, "dark (other)");
    // A reason is used up by the next bulb event even when it was too old to be shown.
    EXPECT_EQ(log.reason(), std::nullopt);
    EXPECT_EQ(log.reasonSetAt(), std::nullopt);
}

TEST_F(EventLogTest, ThePullLogHasItsHeaderStatusAndTheLastTenMinutes) {
    log.add("pull", "too old");
    clock.advance(1);
    log.add("pull", "exactly ten minutes");
    clock.advance(300.25);
    log.add("open item", "Report.pdf");
    log.add("shortcut", "set");
    log.add("bulb", "lit (pull)");
    // The advances add up to 1 + 300.25 + 299.75 = 601 seconds. The first event is 601 seconds old
    // and left out; the second is exactly 600 and kept. With five events no pruning has run, so
    // the text does its own filtering.
    clock.advance(299.75);
    const QString text = log.pullLogText({"Pull action: Dark / Light", "Click mode: off"});
    const QStringList lines = text.split('\n');
    EXPECT_EQ(lines[0], "Pelmlight pull log, 2024-03-05 14:17:10");
    EXPECT_TRUE(lines[1].startsWith("Version ")) << lines[1].toStdString();
    // The system as it names itself, and no other.
    EXPECT_TRUE(lines[1].endsWith(", " + QSysInfo::prettyProductName())) << lines[1].toStdString();
    EXPECT_FALSE(lines[1].contains("macOS")) << lines[1].toStdString();
    // The kind fills a column of eight characters: pull is padded and open item is cut to open
    // ite. The last empty string comes from the newline that ends the text.
    EXPECT_EQ(lines.mid(2),
              (QStringList{"", "Pull action: Dark / Light", "Click mode: off", "",
                           "Last 10 minutes (oldest first):", "14:07:10.000  pull     exactly ten minutes",
                           "14:12:10.250  open ite Report.pdf", "14:12:10.250  shortcut set",
                           "14:12:10.250  bulb     lit (pull)", ""}));
}

TEST_F(EventLogTest, AnEmptyLogStillHasItsFrame) {
    const QString text = log.pullLogText({});
    EXPECT_TRUE(text.endsWith("\n\n\nLast 10 minutes (oldest first):\n") || text.contains("\n\n\nLast 10"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Last 10 minutes (oldest first):\n"));
    // The title, the version, two empty lines, the heading and the empty piece after the last
    // newline.
    EXPECT_EQ(text.split('\n').size(), 6);
}

TEST_F(EventLogTest, WritesTheFileAndReplacesOneOfTheSameSecond) {
    QTemporaryDir dir;
    log.add("report", "Save a pull log clicked");
    auto first = log.writePullLog({"first"}, dir.path());
    ASSERT_TRUE(first);
    EXPECT_EQ(QFileInfo(*first).fileName(), "Pelmlight pull log 2024-03-05 at 14.07.09.txt");
    // The clock has not moved, so the name is the same and the second text takes the first one's
    // place.
    auto second = log.writePullLog({"second"}, dir.path());
    ASSERT_EQ(second, first);
    QFile f(*second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains("\nsecond\n"));
    // Hidden files are listed too, so a temporary file left behind by the writing would be
    // counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    EXPECT_EQ(log.writePullLog({}, dir.path() + "/missing"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/missing"));
}

TEST_F(EventLogTest, LogEventsEchoesEachEventWithItsTimeSinceTheFirst) {
    // The arguments belong to the whole process, so they are put back for the tests that follow.
    const QStringList saved = Arguments::process();
    Arguments::setProcess({"pelmlight", "--log-events"});
    testing::internal::CaptureStdout();
    EventLog echoing;
    // Time passes before the first event, yet that event is printed as t=0.000: the count starts
    // there and not when the log is made.
    clock.advance(5);
    echoing.add("system", "Pelm started; the bulb starts lit");
    clock.advance(1.25);
    echoing.add("open item", "Report.pdf");
    const std::string out = testing::internal::GetCapturedStdout();
    Arguments::setProcess(saved);
    EXPECT_EQ(out,
              "Pelmlight event: t=0.000 system Pelm started; the bulb starts lit\n"
              "Pelmlight event: t=1.250 open item Report.pdf\n");
}
