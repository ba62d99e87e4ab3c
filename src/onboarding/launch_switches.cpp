/*
 * Splits a command line into test switches with their values and everything else, in one pass that
 * lets the last argument with a hyphen decide for the values behind it.
 */
#include "onboarding/launch_switches.h"

namespace pelm {

bool isTestSwitch(QStringView argument) {
    static const QStringList notTests{QStringLiteral("--reset-onboarding"),
                                      QStringLiteral("--appearance"),
                                      QStringLiteral("--welcome"),
                                      QStringLiteral("--log-music"),
                                      QStringLiteral("--fake-first-install"),
                                      QStringLiteral("--fake-update-from")};
    return argument.startsWith(u"--") && !notTests.contains(argument);
}

QStringList argumentsWithoutTests(const QStringList& arguments) {
    QStringList kept;
    bool inTest = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A value is whatever follows a switch up to the next argument with a hyphen.
        if (a.startsWith(u'-')) inTest = isTestSwitch(a);
        // For `--foo 3 --welcome`, `--foo` raises the flag and 3 goes with it, then `--welcome`
        // lowers it and is kept.
        if (!inTest) kept.push_back(a);
    }
    return kept;
}

}  // namespace pelm
