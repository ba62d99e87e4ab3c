/*
 * Pins down how design.json text becomes either a File or a FileFailure. mustRead and mustFail
 * unwrap the side a test expects and record a test failure when the other comes back. A refusal is
 * notValid for broken JSON and for values of the right type that cannot be used, and
 * missingOrNotReadable for absent keys, wrong types and unreadable files. Its path leads from the
 * top level to the place of the fault. The last test alone goes through readFileAt and the disk.
 */
#include "designs/design_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <limits>
#include <numbers>

using namespace pelm::designfile;

namespace {

// ADD_FAILURE marks the test as failed without stopping it, so the caller goes on with an empty
// File.
File mustRead(const QByteArray& text) {
    auto result = readFile(text);
    if (auto* failure = std::get_if<FileFailure>(&result)) {
        ADD_FAILURE() << failure->description.toStdString();
        return {};
    }
    return std::get<File>(result);
}

// The failure is returned as a copy, because the pointer leads into the local result.
FileFailure mustFail(const QByteArray& text) {
    auto result = readFile(text);
    if (auto* failure = std::get_if<FileFailure>(&result)) return *failure;
    ADD_FAILURE() << "read: " << text.toStdString();
    return {};
}

using Kind = FileFailure::Kind;

}  // namespace

TEST(DesignFile, AFileWithOnlyANameIsRead) {
    const File file = mustRead(R"({"name": "Bauble"})");
    EXPECT_EQ(file.name, "Bauble");
    EXPECT_FALSE(file.status);
    EXPECT_FALSE(file.order);
    EXPECT_FALSE(file.glow);
    EXPECT_FALSE(file.slot);
    EXPECT_FALSE(file.layers);
}

TEST(DesignFile, ANameThatIsMissingNullOrNoStringRefusesTheFileAsMissing) {
    // Keys are compared by letter case, so Name is an unknown key and name is missing. A 3 is the
    // wrong type, which lands in the same kind.
    for (const QByteArray text : {R"({})", R"({"name": null})", R"({"name": 3})", R"({"Name": "x"})"}) {
        const FileFailure failure = mustFail(text);
        EXPECT_EQ(failure.kind, Kind::missingOrNotReadable) << text.toStdString();
    }
}

TEST(DesignFile, TextThatIsNotJSONIsNotValidWithAnEmptyPath) {
    // 1e400 is beyond the range of a double, so the whole text is refused, unlike 1e300 in the
    // order test, which fails at its key. In the two name texts written without R, C++ resolves
    // the escapes, so the reader meets a real tab and a real line break inside a string, which
    // JSON forbids.
    for (const QByteArray text :
         {R"({"name": "x",})", R"({"name": "x" /* c */})", R"({name: "x"})", R"({"name": )", "",
          R"({"name": "x"} tail)", R"({"name": "x", "order": 1e400})",
          // What Qt's own reader would let through.
          R"({"name": "x", "warmUp": .5})", R"({"name": "x", "warmUp": 1.})",
          R"({"name": "x", "warmUp": -.5})", R"({"name": "x", "warmUp": 1.e3})", "{\"name\": \"x\ty\"}",
          "{\"name\": \"x\ny\"}", R"({"name": "x\x41"})", R"({"name": "x\'"})", R"({"name": "x\u12"})"}) {
        const FileFailure failure = mustFail(text);
        EXPECT_EQ(failure.kind, Kind::notValid) << text.toStdString();
        EXPECT_TRUE(failure.path.isEmpty());
    }
}

TEST(DesignFile, EveryFormOfNumberAndEscapeThatJSONHasIsRead) {
    // The raw literal passes the escapes on to the reader, while the expected name below has them
    // resolved by C++. JSON allows a slash to be escaped and takes hex digits in either case.
    const File file = mustRead(
        R"({"name": "q\" b\\ s\/ \b\f\n\r\t \u00e9\u00C9", "order": -0, "warmUp": 1.5e-3, "wireWidth": 2E+1,
            "stringWidth": 0.25, "glowTop": -12, "glowFade": 10e0})");
    EXPECT_EQ(file.name, QString::fromUtf8("q\" b\\ s/ \b\f\n\r\t \u00e9\u00c9"));
    EXPECT_EQ(file.order, 0);
    EXPECT_DOUBLE_EQ(*file.warmUp, 0.0015);
    EXPECT_DOUBLE_EQ(*file.wireWidth, 20);
    EXPECT_DOUBLE_EQ(*file.stringWidth, 0.25);
    EXPECT_DOUBLE_EQ(*file.glowTop, -12);
    EXPECT_DOUBLE_EQ(*file.glowFade, 10);
}

