/*
 * Runs an engine program as a child process and reads its output line by line, so tests can treat
 * a wine build and a native build alike. WindowsBuilds gives the configured builds.
 * Engine::Windows prepares the wine prefix before it launches the executable through env, while
 * Engine::Native starts its program directly. After that the windows flag alone decides the line
 * endings. Turn, AllLines and ExpectBeforeMove all read through Line, and each turns its timeout
 * into one deadline shared by all its reads.
 */
#include "windows_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#if !defined(KELO_BINARY) || !defined(KELO_PLUS_BINARY) || !defined(KELO_WINE32) ||          \
    !defined(KELO_WINDOWS_EXE32) || !defined(KELO_WINE64) || !defined(KELO_WINDOWS_EXE64) || \
    !defined(KELO_WINDOWS_PLUS_EXE32) || !defined(KELO_WINDOWS_PLUS_EXE64) ||                \
    !defined(KELO_WINE_PREFIXES)
#error "KELO_(PLUS_)BINARY, KELO_WINE32/64, KELO_WINDOWS_(PLUS_)EXE32/64, KELO_WINE_PREFIXES needed"
#endif

namespace {

// Creating a wine prefix takes many seconds on a fresh machine; later starts take one or two.
const int PREFIX_MS = 240000;

// The environment wine runs in: its own prefix per build, no debug lines, no menu entries.
std::vector<std::string> WineCommand(const WindowsBuild& build, const std::string& program) {
    // env sets the variables for the child alone, so the test process and native engines keep
    // their own environment.
    return {"/usr/bin/env",
            "WINEPREFIX=" + build.prefix,
            "WINEARCH=" + build.arch,
            "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=winemenubuilder.exe=d",
            build.wine,
            program};
}

// Once per prefix and process: creates the prefix unless it exists already.
void PrepareWine(const WindowsBuild& build) {
    static std::set<std::string> prepared;
    // Builds of the same bitness share a prefix, so plus_x86 returns here once x86 has run. The
    // entry is made before the work, so a failed creation is not tried again in this process.
    if (!prepared.insert(build.prefix).second) return;
    std::filesystem::path prefix(build.prefix);
    // The registry file marks a created prefix; a bare folder does not count.
    if (std::filesystem::exists(prefix / "system.reg")) return;
    // Wine makes the prefix's folder, but not the folders above it.
    std::filesystem::create_directories(prefix.parent_path());
    EngineProcess boot(WineCommand(build, "wineboot"));
    boot.CloseInput();
    ASSERT_EQ(boot.WaitExit(ScaledMs(PREFIX_MS)), 0)
        << build.wine << " could not create its prefix " << build.prefix;
}

}  // namespace

std::vector<WindowsBuild> WindowsBuilds() {
    std::vector<WindowsBuild> builds;
    std::string win32 = std::string(KELO_WINE_PREFIXES) + "/win32";
    std::string win64 = std::string(KELO_WINE_PREFIXES) + "/win64";
    // The macros must all be defined, but one may be an empty string: its first character is then
    // the terminating zero and the build is left out.
    if (*KELO_WINDOWS_EXE32)
        builds.push_back(
            {"x86", KELO_WINE32, KELO_WINDOWS_EXE32, win32, "win32", false, KELO_BINARY});
    if (*KELO_WINDOWS_EXE64)
        builds.push_back(
            {"x64", KELO_WINE64, KELO_WINDOWS_EXE64, win64, "win64", false, KELO_BINARY});
    if (*KELO_WINDOWS_PLUS_EXE32)
        builds.push_back({"plus_x86", KELO_WINE32, KELO_WINDOWS_PLUS_EXE32, win32, "win32", true,
                          KELO_PLUS_BINARY});
    if (*KELO_WINDOWS_PLUS_EXE64)
        builds.push_back({"plus_x64", KELO_WINE64, KELO_WINDOWS_PLUS_EXE64, win64, "win64", true,
                          KELO_PLUS_BINARY});
    return builds;
}

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline 5 ms in the past gives 0, not -5, so callers never pass on a negative timeout.
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

bool Contains(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

std::vector<std::string> WithoutSpeed(std::vector<std::string> lines) {
    std::erase_if(lines,
                  [](const std::string& line) { return line.rfind("DEBUG Speed:", 0) == 0; });
    return lines;
}

std::unique_ptr<Engine> Engine::Windows(const WindowsBuild& build) {
    PrepareWine(build);
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<Engine>(new Engine(WineCommand(build, build.exe), true));
}

std::unique_ptr<Engine> Engine::Native(const WindowsBuild& build) {
    return std::unique_ptr<Engine>(new Engine(std::vector<std::string>{build.native}, false));
}

Engine::Engine(const std::vector<std::string>& command, bool windows)
    : process(command), windows(windows) {}

void Engine::Send(const std::string& line) { process.Send(line + (windows ? "\r\n" : "\n")); }

std::optional<std::string> Engine::Line(int timeoutMs) {
    std::optional<std::string> line = process.ReadLine(timeoutMs);
    if (!line || !windows) return line;
    // The empty test must come first, since back() on an empty string is undefined. The failure is
    // recorded without ending the read. A blank line arrives as a lone CR and becomes empty below.
    if (line->empty() || line->back() != '\r') {
        ADD_FAILURE() << "line without CR: " << *line;
        return line;
    }
    line->pop_back();
    return line;
}

std::optional<std::vector<std::string>> Engine::Turn(int timeoutMs) {
    // With 30000 ms, a first line that takes 10000 leaves at most 20000 for the rest.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::string> lines;
    for (;;) {
        std::optional<std::string> line = Line(RemainingMs(deadline));
        if (!line) return std::nullopt;
        lines.push_back(*line);
        if (IsMoveLine(*line)) return lines;
    }
}

std::vector<std::string> Engine::AllLines(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::string> lines;
    while (std::optional<std::string> line = Line(RemainingMs(deadline))) lines.push_back(*line);
    // The result looks the same whether output ended or time ran out.
    return lines;
}

void Engine::ExpectBeforeMove(const std::string& prefix, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::optional<std::string> line = Line(RemainingMs(deadline));
        ASSERT_TRUE(line) << "no line beginning with " << prefix;
        // Tested before the move check, so a prefix may match the move line itself. Lines passed
        // over are consumed and cannot be read again.
        if (line->rfind(prefix, 0) == 0) return;
        ASSERT_FALSE(IsMoveLine(*line)) << "the turn ended before " << prefix;
    }
}
