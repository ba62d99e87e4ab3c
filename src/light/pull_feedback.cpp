/*
 * Answers a pull with text under the light, placing a note or the credit caption from the anchor
 * and frame that the host reports. The two share that space: showing the caption hides the note,
 * and a note shown later goes below a visible caption. The caption's callbacks can outlive this
 * object, so they check a shared life token first.
 */
#include "light/pull_feedback.h"

#include <algorithm>

#include "light/caption_panel.h"
#include "light/note_panel.h"
#include "light/pull_actions.h"
#include "light/view_geometry.h"
#include "platform/floating_window.h"
#include "platform/main_thread.h"
#include "store/event_log.h"
#include "store/web_addresses.h"
#include "system/browser_watch.h"

namespace pelm {

// Since y grows upward, each part that hangs lower is subtracted. With a rotated anchor at y 500,
// a string of rest length 40 and a handle 20 high, the result is y 440; a design without a string
// subtracts 0 for it.
Point lowestHangingPoint(const ViewGeometry& geometry, const LightPose& pose) {
    const Design& design = geometry.design();
    const CordPoints cord = geometry.cordPoints(pose);
    if (!geometry.showsPullString()) return {cord.end.x, cord.end.y - design.objectHang};
    Point point = geometry.rotatedPullAnchor(cord.end, cord.angle);
    point.x += pose.hoverDrift;
    point.y -= design.pullString ? design.pullString->restLength : 0;
    point.y -= design.handleSize().height;
    return point;
}

PullFeedback::PullFeedback(PullActionsHost& host, BrowserWatch& browsers)
    : host_(host), browsers_(browsers) {}

// Defined here, where NotePanel and CaptionPanel are complete types, as their unique_ptr members
// need for deletion.
PullFeedback::~PullFeedback() = default;

void PullFeedback::showNote(const QString& text, double seconds, const std::optional<QString>& buttonTitle,
                            std::function<void()> action) {
    EventLog::shared().add(QStringLiteral("note"), QStringLiteral("shown under the bulb: \"") + text + "\"");
    if (!notePanel_) notePanel_ = std::make_unique<NotePanel>();
    Point top = host_.noteAnchor();
    top.y -= 8;
    // Below the caption while it shows, so that neither covers the other.
    if (caption_ && caption_->window().isVisible())
        top.y = std::min(top.y, caption_->window().frame().minY() - 6);
    notePanel_->show(text, seconds, false, buttonTitle, top, std::move(action));
}

void PullFeedback::hideNote() {
    if (notePanel_) notePanel_->hide();
}

void PullFeedback::showCaption() {
    // The flag is never reset, so later calls do nothing even after the caption has closed.
    if (captionShown_) return;
    captionShown_ = true;
    hideNote();
    const Seconds start = Clock::shared().uptime();
    // The token expires with this object's members, so each callback must test it before touching
    // `this`.
    std::weak_ptr<int> life = life_;
    caption_ = std::make_unique<CaptionPanel>(
        [this, life] {
            if (!life.expired()) openWebsite();
        },
        [this, life] {
            assertMainThread();
            if (!life.expired()) host_.openSettings();
        },
        [this, life] {
            // The caption tells of its closing from inside itself: it is deleted once that is over.
            if (life.expired() || !caption_) return;
            // release() empties `caption_` at once, so later notes no longer see the caption,
            // while deleteLater() leaves the deletion to the event loop.
            caption_.release()->deleteLater();
        });
    const Rect frame = host_.lightFrame();
    caption_->show({frame.midX(), frame.maxY() - host_.lightDepth() - 4});
    if (onCaptionShown) onCaptionShown(Clock::shared().uptime() - start);
}

void PullFeedback::openWebsite() {
    const QUrl& url = web::makerSiteURLFromCaption();
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
        browsers_.openWebURL(url);
}

}  // namespace pelm
