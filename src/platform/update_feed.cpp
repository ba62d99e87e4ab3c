/*
 * Reads and writes the JSON feed that describes one update, guarded by a detached libsodium
 * signature. The signature covers not the JSON but a text rebuilt from its fields and the caller's
 * identifier, so spacing and field order in the JSON do not matter, while a changed value or
 * another identifier makes it fail. Reading checks the fields' form first, then the signature, and
 * only then parses the address and makes an item; a refusal comes back as its reason in text.
 */
#include "platform/update_feed.h"

#include <sodium.h>

#include <QUrl>

#include "platform/value.h"

namespace pelm {
namespace {

constexpr qsizetype kSignatureBytes = crypto_sign_BYTES;
constexpr qsizetype kLongestText = 2048;
// The highest signed 32-bit number, although builds are carried in 64 bits.
constexpr std::int64_t kHighestBuild = 0x7fffffff;

// The sizes the header declares must equal libsodium's, or the build stops here.
static_assert(kUpdatePublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kUpdateSecretKeyBytes == crypto_sign_SECRETKEYBYTES);

bool ready() {
    // sodium_init gives 1 when it has already run and a negative number on failure, so 0 and 1
    // both count as ready. The static makes it run once, even with several threads.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

// Base64 as the tools write it: the standard alphabet with padding, nothing else around it.
std::optional<QByteArray> fromBase64(const QString& text, qsizetype bytes) {
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The text's length must be exact as well, which refuses missing padding: 64 bytes take (66 /
    // 3) * 4 = 88 characters, 32 bytes take 44.
    if (!decoded || (*decoded).size() != bytes || text.size() != ((bytes + 2) / 3) * 4) return std::nullopt;
    return *decoded;
}

// One line of the signed text may hold no line break or other control character.
bool isPlainLine(const QString& text) {
    if (text.isEmpty() || text.size() > kLongestText) return false;
    for (QChar c : text) {
        // A line break inside a value would let two different sets of fields give the same signed
        // text.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    }
    return true;
}

std::optional<QByteArray> fromHex(const QString& text) {
    if (text.size() != 64) return std::nullopt;
    for (QChar c : text) {
        // Checked first because QByteArray::fromHex skips characters it does not know. Capital
        // digits are refused, so a hash has a single spelling, the one toHex writes.
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

// The labels, their order and the line feeds are all part of what is signed; changing any of them
// makes feeds signed earlier fail.
QByteArray signedText(std::int64_t build, const QString& version, const QString& archive, qint64 length,
                      const QString& sha256, const QString& identifier) {
    QByteArray text = "Pelmlight update feed 1\n";
    text += "identifier " + identifier.toUtf8() + '\n';
    text += "build " + QByteArray::number(build) + '\n';
    text += "version " + version.toUtf8() + '\n';
    text += "archive " + archive.toUtf8() + '\n';
    text += "length " + QByteArray::number(length) + '\n';
    text += "sha256 " + sha256.toLatin1() + '\n';
    return text;
}

const QString* textField(const ValueDict& feed, const char* key) {
    auto it = feed.find(QString::fromLatin1(key));
    return it == feed.end() ? nullptr : it->second.text();
}

std::optional<std::int64_t> countField(const ValueDict& feed, const char* key) {
    auto it = feed.find(QString::fromLatin1(key));
    if (it == feed.end() || !it->second.isInteger()) return std::nullopt;
    return it->second.integer();
}

}  // namespace

std::optional<QByteArray> readUpdatePublicKey(const QString& base64) {
    return fromBase64(base64, kUpdatePublicKeyBytes);
}

// The address and the hash must be spelled here just as writeUpdateFeed puts them into the JSON,
// since readUpdateFeed checks the signature over the strings it finds there.
QByteArray updateSignedText(const UpdateItem& item, const QString& identifier) {
    return signedText(item.build, item.displayVersion, item.archive.toString(QUrl::FullyEncoded), item.length,
                      QString::fromLatin1(item.sha256.toHex()), identifier);
}

std::variant<UpdateItem, QString> readUpdateFeed(const QByteArray& feed, const QByteArray& publicKey,
                                                 const QString& identifier, qint64 longestArchive) {
    if (!ready()) return QStringLiteral("the signature checker did not start");
    // libsodium gets bare pointers to the key and the signature and reads a fixed number of bytes
    // from each, so both sizes are settled before the check; fromBase64 does it for the signature.
    if (publicKey.size() != kUpdatePublicKeyBytes) return QStringLiteral("there is no key to check the feed");
    auto parsed = parseJsonObject(feed);
    if (auto* error = std::get_if<JsonError>(&parsed))
        return QStringLiteral("the feed is not a JSON object: %1").arg(error->message);
    const ValueDict& fields = std::get<ValueDict>(parsed);

    const QString* signatureText = textField(fields, "signature");
    auto signature = signatureText ? fromBase64(*signatureText, kSignatureBytes) : std::nullopt;
    if (!signature) return QStringLiteral("the feed has no signature");

    auto build = countField(fields, "build");
    const QString* version = textField(fields, "version");
    const QString* archive = textField(fields, "archive");
    auto length = countField(fields, "length");
    const QString* hashText = textField(fields, "sha256");
    auto hash = hashText ? fromHex(*hashText) : std::nullopt;
    if (!build || *build < 1 || *build > kHighestBuild) return QStringLiteral("the feed names no build");
    if (!version || !isPlainLine(*version)) return QStringLiteral("the feed names no version");
    if (!archive || !isPlainLine(*archive)) return QStringLiteral("the feed names no archive");
    if (!length || *length < 1) return QStringLiteral("the feed gives no archive length");
    if (*length > longestArchive) return QStringLiteral("the archive is larger than an update may be");
    if (!hash) return QStringLiteral("the feed gives no archive hash");

    // Uses the address and the hash as the feed spells them, not parsed and written again, so no
    // change of form by QUrl can break the match.
    const QByteArray text = signedText(*build, *version, *archive, *length, *hashText, identifier);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->constData()),
                                    reinterpret_cast<const unsigned char*>(text.constData()),
                                    static_cast<unsigned long long>(text.size()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
        return QStringLiteral("the feed's signature does not match");

    // Only what the signature covers is read past this point.
    const QUrl url(*archive, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so "HTTPS" in the feed passes too.
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return QStringLiteral("the archive's address is not a web address");
    return UpdateItem{*build, *version, url, *length, *hash};
}

// Gives an empty array when libsodium did not start or the key has the wrong size. The item must
// already keep the limits that readUpdateFeed checks, such as a build of at least 1; they are not
// tested here.
QByteArray writeUpdateFeed(const UpdateItem& item, const QString& identifier, const QByteArray& secretKey) {
    if (!ready() || secretKey.size() != kUpdateSecretKeyBytes) return {};
    const QByteArray text = updateSignedText(item, identifier);
    QByteArray signature(kSignatureBytes, '\0');
    // The length output may be null, since a detached signature fills exactly the kSignatureBytes
    // set aside above.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(text.constData()),
                         static_cast<unsigned long long>(text.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    ValueDict feed{{QStringLiteral("build"), Value(item.build)},
                   {QStringLiteral("version"), Value(item.displayVersion)},
                   {QStringLiteral("archive"), Value(item.archive.toString(QUrl::FullyEncoded))},
                   {QStringLiteral("length"), Value(static_cast<std::int64_t>(item.length))},
                   {QStringLiteral("sha256"), Value(QString::fromLatin1(item.sha256.toHex()))},
                   {QStringLiteral("signature"), Value(QString::fromLatin1(signature.toBase64()))}};
    return toJson(feed);
}

}  // namespace pelm
