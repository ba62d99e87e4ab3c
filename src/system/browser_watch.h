#pragma once

// The browser of website pulls: the browser used last among the running ones, else the one
// started last, else the desktop's default handler. A browser is an application that opens https
// addresses, other than this program.

#include <QString>
#include <QUrl>
#include <optional>
#include <set>

#include "platform/workspace.h"

namespace pelm {

class BrowserWatch {
  public:
    static BrowserWatch& shared();
    explicit BrowserWatch(Workspace& workspace);
    ~BrowserWatch();
    BrowserWatch(const BrowserWatch&) = delete;
    BrowserWatch& operator=(const BrowserWatch&) = delete;

    void start();
    void applicationActivated(const RunningApp& app);
    std::set<QString> browserIDs() const;
    std::optional<RunningApp> targetBrowser() const;
    // Opens a web address for a website pull; whether opening was started. `done` hears, once the desktop
    // answered, whether the address opened in the end (in the chosen browser or, failing that, the default
    // one), with the last error if not.
    bool open(const QUrl& url, Workspace::Done done = {});
    // Opens a web address with the default handler; whether it was handed over. `done` hears the answer.
    bool openWebURL(const QUrl& url, Workspace::Done done = {});

    // http or https, with a host.
    static bool isWebAddress(const QUrl& url);
    // The launcher id of this program, which is never a browser.
    static QString ownAppID();

    const std::optional<QString>& lastActive() const { return lastActive_; }

  private:
    Workspace& workspace_;
    std::optional<QString> lastActive_;
    bool started_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// `BrowserWatch.openWebURL` of the shared watch, as a plain function for callers without a watch.
bool openWebURL(const QUrl& url);

}  // namespace pelm
