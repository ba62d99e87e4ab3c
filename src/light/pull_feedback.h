#pragma once

// How a pull answers besides the light: a short note under the light that says what went wrong or what
// to do, and once a run the credit caption under the light, whose click opens the maker's site. The note
// window is made on first use and reused; the caption lives until it closes by itself. Main thread only.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "light/light_pose.h"
#include "platform/clock.h"
#include "platform/geometry.h"

namespace pelm {

class BrowserWatch;
class CaptionPanel;
class NotePanel;
class PullActionsHost;
class ViewGeometry;

// The lowest point of what hangs, in content points: the bottom of the pull handle with its string (with
// the drift and the swing), else the end of the cord lowered by the object's hang.
Point lowestHangingPoint(const ViewGeometry& geometry, const LightPose& pose);

class PullFeedback {
  public:
    PullFeedback(PullActionsHost& host, BrowserWatch& browsers);
    ~PullFeedback();
    PullFeedback(const PullFeedback&) = delete;
    PullFeedback& operator=(const PullFeedback&) = delete;

    // Logs the note and shows it under the light (below the caption while that shows) for `seconds`;
    // a button, when given, runs the action and hides the note.
    void showNote(const QString& text, double seconds, const std::optional<QString>& buttonTitle = {},
                  std::function<void()> action = {});
    void hideNote();
    // The credit caption under the light, the first time in a run only.
    void showCaption();
    // The caption's click: the maker's site in the default browser.
    void openWebsite();

    bool captionShown() const { return captionShown_; }
    // Once the caption shows, with how long showing it held the main thread.
    std::function<void(Seconds took)> onCaptionShown;
    NotePanel* notePanel() const { return notePanel_.get(); }
    CaptionPanel* caption() const { return caption_.get(); }

  private:
    PullActionsHost& host_;
    BrowserWatch& browsers_;
    std::unique_ptr<NotePanel> notePanel_;
    std::unique_ptr<CaptionPanel> caption_;
    bool captionShown_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pelm
