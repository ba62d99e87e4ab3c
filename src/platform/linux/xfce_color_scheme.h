#pragma once

// Light or Dark on Xfce: its own theme, xsettings /Net/ThemeName in Xfce's settings store, and GNOME's
// color-scheme beside it, which GTK 4 programs follow. Dark is the dark variant of the user's theme
// (Adwaita and Adwaita-dark); the theme shown before a switch is remembered as the user's for the mode it
// shows, so Light brings the user's own theme back. A switch counts once both stores confirm it; when
// the theme cannot be switched the colour scheme is put back, and the switch fails.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/color_scheme.h"
#include "platform/linux/mode_choices.h"
#include "platform/serial_queue.h"

class QDBusVariant;

namespace pelm::linux_desktop {

class XfceColorScheme final : public QObject, public ColorSchemeStore {
    Q_OBJECT
  public:
    // `gnome` keeps GNOME's color-scheme; `themeFolders` are where themes are installed.
    XfceColorScheme(std::unique_ptr<ColorSchemeStore> gnome, UserDefaults& memory, QStringList themeFolders);
    ~XfceColorScheme() override;

    bool exists() const override { return true; }
    Access access() const override;
    void open(std::function<void(bool opened)> opened) override;
    void close() override;
    Outcome write(bool dark, double limitSeconds) override;
    bool ask(double limitSeconds) override;
    bool dark() const override { return dark_; }

    // The theme's own mode, by its name.
    static bool isDarkTheme(const QString& theme);
    // The theme for `dark` that belongs with `theme`: its dark variant, or the light one it varies; GTK's
    // own Adwaita when the theme has none. `installed` tells whether a theme of that name is there.
    static QString variantOf(const QString& theme, bool dark,
                             const std::function<bool(const QString&)>& installed);
    // The theme folders of this session: the user's, then the system's.
    static QStringList standardThemeFolders();

    static constexpr const char* channel = "xsettings";
    static constexpr const char* property = "/Net/ThemeName";

  private Q_SLOTS:
    void propertyChanged(const QString& changedChannel, const QString& changedProperty,
                         const QDBusVariant& value);

  private:
    bool installed(const QString& theme) const;
    void themeSeen(const QString& theme);
    QString currentTheme(QString* error) const;

    std::unique_ptr<ColorSchemeStore> gnome_;
    ModeChoices choices_;
    QStringList folders_;
    std::atomic<bool> open_{false};
    std::atomic<bool> locked_{false};
    std::atomic<bool> dark_{false};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SerialQueue queue_{"site.pelm.xfconf"};
};

}  // namespace pelm::linux_desktop
