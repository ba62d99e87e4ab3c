#pragma once

// A small rounded note under the light: a short text and, for some notes, a small button. One note is
// made on first use and reused; each show replaces the text, the button and the pending hide.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/geometry.h"

class QLabel;
class QPushButton;
class QWidget;

namespace pelm {

class FloatingWindow;
class WindowFade;
struct ScreenInfo;

class NotePanel : public QObject {
    Q_OBJECT
  public:
    NotePanel();
    ~NotePanel() override;

    // Shows the note with its top centre at the point; unless it stays, it hides itself after `seconds`.
    void show(const QString& text, double seconds, bool stays, const std::optional<QString>& buttonTitle,
              Point topCentre, std::function<void()> action = {});
    void hide();
    void buttonClicked();

    FloatingWindow& window() { return *window_; }
    QString text() const;
    bool hasButton() const { return button_ != nullptr; }

    // The note's frame for its size and top centre, kept 8 points inside the work area's sides and bottom.
    static Rect frameFor(Size size, Point topCentre, const std::vector<ScreenInfo>& screens);

  private:
    std::unique_ptr<FloatingWindow> window_;
    std::unique_ptr<WindowFade> fade_;
    QWidget* content_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
    std::function<void()> buttonAction_;
    WorkItem hideWork_;
};

}  // namespace pelm
