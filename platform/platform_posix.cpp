#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/platform.h"

struct PlatformEvent {
    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset;
    bool signalled;
};

PlatformEvent* EventCreate(bool manualReset, bool signalled) {
    // Events live as long as the process and are never closed.
    PlatformEvent* event = new (std::nothrow) PlatformEvent;
    if (!event) return nullptr;
    event->manualReset = manualReset;
    event->signalled = signalled;
    return event;
}

void EventSet(PlatformEvent* event) {
    {
        // Changing the flag under the mutex keeps a waiter from missing it between its check and
        // its sleep.
        std::lock_guard<std::mutex> lock(event->mutex);
        event->signalled = true;
    }
    // Read without the lock, which works because manualReset never changes after EventCreate.
    if (event->manualReset)
        event->changed.notify_all();
    else
        event->changed.notify_one();
}

void EventReset(PlatformEvent* event) {
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = false;
}

void EventWait(PlatformEvent* event) {
    std::unique_lock<std::mutex> lock(event->mutex);
    // The predicate covers spurious wakeups and returns at once if the event is already set.
    event->changed.wait(lock, [event] { return event->signalled; });
    // The lock is held again here, so one waiter alone consumes the signal; two sets before a wait
    // release just one.
    if (!event->manualReset) event->signalled = false;
}

// POSIX reads bytes already.
void SetUpStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

bool ThreadStart(void (*entry)()) {
    try {
        // Without detach, destroying the still joinable temporary would call std::terminate.
        std::thread(entry).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

std::atomic<uint64_t (*)()> TestClock{nullptr};

uint64_t TickMs() {
    uint64_t (*clock)() = TestClock.load(std::memory_order_relaxed);
    if (clock) return clock();
#ifdef CLOCK_MONOTONIC_COARSE
    // The search reads the tick after every child. The coarse clock ticks every few
    // milliseconds, as GetTickCount does on Windows, at a fifth of the cost of the exact one.
    timespec now;
    // On failure control falls through to the steady clock below.
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
#endif
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTestClock(uint64_t (*clock)()) { TestClock.store(clock, std::memory_order_relaxed); }

void EndProcess(int code) {
    std::fflush(stdout);
    std::_Exit(code);
}
