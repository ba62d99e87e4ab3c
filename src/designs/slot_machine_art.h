#pragma once

// The slot machine's layers inside its design's art: the chain it hangs from, the machine with its three
// reel windows, the casing pictures and the lever. The light's view sets the lever frame and the chain's
// length on every layout; a counted pull spins the reels: each accelerates, runs, and brakes onto a
// random symbol with a small springy overshoot, the three stopping one after another. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "designs/design.h"
#include "designs/slot_machine.h"
#include "platform/clock.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/replicator_layer.h"
#include "platform/layers/transform.h"

namespace pelm {

class SlotMachineArt {
  public:
    using Results = std::array<int, 3>;

    // One reel's spin: key times in seconds and strip values (pixels at the window's centre).
    struct Keyframes {
        std::vector<double> times;
        std::vector<double> values;
    };

    // Gives the two picture layers the casing pictures and moves them and `onLayer` into the machine.
    SlotMachineArt(const Design& design, const SlotMachine::Spec& spec, Layer& body,
                   const std::shared_ptr<PictureLayer>& offPicture,
                   const std::shared_ptr<PictureLayer>& onPicture, const std::shared_ptr<Layer>& onLayer);
    ~SlotMachineArt();
    SlotMachineArt(const SlotMachineArt&) = delete;
    SlotMachineArt& operator=(const SlotMachineArt&) = delete;

    // Shows the lever frame for a pull of `progress` (0 at rest, 1 fully pulled).
    void setLeverFrame(double progress);
    // Repeats the chain tile until the chain reaches `length` (art points); nothing on the bottom panel.
    void layoutChain(double length);
    // Whether a point (art points, already taken out of the machine's swing) lies on the lever's knob or
    // shaft, with `slop` points to spare.
    bool leverHit(double x, double y, double slop) const;
    // Picks three symbols and spins the reels to them, unless `still`, spinning is not allowed or the
    // desktop asks for less motion: then they show the symbols at once.
    Results spin(bool still);
    void stop(bool notify);
    // The strip value now at the middle of that reel's window.
    double reelCentre(std::size_t reel) const;
    static Keyframes spinKeyframes(const SlotMachine::Spec& spec, double start, double target,
                                   Seconds stopTime, double windowHeight);

    // The machine's swing, from the light's view; applied to `machine`.
    void setLagTransform(const AffineTransform& transform);
    const AffineTransform& lagTransform() const { return lagTransform_; }

    const SlotMachine::Spec& spec() const { return spec_; }
    double fit() const { return fit_; }
    const std::shared_ptr<Layer>& chain() const { return chain_; }
    const std::shared_ptr<Layer>& machine() const { return machine_; }
    const std::shared_ptr<ReplicatorLayer>& chainTiles() const { return chainTiles_; }
    const std::shared_ptr<PictureLayer>& chainTile() const { return chainTile_; }
    const std::shared_ptr<PictureLayer>& chainEnd() const { return chainEnd_; }
    const std::vector<std::shared_ptr<Layer>>& reelStrips() const { return reelStrips_; }
    const std::shared_ptr<PictureLayer>& lever() const { return lever_; }
    int leverFrame() const { return leverFrame_; }
    const Results& result() const { return result_; }
    bool isSpinning() const { return isSpinning_; }
    bool hasPendingWork() const { return ding_.pending() || spinEnd_.pending(); }

    // Set by the pull engine's motion gating.
    bool spinAllowed = true;
    // Called when a spin has come to rest.
    std::function<void()> onStopped;

  private:
    Point pointOf(double x, double y) const;
    double stripValue(int symbol, double windowHeight) const;
    void placeStrip(std::size_t reel, int symbol);
    void notifyStopped();

    SlotMachine::Spec spec_;
    double fit_ = 1;
    Design design_;
    std::shared_ptr<Layer> chain_;
    std::shared_ptr<Layer> machine_;
    AffineTransform lagTransform_;
    std::shared_ptr<ReplicatorLayer> chainTiles_;
    std::shared_ptr<PictureLayer> chainTile_;
    std::shared_ptr<PictureLayer> chainEnd_;
    std::vector<std::shared_ptr<Layer>> reelStrips_;
    std::shared_ptr<PictureLayer> lever_;
    int leverFrame_ = -1;
    Results result_{0, 0, 0};
    bool isSpinning_ = false;
    WorkItem ding_;
    WorkItem spinEnd_;
};

}  // namespace pelm
