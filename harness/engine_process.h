// Runs the real pbrain-kelo through pipes. Every read has a deadline, so no test can hang.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class EngineProcess {
public:
    // Starts the binary (KELO_TEST_ENGINE from the environment, else pbrain-kelo-plus under
    // KELO_TEST_BRAIN=plus, else pbrain-kelo). inChild, if given, runs in the new process just
    // before the program starts (async-signal-safe calls only), e.g. to set resource limits.
    explicit EngineProcess(const std::string& path = "", void (*inChild)() = nullptr);
    // Runs a program by path with its arguments, e.g. {"/usr/lib/wine/wine64", "x.exe"}.
    explicit EngineProcess(const std::vector<std::string>& command, void (*inChild)() = nullptr);
    ~EngineProcess();  // kills the process if it still runs

    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    void Send(const std::string& text);      // raw bytes, no newline added
    void SendLine(const std::string& line);  // appends "\n"
    void CloseInput();
    // Stops reading, as a manager that has gone: the engine's next write finds no reader.
    void CloseOutput();

    // The next output line without its newline; nullopt when the deadline passes or output ends.
    std::optional<std::string> ReadLine(int timeoutMs);

    // Lines up to and including the first one for which isLast is true; nullopt on deadline.
    // A move line ("x,y") ends a turn: IsMoveLine is the usual isLast.
    std::optional<std::string> ReadUntil(bool (*isLast)(const std::string&), int timeoutMs,
                                         std::string* before = nullptr);

    // Exit code once the process has ended, nullopt if it still runs at the deadline.
    std::optional<int> WaitExit(int timeoutMs);

    // True when no output line is waiting (or arrives within timeoutMs).
    bool Quiet(int timeoutMs);

    // The process, for reading what /proc says of it.
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string pending;
    bool outputClosed = false;
    std::optional<int> exitCode;
};

bool IsMoveLine(const std::string& line);

// Whether the engine under test is the plus brain (KELO_TEST_BRAIN=plus, set for the programs run
// against pbrain-kelo-plus), and the name its ABOUT line gives.
bool TestingPlusBrain();
std::string TestEngineName();

// Deadlines scale with KELO_TEST_TIME_SCALE (sanitized builds run slower).
int ScaledMs(int ms);
