// The pre-render after launch, which makes the first pull and the first design change fast.

#include <thread>

#include "designs/art_pictures.h"
#include "designs/fairy_lights.h"
#include "designs/glow_pictures.h"
#include "platform/free_memory.h"

namespace pelm::ArtPictures {

std::future<void> prerender(std::vector<Design> designs, double sizePercent) {
    std::promise<void> done;
    std::future<void> future = done.get_future();
    // Detached: quitting never waits for it, and the caches it fills are never destroyed.
    std::thread([designs = std::move(designs), sizePercent, done = std::move(done)]() mutable {
        for (const Design& design : designs) {
            prewarm(design, sizePercent);
            prewarmGlow(design);
            FairyLights::maskPicture(design);
        }
        returnFreedMemory();
        done.set_value();
    }).detach();
    return future;
}

}  // namespace pelm::ArtPictures
