/*
 * Runs protocol commands inside the test process and returns the lines written for them. A line
 * sink gathers output in one shared list, locked because lines may arrive from another thread.
 */
#include "support/in_process.h"

#include <mutex>
#include <sstream>

#include "core/output.h"
#include "engine/think.h"
#include "platform/platform.h"
#include "protocol/command.h"

namespace {
std::mutex linesMutex;
std::vector<std::string> lines;
bool capturing = false;

void CaptureLine(const char* line) {
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.emplace_back(line);
}
}  // namespace

void CaptureLines() {
    capturing = true;
    SetLineSink(CaptureLine);
}

void StopCapturingLines() {
    capturing = false;
    SetLineSink(nullptr);
}

std::vector<std::string> TakeCapturedLines() {
    std::lock_guard<std::mutex> lock(linesMutex);
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
}

std::vector<std::string> RunInProcess(const std::string& input) {
    StartEngine();
    EventWait(IdleEvent);
    bool wasCapturing = capturing;
    CaptureLines();
    TakeCapturedLines();
    std::istringstream stream(input);
    RunCommandLoop(stream);
    // The command loop can return while a search still runs; waiting for idle lets its last lines
    // in before they are taken.
    EventWait(IdleEvent);
    std::vector<std::string> written = TakeCapturedLines();
    if (!wasCapturing) StopCapturingLines();
    return written;
}
