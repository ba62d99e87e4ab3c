/*
 * Tells a watcher that screens or the room left on them have changed. Signals from the
 * application, from each QScreen and from X11Clients all lead to changed(), which posts a single
 * queued call to onChange.
 */
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QScreen>

#include "platform/linux/x11_clients.h"
#include "platform/screens.h"

namespace pelm {
namespace {

using linux_desktop::X11Clients;

class X11ScreenWatch final : public ScreenWatch {
  public:
    X11ScreenWatch() {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        // Without a QGuiApplication nothing is connected and clients_ stays null, so onChange is
        // never called.
        if (!app) return;
        QObject::connect(app, &QGuiApplication::screenAdded, &context_, [this](QScreen* screen) {
            // A screen added later needs its own connections; those of a removed screen end with
            // its QScreen.
            watch(screen);
            changed();
        });
        QObject::connect(app, &QGuiApplication::screenRemoved, &context_, [this] { changed(); });
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, &context_, [this] { changed(); });
        for (QScreen* screen : QGuiApplication::screens()) watch(screen);
        clients_ = X11Clients::shared();
        if (clients_) {
            subscription_ = clients_->subscribe([this](std::uint32_t changes) {
                if (changes & (X11Clients::strutsChanged | X11Clients::workAreaChanged)) changed();
            });
        }
    }
    ~X11ScreenWatch() override {
        // The subscription's callback holds this object, and unlike the Qt connections it does not
        // end with context_.
        if (clients_) clients_->unsubscribe(subscription_);
    }

  private:
    void watch(QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { changed(); });
        QObject::connect(screen, &QScreen::availableGeometryChanged, &context_, [this] { changed(); });
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &context_, [this] { changed(); });
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &context_, [this] { changed(); });
    }

    // Qt tells of one change in several signals; the watcher hears of it once, when they are all in.
    void changed() {
        // If geometryChanged and availableGeometryChanged arrive in one turn of the loop, the
        // first posts the call and the second returns here.
        if (posted_) return;
        posted_ = true;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                // Cleared before the callback, so that a change made during onChange posts a new
                // call.
                posted_ = false;
                if (onChange) onChange();
            },
            Qt::QueuedConnection);
    }

    // Receiver of the connections and the posted call: when it is destroyed with the watch, Qt
    // drops both, and no lambda runs on a dead object.
    QObject context_;
    X11Clients* clients_ = nullptr;
    int subscription_ = 0;
    bool posted_ = false;
};

}  // namespace

std::unique_ptr<ScreenWatch> ScreenWatch::make() {
    return std::make_unique<X11ScreenWatch>();
}

}  // namespace pelm
