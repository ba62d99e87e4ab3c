// Broken design folders: cut or mistyped JSON, cut or huge pictures, absurd numbers in every key. Each is
// refused with its one line or loads and draws; none crashes, hangs or takes the other designs with it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <functional>
#include <thread>

#include "bad_input_fixture.h"
#include "design_fixture.h"
#include "designs/pictures.h"
#include "designs/swing_physics.h"

using namespace pelm;
using namespace badinput;

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

// Everything the rest of the program asks of a design, with the results checked for sanity.
void exercise(const Design& loaded, const std::string& what) {
    // Very many variants pass through here, so each failure below must name the one that caused
    // it.
    SCOPED_TRACE(what);
    EXPECT_TRUE(finite(loaded.fitScale) && loaded.fitScale > 0);
    EXPECT_GE(loaded.artScale, 0.01);
    for (const auto preset : {SwingPreset::stiff, SwingPreset::natural, SwingPreset::loose}) {
        // The preset is kept outside the design and outlives this call, which is why natural is
        // set again after the loop.
        setCurrentSwingPreset(preset);
        (void)SwingPhysics::of(preset).scaled(loaded.swingAll);
        (void)SwingPhysics::of(preset).scaled(loaded.swingNatural);
        for (const double percent : {50.0, 150.0}) {
            // One flag turns all seven two-way choices together. That gives two mixes for each
            // preset and size instead of 128, while each choice is still seen with both of its
            // values.
            for (const bool flip : {false, true}) {
                DesignChoices choices;
                choices.sizePercent = percent;
                choices.cord = flip ? 100 : 0;
                choices.topCord = flip ? 0 : 100;
                choices.pullSideLeft = flip;
                choices.pullCordHidden = flip;
                choices.cordStyle = flip ? CordStyle::black : CordStyle::classic;
                choices.glowSize = flip ? GlowSize::small : GlowSize::large;
                choices.slotPlacement = flip ? SlotPlacement::dock : SlotPlacement::menuBar;
                // The calls below that are cast to void have no result checked; they only have to
                // return, whatever numbers the design was loaded with.
                const Design d = loaded.configured(choices);
                EXPECT_GE(d.artScale, 0.01);
                EXPECT_TRUE(finite(d.hangHeight)) << d.hangHeight;
                EXPECT_TRUE(finite(d.glowMargin));
                EXPECT_TRUE(finite(d.ringRadius));
                EXPECT_TRUE(finite(d.handleSize().width) && finite(d.handleSize().height));
                (void)d.pullDipPoints();
                (void)d.pullTiltRadians();
                (void)d.chainTopOffset();
                for (const auto glow : {GlowSize::small, GlowSize::medium, GlowSize::large}) {
                    (void)d.glowRect(glow);
                    EXPECT_TRUE(finite(d.glowMarginAt(glow)));
                }
                (void)d.glowBelowArt();
                (void)d.isSolid(d.pullAnchor);
                (void)d.isSolid(d.cordAnchor);
                (void)d.sideClearance(d.pullAnchor.x, d.pullAnchor.y, 2);
                (void)d.sideClearance(-1e300, 1e300, 1e300);
                if (d.slot) {
                    (void)d.slot->casing(flip, d.slotInDock);
                    (void)d.slot->restingPicture(flip, d.slotInDock);
                    (void)SlotMachine::leverTravel(*d.slot);
                }
            }
        }
    }
    setCurrentSwingPreset(SwingPreset::natural);
    EXPECT_FALSE(loaded.thumbnail(true, 24, 24).isNull());
    EXPECT_FALSE(loaded.thumbnail(false, 7, 40).isNull());
}

// Both outcomes count as a pass: a refusal with a message that is not empty and fits on one line,
// or a design that stands up to exercise. A caller that needs one certain outcome has to check it
// itself.
void loadOrRefuse(const QString& folder, const std::string& what) {
    auto result = Design::load(folder);
    if (auto* problem = std::get_if<Design::Problem>(&result)) {
        EXPECT_FALSE(problem->message.isEmpty()) << what;
        EXPECT_FALSE(problem->message.contains('\n')) << what;
        return;
    }
    exercise(std::get<Design>(result), what);
}

class BadInput : public fixture::DesignTest {};

}  // namespace

// The unbroken texts must load and hold up. Otherwise the tests that change one value could pass
// on refusals alone and never reach the code behind the loader.
TEST_F(BadInput, TheFullFixturesLoad) {
    everyKeyPictures(designs, "every");
    exercise(fixture::mustLoad(designs.add("every", everyKey)), "every key");
    fixture::slotPictures(designs, "slot");
    exercise(fixture::mustLoad(designs.add("slot", slotWithEverything())), "slot");
}

