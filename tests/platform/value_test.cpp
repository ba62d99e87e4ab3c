#include "platform/value.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pelm;

namespace {
ValueDict parsed(const char* text) {
    auto result = parseJsonObject(QByteArray(text));
    if (auto* error = std::get_if<JsonError>(&result)) {
        ADD_FAILURE() << text << ": " << error->message.toStdString();
        return {};
    }
    return std::get<ValueDict>(result);
}
}  // namespace

TEST(Value, EveryTypeSurvivesTheFile) {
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
    EXPECT_TRUE(back.at("whole").isInteger());
    EXPECT_TRUE(back.at("wholeDouble").isDouble());
}

TEST(Value, ReadsAreStrictAboutTypeAndRange) {
    EXPECT_EQ(Value(21.0).integer(), 21);
    EXPECT_EQ(Value(21.5).integer(), std::nullopt);
    EXPECT_EQ(Value(1e300).integer(), std::nullopt);
    EXPECT_EQ(Value(9.2233720368547758e18).integer(), std::nullopt);
    EXPECT_EQ(Value("21").integer(), std::nullopt);
    EXPECT_EQ(Value(true).number(), std::nullopt);
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).number(), std::nullopt);
    EXPECT_EQ(Value(std::int64_t{3}).number(), 3.0);
    EXPECT_EQ(Value(1).boolean(), std::nullopt);
    EXPECT_EQ(Value(ValueList{Value("a"), Value(1)}).strings(), std::nullopt);
}

TEST(Value, HugeNumbersInAFileReadAsNotFinite) {
    const ValueDict d = parsed(R"({"big": 1e400, "small": 1e-400, "whole": 99999999999999999999})");
    EXPECT_EQ(d.at("big").number(), std::nullopt);
    EXPECT_EQ(d.at("small").number(), 0.0);
    EXPECT_EQ(d.at("whole").integer(), std::nullopt);
    EXPECT_NEAR(*d.at("whole").number(), 1e20, 1e6);

    // Written back, they still read, and as they were.
    const ValueDict written = parsed(toJson(d).constData());
    EXPECT_EQ(written, d);
    EXPECT_EQ(parsed(toJson({{"nan", Value(std::nan(""))}}).constData()).at("nan").number(), std::nullopt);
    EXPECT_EQ(parsed(toJson({{"date", Value(Date{-HUGE_VAL})}}).constData()).at("date").date(), std::nullopt);
}

TEST(Value, BrokenOrForeignTextIsRefused) {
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