TEST(DesignFile, ATopLevelThatIsNoObjectIsMissingOrNotReadable) {
    // All four are well-formed JSON, so they are refused for their type and not for their syntax.
    for (const QByteArray text : {"[]", "3", R"("name")", "null"}) {
        EXPECT_EQ(mustFail(text).kind, Kind::missingOrNotReadable) << text.toStdString();
    }
}

TEST(DesignFile, EnumerationsMustMatchExactly) {
    EXPECT_EQ(*mustRead(R"({"name": "x", "status": "held"})").status, Status::held);
    EXPECT_EQ(*mustRead(R"({"name": "x", "pullType": "tassel"})").pullType, PullType::tassel);
    // Live differs from live by letter case alone. It is a string, the right type with an unknown
    // value, hence notValid with the key in the path.
    const FileFailure status = mustFail(R"({"name": "x", "status": "Live"})");
    EXPECT_EQ(status.kind, Kind::notValid);
    EXPECT_EQ(status.path, QStringList{"status"});
    const FileFailure pull = mustFail(R"({"name": "x", "pullType": "rope"})");
    EXPECT_EQ(pull.kind, Kind::notValid);
    EXPECT_EQ(pull.path, QStringList{"pullType"});
    // A number where the string belongs is a type fault, not an unknown value.
    EXPECT_EQ(mustFail(R"({"name": "x", "status": 1})").kind, Kind::missingOrNotReadable);
}

TEST(DesignFile, OrderMustBeAWholeNumberThatFits) {
    EXPECT_EQ(*mustRead(R"({"name": "x", "order": 2})").order, 2);
    EXPECT_EQ(*mustRead(R"({"name": "x", "order": 2.0})").order, 2);
    EXPECT_EQ(*mustRead(R"({"name": "x", "order": -9223372036854775808})").order,
              std::numeric_limits<std::int64_t>::min());
    // The second number is 2^63, one more than the largest 64-bit integer. As a double that
    // integer rounds up to 2^63 itself, so a range check made in doubles has to exclude the upper
    // bound, while -2^63 is exact and fits.
    for (const QByteArray text :
         {R"({"name": "x", "order": 2.5})", R"({"name": "x", "order": 9223372036854775808})",
          R"({"name": "x", "order": 1e300})"}) {
        const FileFailure failure = mustFail(text);
        EXPECT_EQ(failure.kind, Kind::notValid) << text.toStdString();
        EXPECT_EQ(failure.path, QStringList{"order"});
    }
}

TEST(DesignFile, BooleansAreTrueOrFalseOnlyAndNullCountsAsNotGiven) {
    EXPECT_EQ(mustFail(R"({"name": "x", "idleFlicker": 1})").kind, Kind::missingOrNotReadable);
    EXPECT_EQ(mustFail(R"({"name": "x", "reviewed": "yes"})").kind, Kind::missingOrNotReadable);
    EXPECT_EQ(mustFail(R"({"name": "x", "largeScale": true})").kind, Kind::missingOrNotReadable);
    EXPECT_FALSE(mustRead(R"({"name": "x", "idleFlicker": null})").idleFlicker);
    // An empty optional does not equal false, so this also shows that a given false is kept apart
    // from null.
    EXPECT_EQ(mustRead(R"({"name": "x", "idleFlicker": false})").idleFlicker, false);
}

