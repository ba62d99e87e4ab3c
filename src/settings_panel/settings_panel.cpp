#include "settings_panel/settings_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/screens.h"
#include "ui/panel_style.h"
#include "ui/rounded.h"

namespace pelm {

PanelBackground::PanelBackground(double cornerRadius, QWidget* parent)
    : QWidget(parent), radius_(cornerRadius), look_(desktopLook()) {
    setAttribute(Qt::WA_TranslucentBackground);
}

PanelBackground::Look PanelBackground::desktopLook() {
    // Nothing on this desktop blurs what lies behind a window; a see-through panel over a busy picture
    // would leave its text unreadable, so the panel stands on its opaque backing. A platform layer that
    // can ask the compositor to blur behind the panel would answer translucent here.
    return Look::opaque;
}

void PanelBackground::setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
}

void PanelBackground::resizeEvent(QResizeEvent*) {
    if (content_) content_->setGeometry(rect());
}

void PanelBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = PanelStyle::currentMode() == Mode::dark;
    // The window background of the mode, as a popover's.
    QColor fill = dark ? QColor(40, 40, 43) : QColor(242, 242, 244);
    if (look_ == Look::translucent) fill.setAlphaF(0.7);
    const QRectF box = QRectF(rect());
    painter.fillPath(roundedRect(box, radius_), fill);
    if (look_ == Look::opaque) {
        const QColor separator = dark ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 46);
        strokeInside(painter, box, radius_, separator, 0.5);
    }
}

SettingsPanel::SettingsPanel(const QString& title) : QWidget(nullptr, typingWindowFlags()) {
    setWindowTitle(title);
    setAttribute(Qt::WA_TranslucentBackground);
    // Past the window manager, the window takes the keyboard when it asks, not when it shows.
    if (typingWindowFlags() & Qt::X11BypassWindowManagerHint) setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    background_ = new PanelBackground(22, this);
    layout->addWidget(background_);
    qApp->installEventFilter(this);
    // Escape closes the panel from whichever control has the keyboard.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, this, [this] {
        if (onCancel) onCancel();
        // The keyboard was ours: it goes back to a window of ours still up (the welcome under the guide),
        // as it would to the window below, instead of to nothing.
        if (isVisible()) return;
        for (SettingsPanel* other : shownPanels()) {
            if (other != this) return other->makeKey();
        }
    });
    allPanels().push_back(this);
}

SettingsPanel::~SettingsPanel() {
    std::erase(allPanels(), this);
}

std::vector<SettingsPanel*>& SettingsPanel::allPanels() {
    static std::vector<SettingsPanel*> panels;
    return panels;
}

std::vector<SettingsPanel*> SettingsPanel::shownPanels() {
    std::vector<SettingsPanel*> shown;
    for (SettingsPanel* panel : allPanels()) {
        if (panel->isVisible()) shown.push_back(panel);
    }
    return shown;
}

Rect SettingsPanel::frame() const {
    return Screens::fromQt(geometry());
}

void SettingsPanel::setFrame(const Rect& frame) {
    const QRect qt = Screens::toQt(frame);
    if (qt != geometry()) setGeometry(qt);
}

void SettingsPanel::orderFront() {
    orderFrontAtLevel(*this);
}

void SettingsPanel::setLevel(WindowLevel level) {
    keepAtLevel(*this, level);
}

void SettingsPanel::orderOut() {
    hide();
}

void SettingsPanel::makeKey() {
    takeKeyboard(*this);
}

bool SettingsPanel::isKey() const {
    return isActiveWindow();
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() == this) lastPressAt_ = Clock::shared().uptime();
        return false;
    }
    // The Command key is Super here: Super with X, C, V, A or Z edits the focused text as Control does.
    if (event->type() != QEvent::KeyPress || !isActiveWindow()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::MetaModifier) return false;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const int code = key->key();
    const bool edit = code == Qt::Key_X || code == Qt::Key_C || code == Qt::Key_V || code == Qt::Key_A;
    if (!(edit && !shift) && code != Qt::Key_Z) return false;
    QKeyEvent translated(QEvent::KeyPress, code,
                         Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier), key->text());
    QApplication::sendEvent(target, &translated);
    return true;
}

bool SettingsPanel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowDeactivate:
            if (onResignKey) onResignKey();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

}  // namespace pelm
