#pragma once

#include <string_view>

class QString;

namespace pelm {

// The system log: one line each on standard error, written whole and at once.
void systemLog(std::string_view line);
void systemLog(const QString& line);
inline void systemLog(const char* line) {
    systemLog(std::string_view(line));
}

// Standard output for the lines others read: each call writes its text and a line feed and flushes.
void printLine(std::string_view line);
void printLine(const QString& line);
inline void printLine(const char* line) {
    printLine(std::string_view(line));
}

}  // namespace pelm
