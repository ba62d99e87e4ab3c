#pragma once

// The pictures the art derives from a design's pictures, kept for the life of the process: the glow
// pictures in one cache, the black-cord, resampled and hot variants in another, the fairy-light masks in
// a third. The same pictures are also made ahead of time on a background thread, so each cache is a
// dictionary behind its own lock; the lock is held only around the dictionary, never while drawing.
// Two threads that miss one key both draw it, and the later picture replaces the equal earlier one.

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace pelm::ArtPictures {

class PictureCache {
  public:
    std::optional<QImage> find(const QString& key) const;
    void store(const QString& key, const QImage& picture);
    // Drops every picture whose key begins with `prefix`, except the one under `keep`.
    void removeOthers(const QString& prefix, const QString& keep);
    QStringList keys() const;

  private:
    mutable std::mutex lock_;
    QHash<QString, QImage> pictures_;
};

// Made on first use and never destroyed, so that a background thread still drawing at exit finds them.
PictureCache& glowCache();
PictureCache& pictureCache();
PictureCache& maskCache();

// A scale as a cache key writes it: the shortest decimal that reads back as the same number, with at
// least one digit after the point (0.75, 1.0).
QString scaleText(double scale);

}  // namespace pelm::ArtPictures
