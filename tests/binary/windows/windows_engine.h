// The cross-built Windows engines under wine, driven through pipes as the real binary is: commands
// go in with CR LF and every answer must come back as a whole CR LF line (standard output in text
// mode). The native Linux engine of the same tree and brain is driven the same way, with LF, for
// comparison.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/engine_process.h"

// One Windows executable and the wine that runs it: the 32-bit one under the 32-bit wine in a
// win32 prefix, the 64-bit one under wine64 in a win64 prefix. Each of the two brains has both.
struct WindowsBuild {
    std::string name;  // x86, x64, plus_x86 or plus_x64: the tests' parameter
    std::string wine;
    std::string exe;
    std::string prefix;
    std::string arch;    // WINEARCH
    bool plus;           // pbrain-kelo-plus
    std::string native;  // the Linux executable of the same brain, for comparison

    std::string AboutName() const { return plus ? "Kelo Plus" : "kelo"; }
};

// A build is shown by its name in the tests' names and messages.
inline void PrintTo(const WindowsBuild& build, std::ostream* out) { *out << build.name; }

// The executables the build was configured with (KELO_WINDOWS_EXE32, KELO_WINDOWS_EXE64,
// KELO_WINDOWS_PLUS_EXE32, KELO_WINDOWS_PLUS_EXE64).
std::vector<WindowsBuild> WindowsBuilds();

// The tests' parameter name of a build.
struct WindowsBuildName {
    std::string operator()(const testing::TestParamInfo<WindowsBuild>& info) const {
        return info.param.name;
    }
};

// Generous deadlines: wine starts slower than the native engine, and the 32-bit one searches
// slower.
constexpr int READ_MS = 30000;

using Clock = std::chrono::steady_clock;
int RemainingMs(Clock::time_point deadline);

bool Contains(const std::vector<std::string>& lines, const std::string& prefix);

// The lines without the speed figures, the only ones that differ between two equal searches.
std::vector<std::string> WithoutSpeed(std::vector<std::string> lines);

// One engine, native or under wine; lines are read without their line ending.
class Engine {
public:
    static std::unique_ptr<Engine> Windows(const WindowsBuild& build);
    // The Linux executable of the build's brain.
    static std::unique_ptr<Engine> Native(const WindowsBuild& build);

    // Sends the line with the platform's line ending; the bytes of the line go as they are.
    void Send(const std::string& line);

    // The next line, nullopt at the deadline or the end of output. A Windows engine's line that
    // does not end in CR fails the test.
    std::optional<std::string> Line(int timeoutMs);

    // Every line up to and including the next move line; nullopt when the deadline passes.
    std::optional<std::vector<std::string>> Turn(int timeoutMs);

    // Every line until output ends or the deadline passes.
    std::vector<std::string> AllLines(int timeoutMs);

    // Reads until a line that begins with prefix; fails on a move line or the deadline.
    void ExpectBeforeMove(const std::string& prefix, int timeoutMs);

    EngineProcess process;

private:
    Engine(const std::vector<std::string>& command, bool windows);
    bool windows;
};
