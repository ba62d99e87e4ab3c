#pragma once

// The desktop's Light or Dark choice: the store that keeps it, whether this program may change it, and
// the changes other programs make to it.
//
// `dark` and `onChange` belong to the main thread. Everything else may wait on the store, so it runs on
// a worker thread, and each wait has a limit.

#include <QString>
#include <functional>

namespace pelm {

class ColorSchemeStore {
  public:
    enum class Access {
        allowed,
        notOpen,       // our connection to the store is not open
        notPermitted,  // the setting is locked
    };
    enum class Result {
        written,         // the store confirmed the new value
        notOpen,         // our connection to the store is not open
        connectionLost,  // the store did not answer, or did not confirm
        notPermitted,    // the setting is locked
        noSuchSetting,   // the desktop has no such setting
        notKept,         // settings here live only in this process's memory
    };
    struct Outcome {
        Result result = Result::written;
        QString message;  // what went wrong, in a sentence; empty when written
    };

    virtual ~ColorSchemeStore() = default;

    // The store of the desktop in use: Plasma's tool on Plasma, Xfce's theme with GSettings where Xfce's
    // settings serve the desktop, GSettings elsewhere.
    static ColorSchemeStore& shared();

    // Whether the desktop has this store at all.
    virtual bool exists() const = 0;
    // Asks nothing of the store and never prompts.
    virtual Access access() const = 0;
    // Starts opening our own connection to the store and returns at once; `opened` runs on some thread
    // with whether it opened.
    virtual void open(std::function<void(bool opened)> opened) = 0;
    // Drops our own connection to the store, as a user quitting the store's program would, and returns
    // at once; the next switch opens it again. Nothing of other programs ends.
    virtual void close() = 0;
    // Writes the mode and waits, at most `limitSeconds`, until the store confirms it.
    virtual Outcome write(bool dark, double limitSeconds) = 0;
    // A harmless request that the store must answer: whether it answered within the limit.
    virtual bool ask(double limitSeconds) = 0;

    // The mode the desktop shows, as last seen; Light until the store was first read.
    virtual bool dark() const = 0;
    // Called on the main thread whenever the mode changes, whoever changed it.
    std::function<void(bool dark)> onChange;
};

}  // namespace pelm
