// The feed is believed only when its signature holds over every field it names.

#include "platform/update_feed.h"

#include <gtest/gtest.h>

#include <functional>

#include "update_fixture.h"

using namespace pelm;

namespace {

const QString kIdentifier = QStringLiteral("site.pelm.Pelmlight");
// 512 MiB, which is 536870912 bytes; the widening to qint64 comes before the shift.
constexpr qint64 kLongest = qint64(512) << 20;

UpdateItem sampleItem() {
    return {22, "1.1", QUrl("https://pelmlight.example/Pelmlight-22.tar.gz"), 123456,
            QByteArray::fromHex("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08")};
}

// Takes the text by value, so the caller's feed stays as it was. When `from` does not occur, the
// good feed comes back unchanged and the refusal expected of it fails, so a change in the writer's
// spacing shows up in these cases.
QByteArray replaced(QByteArray text, const QByteArray& from, const QByteArray& to) {
    return text.replace(from, to);
}

}  // namespace

TEST(UpdateFeed, ASignedFeedGivesItsItem) {
    const auto keys = UpdateKeys::make();
    const QByteArray feed = writeUpdateFeed(sampleItem(), kIdentifier, keys.secretKey);
    auto result = readUpdateFeed(feed, keys.publicKey, kIdentifier, kLongest);
    // The message is evaluated only when the assertion fails, which is when the variant holds the
    // QString; std::get would throw otherwise.
    ASSERT_TRUE(std::holds_alternative<UpdateItem>(result)) << std::get<QString>(result).toStdString();
    const auto& item = std::get<UpdateItem>(result);
    EXPECT_EQ(item.build, 22);
    EXPECT_EQ(item.displayVersion, "1.1");
    EXPECT_EQ(item.archive, sampleItem().archive);
    EXPECT_EQ(item.length, 123456);
    EXPECT_EQ(item.sha256, sampleItem().sha256);
}

TEST(UpdateFeed, AnythingNotSignedByOurKeyIsRefused) {
    const auto keys = UpdateKeys::make();
    const auto otherKeys = UpdateKeys::make();
    const QByteArray good = writeUpdateFeed(sampleItem(), kIdentifier, keys.secretKey);
    // A second feed, signed with the right key but for another address. Its signature is genuine,
    // so grafting it onto the first feed's fields shows that a signature counts only for its own
    // values.
    UpdateItem other = sampleItem();
    other.archive = QUrl("https://elsewhere.example/x.tar.gz");
    const QByteArray otherSignature = writeUpdateFeed(other, kIdentifier, keys.secretKey);
    // Runs from the name to the end of the feed; the cases that cut here and append a new ending
    // count on the signature being the last member. The text `"signature": "` has 14 characters,
    // so mid(14, 8) below picks the first 8 characters of the value.
    const QByteArray signature = good.mid(good.indexOf("\"signature\""));

    const std::pair<const char*, QByteArray> cases[] = {
        {"another key", writeUpdateFeed(sampleItem(), kIdentifier, otherKeys.secretKey)},
        {"another program", writeUpdateFeed(sampleItem(), "site.pelm.Other", keys.secretKey)},
        {"no signature", replaced(good, "\"signature\"", "\"signed\"")},
        {"an empty signature", good.left(good.indexOf("\"signature\"")) + "\"signature\": \"\"\n}"},
        {"a short signature", replaced(good, signature.mid(14, 8), "")},
        {"a newer build", replaced(good, "\"build\": 22", "\"build\": 23")},
        {"a build with a fraction", replaced(good, "\"build\": 22", "\"build\": 22.5")},
        {"another version", replaced(good, "\"version\": \"1.1\"", "\"version\": \"1.2\"")},
        {"another archive", replaced(good, "pelmlight.example", "pelmlight.example.evil")},
        {"another length", replaced(good, "123456", "123457")},
        {"another hash", replaced(good, "9f86d0", "9f86d1")},
        {"the signature of other values", good.left(good.indexOf("\"signature\"")) +
                                              otherSignature.mid(otherSignature.indexOf("\"signature\""))},
        {"a cut feed", good.left(good.size() / 2)},
        {"no feed at all", ""},
        {"not an object", "[1, 2, 3]"},
        {"an HTML page", "<html><body>Not here</body></html>"},
        {"a build as text", replaced(good, "\"build\": 22", "\"build\": \"22\"")},
    };
    for (const auto& [name, feed] : cases) {
        // Key, identifier and limit stay the right ones throughout, so a refusal can come only
        // from the feed.
        auto result = readUpdateFeed(feed, keys.publicKey, kIdentifier, kLongest);
        EXPECT_TRUE(std::holds_alternative<QString>(result)) << name;
    }
    // Without our key nothing is believed.
    EXPECT_TRUE(std::holds_alternative<QString>(readUpdateFeed(good, QByteArray(), kIdentifier, kLongest)));
}

// Each change is made before signing, so the signature matches and the refusal has to come from
// the value itself. Two cases lie one step past a limit: 0x80000000 is 2147483648, one above the
// largest signed 32-bit number, and kLongest + 1 is 536870913.
TEST(UpdateFeed, SignedValuesOutsideTheRulesAreStillRefused) {
    const auto keys = UpdateKeys::make();
    const std::pair<const char*, std::function<void(UpdateItem&)>> cases[] = {
        {"build 0", [](UpdateItem& i) { i.build = 0; }},
        {"a build beyond 32 bits", [](UpdateItem& i) { i.build = 0x80000000LL; }},
        {"an empty version", [](UpdateItem& i) { i.displayVersion.clear(); }},
        {"a line break in the version", [](UpdateItem& i) { i.displayVersion = "1.1\nlength 1"; }},
        {"no length", [](UpdateItem& i) { i.length = 0; }},
        {"an archive larger than an update may be", [](UpdateItem& i) { i.length = kLongest + 1; }},
        {"a file address", [](UpdateItem& i) { i.archive = QUrl("file:///etc/passwd"); }},
        {"no host", [](UpdateItem& i) { i.archive = QUrl("https:///x.tar.gz"); }},
    };
    for (const auto& [name, change] : cases) {
        UpdateItem item = sampleItem();
        change(item);
        auto result = readUpdateFeed(writeUpdateFeed(item, kIdentifier, keys.secretKey), keys.publicKey,
                                     kIdentifier, kLongest);
        EXPECT_TRUE(std::holds_alternative<QString>(result)) << name;
    }
}

TEST(UpdateFeed, TheKeyIsBase64OfThirtyTwoBytes) {
    const auto keys = UpdateKeys::make();
    EXPECT_EQ(readUpdatePublicKey(keys.publicBase64()), keys.publicKey);
    // 32 bytes make 44 base64 characters, the last of them `=`. The first 40 decode to just 30
    // bytes, `AAAA` puts text after the padding, and `*` is outside the alphabet. A good key
    // behind a leading space is refused too, so the reader must not trim.
    for (const QString& bad :
         {QString(), QString("   "), keys.publicBase64().left(40), keys.publicBase64() + "AAAA",
          QString(keys.publicBase64()).replace(0, 1, "*"), QString(" ") + keys.publicBase64()})
        EXPECT_FALSE(readUpdatePublicKey(bad)) << bad.toStdString();
}
