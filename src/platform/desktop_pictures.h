#pragma once

// The desktop's pictures: where it keeps them (GNOME's org.gnome.desktop.background; on Plasma, its
// shell's own interface), read and changed asynchronously. A place is what holds one picture: GNOME has
// one for every screen, Plasma one per screen.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace pelm {

struct DesktopPicture {
    QString uri;                     // the picture, as the desktop stores it ("file:///...")
    std::optional<QString> darkUri;  // GNOME's picture for its dark style; nothing where there is none
    std::optional<QString> scaling;  // how it is fitted: GNOME's picture-options, Plasma's fill mode
    std::optional<QString> fill;     // the colour around it, as the desktop writes it

    friend bool operator==(const DesktopPicture&, const DesktopPicture&) = default;
};

struct DesktopPlace {
    QString key;                            // "gnome", or a Plasma screen number as decimal text
    std::vector<Rect> screens;              // the screens it covers, in points with y upward
    std::optional<DesktopPicture> picture;  // nothing when the place shows no picture
};

class DesktopPictures {
  public:
    virtual ~DesktopPictures() = default;

    static DesktopPictures& shared();
    static void install(DesktopPictures* pictures);

    // Every place in order, the one with the primary screen first; nothing, with the reason, when the
    // desktop has no pictures that can be read. `done` runs on the main thread.
    using Places = std::vector<DesktopPlace>;
    virtual void read(std::function<void(std::optional<Places>, QString reason)> done) = 0;

    // Shows a picture in one place; `done` gets nothing once the desktop confirmed it, else the reason.
    virtual void show(const QString& place, const DesktopPicture& picture,
                      std::function<void(std::optional<QString> error)> done) = 0;

    // What a chosen picture file becomes: shown proportionally, filling the screen (cut where needed).
    virtual DesktopPicture pictureForFile(const QString& path) const = 0;
};

}  // namespace pelm
