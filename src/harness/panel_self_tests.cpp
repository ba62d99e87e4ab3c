/*
 * Plays a user's part in the running program and prints what the panel does, leaving the judgement
 * to whoever reads the lines. Each test is a chain of timed steps on the main thread, with pauses
 * in which windows can open, close and change focus. The picker and edit keys tests are objects
 * kept alive by their own pending timer; they share one PanelTestTurn so that they do not overlap,
 * and put back what they changed before giving the turn up. The wallpaper test is started by a
 * switch, runs a list of steps and then quits the program.
 */
#include "harness/panel_self_tests.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSystemTrayIcon>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/pelm_app.h"
#include "harness/runner_tools.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "platform/atomic_file.h"
#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "platform/window_order.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/settings_panel.h"
#include "store/keys.h"
#include "store/web_addresses.h"

namespace pelm::harness {
namespace {

// A delay and what then happens; a list of them runs in order, each delay counted from the step before.
struct TimedStep {
    // Seconds from the end of the step before, so a slow action pushes back everything after it.
    Seconds delay;
    std::function<void()> action;
};

void runTimedSteps(const std::shared_ptr<std::vector<TimedStep>>& steps, std::size_t index,
                   std::function<void()> end) {
    // Reached after the last action with no further delay; an empty list ends at once.
    if (index >= steps->size()) return end();
    // The timer holds the list and the end action, so the caller may let go of both as soon as
    // this returns.
    later((*steps)[index].delay, [steps, index, end = std::move(end)] {
        (*steps)[index].action();
        runTimedSteps(steps, index + 1, end);
    });
}

// The file pickers of the settings panel that are up, in the order the application lists its windows.
std::vector<QWidget*> visibleOpenPanels() {
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A picker is known by its object name, and a hidden one does not count, so after Cancel
        // the number can drop even if the widget still exists.
        if (window->objectName() == u"picker" && window->isVisible()) shown.push_back(window);
    }
    return shown;
}

QWidget* firstVisibleOpenPanel() {
    const auto shown = visibleOpenPanels();
    return shown.empty() ? nullptr : shown.front();
}

void cancel(QWidget* picker) {
    // Null is a normal input: the callers pass on whatever picker was found, which may be none.
    if (!picker) return;
    // The file dialog is sought inside the picker window, and rejecting it is what its Cancel
    // button does.
    if (auto* dialog = picker->findChild<QFileDialog*>()) dialog->reject();
}

void showBesideLight(SettingsController& controller, const Rect& light) {
    // The light's frame is captured by value, so the placement does not depend on the caller's
    // rectangle should it be asked for later.
    controller.show([&controller, light](Size size) { return controller.placeBesideLight(size, light); });
}

void selectTab(SettingsModel& model, MenuTab tab) {
    // The tab lives in two places: the model's value for the panel on view and the stored setting.
    // Both are set so that they agree.
    model.menuTab.set(tab);
    model.settings().setMenuTab(tab);
}

// Where a window stands in the display's stacking, from the bottom; -1 when it is not shown.
int stackingPosition(const std::vector<std::uint32_t>& lowestFirst, const QWidget* window) {
    if (!window) return -1;
    // The display's list holds 32-bit ids, so the window's id is narrowed to the same type before
    // the search.
    const auto at =
        std::find(lowestFirst.begin(), lowestFirst.end(), static_cast<std::uint32_t>(window->winId()));
    return at == lowestFirst.end() ? -1 : static_cast<int>(at - lowestFirst.begin());
}

// The whole screen as the display shows it, the way the desktop's own screenshot tools take it.
void takeScreenshot(const QString& path) {
    // Without a primary screen no picture is taken, and a failed write is passed over; the test's
    // printed lines do not depend on the picture.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        (void)writePNGAtomically(screen->grabWindow(0).toImage(), path);
}

// ---- The file chooser of the Open Any App/File option, at each panel size ----

class PickerTest : public std::enable_shared_from_this<PickerTest> {
  public:
    // What is to be put back is read here, before start() changes anything. Members are
    // initialised in the order they are declared, so model_ must stay ahead of actions_, tab_ and
    // scale_.
    PickerTest(PelmApp& app, std::optional<QString> folder, Rect light, std::shared_ptr<PanelTestTurn> turn)
        : turn_(std::move(turn)),
          controller_(*app.settingsController()),
          model_(*app.settingsModel()),
          folder_(std::move(folder)),
          light_(light),
          actions_(model_.actions().value()),
          tab_(model_.menuTab.value()),
          scale_(model_.menuScale().value()) {}

