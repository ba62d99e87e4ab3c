// Turns whatever the fuzzer makes of a typed website into the address a pull opens, and checks that any
// address given is one a browser may be handed. Run by hand: scripts/fuzz website_text [seconds]
// A case that finds a fault goes into the store tests.

#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "store/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString typed =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto url = pelm::Settings::websiteURL(typed);
    if (!url) return 0;
    const QString scheme = url->scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) std::abort();
    const QString host = url->host();
    if (host.isEmpty() || !(host.contains(QLatin1Char('.')) || host == QLatin1String("localhost")))
        std::abort();
    // The address the browser is handed reads back with the host and port that were checked.
    const QUrl handed(QString::fromUtf8(url->toEncoded()), QUrl::StrictMode);
    if (!handed.isValid() || handed.scheme() != scheme || handed.host() != host ||
        handed.port() != url->port())
        std::abort();
    return 0;
}
