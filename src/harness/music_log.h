#pragma once

// "--log-music": each line the music pull writes to the event log, also on standard output with its time
// since the first, "Pelmlight music: t=1.50 pull: ...".

#include <QString>
#include <functional>

namespace pelm::harness {

// What the music pull hands each line to; the first line it is given is at t=0.00.
std::function<void(const QString& text)> musicLineEcho();

}  // namespace pelm::harness
