#pragma once

// Light or Dark on Plasma: the colour scheme of kdeglobals, changed with Plasma's own tool, which also
// tells every running program (Plasma's settings portal takes no notice of GSettings). Our connection is
// the tool, found on the path. A write counts once kdeglobals names the new scheme.
//
// The scheme shown before a switch is remembered as the user's for the mode it shows, and a switch
// applies the one remembered for the new mode: Breeze's is only for a mode the user never had.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

#include "platform/color_scheme.h"
#include "platform/linux/mode_choices.h"

namespace pelm::linux_desktop {

class PlasmaColorScheme final : public QObject, public ColorSchemeStore {
    Q_OBJECT
  public:
    // `configFolder` holds kdeglobals; `tool` is the program that applies a scheme; `memory` keeps the
    // user's schemes.
    PlasmaColorScheme(QString configFolder, QString tool, UserDefaults& memory);

    bool exists() const override;
    Access access() const override;
    void open(std::function<void(bool opened)> opened) override;
    void close() override { open_ = false; }
    Outcome write(bool dark, double limitSeconds) override;
    bool ask(double limitSeconds) override;
    bool dark() const override { return dark_; }

    static constexpr const char* darkScheme = "BreezeDark";
    static constexpr const char* lightScheme = "BreezeLight";

    struct Globals {
        std::optional<QString> scheme;
        // The window background, when the file gives it: the surest sign of a dark scheme.
        std::optional<double> windowLightness;
        bool locked = false;  // the administrator made the scheme immutable
    };
    static Globals parseGlobals(const QByteArray& text);
    static bool isDark(const Globals& globals);

  private:
    QString globalsPath() const;
    Globals readGlobals() const;
    QString toolPath() const;
    void reread();
    // Any thread: the switch confirms on its own, the folder's watcher on the main thread.
    void modeSeen(bool dark);
    void report();
    Outcome apply(const QString& scheme, double limitSeconds);

    QString folder_;
    QString tool_;
    ModeChoices choices_;
    QFileSystemWatcher watcher_;
    std::atomic<bool> open_{false};
    std::atomic<bool> dark_{false};
    bool reported_ = false;  // the mode `onChange` last told, on the main thread
};

}  // namespace pelm::linux_desktop