    // One round runs prepare, pass, check and afterCancel, which goes back to prepare for the next
    // size. Every timer holds a shared pointer to the test, so it lives until the last round is
    // over.
    void start() { prepare(0); }

  private:
    static constexpr MenuSize sizes[] = {MenuSize::small, MenuSize::medium, MenuSize::large};

    static QString print(const QString& line) {
        printLine(QStringLiteral("Pelmlight picker: ") + line);
        return line;
    }

    // The panel is shown before the size changes, and the tab and action are set last, so the page
    // with the Choose button is up when pass() runs 0.6 s later.
    void prepare(std::size_t size) {
        showBesideLight(controller_, light_);
        model_.setMenuScale(true, menuSizeScale(sizes[size]));
        selectTab(model_, MenuTab::pullAction);
        model_.setActions({Settings::Action::openItem});
        later(0.6, [self = shared_from_this(), size] { self->pass(size); });
    }

    void pass(std::size_t size) {
        // The model's counter runs on through all sizes, so the difference is what counts: 4
        // before and 8 after is printed as 4.
        const int repeatsBefore = model_.pickerRepeats;
        // Five requests one straight after the other, like impatient clicking; the check then
        // counts how many pickers they led to.
        for (int click = 0; click < 5; ++click) model_.chooseOpenItem();
        later(1.2, [self = shared_from_this(), size, repeatsBefore] { self->check(size, repeatsBefore); });
    }

    void check(std::size_t size, int repeatsBefore) {
        const QString name = QLatin1Char('[') + menuSizeNames.raw(sizes[size]) + QStringLiteral("] ");
        SettingsPanel& panel = controller_.panel();
        QWidget* picker = firstVisibleOpenPanel();
        print(name + QStringLiteral("5 clicks on Choose: pickers open %1, repeats brought to front %2")
                         .arg(visibleOpenPanels().size())
                         .arg(model_.pickerRepeats - repeatsBefore));
        const auto order = shownWindowsLowestFirst();
        // When the stacking cannot be read the list is empty and both positions come out as -1, so
        // the line says the picker is not above the menu.
        const std::vector<std::uint32_t> stacking = order.value_or(std::vector<std::uint32_t>{});
        const int pickerLevel = stackingPosition(stacking, picker);
        const int menuLevel = stackingPosition(stacking, &panel);
        print(name +
              QStringLiteral("picker level %1 vs menu level %2: picker above menu %3; picker has keyboard "
                             "%4; menu still shown %5; held open %6")
                  .arg(pickerLevel)
                  .arg(menuLevel)
                  .arg(trueFalse(pickerLevel > menuLevel))
                  .arg(trueFalse(picker && picker->isActiveWindow()))
                  .arg(trueFalse(panel.isVisible()))
                  .arg(trueFalse(controller_.systemWindows() > 0)));
        if (picker && order) {
            // Front first: the last of the display's list is the frontmost.
            auto frontPosition = [&](int fromBottom) {
                // Turns a position counted from the bottom into one counted from the front: of 10
                // windows, 9 from the bottom becomes 0 and 8 becomes 1. A window that is not
                // listed stays -1.
                return fromBottom < 0 ? -1 : static_cast<int>(stacking.size()) - 1 - fromBottom;
            };
            const int pickerAt = frontPosition(pickerLevel);
            const int menuAt = frontPosition(menuLevel);
            // In front means the smaller number here. The test for 0 or more is needed because -1,
            // a picker not in the list, would be smaller than any real position.
            print(name +
                  QStringLiteral("on-screen order (front first): picker #%1, menu #%2: picker in front %3")
                      .arg(pickerAt)
                      .arg(menuAt)
                      .arg(trueFalse(pickerAt >= 0 && pickerAt < menuAt)));
        }
        // Taken while the picker is still up, ahead of the sixth click and the cancel.
        if (folder_)
            takeScreenshot(QDir(*folder_).filePath(QStringLiteral("picker-") +
                                                   menuSizeNames.raw(sizes[size]) + QStringLiteral(".png")));
        // The 1.2 s wait has passed, so this click meets a picker that is already open, unlike the
        // quick five before it.
        model_.chooseOpenItem();
        print(name + QStringLiteral("6th click while open: pickers open %1").arg(visibleOpenPanels().size()));
        cancel(picker);
        later(0.8, [self = shared_from_this(), size] { self->afterCancel(size); });
    }

