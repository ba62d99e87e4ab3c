#pragma once

// For the few checks of what a process registers once and keeps (the bundle's fonts, and the panel's style
// that takes its sizes from them): they run in a new process of this test program, whatever the tests
// before them in this one registered.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace pelm {

// In the new process: runs `check`, tells its failures on standard error, which the first process shows, and
// ends at once, leaving the process's objects to the system.
[[noreturn]] inline void checkAndEnd(const std::function<void()>& check) {
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        check();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const auto& result = results.GetTestPartResult(i);
        if (!result.failed()) continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.summary());
    }
    std::_Exit(failed ? 1 : 0);
}

// Runs `check` in a new process of this test program, started afresh, and fails where `check` did, with
// its failures.
inline void inFreshProcess(const std::function<void()>& check) {
    // Started anew from the program's own file, not copied from this process with what it has registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkAndEnd(check), ::testing::ExitedWithCode(0), "");
}

}  // namespace pelm
