// Arbitrary bytes through the real command reader and dispatcher, in-process, while the think
// thread plays real turns under a tiny time limit. Besides crashes and sanitizer reports it stops
// on any line that is not a protocol line, on a move off the board, on the think thread claiming
// a taken square while a free one exists, and (as a libFuzzer timeout) on a turn that never ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "core/match.h"
#include "core/output.h"
#include "engine/think.h"
#include "platform/platform.h"
#include "protocol/command.h"
#include "search/time_limit.h"

namespace {

// A turn limit of 20 ms: deep enough to reach the search, short enough for many inputs a second.
constexpr int FUZZ_TIMEOUT_TURN = 120;
constexpr int FUZZ_DEPTH_LIMIT = 6;

std::thread::id mainThread;

[[noreturn]] void Fail(const char* why, const char* line) {
    std::fprintf(stderr, "fuzz_protocol: %s: \"%s\"\n", why, line);
    std::abort();
}

bool StartsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// "x,y" with optional minus signs and nothing else.
bool ParseMove(const char* line, int& x, int& y) {
    int used = 0;
    if (std::sscanf(line, "%d,%d%n", &x, &y, &used) != 2 || line[used] != 0) return false;
    for (const char* c = line; *c; ++c)
        if (!(*c == '-' || *c == ',' || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

// A swap2 answer: one to three squares on the board, one blank apart.
bool IsSwap2Squares(const char* line) {
    int squares = 0;
    for (const char* at = line;; squares++) {
        int x, y, used = 0;
        if (std::sscanf(at, "%d,%d%n", &x, &y, &used) != 2 || !EngineGame.OnBoard({x, y}))
            return false;
        for (const char* c = at; c < at + used; ++c)
            if (!(*c == '-' || *c == ',' || (*c >= '0' && *c <= '9'))) return false;
        at += used;
        if (*at == 0) return squares < 3;
        if (*at != ' ') return false;
        at++;
    }
}

bool BoardHasEmptySquare() {
    return EngineGame.StoneCount() < EngineGame.Width() * EngineGame.Height();
}

void CheckLine(const char* line) {
    static const char* const ERRORS[] = {
        "ERROR size of the board",
        "ERROR bad RECTSTART parameters",
        "ERROR bad coordinates",
        "ERROR opponents's move [",
        "ERROR my move [",
        "ERROR winning move [",
        "ERROR x,y,who or DONE expected after BOARD",
        "ERROR x,y or DONE expected after SWAP2BOARD",
        "ERROR SWAP2BOARD needs 0, 3 or 5 stones",
        "ERROR x,y,who or DONE expected after yxboard",
        "ERROR yxswap2step",
        "ERROR no square to play",
        "ERROR no two squares to play",
    };
    // A board GUI's lines.
    static const char* const GUI_LINES[] = {
        "MESSAGE INFO ",  "MESSAGE REALTIME ", "MESSAGE nbest ", "MESSAGE balance ",
        "MESSAGE SWAP2 ", "MESSAGE Kelo ",     "FORBID ",
    };
    bool thinkThread = std::this_thread::get_id() != mainThread;
    int x, y;
    if (ParseMove(line, x, y)) {
        // The dispatcher echoes only valid squares; the think thread falls back to the centre.
        if (!EngineGame.OnBoard({x, y})) Fail("move off the board", line);
        return;
    }
    if (StartsWith(line, "ERROR ")) {
        for (const char* known : ERRORS)
            if (StartsWith(line, known)) {
                if (thinkThread && StartsWith(line, "ERROR my move [") && BoardHasEmptySquare())
                    Fail("think thread refused its own move with a free square left", line);
                return;
            }
        Fail("unknown error line", line);
    }
    if (std::strcmp(line, "OK") == 0 || std::strcmp(line, "UNKNOWN command") == 0 ||
        std::strcmp(line, AboutText()) == 0 || StartsWith(line, "MESSAGE Evalute: ") ||
        StartsWith(line, "DEBUG "))
        return;
    for (const char* known : GUI_LINES)
        if (StartsWith(line, known)) return;
    if (thinkThread && (std::strcmp(line, "SWAP") == 0 || StartsWith(line, "MESSAGE swap2 ") ||
                        IsSwap2Squares(line)))
        return;
    Fail("not a protocol line", line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mainThread = std::this_thread::get_id();
    StartEngine();
    SetLineSink(CheckLine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetEngine();
    MatchState.depthLimit.store(FUZZ_DEPTH_LIMIT, std::memory_order_relaxed);
    SetTurnTimeout(FUZZ_TIMEOUT_TURN);
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    RunCommandLoop(input);
    // The input may have raised the limit for its last turn: cut that turn (or swap2 answer)
    // short, as a manager's next command would, so every input ends promptly. A move line or an
    // answer is still owed and waited for.
    if (TurnTimeLimit(EngineLimits()) > FUZZ_TIMEOUT_TURN) RequestStop();
    EventWait(IdleEvent);
    return 0;
}