    void afterCancel(std::size_t size) {
        SettingsPanel& panel = controller_.panel();
        print(QLatin1Char('[') + menuSizeNames.raw(sizes[size]) +
              QStringLiteral(
                  "] after Cancel: pickers open %1, menu shown %2, menu has keyboard %3, held open %4")
                  .arg(visibleOpenPanels().size())
                  .arg(trueFalse(panel.isVisible()))
                  .arg(trueFalse(panel.isKey()))
                  .arg(trueFalse(controller_.systemWindows() > 0)));
        // The next size starts from the top with the panel shown again; the putting back below is
        // reached once, after the last size.
        if (size + 1 < std::size(sizes)) return prepare(size + 1);
        // Size, action and tab go back while the panel is still open, and the turn is given up
        // last, so another test cannot start on half-restored settings.
        model_.setMenuScale(true, scale_);
        model_.setActions(actions_);
        selectTab(model_, tab_);
        print(QStringLiteral("done; menu size, tab and pull action shown put back"));
        controller_.close();
        turn_->running = false;
    }

    // The same object is handed to both panel tests by their caller; its flag is what keeps them
    // apart.
    std::shared_ptr<PanelTestTurn> turn_;
    SettingsController& controller_;
    SettingsModel& model_;
    std::optional<QString> folder_;
    Rect light_;
    Settings::Actions actions_;
    MenuTab tab_;
    double scale_;
};

// ---- The editing keys of the Open Website field ----

// Everything the clipboard holds, in every format it offers.
std::unique_ptr<QMimeData> copyOf(const QMimeData* data) {
    // The result is an object even when there is nothing to copy, so the caller need not check for
    // null.
    auto copy = std::make_unique<QMimeData>();
    if (!data) return copy;
    // The bytes themselves are copied, since the clipboard's own object does not last once new
    // contents are set.
    for (const QString& format : data->formats()) copy->setData(format, data->data(format));
    return copy;
}

class EditKeysTest : public std::enable_shared_from_this<EditKeysTest> {
  public:
    EditKeysTest(PelmApp& app, Rect light, std::shared_ptr<PanelTestTurn> turn)
        : app_(app),
          turn_(std::move(turn)),
          controller_(*app.settingsController()),
          model_(*app.settingsModel()),
          light_(light) {}

    // Unlike the picker test, this one saves the old values here. The clipboard, the site, the
    // actions and the tab are all read before the first change.
    void start() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard_ = copyOf(clipboard->mimeData());
        website_ = storedWebsite();
        actions_ = model_.actions().value();
        tab_ = model_.menuTab.value();
        showBesideLight(controller_, light_);
        selectTab(model_, MenuTab::pullAction);
        // Picks the website action because the field under test belongs to it; type() then looks
        // for that field in the panel 0.8 s later.
        model_.setActions({Settings::Action::website});
        later(0.8, [self = shared_from_this()] { self->type(); });
    }

  private:
    static void print(const QString& line) { printLine(QStringLiteral("Pelmlight edit keys: ") + line); }

    QString storedWebsite() const {
        const auto stored = app_.settings().defaults().value(keys::WebsiteAddress);
        // The pointer reaches into stored, so the text is copied out before the function ends. No
        // value, or one that is not text, gives the default host.
        const QString* text = stored ? stored->text() : nullptr;
        return text ? *text : QString::fromLatin1(web::productHost);
    }

    static QString clipboardText() {
        const QString text = QGuiApplication::clipboard()->text();
        // A visible word in place of nothing. It also stands for contents that have no text, such
        // as a picture.
        return text.isEmpty() ? QStringLiteral("(empty)") : text;
    }

