// The only OS-aware code: one thread, two kinds of event, a millisecond tick, the standard
// streams' settings and process exit.
#pragma once

#include <atomic>
#include <cstdint>

struct PlatformEvent;

// An auto-reset event wakes one waiter and clears itself; a manual-reset one stays set until reset.
// nullptr when the system cannot create one.
PlatformEvent* EventCreate(bool manualReset, bool signalled);
void EventSet(PlatformEvent* event);
void EventReset(PlatformEvent* event);
void EventWait(PlatformEvent* event);  // no time limit

// Once at engine start, before the first read: standard input is read as bytes, every byte as it
// came (Windows' C runtime reads text by default, ending the input at a 0x1A byte; the reader
// drops the CR of CR LF itself), and a write to an output whose reader has gone fails instead of
// ending the process (POSIX raises SIGPIPE; Windows already just fails the write). Standard output
// is left as it is: text, lines ending in CR LF on Windows.
void SetUpStandardStreams();

// Starts a detached thread running entry(); used once for the think thread. False when the
// system cannot start one.
bool ThreadStart(void (*entry)());

// Milliseconds from an arbitrary start; only differences are used.
uint64_t TickMs();

// Tests replace the tick with a clock of their own; nullptr restores the real one.
void SetTestClock(uint64_t (*clock)());

// The test clock in place, or nullptr.
extern std::atomic<uint64_t (*)()> TestClock;

// True while a test clock is in place. Inline: the search's statistics ask it on every call.
inline bool TestClockSet() { return TestClock.load(std::memory_order_relaxed) != nullptr; }

// Flushes standard output and leaves at once, without static destructors: the think thread
// may still be searching.
[[noreturn]] void EndProcess(int code);
