/*
 * Runs a program as a child process with its standard input and output joined to two pipes, and
 * lets a test talk to it in lines. Output bytes collect in one buffer: ReadLine cuts whole lines
 * from it, ReadUntil repeats ReadLine, and Quiet looks there before it polls the pipe. The end of
 * output and the exit code are remembered once seen, so later calls answer from them instead of
 * asking the system again.
 */
#include "harness/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <stdexcept>

#ifndef KELO_BINARY
#error "KELO_BINARY must name the engine binary"
#endif

namespace {
using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}
}  // namespace

// The factor can only lengthen a deadline: 2000 ms at 2.5 gives 5000, while 0.5, or text that atof
// reads as 0, leaves 2000.
int ScaledMs(int ms) {
    const char* scale = std::getenv("KELO_TEST_TIME_SCALE");
    double factor = scale ? std::atof(scale) : 1.0;
    if (factor < 1.0) factor = 1.0;
    return static_cast<int>(ms * factor);
}

bool IsMoveLine(const std::string& line) {
    // Built once, on the first call. The whole line must match: "7,-1" does, "7,7 ok" does not.
    static const std::regex move("-?[0-9]+,-?[0-9]+");
    return std::regex_match(line, move);
}

bool TestingPlusBrain() {
    const char* brain = std::getenv("KELO_TEST_BRAIN");
    return brain && std::string(brain) == "plus";
}

std::string TestEngineName() { return TestingPlusBrain() ? "Kelo Plus" : "kelo"; }

// KELO_TEST_ENGINE runs a test program against another executable; KELO_TEST_BRAIN=plus against
// pbrain-kelo-plus.
static std::string DefaultBinary() {
    const char* other = std::getenv("KELO_TEST_ENGINE");
    // A variable set to the empty string counts as unset.
    if (other && *other) return other;
    return TestingPlusBrain() ? KELO_PLUS_BINARY : KELO_BINARY;
}

EngineProcess::EngineProcess(const std::string& path, void (*inChild)())
    : EngineProcess(std::vector<std::string>{path.empty() ? DefaultBinary() : path}, inChild) {}

EngineProcess::EngineProcess(const std::vector<std::string>& command, void (*inChild)()) {
    // Points into the strings of command and is filled before the fork, so the child allocates
    // nothing between fork and execv.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    int in[2], out[2];
    // Close-on-exec: a pipe end inherited by another engine would keep a closed pipe open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The copies made by dup2 do not inherit close-on-exec, so descriptors 0 and 1 stay open
        // in the new program.
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // The engine starts as a manager would start it, not with this process's ignored SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        if (inChild) inChild();
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    close(in[0]);
    // While this process held a write end, reading would never report the end of output.
    close(out[1]);
    toChild = in[1];
    fromChild = out[0];
    // Writing to an engine that has exited then fails with EPIPE instead of killing the test
    // program; the setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
}

EngineProcess::~EngineProcess() {
    if (toChild >= 0) close(toChild);
    // A known exit code means the child was already reaped, and its pid may belong to another
    // process by now.
    if (!exitCode && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (fromChild >= 0) close(fromChild);
}

void EngineProcess::Send(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(toChild, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the engine has gone; the test's reads will tell
        done += static_cast<size_t>(n);
    }
}

void EngineProcess::SendLine(const std::string& line) { Send(line + "\n"); }

void EngineProcess::CloseInput() {
    if (toChild >= 0) close(toChild);
    toChild = -1;
}

void EngineProcess::CloseOutput() {
    if (fromChild >= 0) close(fromChild);
    fromChild = -1;
    pending.clear();
    outputClosed = true;
}

std::optional<std::string> EngineProcess::ReadLine(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t newline = pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return line;
        }
        // Checked after the buffer, so complete lines received before the end are still handed
        // out; a last piece without a newline is not.
        if (outputClosed) return std::nullopt;
        pollfd fd{fromChild, POLLIN, 0};
        int ready = poll(&fd, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[4096];
        ssize_t n = read(fromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            outputClosed = true;
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
    }
}

std::optional<std::string> EngineProcess::ReadUntil(bool (*isLast)(const std::string&),
                                                    int timeoutMs, std::string* before) {
    // One deadline covers all the lines, so steady output cannot extend the wait.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::optional<std::string> line = ReadLine(RemainingMs(deadline));
        if (!line) return std::nullopt;
        if (isLast(*line)) return line;
        if (before) *before += *line + "\n";
    }
}

std::optional<int> EngineProcess::WaitExit(int timeoutMs) {
    if (exitCode) return exitCode;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // Death by a signal becomes 128 plus its number, as in shells: SIGKILL, 9, gives 137.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode;
        }
        if (RemainingMs(deadline) == 0) return std::nullopt;
        usleep(2000);
    }
}

bool EngineProcess::Quiet(int timeoutMs) {
    if (pending.find('\n') != std::string::npos) return false;
    pollfd fd{fromChild, POLLIN, 0};
    if (outputClosed) return pending.empty();
    return poll(&fd, 1, timeoutMs) == 0;
}