TEST(DesignFile, UnknownKeysAndKeysInAnotherLetterCaseAreIgnoredAtEveryLevel) {
    const File file = mustRead(
        R"({"name": "x", "colour": 3, "Order": "no", "glow": {"inner": "#ffffff", "outer": "#000000", "x": []}})");
    // Order holds a string, which would be a type fault if the key were taken for order.
    EXPECT_FALSE(file.order);
    ASSERT_TRUE(file.glow);
    EXPECT_EQ(file.glow->inner, "#ffffff");
    EXPECT_FALSE(file.glow->artColour);
}

TEST(DesignFile, ARecordLackingARequiredKeyIsMissingOrNotReadableAndNamesItsPath) {
    const FileFailure failure = mustFail(R"({"name": "x", "glowRadii": {"rx": 4}})");
    EXPECT_EQ(failure.kind, Kind::missingOrNotReadable);
    // For a missing key the path ends at the record that lacks it, and the description names the
    // key. A key present with the wrong type, as below, is itself the end of the path.
    EXPECT_EQ(failure.path, QStringList{"glowRadii"});
    EXPECT_TRUE(failure.description.contains("\"ry\"")) << failure.description.toStdString();

    const FileFailure inner = mustFail(R"({"name": "x", "glow": {"inner": 3, "outer": "#000000"}})");
    EXPECT_EQ(inner.kind, Kind::missingOrNotReadable);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(inner.path, (QStringList{"glow", "inner"}));
    EXPECT_EQ(bracketedPath(inner.path), R"(["glow", "inner"])");
    EXPECT_EQ(bracketedPath({}), "[]");
}

TEST(DesignFile, LayersNeedAFileAndArrayPositionsAreNamed) {
    const FileFailure failure =
        mustFail(R"({"name": "x", "layers": [{"file": "a.png"}, {"center": {"x": 1, "y": 2}}]})");
    // One bad layer refuses the whole file. Positions count from 0, so the second layer is Index
    // 1.
    EXPECT_EQ(failure.kind, Kind::missingOrNotReadable);
    EXPECT_EQ(failure.path, (QStringList{"layers", "Index 1"}));
    const File file = mustRead(R"({"name": "x", "layers": [{"file": "a.png"}]})");
    ASSERT_EQ(file.layers->size(), 1u);
    EXPECT_EQ(file.layers->front().file, "a.png");
    EXPECT_FALSE(file.layers->front().frame);
    EXPECT_FALSE(file.layers->front().center);
}

TEST(DesignFile, AnEmptyMaxDegreesListIsReadAndTurnsByNothing) {
    const File file = mustRead(R"({"name": "x", "layers": [{"file": "a.png",
        "motion": {"type": "pull3d", "maxDegrees": []}}]})");
    const auto& motion = *file.layers->front().motion;
    EXPECT_TRUE(motion.maxDegrees.empty());
    EXPECT_EQ(motion.limits(), (std::array<double, 3>{0, 0, 0}));
    LayerMotion one;
    one.type = "pull3d";
    // Degrees become radians, so 180 gives pi. limits() has three places, and the fourth entry,
    // 10, goes nowhere.
    one.maxDegrees = {180, 90, 45, 10};
    EXPECT_DOUBLE_EQ(one.limits()[0], std::numbers::pi);
    EXPECT_DOUBLE_EQ(one.limits()[1], std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(one.limits()[2], std::numbers::pi / 4);
}

TEST(DesignFile, EveryKeyIsReadWithItsType) {
    const File file = mustRead(R"({
        "name": "All", "festival": "Winter", "status": "live", "stringColor": "#112233", "pullType": "knob",
        "cordAnchor": {"x": 1, "y": 2}, "handleAnchor": {"x": 3, "y": 4}, "handleTop": {"x": 5, "y": 6},
        "order": 7, "stringLength": 8, "wireColor": "#445566", "wireWidth": 9, "stringWidth": 10,
        "reviewed": false, "handleSpring": 11, "handleDamping": 12, "pullSide": "left", "pullInFront": true,
        "warmUp": 0.5, "glow": {"inner": "#ffffff", "outer": "#000000", "artColour": 0.2},
        "glowLight": {"inner": "#eeeeee", "outer": "#111111"},
        "coffeeLook": {"filament": "#ff0000", "glowInner": "#00ff00", "glowOuter": "#0000ff"},
        "lights": [{"on": {"x": 1, "y": 1}, "off": {"x": 2, "y": 2}, "color": "#ffcc00"}],
        "glowCentre": {"x": 13, "y": 14}, "glowRadii": {"rx": 15, "ry": 16}, "glowGlass": {"rx": 5, "ry": 6},
        "glowTop": 17, "glowBottom": 18, "glowFade": 19, "topCordMaxExtraPx": 20,
        "socketRegion": {"x": 1, "y": 2, "width": 3, "height": 4}, "cordMaxPx": 21, "pullSideChoice": true,
        "idleFlicker": false, "layers": [{"file": "p.png", "frame": {"x": 0, "y": 0, "width": 2, "height": 2},
            "center": {"x": 1, "y": 1}, "rotation": 30, "flipX": true, "flipY": false, "scale": 2,
            "anchor": {"x": 0, "y": 0}, "motion": {"type": "pull3d", "maxDegrees": [1, 2, 3], "speed": 2,
            "strength": 0.5, "delay": 0.1, "bounce": 3}, "part": "lemon"}],
        "sizeLimitScale": 1.5, "swing": {"leanSpeed": 1, "maxLeanDegrees": 30, "lag": 2},
        "cordFollowsSize": true, "swingNatural": {"dipSpring": 2}, "pullNatural": {"dipPx": 4, "tiltDegrees": 3},
        "knot": {"x": 22, "y": 23}, "largeScale": 1.2, "cordTop": 24, "chain": {"chillies": 25, "lemon": 26},
        "pull": {"dipPx": 8, "dockDipPx": 2}
    })");
    // An optional equals a plain value only when it holds one, so these comparisons check presence
    // as well.
    EXPECT_EQ(file.festival, "Winter");
    EXPECT_EQ(file.status, Status::live);
    EXPECT_EQ(file.pullType, PullType::knob);
    EXPECT_EQ(file.handleTop, (PixelPoint{5, 6}));
    EXPECT_EQ(file.order, 7);
    EXPECT_EQ(file.reviewed, false);
    EXPECT_EQ(file.pullSide, "left");
    EXPECT_EQ(file.glow->artColour, 0.2);
    EXPECT_EQ(file.lights->front().color, "#ffcc00");
    EXPECT_EQ(file.glowGlass, (Radii{5, 6}));
    EXPECT_EQ(file.socketRegion, (PixelRect{1, 2, 3, 4}));
    const Layer& layer = file.layers->front();
    EXPECT_EQ(layer.rotation, 30);
    EXPECT_EQ(layer.motion->bounce, 3);
    EXPECT_EQ(layer.part, "lemon");
    EXPECT_EQ(file.swing->maxLeanDegrees, 30);
    EXPECT_EQ(file.swing->lag, 2);
    EXPECT_EQ(file.swingNatural->dipSpring, 2);
    EXPECT_EQ(file.pullNatural->tiltDegrees, 3);
    EXPECT_EQ(file.pull->dockDipPx, 2);
    EXPECT_EQ(file.chain, (Chain{25, 26}));
    EXPECT_EQ(file.cordTop, 24);
}