TEST_F(BadInput, AbsurdNumbersInAnyKey) {
    everyKeyPictures(designs, "every");
    fixture::slotPictures(designs, "slot");
    // 1e308 is still finite but becomes infinite when multiplied by 2, and 1e-308 does the same
    // when something is divided by it. 4e9 does not fit a signed 32-bit integer, and 0.5 is not a
    // whole number.
    const QJsonValue absurd[] = {0.0, -1.0, 1e308, -1e308, 1e-308, 0.5, 4e9};
    for (const auto& [id, json] :
         {std::pair{QString("every"), everyKey}, {QString("slot"), slotWithEverything()}}) {
        std::vector<Path> paths;
        collect(QJsonDocument::fromJson(json).object(), {}, true, paths);
        // Guards against an empty list of paths, with which the loop below would pass without
        // testing anything.
        ASSERT_GT(paths.size(), 20u);
        for (const Path& path : paths) {
            for (const QJsonValue& number : absurd) {
                // Only design.json is rewritten in each round; the pictures made at the top serve
                // for all of them.
                designs.add(id, withValue(json, path, number));
                loadOrRefuse(designs.folder(id),
                             (describe(path) + " = " + QString::number(number.toDouble())).toStdString());
            }
        }
    }
}

TEST_F(BadInput, MistypedValuesInAnyKey) {
    everyKeyPictures(designs, "every");
    fixture::slotPictures(designs, "slot");
    // For some keys one of these is the right type, such as true for "reviewed", so a variant may
    // well load.
    const QJsonValue wrong[] = {QJsonValue("x"), QJsonValue(true), QJsonValue(QJsonValue::Null),
                                QJsonArray{},    QJsonObject{},    QJsonValue(3.0)};
    for (const auto& [id, json] :
         {std::pair{QString("every"), everyKey}, {QString("slot"), slotWithEverything()}}) {
        std::vector<Path> paths;
        // Without the numbers-only filter the paths include whole objects and arrays, so "layers"
        // as a whole is also replaced by a string or null.
        collect(QJsonDocument::fromJson(json).object(), {}, false, paths);
        for (const Path& path : paths) {
            for (const QJsonValue& value : wrong) {
                designs.add(id, withValue(json, path, value));
                loadOrRefuse(designs.folder(id), describe(path).toStdString());
            }
        }
    }
}

TEST_F(BadInput, CutJSONIsRefusedAsNotValid) {
    everyKeyPictures(designs, "every");
    // The longest cut still lacks the closing brace, so no length gives a complete object. Length
    // 0 is the empty file, which has to get the same message.
    for (qsizetype length = 0; length < everyKey.size() - 1; length += 3) {
        designs.add("every", everyKey.left(length));
        const QString message = fixture::refusal(designs.folder("every"));
        EXPECT_TRUE(message.startsWith("design.json is not valid: "))
            << length << ": " << message.toStdString();
    }
    // Deep nesting must end in a message and not use up the stack.
    designs.add("every", QByteArray(100000, '['));
    EXPECT_TRUE(fixture::refusal(designs.folder("every")).startsWith("design.json is not valid: "));
    // The bytes 0xff and 0xfe cannot occur in UTF-8 text.
    designs.add("every", QByteArray("{\"name\": \"\xff\xfe\"}"));
    EXPECT_TRUE(fixture::refusal(designs.folder("every")).startsWith("design.json is not valid: "));
    // A UTF-8 byte order mark before good JSON is accepted; refusal answers "(loaded)" when there
    // was none.
    designs.add("every", QByteArray("\xEF\xBB\xBF") + everyKey);
    EXPECT_EQ(fixture::refusal(designs.folder("every")), "(loaded)");
}

TEST_F(BadInput, CutPictures) {
    everyKeyPictures(designs, "every");
    designs.add("every", everyKey);
    for (const QString name : {"off.png", "on.png", "handle.png", "piece.png"}) {
        QFile file(designs.folder("every") + "/" + name);
        file.open(QIODevice::ReadOnly);
        const QByteArray whole = file.readAll();
        file.close();
        // The lengths follow the layout of a PNG: 8 is the signature alone, 20 ends inside the
        // header chunk between width and height, and 33 is signature plus complete header (8 + 4 +
        // 4 + 13 + 4). Taking off 12 removes just the closing IEND chunk, taking off 1 only the
        // last byte of its checksum.
        for (const qsizetype length : {qsizetype{0}, qsizetype{8}, qsizetype{20}, qsizetype{33},
                                       whole.size() / 2, whole.size() - 12, whole.size() - 1}) {
            designs.write("every", name, whole.left(length));
            loadOrRefuse(designs.folder("every"),
                         (name + " cut to " + QString::number(length)).toStdString());
        }
        // Put back whole, so that in each round just one picture is broken.
        designs.write("every", name, whole);
    }
}

namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // Without the cast a char above 0x7f could be sign-extended and disturb the upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 100000 is 0x000186a0 and is written as 00 01
// 86 a0. The four bytes must already exist, since they are overwritten and not inserted.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

