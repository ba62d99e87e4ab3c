#pragma once

// Runs of the whole program with its switches, each on a private test desktop of its own, started side
// by side and judged by the lines they print, the files they leave and their exit status.

#include <QString>
#include <QStringList>
#include <vector>

struct SwitchRun {
    const char* name;
    QStringList arguments{};  // "@" stands for the run's own folder
    QString script{};         // when given, run by sh inside the desktop, with $PELM and $FOLDER set
    QStringList expected{};   // patterns, each matching a whole line of standard output, in this order
    int exitCode = 0;
    QStringList files{};     // patterns of file names the folder must hold afterwards
    QStringList absent{};    // patterns no line may match
    QStringList pictures{};  // pictures made in the folder before the start, each of its own colour
    int seconds = 40;
};

// Starts the runs a few at a time, side by side, and checks each.
void runSideBySide(const std::vector<SwitchRun>& runs, std::size_t together = 6);

// A script line that starts the program with these switches and the event log and waits until it has
// launched; its output goes on to the script's own.
QString ready(const QString& switches);
// A script line that posts the test notification "site.pelm.test." + `name`.
QString post(const QString& name);
// Posts it again and again until the program's output holds `text`, for at most 15 s: the program listens
// only once its switches are read, which a busy machine may take a while to do after it has started.
QString postUntil(const QString& name, const QString& text);
// Waits until the program's output holds `text`, for at most a minute.
QString awaitLine(const QString& text);
// Ends the program that ready() started, and then the script.
QString quit();
