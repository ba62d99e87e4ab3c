/*
 * Runs an executable in a temporary home folder, so that tests can drive it and read what it
 * prints. The constructor prepares the environment and start() hands it to the process, so a
 * change made through environment() counts from the next start. What the process prints gathers in
 * two strings that start() clears, and output() and errors() first fetch what has arrived since
 * the last call. The destructor kills a process still running before the home folder is removed.
 */
#include "program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "desktop_tools.h"

Program::Program() : environment_(QProcessEnvironment::systemEnvironment()) {
    environment_.insert(QStringLiteral("HOME"), home_.path());
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/.config"));
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/.local/share"));
    // A lock folder of its own, so that no ordinary instance of the person running the tests is in the way.
    QDir().mkpath(home_.path() + QStringLiteral("/run"));
    // The XDG rules want a runtime folder that only its owner can enter.
    QFile::setPermissions(home_.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path() + QStringLiteral("/run"));
    // The desktop's settings store stays the desktop's: dconf keeps its database under the config folder
    // and its change flags under the runtime folder, where its writer, a program of the desktop, has them.
    const auto shareDconf = [&](const char* variable, const QString& ours) {
        // Reads the test process's own variable, not the one just replaced in environment_. Where
        // it is unset, nothing is linked.
        const QString theirs = QString::fromLocal8Bit(qgetenv(variable));
        if (theirs.isEmpty()) return;
        QDir().mkpath(theirs + QStringLiteral("/dconf"));
        QDir().mkpath(ours);
        QFile::link(theirs + QStringLiteral("/dconf"), ours + QStringLiteral("/dconf"));
    };
    shareDconf("XDG_CONFIG_HOME", home_.path() + QStringLiteral("/.config"));
    shareDconf("XDG_RUNTIME_DIR", home_.path() + QStringLiteral("/run"));
}

Program::~Program() {
    if (running()) kill();
}

pelm::ValueDict Program::settingsFile() const {
    QFile f(settingsPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    auto parsed = pelm::parseJsonObject(f.readAll());
    auto* dict = std::get_if<pelm::ValueDict>(&parsed);
    // A missing file, broken JSON and an empty object all come back as an empty dictionary.
    return dict ? *dict : pelm::ValueDict{};
}

void Program::writeFile(const QString& path, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves only this function: the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void Program::start(const QStringList& arguments) {
    start(QStringLiteral(PELM_EXECUTABLE), arguments);
}

void Program::start(const QString& executable, const QStringList& arguments) {
    output_.clear();
    errors_.clear();
    process_.setProcessEnvironment(environment_);
    process_.start(executable, arguments);
    ASSERT_TRUE(process_.waitForStarted(5000));
}

bool Program::waitForExit(int milliseconds) {
    return process_.waitForFinished(milliseconds);
}

bool Program::waitForOutput(const QString& text, int milliseconds) {
    const double limit = milliseconds * desktop::timingScale();
    QElapsedTimer timer;
    timer.start();
    while (!output().contains(text)) {
        // Looks once more before giving up: the last lines may have arrived after the loop's
        // check, just before the process ended.
        if (double(timer.elapsed()) > limit || !running()) return output().contains(text);
        // Short waits let the loop notice the time limit and the end of the process even when
        // nothing is printed.
        process_.waitForReadyRead(50);
    }
    return true;
}

void Program::kill() {
    process_.kill();
    process_.waitForFinished(5000);
}

// Asks the program to quit and waits up to 5 s; one that ignores the request is still running
// afterwards.
void Program::terminate() {
    process_.terminate();
    process_.waitForFinished(5000);
}

QString Program::output() {
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_;
}

QString Program::errors() {
    errors_ += QString::fromUtf8(process_.readAllStandardError());
    return errors_;
}
