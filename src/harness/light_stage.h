#pragma once

// The live light posed for a picture: a design shown and lit at once, the light held at a pull or a
// lean without motion, pictures of its window as it shows (framed on a backdrop, or clear with only its
// glow), and the user's design, size, glow and cord style put back afterwards. Main thread only.

#include <QImage>
#include <QString>
#include <array>

#include "designs/choices.h"
#include "designs/design.h"
#include "harness/picture_files.h"

namespace pelm {
class BulbView;
class PullController;
class Settings;
}  // namespace pelm

namespace pelm::harness {

// The size levels of the light (Settings::percentOf gives their size percents).
inline constexpr std::array<ArtSize, 3> sizeLevels{ArtSize::small, ArtSize::medium, ArtSize::large};
inline constexpr std::array<GlowSize, 3> glowLevels{GlowSize::small, GlowSize::medium, GlowSize::large};

class LightStage {
  public:
    // Remembers the design the light shows now, for putBack().
    explicit LightStage(PullController& pull);

    PullController& pull() const { return pull_; }
    BulbView& view() const;
    Settings& settings() const;

    // The design shown with the user's choices as stored now, and saved as the user's choice. From then
    // until putBack() the light is posed for pictures: its fairy lights show every lamp lit.
    void show(const Design& design);
    // Lit at once: no flicker, no warm-up.
    void light();
    void setLit(bool lit);
    // The glow of the dark or the light appearance, at once rather than faded in.
    void setDark(bool dark);
    void setGlowSize(GlowSize size);
    void setCordStyle(CordStyle style);

    // The light held, without motion, where a drag `pulledDown` points down and `sideways` across takes it.
    void holdTargets(double pulledDown, double sideways);
    // The light held still at a share of its pull travel, without a lean.
    void holdPull(double share);
    // Back to rest, still.
    void rest();
    // How far the hand can pull the light shown, content points.
    double pullTravel() const;
    // The share of a pull by which the light itself goes down.
    double dipShare() const;

    // The window as it shows, clear where nothing is drawn; null when no picture could be made.
    QImage picture(double scale) const;
    // Only the glow of the window; the rest is shown again afterwards.
    QImage glowPicture(double scale) const;
    // The largest alpha on the outermost ring of the glow alone; 1 when no picture could be made.
    static double edgeAlpha(const QImage& glowOnly);
    // The window `margin` points in from every edge of a picture on the backdrop's gradient, under a
    // dashed pink outline of the window; `scale` pixels a point. Null when no picture can be made.
    QImage framedPicture(const Backdrop& backdrop, double margin = frameMargin, double scale = sheetScale,
                         double outlineAlpha = 0.8) const;
    // A framed picture on the dark backdrop taken now, to be written later: a swing's frames are taken
    // at their times, and writing them must not delay the next.
    struct TakenFrame {
        QString path;
        QString caption;
        QImage picture;
    };
    TakenFrame take(const QString& path, const QString& caption) const;
    // Writes the frame, reads it back and adds it to the row. A picture that could not be written or
    // read is left off the row.
    static void addTaken(PictureFiles& files, const TakenFrame& frame, SheetRow& row);
    // Takes and adds at once.
    void addFramed(PictureFiles& files, const QString& path, const QString& caption, SheetRow& row) const;

    // The design shown when the stage was made, shown again with the choices stored now.
    void putBack();

  private:
    PullController& pull_;
    Design design_;
};

// The user's size level, glow size and cord style, read when made and stored back by restore().
class RememberedLook {
  public:
    explicit RememberedLook(Settings& settings);
    void restore() const;

  private:
    Settings& settings_;
    ArtSize size_;
    GlowSize glow_;
    CordStyle cord_;
};

}  // namespace pelm::harness
