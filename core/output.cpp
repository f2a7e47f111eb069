#include "core/output.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "core/square.h"

static std::mutex writeMutex;
static void (*lineSink)(const char*) = nullptr;

void SetLineSink(void (*sink)(const char* line)) {
    std::lock_guard<std::mutex> lock(writeMutex);
    lineSink = sink;
}

void HoldOutputForExit() { writeMutex.lock(); }

// The longest line: a GUI's forbidden squares, four digits for every square of the largest board.
constexpr int LINE_SIZE = 2048;
static_assert(LINE_SIZE > int(sizeof "FORBID .") + 4 * SQUARE_COUNT);

void WriteLine(const char* format, ...) {
    char line[LINE_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(writeMutex);
    if (lineSink) {
        lineSink(line);
        return;
    }
    // Errors are ignored: when the manager has stopped reading, the line is lost and play goes on.
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
