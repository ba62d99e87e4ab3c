/*
 * Remembers the browser that was in front last and opens web addresses in it. start() looks at the
 * application in front and then listens to the workspace's activations; both change lastActive_
 * only for a known browser. open() picks its target at the moment of the call and turns to the
 * default handler when no browser runs or the chosen one refuses.
 */
#include "system/browser_watch.h"

#include <algorithm>

#include "platform/bundle.h"
#include "platform/main_thread.h"
#include "platform/system_log.h"

namespace pelm {

BrowserWatch& BrowserWatch::shared() {
    static BrowserWatch instance(Workspace::shared());
    return instance;
}

BrowserWatch::BrowserWatch(Workspace& workspace) : workspace_(workspace) {}

BrowserWatch::~BrowserWatch() {
    // The handler holds a bare `this`, so it must go with the watch; a watch that was not started
    // has put none there and leaves the slot alone.
    if (started_) workspace_.onActivated = nullptr;
}

QString BrowserWatch::ownAppID() {
    // The launcher is named for the identifier (packaging/site.pelm.Pelmlight.desktop).
    QString id = Bundle::main().identifier();
    if (id.isEmpty()) id = QStringLiteral("site.pelm.Pelmlight");
    return id + QStringLiteral(".desktop");
}

std::set<QString> BrowserWatch::browserIDs() const {
    std::set<QString> ids;
    for (const auto& app : workspace_.handlersForScheme(QStringLiteral("https"))) {
        if (!app.id.isEmpty()) ids.insert(app.id);
    }
    // Where this program is itself listed for https, leaving it in could send a pull's address
    // back to it.
    ids.erase(ownAppID());
    ids.erase(QString());
    return ids;
}

void BrowserWatch::start() {
    assertMainThread();
    if (started_) return;
    started_ = true;
    if (auto front = workspace_.frontmost()) {
        if (browserIDs().count(front->appId)) lastActive_ = front->appId;
    }
    workspace_.onActivated = [this](const RunningApp& app) { applicationActivated(app); };
}

void BrowserWatch::applicationActivated(const RunningApp& app) {
    assertMainThread();
    // Another kind of application changes nothing: after a browser and then an editor, the browser
    // is still the target.
    if (!app.appId.isEmpty() && browserIDs().count(app.appId)) lastActive_ = app.appId;
}

std::optional<RunningApp> BrowserWatch::targetBrowser() const {
    const auto browsers = browserIDs();
    std::vector<RunningApp> kept;
    for (const auto& app : workspace_.runningApplications()) {
        if (app.regular && browsers.count(app.appId)) kept.push_back(app);
    }
    // A remembered browser that has quit is passed over here but not forgotten, so it is preferred
    // again once it runs.
    if (lastActive_) {
        for (const auto& app : kept) {
            if (app.appId == *lastActive_) return app;
        }
    }
    const RunningApp* latest = nullptr;
    for (const auto& app : kept) {
        // A missing launch time counts as 1970, and on equal times the first one stays: with none,
        // 10:00 and 10:00, the second application wins.
        const QDateTime launched = app.launched.value_or(QDateTime::fromSecsSinceEpoch(0));
        if (!latest || launched > latest->launched.value_or(QDateTime::fromSecsSinceEpoch(0))) latest = &app;
    }
    if (latest) return *latest;
    return std::nullopt;
}

bool BrowserWatch::isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool BrowserWatch::open(const QUrl& url, Workspace::Done done) {
    assertMainThread();
    if (!isWebAddress(url)) return false;
    if (auto browser = targetBrowser(); browser && !browser->appId.isEmpty()) {
        std::weak_ptr<int> life = life_;
        workspace_.openWith(browser->appId, url.toString(QUrl::FullyEncoded), true,
                            [this, life, url, done = std::move(done)](const std::optional<QString>& error) {
                                // The answer may come after the watch is gone; then nothing of it
                                // is touched and `done` is not called.
                                if (life.expired()) return;
                                // The chosen browser refused: the default one is tried instead.
                                if (error) {
                                    // `done` hears just the default handler's answer; the first
                                    // error is dropped.
                                    openWebURL(url, done);
                                } else if (done) {
                                    done(std::nullopt);
                                }
                            });
        return true;
    }
    return openWebURL(url, std::move(done));
}

bool BrowserWatch::openWebURL(const QUrl& url, Workspace::Done done) {
    assertMainThread();
    if (!isWebAddress(url)) return false;
    workspace_.openDefault(url.toString(QUrl::FullyEncoded),
                           [url, done = std::move(done)](const std::optional<QString>& error) {
                               // toDisplayString leaves a password out of the log line, while the
                               // handler gets the full address.
                               if (error)
                                   systemLog(QStringLiteral("Pelmlight: could not open ") +
                                             url.toDisplayString() + QStringLiteral(": ") + *error);
                               if (done) done(error);
                           });
    return true;
}

bool openWebURL(const QUrl& url) {
    return BrowserWatch::shared().openWebURL(url);
}

}  // namespace pelm