    // Super is the Command key here: the panel turns Super with a letter into the editing key. While the
    // panel has the keyboard the stroke goes the keyboard's way, else straight to that translation.
    void stroke(QLineEdit& field, Qt::Key key, const QString& letter, bool shift) {
        SettingsPanel& panel = controller_.panel();
        // Qt calls the Super key Meta; Shift is added for redo.
        const Qt::KeyboardModifiers modifiers =
            Qt::MetaModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier);
        if (panel.isKey()) {
            QKeyEvent down(QEvent::KeyPress, key, modifiers, letter);
            // sendEvent handles the key before it returns, so the caller can read the field or the
            // clipboard on the next line.
            QApplication::sendEvent(&field, &down);
            QKeyEvent up(QEvent::KeyRelease, key, modifiers, letter);
            QApplication::sendEvent(&field, &up);
            return;
        }
        // Control takes the place of Super: the redo stroke with Shift arrives as Ctrl+Shift+Z.
        // The field acts on the press, so no release is sent.
        QKeyEvent translated(QEvent::KeyPress, key,
                             Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier), letter);
        QApplication::sendEvent(&field, &translated);
    }

    void type() {
        SettingsPanel& panel = controller_.panel();
        panel.makeKey();
        // Read once for the printed line; stroke() asks again for each key, as the focus may
        // change in between.
        const bool key = panel.isKey();
        print(QStringLiteral("menu is key window: ") + trueFalse(key) + QStringLiteral(" (") +
              (key ? QStringLiteral("keys go the keyboard's way")
                   : QStringLiteral("keys go straight to the menu window; screen locked?")) +
              QLatin1Char(')'));
        QLineEdit* field = nullptr;
        for (QLineEdit* candidate : panel.findChildren<QLineEdit*>()) {
            // The field is recognised by its placeholder text, so a change of that text in the
            // panel must be made here too. Read-only fields are passed over.
            if (!candidate->isReadOnly() && candidate->placeholderText() == u"example.com") {
                field = candidate;
                break;
            }
        }
        // A missing field ends the typing but not the test: the settings and the clipboard are
        // still put back below.
        if (!field) {
            print(QStringLiteral("Open Website field NOT found"));
        } else {
            // The focus comes first because selecting, pasting and undoing are to act as they do
            // for a field in use.
            field->setFocus(Qt::OtherFocusReason);
            QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard->clear();
            // A known text that the field does not hold by itself, so finding it there afterwards
            // shows that select all and paste worked.
            clipboard->setText(QStringLiteral("pasted.example.org"));
            stroke(*field, Qt::Key_A, QStringLiteral("a"), false);
            stroke(*field, Qt::Key_V, QStringLiteral("v"), false);
            print(QStringLiteral("Open Website after ⌘A ⌘V: ") + field->text());
            stroke(*field, Qt::Key_A, QStringLiteral("a"), false);
            // Emptied before the copy, so that any text found afterwards came from the copy and
            // not from the earlier setText.
            clipboard->clear();
            stroke(*field, Qt::Key_C, QStringLiteral("c"), false);
            print(QStringLiteral("clipboard after ⌘A ⌘C: ") + clipboardText());
            stroke(*field, Qt::Key_A, QStringLiteral("a"), false);
            // With working keys the cut leaves the field empty and its text on the clipboard; the
            // quotes in the line make an empty field visible.
            stroke(*field, Qt::Key_X, QStringLiteral("x"), false);
            print(QStringLiteral("Open Website after ⌘A ⌘X: \"") + field->text() +
                  QStringLiteral("\", clipboard: ") + clipboardText());
            // Undo should bring the cut text back, and the stroke with Shift below should take it
            // away again.
            stroke(*field, Qt::Key_Z, QStringLiteral("z"), false);
            print(QStringLiteral("Open Website after ⌘Z: ") + field->text());
            stroke(*field, Qt::Key_Z, QStringLiteral("z"), true);
            print(QStringLiteral("Open Website after ⇧⌘Z: \"") + field->text() + QLatin1Char('"'));
        }
        // The typing went through the live field and may have changed the site, so the old one is
        // set again whether or not the field was found.
        model_.setWebsiteText(website_);
        model_.setActions(actions_);
        later(0.6, [self = shared_from_this()] { self->putBack(); });
    }

    void putBack() {
        selectTab(model_, tab_);
        // What the clipboard held before, in every format: a picture or files as much as text.
        QGuiApplication::clipboard()->setMimeData(clipboard_.release());
        // Spaces around the old text are cut off for the comparison, so it counts on the site
        // being stored without them.
        print(QStringLiteral("site put back: ") + trueFalse(storedWebsite() == website_.trimmed()));
        controller_.close();
        turn_->running = false;
    }

    PelmApp& app_;
    std::shared_ptr<PanelTestTurn> turn_;
    SettingsController& controller_;
    SettingsModel& model_;
    Rect light_;
    // Owned here from start() until putBack(), where release() hands it to the clipboard, which
    // then deletes it.
    std::unique_ptr<QMimeData> clipboard_;
    QString website_;
    Settings::Actions actions_;
    MenuTab tab_ = MenuTab::pullAction;
};

