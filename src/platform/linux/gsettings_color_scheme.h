#pragma once

// Light or Dark in GSettings (org.gnome.desktop.interface color-scheme), read and written in this process.
//
// The settings object lives on a thread of its own with its own GLib main context, so that its change
// signals arrive whatever runs the main thread. A write counts once the store has confirmed it: gio
// writes through dconf in the background and falls back to memory without a word, so a write waits for
// the store and reads the value back from it, and a memory store is no store. "Our connection" is a bus
// connection of our own to the session bus on which dconf's writer answered; it is opened ahead so that
// the writer is running before the first switch.

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/color_scheme.h"

// GLib's own names for its types, so that this header need not include it.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GSettings GSettings;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
// NOLINTEND(bugprone-reserved-identifier)

namespace pelm::linux_desktop {

class GSettingsColorScheme final : public ColorSchemeStore {
  public:
    GSettingsColorScheme();
    ~GSettingsColorScheme() override;

    bool exists() const override { return exists_; }
    Access access() const override;
    void open(std::function<void(bool opened)> opened) override;
    void close() override;
    Outcome write(bool dark, double limitSeconds) override;
    bool ask(double limitSeconds) override;
    bool dark() const override { return dark_ == 1; }

    // What the store thread does, called from its C callbacks.
    void schemeChanged();
    void writableChanged();
    void connectionMade(GDBusConnection* bus, const QString& error);
    void writerAnswered(GDBusConnection* bus, const QString& error);
    void connectionClosed();

  private:
    void runStoreThread();
    // Runs `work` on the store thread and waits for it at most `limitSeconds`; false when it did not
    // finish in time (it is then skipped if it has not begun).
    bool runThere(std::function<void()> work, double limitSeconds);
    void finishOpening(bool opened);
    bool readDark() const;

    QObject anchor_;  // the owner of what is sent to the main thread
    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    // Store thread only:
    GSettings* settings_ = nullptr;
    GDBusConnection* bus_ = nullptr;
    GCancellable* opening_ = nullptr;
    std::vector<std::function<void(bool)>> openWaiting_;
    QString openProblem_;
    bool usesBus_ = false;
    bool memoryOnly_ = false;
    QString backendName_;

    std::atomic<bool> exists_{false};
    std::atomic<bool> writable_{true};
    std::atomic<bool> open_{false};
    std::atomic<int> dark_{0};

    std::mutex startLock_;
    std::condition_variable started_;
    bool ready_ = false;
};

}  // namespace pelm::linux_desktop