TEST(DesignFile, TheSlotRecordNeedsEveryKey) {
    const QByteArray full = R"({"name": "x", "slot": {"casingOff": "a", "casingOn": "b", "dockTopOff": "c",
        "dockTopOn": "d", "dockTop": {"x": 0, "y": 0, "width": 4, "height": 2}, "reelStrip": "e",
        "reels": [{"x": 0, "y": 0, "width": 1, "height": 1}], "symbolPitch": 10, "loopDistance": 60,
        "firstSymbolCentreY": 5, "symbols": ["cherry"], "leverFrames": ["f"], "leverTopLeft": {"x": 1, "y": 2},
        "leverPivot": {"x": 3, "y": 4}, "balls": [[1, 2, 3]], "chainTile": "g", "chainEnd": "h",
        "ringHole": {"x": 5, "y": 6}, "chainEndBelowHole": 7, "shortestChain": 8}})";
    const File file = mustRead(full);
    ASSERT_TRUE(file.slot);
    EXPECT_EQ(file.slot->symbols, QStringList{"cherry"});
    EXPECT_EQ(file.slot->balls, (std::vector<std::vector<double>>{{1, 2, 3}}));
    EXPECT_EQ(file.slot->shortestChain, 8);

    QByteArray lacking = full;
    // replace() does nothing when its search text is not found, so that text must match the record
    // above letter for letter. The changed letter case makes shortestchain an unknown key and
    // leaves the required one missing.
    lacking.replace(R"("shortestChain": 8)", R"("shortestchain": 8)");
    const FileFailure failure = mustFail(lacking);
    EXPECT_EQ(failure.kind, Kind::missingOrNotReadable);
    EXPECT_EQ(failure.path, QStringList{"slot"});
    // Starts from the full record again, so that the number among the symbols is the only fault.
    QByteArray wrong = full;
    wrong.replace(R"("symbols": ["cherry"])", R"("symbols": ["cherry", 3])");
    EXPECT_EQ(mustFail(wrong).path, (QStringList{"slot", "symbols", "Index 1"}));
}

TEST(DesignFile, AbsurdNumbersAreKeptWithinTheLargestNumber) {
    const File file =
        mustRead(R"({"name": "x", "wireWidth": 1e308, "stringWidth": -1e308, "warmUp": 5e-324})");
    // 1e308 still fits in a double, so the text is valid and the value is pulled back to the limit
    // with its sign kept.
    EXPECT_EQ(file.wireWidth, largestNumber);
    EXPECT_EQ(file.stringWidth, -largestNumber);
    // 5e-324 is the smallest positive double; it may be kept or become 0, but not turn negative.
    EXPECT_GE(*file.warmUp, 0);
}

TEST(DesignFile, AMissingFileOrADirectoryInItsPlaceIsMissingOrNotReadable) {
    QTemporaryDir dir;
    // Nothing has been written yet, so the path does not exist. std::get throws if the result
    // holds a File, which also fails the test.
    EXPECT_EQ(std::get<FileFailure>(readFileAt(dir.filePath("design.json"))).kind,
              Kind::missingOrNotReadable);
    // The directory takes the very name asked for: the path now exists but cannot be read as a
    // file. The check above needs the name to be free, so it goes first.
    QDir(dir.path()).mkdir("design.json");
    EXPECT_EQ(std::get<FileFailure>(readFileAt(dir.filePath("design.json"))).kind,
              Kind::missingOrNotReadable);
}
