#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <new>

#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

struct PlatformEvent {
    HANDLE handle;
};

PlatformEvent* EventCreate(bool manualReset, bool signalled) {
    // Events live as long as the process and are never closed.
    HANDLE handle = CreateEventW(nullptr, manualReset, signalled, nullptr);
    if (!handle) return nullptr;
    return new (std::nothrow) PlatformEvent{handle};
}

void EventSet(PlatformEvent* event) { SetEvent(event->handle); }

void EventReset(PlatformEvent* event) { ResetEvent(event->handle); }

void EventWait(PlatformEvent* event) { WaitForSingleObject(event->handle, INFINITE); }

// A failed write to a closed pipe ends nothing on Windows; standard input leaves text mode.
void SetUpStandardStreams() { _setmode(_fileno(stdin), _O_BINARY); }

using ThreadEntry = void (*)();

static DWORD WINAPI RunThread(LPVOID parameter) {
    ThreadEntry* box = static_cast<ThreadEntry*>(parameter);
    ThreadEntry entry = *box;
    delete box;
    entry();
    return 0;
}

bool ThreadStart(void (*entry)()) {
    // A function pointer does not convert to LPVOID portably, so it travels boxed.
    ThreadEntry* box = new (std::nothrow) ThreadEntry(entry);
    if (!box) return false;
    HANDLE thread = CreateThread(nullptr, 0, RunThread, box, 0, nullptr);
    if (!thread) {
        delete box;
        return false;
    }
    CloseHandle(thread);
    return true;
}

std::atomic<uint64_t (*)()> TestClock{nullptr};

uint64_t TickMs() {
    uint64_t (*clock)() = TestClock.load(std::memory_order_relaxed);
    if (clock) return clock();
    // GetTickCount wraps after 49 days; the 64-bit tick never does.
    return GetTickCount64();
}

void SetTestClock(uint64_t (*clock)()) { TestClock.store(clock, std::memory_order_relaxed); }

void EndProcess(int code) {
    std::fflush(stdout);
    // ExitProcess would run DLL detach code after killing the think thread, which may hold a
    // runtime lock that code needs; nothing is left to clean up, so end at once.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));
}
