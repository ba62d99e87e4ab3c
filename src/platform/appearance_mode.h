#pragma once

// The light or dark look the program draws in: the desktop's, unless a launch switch fixed one. Views
// read it when they draw and redraw when it changes, so they follow Light and Dark Mode at once.

#include <QObject>
#include <optional>

namespace pelm {

class AppearanceMode : public QObject {
    Q_OBJECT
  public:
    static AppearanceMode& shared();

    bool isDark() const { return fixed_.value_or(systemDark_); }
    // What the desktop shows now; fed by the desktop's appearance service.
    void setSystemDark(bool dark);
    // A look that holds whatever the desktop does; nothing gives the desktop's back.
    void setFixed(std::optional<bool> dark);
    std::optional<bool> fixed() const { return fixed_; }

  Q_SIGNALS:
    void changed();

  private:
    void update(bool wasDark);
    bool systemDark_ = false;
    std::optional<bool> fixed_;
};

}  // namespace pelm
