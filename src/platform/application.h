#pragma once

// The application: the process's one QApplication on the xcb platform, its launch and its end.
//
// Quitting works at any moment, also during launch before the event loop runs. A quit keeps every
// setting and every printed line: it waits for the settings writer, flushes the output, and then ends
// the process without tearing down objects that slow workers may still be using.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QApplication;

namespace pelm {

class Application {
  public:
    // Checks for a display first: without one the process cannot show a light.
    static std::optional<QString> displayProblem();

    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    // Runs `launched` once the event loop has started, then the loop; ends the process when the loop
    // ends. Does not return.
    [[noreturn]] void run(const std::function<void()>& launched);

    // The normal termination request; safe before and during launch.
    void quit(int status = 0);

    // Work that must finish before the process ends, such as writing the settings.
    void beforeExit(std::function<void()> work);

    // Ends as quit() does, but then starts `executable` in this process's place, with the same process
    // id, standard streams and environment; `arguments` follow the program's path.
    void relaunch(const QString& executable, const QStringList& arguments);

    [[noreturn]] static void exitNow(int status);
    [[noreturn]] static void replaceProcess(const QString& executable, const QStringList& arguments);

  private:
    std::unique_ptr<QApplication> app_;
    bool inLoop_ = false;
    bool quitRequested_ = false;
    int status_ = 0;
    std::vector<std::function<void()>> beforeExit_;
    std::optional<std::pair<QString, QStringList>> relaunch_;
};

}  // namespace pelm
