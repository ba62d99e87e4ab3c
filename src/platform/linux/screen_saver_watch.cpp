// The screens' darkness from what tells of the screen saver: the X server's screen saver extension, which
// sends an event when it comes on and goes off, and the desktop's screen saver services on the session bus
// (the freedesktop one and GNOME Shell's), each of which signals ActiveChanged. Any one of them on makes
// the screens dark.

#include <xcb/screensaver.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

#include "platform/dark_screens.h"
#include "platform/linux/async_bus.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {
namespace {

constexpr int kCallLimitMilliseconds = 5000;

struct BusSaver {
    const char* service;
    const char* path;
};
constexpr BusSaver kFreedesktop{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"};
constexpr BusSaver kGnome{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"};

bool saverShows(std::uint8_t state) {
    return state == XCB_SCREENSAVER_STATE_ON || state == XCB_SCREENSAVER_STATE_CYCLE;
}

}  // namespace

class ScreenSaverWatch final : public QObject, public DarkScreens {
    Q_OBJECT
  public:
    explicit ScreenSaverWatch(AsyncBus& bus) : bus_(bus) {
        watchDisplay();
        bus_.whenConnected(this, [this](QDBusConnection connection) {
            listen(connection, QString::fromLatin1(kFreedesktop.service),
                   QString::fromLatin1(kFreedesktop.path), QString::fromLatin1(kFreedesktop.service),
                   QStringLiteral("ActiveChanged"), this, SLOT(freedesktopChanged(bool)));
            listen(connection, QString::fromLatin1(kGnome.service), QString::fromLatin1(kGnome.path),
                   QString::fromLatin1(kGnome.service), QStringLiteral("ActiveChanged"), this,
                   SLOT(gnomeChanged(bool)));
            // A service that goes away shows nothing any more; one that comes is asked.
            auto* owners = new QDBusServiceWatcher(this);
            owners->setConnection(connection);
            owners->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
            owners->setWatchedServices(
                {QString::fromLatin1(kFreedesktop.service), QString::fromLatin1(kGnome.service)});
            connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this, [this](const QString& name) {
                const bool gnome = name == QLatin1String(kGnome.service);
                set(gnome ? gnomeOn_ : freedesktopOn_, false);
                ask(gnome ? kGnome : kFreedesktop, gnome ? &gnomeOn_ : &freedesktopOn_);
            });
            ask(kFreedesktop, &freedesktopOn_);
            ask(kGnome, &gnomeOn_);
        });
    }
    ~ScreenSaverWatch() override {
        if (x_) x_->unsubscribe(subscription_);
    }

    bool dark() const override { return displayOn_ || freedesktopOn_ || gnomeOn_; }

  private Q_SLOTS:
    void freedesktopChanged(bool active) { set(freedesktopOn_, active); }
    void gnomeChanged(bool active) { set(gnomeOn_, active); }

  private:
    void watchDisplay() {
        x_ = X11Connection::shared();
        if (!x_) return;
        xcb_connection_t* c = x_->get();
        const auto* extension = xcb_get_extension_data(c, &xcb_screensaver_id);
        if (!extension || !extension->present) return;
        const std::uint8_t notify = extension->first_event + XCB_SCREENSAVER_NOTIFY;
        subscription_ = x_->subscribe(
            [this, notify](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != notify) return;
                const auto& told = reinterpret_cast<const xcb_screensaver_notify_event_t&>(event);
                if (told.root == x_->root()) set(displayOn_, saverShows(told.state));
            },
            nullptr);
        xcb_screensaver_select_input(c, x_->root(), XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        XcbReply<xcb_screensaver_query_info_reply_t> info(
            xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, x_->root()), nullptr));
        x_->eventsMayWait();
        if (info) displayOn_ = saverShows(info->state);
    }

    // A service that is not there, or does not answer, shows nothing.
    void ask(const BusSaver& saver, bool* on) {
        auto message = QDBusMessage::createMethodCall(
            QString::fromLatin1(saver.service), QString::fromLatin1(saver.path),
            QString::fromLatin1(saver.service), QStringLiteral("GetActive"));
        // Asking starts nothing: a desktop without the service has its own reasons.
        message.setAutoStartService(false);
        bus_.call(message, kCallLimitMilliseconds, this, [this, on](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                set(*on, reply.arguments().first().toBool());
        });
    }

    void set(bool& source, bool on) {
        const bool before = dark();
        source = on;
        if (dark() != before && onChange) onChange(dark());
    }

    AsyncBus& bus_;
    X11Connection* x_ = nullptr;
    int subscription_ = 0;
    bool displayOn_ = false;
    bool freedesktopOn_ = false;
    bool gnomeOn_ = false;
};

}  // namespace pelm::linux_desktop

namespace pelm {

DarkScreens& DarkScreens::shared() {
    static auto* watch = new linux_desktop::ScreenSaverWatch(linux_desktop::AsyncBus::session());
    return *watch;
}

}  // namespace pelm

#include "screen_saver_watch.moc"
