// Changes a setting as fast as it can, until it is killed.

#include <QCoreApplication>
#include <cstdio>

#include "platform/user_defaults.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    pelm::UserDefaults defaults(QString::fromLocal8Bit(argv[1]), QStringLiteral("domain"));
    defaults.set(QStringLiteral("Padding"), pelm::Value(QString(20000, QLatin1Char('p'))));
    for (std::int64_t i = 0;; ++i) {
        // One key per change, so that each write carries a whole pair.
        defaults.set(QStringLiteral("Pair"),
                     pelm::Value(pelm::ValueDict{{QStringLiteral("Counter"), pelm::Value(i)},
                                                 {QStringLiteral("Copy"), pelm::Value(i)}}));
        defaults.synchronize();
        if (i == 0) {
            std::puts("writing");
            std::fflush(stdout);
        }
    }
}
