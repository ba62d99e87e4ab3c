/*
 * Checks how switches are looked up in an argument list and how their texts are turned into
 * numbers, lists, counts and key codes. The parsers for single values answer nullopt for text they
 * refuse, so a bad value stays distinct from 0, while the list parser drops bad entries and keeps
 * the rest.
 */
#include "platform/arguments.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pelm;

TEST(Arguments, SwitchesAreWholeArgumentsAndOnlyTheFirstCounts) {
    const Arguments args({"/path/pelmlight", "--quit-at", "3", "--measure-load=1", "--quit-at", "9"});
    // Index 0 is the program path, so the first switch stands at 1. The later --quit-at with its 9
    // is passed over.
    EXPECT_EQ(args.index(u"--quit-at"), 1);
    EXPECT_EQ(args.valueAfter(u"--quit-at"), QStringLiteral("3"));
    EXPECT_FALSE(args.has(u"--measure-load"));
    EXPECT_FALSE(args.has(u"--QUIT-AT"));
    EXPECT_EQ(Arguments({"x", "--quit-at"}).valueAfter(u"--quit-at"), std::nullopt);
    // A value is taken as it is, even one that looks like a switch, and still counts as a switch too.
    const Arguments values({"x", "--self-test-pulls", "--measure-load"});
    EXPECT_EQ(values.valueAfter(u"--self-test-pulls"), QStringLiteral("--measure-load"));
    EXPECT_TRUE(values.has(u"--measure-load"));
}

TEST(Arguments, NumbersReadLikeStrtodInTheCLocaleButOnlyFinite) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // An empty {} expects nullopt. Hexadecimal text is read, but white space on either side is
    // refused, and so is 1e400, which is too large for a finite double.
    const Case cases[] = {
        {"90", 90},  {"1e2", 100},      {"0.5", 0.5},  {"-2", -2},   {"+3", 3},   {".5", 0.5}, {"0x10", 16},
        {"abc", {}}, {"", {}},          {" 1", {}},    {"\t1", {}},  {"1 ", {}},  {"3x", {}},  {"nan", {}},
        {"inf", {}}, {"-infinity", {}}, {"1e400", {}}, {"half", {}}, {"0,5", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(Arguments, NumberListsDropWhatIsNoNumber) {
    // The empty entry and the x vanish without leaving a gap or a 0, so five entries give three
    // numbers.
    EXPECT_EQ(parseNumberList(u"1,,2.5,x,3"), (QList<double>{1, 2.5, 3}));
    EXPECT_EQ(parseNumberList(u"2,2"), (QList<double>{2, 2}));
    EXPECT_TRUE(parseNumberList(u",,").isEmpty());
    EXPECT_TRUE(parseNumberList(u"nan,inf").isEmpty());
}

TEST(Arguments, CountsAndKeyCodes) {
    EXPECT_EQ(parseCount(u"3"), 3);
    EXPECT_EQ(parseCount(u"+3"), 3);
    EXPECT_EQ(parseCount(u"-3"), -3);
    EXPECT_EQ(parseCount(u"9223372036854775807"), INT64_MAX);
    // One more than INT64_MAX is refused, not clamped, and a digit outside ASCII does not count as
    // a digit.
    for (const auto* bad :
         {u"3.0", u" 3", u"3x", u"", u"+", u"-", u"+-3", u"--3", u"9223372036854775808", u"١"})
        EXPECT_EQ(parseCount(QStringView(bad)), std::nullopt) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(parseKeyCode(u"49"), 49);
    EXPECT_EQ(parseKeyCode(u"65535"), 65535);
    EXPECT_EQ(parseKeyCode(u"-1"), std::nullopt);
    // Key codes have a narrower range than counts: -1 and 70000 are whole numbers that
    // parseCount's rules would take, yet both are refused here.
    EXPECT_EQ(parseKeyCode(u"70000"), std::nullopt);
}
