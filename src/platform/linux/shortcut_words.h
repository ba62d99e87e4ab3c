#pragma once

// How the desktops that run a shortcut themselves write one down: GNOME's accelerator text, Plasma's
// Qt key code, the command line GNOME runs, and the list of GNOME's custom keybindings.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pelm::linux_desktop {

// Our one entry in each desktop's store.
inline constexpr const char* gnomeKeybindingPath =
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/pelmlight/";
inline constexpr const char* plasmaComponent = "pelmlight";

// "<Control><Alt>p" for the keysym of the key's first level and the Mac's modifier mask.
QString gnomeAccelerator(std::uint32_t keysym, std::uint32_t macModifiers);
// The key and its modifiers as one Qt key code (Qt::CTRL | Qt::Key_P); nothing for a key Qt has no
// code for.
std::optional<int> qtKeyCode(std::uint32_t keysym, std::uint32_t macModifiers);

// A command line that GNOME's settings daemon splits back into exactly these arguments: it reads the line
// with gio's shell parser, without a shell and without a launcher's field codes ('%' stands as it is), so
// each argument is single-quoted as that parser reads it.
QString desktopCommandLine(const QStringList& arguments);

// The list of keybinding paths with `path` in it once, where it stood or else at the end.
QStringList withPathOnce(const QStringList& paths, const QString& path);
QStringList withoutPath(QStringList paths, const QString& path);

// The desktops repeat a held shortcut's press as the keyboard repeats keys: GNOME runs the command again,
// KWin signals a press and a release again, some 30 times a second once the key has been down for the
// repeat delay (half a second on GNOME, 0.6 s on Plasma, by default), and GNOME's starts of the command
// come up to a quarter of a second late. One hold must pull once, as an X grab's does. A press counts
// unless it comes within `gap` of the last one heard, counted or not; two presses of a hand closer than
// that pull once too.
class HeldKeyFilter {
  public:
    static constexpr double gap = 1.0;  // seconds: above either repeat delay and the lateness
    bool counts(double uptime) {
        const bool fresh = !last_ || uptime - *last_ >= gap || uptime < *last_;
        last_ = uptime;
        return fresh;
    }

  private:
    std::optional<double> last_;
};

// The session-bus name of the light on `display` (":0"): one per user, since each runs its own bus,
// and per display, since one bus may serve several.
QString pullShortcutBusName(const QString& display);

}  // namespace pelm::linux_desktop
