/*
 * Writes each line with its line feed in one piece under a lock shared by both streams, then
 * flushes, so lines from different threads do not mix.
 */
#include "platform/system_log.h"

#include <QString>
#include <cstdio>
#include <mutex>
#include <string>

namespace pelm {
namespace {

std::mutex& outputLock() {
    // Made on first use, so logging works even during static initialisation.
    static std::mutex lock;
    return lock;
}

void writeLine(std::FILE* stream, std::string_view line) {
    std::string whole(line);
    whole.push_back('\n');
    const std::lock_guard guard(outputLock());
    std::fwrite(whole.data(), 1, whole.size(), stream);
    std::fflush(stream);
}

}  // namespace

void systemLog(std::string_view line) {
    writeLine(stderr, line);
}
void systemLog(const QString& line) {
    writeLine(stderr, line.toStdString());
}
void printLine(std::string_view line) {
    writeLine(stdout, line);
}
void printLine(const QString& line) {
    writeLine(stdout, line.toStdString());
}

}  // namespace pelm