// A small PNG whose header claims width x height pixels.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    fixture::box(4, 4, QRect(0, 0, 4, 4), Qt::black).save(&buffer, "PNG");
    // Signature (8), IHDR length (4) and type (4), then width and height; the chunk's CRC follows its data.
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 29. It has to come after both sizes are
    // written, or it would belong to the old header.
    putBigEndian(bytes, 29, crc32(bytes.mid(12, 17)));
    return bytes;
}

}  // namespace

TEST_F(BadInput, HugePicturesAreRefusedBeforeTheyAreDecoded) {
    // At four bytes a pixel this claim would need 40 GB once decoded, though the file itself is
    // tiny.
    const QByteArray huge = pngClaiming(100000, 100000);
    {
        // A wrong checksum would also get the pictures below refused, and the test would then say
        // nothing about their size. Claiming the true 4 x 4 shows that the patching alone does no
        // harm.
        fixture::DesignsFolder check;
        check.write("x", "a.png", pngClaiming(4, 4));
        EXPECT_TRUE(pictures::readPicture(check.folder("x") + "/a.png"))
            << "the patched header must be valid";
    }
    everyKeyPictures(designs, "every");
    designs.add("every", everyKey);
    designs.write("every", "off.png", huge);
    EXPECT_EQ(fixture::refusal(designs.folder("every")), "off.png is missing or not a PNG");
    // Restores off.png, so that the handle is the only broken picture.
    everyKeyPictures(designs, "every");
    designs.write("every", "handle.png", huge);
    // Without its handle the knob is pulled as a whole.
    const Design d = fixture::mustLoad(designs.folder("every"));
    EXPECT_EQ(d.pullType, Design::PullType::object);
    everyKeyPictures(designs, "every");
    // Long on one side but small in area, and refused as well.
    designs.write("every", "piece.png", pngClaiming(9000, 1));
    EXPECT_EQ(fixture::refusal(designs.folder("every")), "layer piece.png is missing or not a PNG");

    fixture::slotPictures(designs, "slot");
    designs.add("slot", fixture::slotJSON());
    designs.write("slot", "strip.png", huge);
    EXPECT_EQ(fixture::refusal(designs.folder("slot")),
              "a slot machine picture is missing or design.json \"slot\" is wrong");
}

// Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
// here. A loader that simply opened the file would hang the test.
TEST_F(BadInput, PipesInPlaceOfFilesNeverBlock) {
    everyKeyPictures(designs, "every");
    designs.add("every", everyKey);
    designs.remove("every", "on.png");
    // This must succeed for the check to mean anything: with no pipe the file would just be
    // missing, and the message would be the same.
    ASSERT_EQ(::mkfifo((designs.folder("every") + "/on.png").toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(fixture::refusal(designs.folder("every")), "on.png is missing or not a PNG");
    // The name has to be free, as mkfifo fails on an existing path. on.png is still a pipe at this
    // point, so the message also shows that design.json is judged before the pictures.
    designs.remove("every", "design.json");
    ASSERT_EQ(::mkfifo((designs.folder("every") + "/design.json").toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(
        fixture::refusal(designs.folder("every")).startsWith("design.json is missing or not readable ("));
}

TEST_F(BadInput, LoadingRunsOffTheMainThread) {
    everyKeyPictures(designs, "every");
    designs.add("every", everyKey);
    fixture::slotPictures(designs, "slot");
    designs.add("slot", fixture::slotJSON());
    fixture::objectPictures(designs, "object");
    designs.add("object", fixture::objectJSON);
    // Set before any loading, so that the reference and all threads work with the same height; the
    // last line checks that no load has changed it.
    rememberPrimaryScreenHeight(700);
    // Loaded on the test's own thread as the reference for the other lists.
    const auto here = Design::loadAll(designs.path());
    ASSERT_EQ(here.designs.size(), 3u);
    // All four elements exist before the first thread starts and the vector does not grow
    // afterwards, so each thread can hold a reference to its own element and needs no lock for it.
    std::vector<Design::List> lists(4);
    std::vector<std::thread> threads;
    threads.reserve(lists.size());
    for (auto& list : lists) {
        threads.emplace_back([&list, this] {
            list = Design::loadAll(designs.path());
            for (const auto& d : list.designs) (void)d.thumbnail(true, 20, 20);
        });
    }
    // The lists may be read only after each thread has been joined.
    for (auto& thread : threads) thread.join();
    for (const auto& list : lists) {
        // Stops before the loop can index past the end of a shorter list.
        ASSERT_EQ(list.designs.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Comparing by position also requires each thread to get the designs in the same
            // order.
            EXPECT_EQ(list.designs[i].id, here.designs[i].id);
            EXPECT_DOUBLE_EQ(list.designs[i].artScale, here.designs[i].artScale);
            EXPECT_DOUBLE_EQ(list.designs[i].hangHeight, here.designs[i].hangHeight);
        }
    }
    EXPECT_DOUBLE_EQ(primaryScreenHeight(), 700);
}
