// Feeds the feed reader whatever the fuzzer makes of a feed, and signs what it makes of a version and an
// archive address, so that the checks behind the signature are reached too. Build and run by hand:
//   scripts/fuzz update_feed [seconds]
// A case that finds a fault goes into the feed tests.

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/update_feed.h"

namespace {

struct Keys {
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    Keys() {
        if (sodium_init() < 0) std::abort();
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Keys keys;
    const QString identifier = QStringLiteral("site.pelm.Pelmlight");
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)pelm::readUpdateFeed(input, keys.publicKey, identifier, qint64(512) << 20);

    // Whatever the writer signs, the reader reads back as it was, or refuses. Addresses are compared as
    // the text that is signed and fetched: the parser may keep a '#' inside a fragment as it is or
    // escaped, which is the same address.
    const qsizetype split = input.indexOf('\n');
    pelm::UpdateItem item{22, QString::fromUtf8(input.left(split)),
                          QUrl(QString::fromUtf8(split < 0 ? QByteArray() : input.mid(split + 1))), 1234,
                          QByteArray(32, '\x5a')};
    auto result = pelm::readUpdateFeed(pelm::writeUpdateFeed(item, identifier, keys.secretKey),
                                       keys.publicKey, identifier, qint64(512) << 20);
    if (auto* read = std::get_if<pelm::UpdateItem>(&result)) {
        if (read->displayVersion != item.displayVersion ||
            read->archive.toEncoded() != item.archive.toEncoded())
            std::abort();
    }
    return 0;
}
