/*
 * Walks the settings panel through a list of looks and asks an outside script, by printed lines,
 * to photograph them. The list is built first and then run one step at a time: set up, settle,
 * print the request, wait for the file, go on. At the end the tab, scale and appearance found at
 * the start are put back and the panel is closed. The steps change the live model, so nothing else
 * should drive the panel meanwhile.
 */
#include "harness/menu_tour.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <vector>

#include "harness/runner_tools.h"
#include "platform/appearance_mode.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/settings_panel.h"

namespace pelm::harness {
namespace {

// Between a step's setup and its picture line, and between a picture's arrival and the next setup.
constexpr Seconds settleTime = 0.9;
constexpr Seconds firstStepAfter = 0.6;
// The longest wait for one picture. After it the tour goes on without the file, so a script that
// fails or is absent cannot stall it.
constexpr Seconds pictureWait = 6.0;
constexpr Seconds pictureCheck = 0.1;

// Both the step's name and the mark by which shot() knows that it takes no picture.
const QString restoreStep = QStringLiteral("pullaction-restore");

struct Step {
    QString name;
    std::function<void()> setup;
};

// Held by a shared pointer that the pending timer's callback carries along. The steps capture the
// bare object instead: they are stored inside it, and a shared pointer there would keep it alive
// for ever.
class MenuTour {
  public:
    MenuTour(SettingsController& controller, SettingsModel& model, const QString& folder,
             std::function<void()> end)
        : controller_(controller),
          model_(model),
          folder_(folder),
          end_(std::move(end)),
          tabBefore_(model.menuTab()),
          scaleBefore_(model.menuScale()()),
          lookBefore_(AppearanceMode::shared().fixed()) {}

    void build() {
        // Sets appearance, size and tab together, so that a picture does not depend on what the
        // step before it left behind.
        const auto look = [this](bool dark, MenuSize size, MenuTab tab) {
            AppearanceMode::shared().setFixed(dark);
            model_.setMenuScale(true, menuSizeScale(size));
            model_.selectTab(tab);
        };
        // Goes through all the tabs in dark and then again in light: with four tabs, eight
        // pictures.
        for (const bool dark : {true, false}) {
            for (const MenuTab tab : menuTabOrder()) {
                steps_.push_back({QStringLiteral("tab-") + menuTabNames.raw(tab) +
                                      (dark ? QStringLiteral("-dark") : QStringLiteral("-light")),
                                  [look, dark, tab] { look(dark, MenuSize::medium, tab); }});
            }
        }
        for (const PullChoice& choice : pullChoices) {
            steps_.push_back({QStringLiteral("pullaction-") + choice.pictureName() + QStringLiteral("-dark"),
                              [this, look, set = choice.set()] {
                                  look(true, MenuSize::medium, MenuTab::pullAction);
                                  // Comes after the look. The set is only put into the model, and
                                  // stays there until the restore step below.
                                  model_.setActions(set);
                              }});
        }
        // The model reads the stored pull actions again: the tour never writes them.
        steps_.push_back({restoreStep, [this] { model_.reload(); }});
        // These follow the restore step, so the three sizes show the pull action tab with the
        // user's own actions.
        const std::pair<const char*, MenuSize> sizes[] = {
            {"min", MenuSize::small}, {"default", MenuSize::medium}, {"max", MenuSize::large}};
        for (const auto& [name, chosen] : sizes) {
            steps_.push_back({QStringLiteral("menu-size-") + QLatin1String(name),
                              [look, size = chosen] { look(true, size, MenuTab::pullAction); }});
        }
    }

    const std::vector<Step>& steps() const { return steps_; }

    static void start(const std::shared_ptr<MenuTour>& self) {
        if (self->steps_.empty()) return finish(self);
        runStep(self, 0);
    }

  private:
    static void runStep(const std::shared_ptr<MenuTour>& self, std::size_t index) {
        self->steps_[index].setup();
        later(settleTime, [self, index] { shot(self, index); });
    }

    static void shot(const std::shared_ptr<MenuTour>& self, std::size_t index) {
        const Step& step = self->steps_[index];
        // Needs no picture, only the settling time, so it goes on without a request.
        if (step.name == restoreStep) return goOn(self, index);
        // The request the script reads: the word SHOT, the step's name, the panel's window id and
        // its size report, parted by spaces.
        printLine(QStringLiteral("SHOT ") + step.name + QStringLiteral(" ") +
                  QString::number(self->controller_.panel().winId()) + QStringLiteral(" ") +
                  self->controller_.sizeReport());
        // The script must save under exactly this name, as the file's existence is the only answer
        // the tour looks for. A file already there counts as the answer.
        const QString file = QDir(self->folder_).filePath(step.name + QStringLiteral(".png"));
        wait(self, index, file, Clock::shared().uptime());
    }

    static void wait(const std::shared_ptr<MenuTour>& self, std::size_t index, const QString& file,
                     Seconds since) {
        // Existence is checked first, so a picture that is there at the time limit is still taken
        // as arrived.
        if (QFileInfo::exists(file) || Clock::shared().uptime() - since > pictureWait)
            return goOn(self, index);
        later(pictureCheck, [self, index, file, since] { wait(self, index, file, since); });
    }

    static void goOn(const std::shared_ptr<MenuTour>& self, std::size_t index) {
        if (index + 1 < self->steps_.size()) return runStep(self, index + 1);
        finish(self);
    }

    // Puts the user's state back before closing the panel, and calls the end last, when the tour
    // has nothing more to do. The pull actions are not touched here; the restore step has seen to
    // them.
    static void finish(const std::shared_ptr<MenuTour>& self) {
        self->model_.selectTab(self->tabBefore_);
        self->model_.setMenuScale(true, self->scaleBefore_);
        AppearanceMode::shared().setFixed(self->lookBefore_);
        self->controller_.close();
        self->end_();
    }

    SettingsController& controller_;
    SettingsModel& model_;
    QString folder_;
    std::function<void()> end_;
    MenuTab tabBefore_;
    double scaleBefore_;
    // Empty when no appearance was fixed before the tour; handing that back leaves it unfixed
    // again.
    std::optional<bool> lookBefore_;
    std::vector<Step> steps_;
};

}  // namespace

void runMenuTour(SettingsController& controller, SettingsModel& model, const QString& folder,
                 std::function<void()> end, const Rect& lightFrame) {
    auto tour = std::make_shared<MenuTour>(controller, model, folder, std::move(end));
    tour->build();
    // The light's frame is captured by value, so the placing does not depend on the caller's
    // rectangle if it happens after this function returns.
    controller.show(
        [&controller, lightFrame](Size size) { return controller.placeBesideLight(size, lightFrame); });
    // Gives the panel time to appear before the first step changes it.
    later(firstStepAfter, [tour] { MenuTour::start(tour); });
}

}  // namespace pelm::harness
