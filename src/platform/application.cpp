#include "platform/application.h"

#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "platform/arguments.h"
#include "platform/linux/display.h"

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
    Arguments::setProcess(arguments);
    // Always X11: on Wayland through Xwayland. The light needs input shapes and windows it places itself.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setApplicationName(QStringLiteral("Pelmlight"));
    QApplication::setQuitOnLastWindowClosed(false);
    app_ = std::make_unique<QApplication>(argc, argv);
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
    if (!quitRequested_) QCoreApplication::exec();
    inLoop_ = false;
    for (auto& work : beforeExit_) work();
    exitNow(status_);
}

void Application::quit(int status) {
    if (!quitRequested_) status_ = status;
    quitRequested_ = true;
    if (inLoop_) QCoreApplication::exit(status_);
}

void Application::beforeExit(std::function<void()> work) {
    beforeExit_.push_back(std::move(work));
}

void Application::exitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

}  // namespace pelm
