/*
 * Shows the welcome panel and hands back a single answer. `show` stores the receiver, builds a
 * view around callbacks, places the panel and brings it to the front. A picked card, the view's
 * close and the panel's own cancel all end in `finish`, where `done_` lets only the first one
 * through. Nothing sets `done_` back, so one controller serves one welcome.
 */
#include "settings_panel/welcome_controller.h"

#include <QPointer>
#include <cmath>

#include "platform/appearance_mode.h"
#include "platform/clock.h"
#include "platform/screens.h"
#include "settings_panel/settings_panel.h"
#include "settings_panel/welcome_view.h"

namespace pelm {

WelcomeController::WelcomeController()
    : panel_(std::make_unique<SettingsPanel>(QStringLiteral("Pelmlight welcome"))) {
    panel_->setAccessibleName(QStringLiteral("Welcome to Pelmlight"));
    // The backing follows the mode at once; the content's controls repaint themselves.
    connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] { panel_->update(); });
}

WelcomeController::~WelcomeController() = default;

std::optional<WelcomeChoice> WelcomeController::dismissalChoice(std::optional<WelcomeChoice> current,
                                                                Dismissal dismissal) {
    if (dismissal == Dismissal::keepsSaved) return std::nullopt;
    return current.value_or(WelcomeChoice::darkLight);
}

// Centres the window and shrinks it on small screens. With no screen the area is 1280 by 800, the
// full 820 by 440 fits, and the corner lands at 640 - 410 = 230 and 400 - 220 = 180. On a screen
// 800 wide the width becomes 760.
Rect WelcomeController::frameOn(std::optional<Rect> screen) {
    const Rect area = screen.value_or(Rect::of(0, 0, 1280, 800));
    const double width = std::min(area.width() - 40, WelcomeView::designedWidth);
    const double height = std::min(area.height() - 80, WelcomeView::designedHeight);
    // std::round takes halves away from zero.
    return Rect::of(std::round(area.midX() - width / 2), std::round(area.midY() - height / 2), width, height);
}

void WelcomeController::show(std::optional<WelcomeChoice> current, std::function<void()> showGuide,
                             Dismissal dismissal, Finished finished) {
    finished_ = std::move(finished);
    const auto dismissed = dismissalChoice(current, dismissal);
    // Turns null when the controller is destroyed, so a callback still held by the view or the
    // panel then does nothing.
    QPointer<WelcomeController> self(this);
    WelcomeView::Callbacks callbacks{
        .choose =
            [self](WelcomeChoice choice) {
                if (self) self->finish(choice);
            },
        .showGuide = std::move(showGuide),
        .close =
            [self, dismissed] {
                if (self) self->finish(dismissed);
            },
    };
    // Deleted later rather than at once, so that an event handler of the old view that is still
    // running can return first.
    if (view_) view_->deleteLater();
    view_ = new WelcomeView(std::move(callbacks));
    panel_->background().setContent(view_);
    panel_->setLevel(WindowLevel::floating);
    panel_->onCancel = [self, dismissed] {
        if (self) self->finish(dismissed);
    };

    const auto screens = Screens::all();
    panel_->setFrame(frameOn(screens.empty() ? std::nullopt : std::optional(screens.front().frame)));
    panel_->orderFront();
    // The keyboard comes a frame later, once the window is mapped.
    Clock::shared().after(0.017, this, [this] {
        // The welcome may have been answered during the wait, and a hidden panel must not take the
        // keyboard.
        if (!done_ && panel_->isVisible()) panel_->makeKey();
    });
}

void WelcomeController::finish(std::optional<WelcomeChoice> choice) {
    if (done_) return;
    // Set before hiding and reporting, so a call that comes back here from either of them returns
    // at once.
    done_ = true;
    panel_->orderOut();
    // Taken out first: the receiver may drop this controller.
    Finished finished = std::move(finished_);
    finished_ = nullptr;
    if (finished) finished(choice);
}

}  // namespace pelm
