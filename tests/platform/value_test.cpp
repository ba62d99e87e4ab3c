/*
 * Holds stored values to what survives a trip through JSON text and to how strictly they read
 * back. toJson writes a dictionary, and two readers take text in: parseJsonObject refuses the
 * whole at a fault, while parseStoredObject keeps the values that read and lists the others with a
 * path and a reason. Both give a variant, so JsonError has to be ruled out before the result is
 * taken.
 */
#include "platform/value.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pelm;

namespace {
ValueDict parsed(const char* text) {
    auto result = parseJsonObject(QByteArray(text));
    if (auto* error = std::get_if<JsonError>(&result)) {
        // ADD_FAILURE does not leave the function, so an empty dictionary still has to go back to
        // the caller.
        ADD_FAILURE() << text << ": " << error->message.toStdString();
        return {};
    }
    return std::get<ValueDict>(result);
}
}  // namespace

TEST(Value, EveryTypeSurvivesTheFile) {
    // 21 stands here as an integer and as a double, and the text must keep the two apart.
    // -9007199254740993 is one beyond -2^53 and has no exact double: read through one, it would
    // come back ending in 992. The data begins with a zero byte, so its length, 11, is given.
    const ValueDict original{
        {"bool", Value(true)},
        {"whole", Value(std::int64_t{21})},
        {"wholeDouble", Value(21.0)},
        {"fraction", Value(0.975)},
        {"negative", Value(std::int64_t{-9007199254740993})},
        {"text", Value(QStringLiteral("quote \" slash \\ line\n tab\t bell\x07 ünï ⌘ 🍋"))},
        {"list", Value(ValueList{Value(1), Value("a"), Value(ValueList{})})},
        {"dict", Value(ValueDict{{"00-edison", Value(50.0)}, {"nested", Value(ValueDict{})}})},
        {"data", Value(Data{QByteArray("\x00\xff bookmark", 11)})},
        {"date", Value(Date{1767000000.25})},
    };
    const ValueDict back = parsed(toJson(original).constData());
    EXPECT_EQ(back, original);
    // Asked for directly, so that the check does not hang on whether == tells 21 from 21.0.
    EXPECT_TRUE(back.at("whole").isInteger());
    EXPECT_TRUE(back.at("wholeDouble").isDouble());
}

TEST(Value, ReadsAreStrictAboutTypeAndRange) {
    EXPECT_EQ(Value(21.0).integer(), 21);
    EXPECT_EQ(Value(21.5).integer(), std::nullopt);
    EXPECT_EQ(Value(1e300).integer(), std::nullopt);
    // This is 2^63, one more than the largest 64-bit integer.
    EXPECT_EQ(Value(9.2233720368547758e18).integer(), std::nullopt);
    EXPECT_EQ(Value("21").integer(), std::nullopt);
    EXPECT_EQ(Value(true).number(), std::nullopt);
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).number(), std::nullopt);
    EXPECT_EQ(Value(std::int64_t{3}).number(), 3.0);
    EXPECT_EQ(Value(1).boolean(), std::nullopt);
    EXPECT_EQ(Value(ValueList{Value("a"), Value(1)}).strings(), std::nullopt);
}

TEST(Value, HugeNumbersInAFileReadAsNotFinite) {
    // 1e400 is beyond the largest double, and 1e-400 is so small that it becomes 0. Twenty nines
    // do not fit 64 bits and are kept as a double near 1e20, where neighbouring doubles lie 16384
    // apart.
    const ValueDict d = parsed(R"({"big": 1e400, "small": 1e-400, "whole": 99999999999999999999})");
    EXPECT_EQ(d.at("big").number(), std::nullopt);
    EXPECT_EQ(d.at("small").number(), 0.0);
    EXPECT_EQ(d.at("whole").integer(), std::nullopt);
    EXPECT_NEAR(*d.at("whole").number(), 1e20, 1e6);

    // Written back, they still read, and as they were.
    const ValueDict written = parsed(toJson(d).constData());
    EXPECT_EQ(written, d);
    // NaN is unequal to itself, so it is checked by its read and not by comparing dictionaries.
    EXPECT_EQ(parsed(toJson({{"nan", Value(std::nan(""))}}).constData()).at("nan").number(), std::nullopt);
    EXPECT_EQ(parsed(toJson({{"date", Value(Date{-HUGE_VAL})}}).constData()).at("date").date(), std::nullopt);
}

TEST(Value, BrokenOrForeignTextIsRefused) {
    // Some of these are well-formed JSON and still refused: a list or a text at the top, a null
    // inside, an object whose one key is $data.
    for (const char* bad : {"", "[]", "\"text\"", "{", "{\"a\": }", "{\"a\": 1,}", "{\"a\": null}",
                            "{\"a\": 01}", "{\"a\": 1} x", "{\"a\": \"\\x\"}", "{\"a\": tru}",
                            "{\"$data\": \"AA==\"}", "{\"a\": \"\xff\xfe\"}", "{\"a\": \"cut"}) {
        EXPECT_TRUE(std::holds_alternative<JsonError>(parseJsonObject(QByteArray(bad)))) << bad;
    }
    std::string deep(100, '[');
    deep = "{\"a\": " + deep + std::string(100, ']') + "}";
    EXPECT_TRUE(std::holds_alternative<JsonError>(parseJsonObject(QByteArray::fromStdString(deep))));
}