// ---- The wallpaper chooser of the Dark & Light options ----

QString pickerTestState(SettingsController& controller) {
    SettingsPanel& panel = controller.panel();
    const Rect frame = panel.frame();
    // The menu and picker parts are yes or no as seen at the moment of the call, so the order of a
    // call and an action decides what a line tells.
    return QStringLiteral(
               "menu shown %1, menu has keyboard %2, held open %3, picker shown %4, frame %5,%6 %7x%8")
        .arg(yesNo(panel.isVisible()), yesNo(panel.isKey()), yesNo(controller.systemWindows() >= 1),
             yesNo(firstVisibleOpenPanel() != nullptr))
        .arg(frame.origin.x, 0, 'f', 0)
        .arg(frame.origin.y, 0, 'f', 0)
        .arg(frame.size.width, 0, 'f', 0)
        .arg(frame.size.height, 0, 'f', 0);
}

void printPickerTestLine(const QString& line) {
    printLine(QStringLiteral("Pelmlight picker test: ") + line);
}

}  // namespace

void runPickerTest(PelmApp& app, const std::optional<QString>& folder, const Rect& lightFrame,
                   const std::shared_ptr<PanelTestTurn>& turn) {
    // A request made while either panel test is running is dropped without a line, not queued.
    if (turn->running) return;
    turn->running = true;
    // The temporary pointer is gone after this line; the timer set in start() has its own. The
    // object must be made by make_shared, or shared_from_this() would throw.
    std::make_shared<PickerTest>(app, folder, lightFrame, turn)->start();
}

void runEditKeysTest(PelmApp& app, const Rect& lightFrame, const std::shared_ptr<PanelTestTurn>& turn) {
    // The same flag as in runPickerTest, so the two tests also shut each other out.
    if (turn->running) return;
    turn->running = true;
    std::make_shared<EditKeysTest>(app, lightFrame, turn)->start();
}

