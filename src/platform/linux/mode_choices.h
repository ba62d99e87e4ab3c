#pragma once

// What the user had chosen for each mode (a Plasma colour scheme, an Xfce theme), remembered across runs
// in the program's user defaults, so that a switch brings back the user's own choice rather than a stock
// one. Safe on any thread.

#include <QString>
#include <optional>

namespace pelm {
class UserDefaults;
}

namespace pelm::linux_desktop {

class ModeChoices {
  public:
    ModeChoices(UserDefaults& defaults, QString key) : defaults_(defaults), key_(std::move(key)) {}

    std::optional<QString> recall(bool dark) const;
    void remember(bool dark, const QString& name);

  private:
    UserDefaults& defaults_;
    QString key_;
};

}  // namespace pelm::linux_desktop
