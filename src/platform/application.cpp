/*
 * Sets up the one QApplication, runs the event loop and ends the process itself. A quit is
 * recorded as a flag and a status, so it takes effect whether it comes before the loop, during
 * launch or inside the loop. After the loop come the registered work, then a relaunch if one was
 * asked for, and otherwise a plain exit.
 */
#include "platform/application.h"

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/arguments.h"
#include "platform/linux/display.h"
#include "platform/system_log.h"

namespace pelm {
namespace {
Application* current = nullptr;
}

std::optional<QString> Application::displayProblem() {
    return linux_desktop::displayProblem();
}

Application::Application(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
    // Taken before QApplication is made, since that removes the switches it knows from argc and
    // argv.
    Arguments::setProcess(arguments);
    // Always X11: on Wayland through Xwayland. The light needs input shapes and windows it places itself.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setApplicationName(QStringLiteral("Pelmlight"));
    QApplication::setQuitOnLastWindowClosed(false);
    app_ = std::make_unique<QApplication>(argc, argv);
    // Qt gives the process the user's locale; numbers that C formats and reads (printed lines, other
    // tools' output) keep the point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    current = this;
}

Application::~Application() {
    current = nullptr;
}

Application* Application::instance() {
    return current;
}

void Application::run(const std::function<void()>& launched) {
    QTimer::singleShot(0, app_.get(), [this, launched] {
        launched();
        if (quitRequested_) QCoreApplication::exit(status_);
    });
    inLoop_ = true;
    // After a quit before run() the loop is never entered, so the timer above does not fire and
    // `launched` is not called.
    if (!quitRequested_) QCoreApplication::exec();
    inLoop_ = false;
    for (auto& work : beforeExit_) work();
    if (relaunch_) replaceProcess(relaunch_->first, relaunch_->second);
    exitNow(status_);
}

void Application::quit(int status) {
    // The first status stays: quit(2) followed by quit(0) ends with 2.
    if (!quitRequested_) status_ = status;
    quitRequested_ = true;
    if (inLoop_) QCoreApplication::exit(status_);
}

void Application::beforeExit(std::function<void()> work) {
    beforeExit_.push_back(std::move(work));
}

void Application::relaunch(const QString& executable, const QStringList& arguments) {
    relaunch_.emplace(executable, arguments);
    quit(0);
}

void Application::replaceProcess(const QString& executable, const QStringList& arguments) {
    std::vector<QByteArray> words{QFile::encodeName(executable)};
    for (const QString& a : arguments) words.push_back(a.toLocal8Bit());
    // These pointers lead into `words`, which must stay unchanged until execv.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // A successful execv discards the stdio buffers, so text still in them would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // Only the standard streams go on into the new program.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(argv[0], argv.data());
    systemLog(QStringLiteral("Pelmlight: cannot start %1: %2")
                  .arg(executable, QString::fromLocal8Bit(std::strerror(errno))));
    exitNow(1);
}

void Application::exitNow(int status) {
    // _exit flushes no stdio buffers and runs no destructors, so the output is pushed out by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

}  // namespace pelm
