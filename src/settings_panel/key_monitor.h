#pragma once

// A watch on every key press that reaches the program, ahead of the focused control: the handler may
// swallow a key so that no control sees it. It holds for as long as the monitor lives. Main thread only.

#include <QObject>
#include <functional>
#include <memory>

#include "system/hot_key.h"

namespace pelm {

class KeyMonitor : public QObject {
  public:
    // `handler` gets each press the key table knows, without presses of the modifier keys themselves;
    // it returns whether to swallow the press.
    explicit KeyMonitor(std::function<bool(const HotKey::KeyPress&)> handler);
    ~KeyMonitor() override;
    KeyMonitor(const KeyMonitor&) = delete;
    KeyMonitor& operator=(const KeyMonitor&) = delete;

    // Ends the watch now and frees the monitor once the event it may be handling is done.
    static void dispose(std::unique_ptr<KeyMonitor> monitor);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool(const HotKey::KeyPress&)> handler_;
};

}  // namespace pelm
