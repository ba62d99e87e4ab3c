#pragma once

// The real program's light with chosen pull actions: a test writes the profile, pulls as a person would,
// and watches what the pull did from outside.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "light_on_desktop.h"

class ActionPull : public LightOnDesktop {
  protected:
    // Starts the program with `settings` as its settings file.
    void startWith(const QByteArray& settings, const QStringList& arguments = {});
    // A pull that counts, waited for; then `rest` milliseconds, so that the next pull finds the handle
    // where it hangs.
    void pullAndSettle(int rest);
    // Whether the note with `text` was logged and shows on the screen.
    bool noteShows(const QString& text);
};