Then wallpaperPickerTest(Scan& scan) {
    const auto file = scan.path(u"--test-picker");
    if (!file) return Then::readOn;
    // The file is copied out of the scan, which need not last until the timer fires. The app is
    // held by reference, and its controller and model are looked up only then.
    later(1.5, [&app = scan.app(), file = *file] {
        SettingsController& controller = *app.settingsController();
        SettingsModel& model = *app.settingsModel();
        const Rect light = app.panel()->window().frame();
        // The captured references lead to the controller and the model themselves, not to this
        // function's locals, so the steps may use them after it has returned.
        auto state = [&controller] { return pickerTestState(controller); };
        // The pictures are keyed by look: false is the light slot and true the dark one, the same
        // flag chooseWallpaper takes.
        auto lightHasPicture = [&model] { return trueFalse(model.wallpaperThumbs.value().contains(false)); };
        // The delays add up to 10.1 s from the opening of the menu to the last line, besides the
        // time the actions take.
        auto steps = std::make_shared<std::vector<TimedStep>>(std::vector<TimedStep>{
            {0.0,
             [&controller, light] {
                 showBesideLight(controller, light);
                 printPickerTestLine(QStringLiteral("menu opened"));
             }},
            {1.0,
             [&model, state] {
                 printPickerTestLine(QStringLiteral("before: ") + state());
                 // Asked for after the state is printed, so the line before has no picker in it.
                 model.chooseWallpaper(false);
             }},
            {1.5,
             [&controller, state] {
                 printPickerTestLine(QStringLiteral("+ Light picker open: ") + state());
                 // Closing is asked for while the picker is up; the state printed next tells
                 // whether the menu stayed.
                 controller.close();
                 printPickerTestLine(QStringLiteral("after a pretend click outside: ") + state());
             }},
            {0.5,
             [lightHasPicture] {
                 // Printed before the cancel and again 0.8 s after it: the same answer twice means
                 // that cancelling left the light slot alone.
                 printPickerTestLine(QStringLiteral("light slot before cancel has a picture: ") +
                                     lightHasPicture());
                 cancel(firstVisibleOpenPanel());
             }},
            {0.8,
             [state, lightHasPicture] {
                 printPickerTestLine(QStringLiteral("after Cancel: ") + state() +
                                     QStringLiteral(", light slot has a picture: ") + lightHasPicture());
             }},
            {0.2,
             [&model, file] {
                 // Set before the chooser opens, so that it is already pending when the chooser is
                 // cancelled 1.5 s later.
                 model.testPickResult = file;
                 model.chooseWallpaper(true);
             }},
            {1.5,
             [state] {
                 printPickerTestLine(QStringLiteral("+ Dark picker open: ") + state());
                 // The pending test result stands in for the choice the cancelled chooser did not make.
                 cancel(firstVisibleOpenPanel());
             }},
            {0.8,
             [&app, state, file] {
                 // Read from the stored settings and not from the model, so the line shows what
                 // was really saved. Just the file name is printed, or "none" when nothing is
                 // stored.
                 const auto stored = app.settings().defaults().value(keys::WallpaperDark);
                 const QString* path = stored ? stored->text() : nullptr;
                 printPickerTestLine(QStringLiteral("after choosing ") + QFileInfo(file).fileName() +
                                     QStringLiteral(": ") + state() + QStringLiteral(", dark slot shows: ") +
                                     (path ? QFileInfo(*path).fileName() : QStringLiteral("none")));
                 // The next step is 3 s away, which leaves a tool outside the program that long to
                 // take its picture.
                 printPickerTestLine(QStringLiteral("PAUSE for screenshot"));
             }},
            {3.0, [&model] { model.getDefaultWallpapers(); }},
            {0.3,
             [&model, state] {
                 // Looked at 0.3 s after the tap, and before the loss of focus in the next step
                 // can change the panel.
                 printPickerTestLine(QStringLiteral("download icon tapped: note shown ") +
                                     trueFalse(model.wallpaperSoonNote().value()) + QStringLiteral(", ") +
                                     state());
             }},
            {0.5,
             [&controller, state] {
                 // As when the panel stopped having the keyboard.
                 if (controller.panel().onResignKey) controller.panel().onResignKey();
                 printPickerTestLine(QStringLiteral("after losing focus (click elsewhere): ") + state());
             }},
        });
        // The program ends right after the last step, so this test has no settings to put back and
        // takes no turn.
        runTimedSteps(steps, 0, [] { quit(); });
    });
    // The steps wait on timers, so the remaining switches are read before the first of them runs.
    return Then::readOn;
}

QString statusItemState(const SettingsController& controller) {
    QSystemTrayIcon* tray = controller.trayIcon();
    // A tray that shows the icon gives it a place on screen; without a tray there is none.
    if (!tray || tray->geometry().isEmpty()) return QStringLiteral("menu bar icon: no window");
    // Qt's rectangle is converted so that the printed numbers use the same coordinates as the
    // program's other frames.
    const Rect frame = Screens::fromQt(tray->geometry());
    auto number = [](double value) { return QString::number(value, 'f', 1); };
    // Both visibility words come from the same isVisible() call, once as yes or no and once as
    // true or false.
    return QStringLiteral("menu bar icon: frame (%1, %2, %3, %4), visible: %5, statusItem.isVisible: %6")
        .arg(number(frame.origin.x), number(frame.origin.y), number(frame.size.width),
             number(frame.size.height), yesNo(tray->isVisible()), trueFalse(tray->isVisible()));
}

}  // namespace pelm::harness
