#pragma once

// The welcome window's content: the title, the maker's line, the question and the four cards, with a
// small "How to use" link in the lower right corner.
//
// The keyboard shows itself only once it is used: the first arrow, Return or Space press reveals the
// highlight of the focused card (Dark / Light change when the window opens); after that the arrows move
// it and Return or Space pick. A click picks at once.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "settings_panel/welcome_choice.h"
#include "ui/kit_button.h"
#include "ui/observable.h"

namespace pelm {

class WelcomeView;

// One large card of the welcome: an icon over its title, on a faint rounded rectangle that takes the
// accent while it is hovered or, once the keyboard is in use, focused.
class WelcomeCard : public KitButton {
    Q_OBJECT
  public:
    static constexpr double side = 170;

    WelcomeCard(WelcomeView& view, WelcomeChoice choice, QWidget* parent);
    WelcomeChoice choice() const { return choice_; }
    // Shows the accent.
    bool isActive() const;

    QSize sizeHint() const override;
    // The card draws its own highlight: no ring round it.
    Ring focusRing() const override { return {}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    double shapeRadius() const override { return px(18); }

  private:
    WelcomeView& view_;
    WelcomeChoice choice_;
};

class WelcomeView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double designedWidth = 820;
    static constexpr double designedHeight = 440;

    struct Callbacks {
        std::function<void(WelcomeChoice)> choose;  // a card was picked
        std::function<void()> showGuide;            // "How to use"
        std::function<void()> close;                // Escape
    };
    explicit WelcomeView(Callbacks callbacks, QWidget* parent = nullptr);

    // The card that has the keyboard, the card under the pointer, and whether a key has been used here.
    Published<std::optional<WelcomeChoice>> focused;
    Published<std::optional<WelcomeChoice>> hovered;
    Published<bool> keyboardUsed{false};

    WelcomeCard& card(WelcomeChoice choice) const { return *cards_[std::size_t(rawValue(choice))]; }
    QWidget& guideLink() const { return *guideLink_; }
    const KitContext& kit() const { return kit_; }

    // A key pressed on a card; false when the card should handle it itself.
    bool cardKey(WelcomeChoice choice, QKeyEvent* event);
    void pick(WelcomeChoice choice);

    // Pictures of the window in both modes and of the four action icons, for the harness: a file that
    // cannot be made or written is left out, and named in the list returned.
    static QStringList renderRound20(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void moveFocus(int step);

    Callbacks callbacks_;
    Published<double> scale_{1.0};
    KitContext kit_;
    std::array<WelcomeCard*, 4> cards_{};
    QWidget* content_ = nullptr;
    QWidget* guideLink_ = nullptr;
    bool focusedOnce_ = false;
};

// Draws a widget, laid out at its size, into a picture of `scale` pixels a point and writes it as a PNG
// file; false when it could not.
bool writeViewPNG(QWidget& view, const QString& path, double scale);

}  // namespace pelm
