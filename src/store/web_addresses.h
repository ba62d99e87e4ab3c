#pragma once

// Every web address the program knows. Hosts are fixed names; none is ever made from an identifier.

#include <QString>
#include <QUrl>

namespace pelm::web {

// The product's own site: opened by a website pull until the user types another address.
inline constexpr const char* productHost = "pelmlight.example";
// The maker's site, linked from the help page, the welcome window and the credit caption.
inline constexpr const char* makerHost = "brindle.example";
// The page opened instead of Play/Pause after three music pulls with nothing playing.
inline constexpr const char* videoHost = "video.example";

inline QString productSiteText() {
    return QString::fromLatin1(productHost);
}

// The maker's root page with the query that says where the click came from.
inline QUrl makerSite(const char* content = nullptr) {
    QString query = QStringLiteral("utm_source=pelm&utm_medium=app");
    if (content) query += QStringLiteral("&utm_content=") + QString::fromLatin1(content);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(makerHost));
    url.setPath(QStringLiteral("/"));
    url.setQuery(query);
    return url;
}

inline const QUrl& makerSiteURL() {
    static const QUrl url = makerSite();
    return url;
}
inline const QUrl& makerSiteURLFromWelcome() {
    static const QUrl url = makerSite("welcome");
    return url;
}
inline const QUrl& makerSiteURLFromCaption() {
    static const QUrl url = makerSite("caption");
    return url;
}

}  // namespace pelm::web
