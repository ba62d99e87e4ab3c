#pragma once

// Whether every page of the settings panel, in each of the states that change its height, and the
// sidebar fit the panel's body: each is laid out off screen at the designed scale and measured.

#include <QStringList>

namespace pelm {
class SettingsModel;
class Updates;
}  // namespace pelm

namespace pelm::harness {

// "<what>: needs <height> of 420 pt: fits" (or "TOO TALL"), one line each; what it changed to measure
// is put back.
QStringList paneCheck(SettingsModel& model, Updates& updates);

}  // namespace pelm::harness
