#pragma once

// The application delegate: makes every long-lived object of the program at launch, in one fixed order,
// hands them to each other and wires their callbacks.

#include <QObject>
#include <QStringList>
#include <memory>

#include "store/settings.h"

namespace pelm {

class UserDefaults;

class PelmApp : public QObject {
    Q_OBJECT
  public:
    explicit PelmApp(UserDefaults& defaults);
    ~PelmApp() override;

    // A launch with any argument of two hyphens, except the few that only shape onboarding and logging.
    static bool isTestRun(const QStringList& arguments);

    // The launch sequence, on the main thread once the event loop runs.
    void finishLaunching();

    Settings& settings() { return settings_; }

  private:
    // Tells a first install from an update by the build last run, and notes an update.
    void checkBuild(const class Arguments& arguments);

    Settings settings_;
    bool testRun_ = false;
    bool tourPending_ = false;
};

}  // namespace pelm
