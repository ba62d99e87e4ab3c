#pragma once

// The real executable, started as a user would on the test desktop, with a profile of its own.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/value.h"

class Program {
  public:
    Program();
    ~Program();

    QString configFolder() const { return home_.path() + QStringLiteral("/.config/pelmlight"); }
    QString settingsPath() const { return configFolder() + QStringLiteral("/site.pelm.Pelmlight.json"); }
    pelm::ValueDict settingsFile() const;
    void writeFile(const QString& path, const QByteArray& bytes) const;
    QProcessEnvironment& environment() { return environment_; }

    void start(const QStringList& arguments);
    // Another copy of the bundle's executable.
    void start(const QString& executable, const QStringList& arguments);
    // Waits for the end; false when it did not end in time.
    bool waitForExit(int milliseconds);
    // Waits until standard output holds `text`.
    bool waitForOutput(const QString& text, int milliseconds);
    void kill();
    void terminate();
    int exitCode() const { return process_.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    QString output();
    QString errors();

  private:
    QTemporaryDir home_;
    QProcessEnvironment environment_;
    QProcess process_;
    QString output_;
    QString errors_;
};