TEST(Value, EscapesAndSurrogatesDecode) {
    const ValueDict d = parsed(R"({"s": "\u00e9\ud83c\udf4b\/", "lone": "\ud800x"})");
    EXPECT_EQ(*d.at("s").text(), QStringLiteral("é🍋/"));
    EXPECT_EQ(*d.at("lone").text(), QStringLiteral("\uFFFDx"));
}

TEST(Value, AStoredObjectKeepsEveryValueThatReads) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Deep enough that a reader by recursion would run out of stack.
    const std::string deeper = std::string(200000, '[') + std::string(200000, ']');
    // The text opens with the three bytes of a UTF-8 byte order mark, which this reader accepts.
    // \xc3\x28 is no UTF-8, as \x28 cannot continue what \xc3 begins.
    const QByteArray text =
        QByteArray("\xEF\xBB\xBF{\"Design\": \"03-oiri\", \"Gone\": null, \"ClickMode\": true, ") +
        "\"Cords\": {\"00-edison\": 30, \"02-bauble\": null, \"\xff\": 1}, " +
        "\"Does\": [\"music\", \"\xc3\x28\", \"coffee\"], \"Deep\": " + deep.c_str() +
        ", \"Deeper\": {\"x\": " + deeper.c_str() +
        "}, \"Bookmark\": {\"$data\": null}, \"Swing\": \"loose\"}";
    auto result = parseStoredObject(text);
    ASSERT_TRUE(std::holds_alternative<StoredObject>(result))
        << std::get<JsonError>(result).message.toStdString();
    const StoredObject& stored = std::get<StoredObject>(result);

    // What lies deeper than the bound is left out where the bound is passed; the lists above it stay.
    const auto lists = [](int levels) {
        // One level is the empty list, and each turn wraps it once more: lists(3) is [[[]]].
        Value v{ValueList{}};
        for (int i = 1; i < levels; ++i) v = Value(ValueList{v});
        return v;
    };
    // The bound is 64 levels below the outermost object. "Deeper" spends one of them on its inner
    // dictionary, which leaves 63 for the lists.
    EXPECT_TRUE(stored.values == (ValueDict{{"Design", Value("03-oiri")},
                                            {"ClickMode", Value(true)},
                                            {"Cords", Value(ValueDict{{"00-edison", Value(30)}})},
                                            {"Does", Value::fromStrings({"music", "coffee"})},
                                            {"Deep", lists(64)},
                                            {"Deeper", Value(ValueDict{{"x", lists(63)}})},
                                            {"Bookmark", Value(ValueDict{})},
                                            {"Swing", Value("loose")}}))
        << toJson(stored.values).left(2000).toStdString();
    std::vector<std::string> leftOut;
    // The order is that of the text. A list entry is named by its place in the text, not among the
    // entries kept: "Does/1" is the broken one, though "coffee" takes that place in the result.
    for (const LeftOut& l : stored.leftOut)
        leftOut.push_back(l.where.toStdString() + ": " + l.why.toStdString());
    std::string firstEntries;  // the way down the lists, "/0" for each
    for (int i = 0; i < 64; ++i) firstEntries += "/0";
    EXPECT_EQ(leftOut, (std::vector<std::string>{
                           "Gone: null is not a stored value",
                           "Cords/02-bauble: null is not a stored value",
                           "Cords/\xEF\xBF\xBD: a text that is not UTF-8",
                           "Does/1: a text that is not UTF-8",
                           "Deep" + firstEntries + ": nested too deeply",
                           "Deeper/x" + firstEntries.substr(2) + ": nested too deeply",
                           "Bookmark/$data: null is not a stored value",
                       }));

    // Text that is not a JSON object at all is still refused whole, wherever it breaks, the skipped
    // depths included; and the strict reader still refuses what the stored object leaves out.
    for (const std::string& bad :
         {std::string("[1]"), std::string("{\"a\": nul}"), std::string("{\"a\": null"), "{\"a\": " + deep,
          "{\"a\": " + std::string(70, '[') + "1,]" + std::string(69, ']') + "}",
          "{\"a\": " + std::string(70, '{') + "}"}) {
        // The fifth text has its stray comma 70 lists down, past the bound, so skipped parts must
        // still be checked as JSON.
        EXPECT_TRUE(std::holds_alternative<JsonError>(parseStoredObject(QByteArray::fromStdString(bad))))
            << bad;
    }
    EXPECT_TRUE(std::holds_alternative<JsonError>(parseJsonObject(text)));
    // Without the mark's three bytes, so that the refusal is owed to the contents alone.
    EXPECT_TRUE(std::holds_alternative<JsonError>(parseJsonObject(text.mid(3))));
}
