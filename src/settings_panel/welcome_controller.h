#pragma once

// The welcome window shortly after launch: it asks what the pulls are for and reports the answer once,
// whether a card was picked or the window was dismissed with Escape. Each welcome gets a new controller.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "settings_panel/welcome_choice.h"

namespace pelm {

class SettingsPanel;
class WelcomeView;

class WelcomeController : public QObject {
    Q_OBJECT
  public:
    using Finished = std::function<void(std::optional<WelcomeChoice>)>;
    // What a dismissal reports: the current choice (or Dark / Light change), or nothing, so that saved
    // pull actions the cards cannot express stay as they are.
    enum class Dismissal { reportsCurrent, keepsSaved };

    WelcomeController();
    ~WelcomeController() override;

    void show(std::optional<WelcomeChoice> current, std::function<void()> showGuide, Dismissal dismissal,
              Finished finished);
    // The one report; later calls do nothing.
    void finish(std::optional<WelcomeChoice> choice);

    static std::optional<WelcomeChoice> dismissalChoice(std::optional<WelcomeChoice> current,
                                                        Dismissal dismissal);
    // The window's frame on a screen's frame (none: no screen at all), in points with y upward.
    static Rect frameOn(std::optional<Rect> screen);

    bool done() const { return done_; }
    SettingsPanel& panel() const { return *panel_; }
    // Null before `show`.
    WelcomeView* view() const { return view_; }

  private:
    std::unique_ptr<SettingsPanel> panel_;
    WelcomeView* view_ = nullptr;
    Finished finished_;
    bool done_ = false;
};

}  // namespace pelm
