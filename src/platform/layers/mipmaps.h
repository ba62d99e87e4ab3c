#pragma once

// Inside the layer tree: a picture halved again and again (a mipmap chain), so that a picture drawn far
// smaller than its pixels is sampled from a copy near its shown size instead of aliasing. The chains of
// the pictures drawn lately are kept, within a budget of memory.

#include <QImage>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pelm::detail {

class MipmapCache {
  public:
    static MipmapCache& shared();

    // Level 0 is the picture in the premultiplied format the painter draws fastest; level n is 2^n
    // times smaller (rounded up), each pixel the mean of the 2 x 2 pixels above it.
    const QImage& level(const QImage& picture, int level);
    // The level whose pixels are at most twice as dense as the device's, for `devicePerPixel` device
    // pixels per pixel of the picture.
    static int levelFor(double devicePerPixel, const QImage& picture);

    void clear();

  private:
    struct Chain {
        QImage source;  // keeps the picture's cache key alive
        std::vector<QImage> levels;
        std::uint64_t lastUse = 0;
        std::int64_t bytes = 0;
    };
    void evictBeyondBudget(std::int64_t keep);

    std::unordered_map<std::int64_t, Chain> chains_;
    std::int64_t bytes_ = 0;
    std::int64_t budget_ = 96ll << 20;
    std::uint64_t uses_ = 0;
};

// One level down: half the size, rounded up, by a 2 x 2 box.
QImage halved(const QImage& premultiplied);

}  // namespace pelm::detail
