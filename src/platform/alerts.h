#pragma once

// Modal alerts: a message, a line of detail and buttons; the answer is the index of the button pressed.

#include <QString>
#include <QStringList>

namespace pelm {

struct Alert {
    QString message;
    QString detail;
    QStringList buttons;  // the first is the default
};

class Alerts {
  public:
    virtual ~Alerts() = default;
    // Brings the program forward and waits for the answer: 0 for the first button, 1 for the second, and
    // so on; the last button also answers Escape.
    virtual int run(const Alert& alert) = 0;

    // The alerts in use: the desktop's, unless a test installed others.
    static Alerts& shared();
    static void install(Alerts* alerts);
};

}  // namespace pelm
