#pragma once

// Which switches make a launch a test run: every argument of two hyphens except the few that only shape
// onboarding and logging.

#include <QStringList>
#include <QStringView>

namespace pelm {

bool isTestSwitch(QStringView argument);

// The arguments after the program's path, less every test switch and the values that follow it, as a
// restart into a new build gets them.
QStringList argumentsWithoutTests(const QStringList& arguments);

}  // namespace pelm
