// The engine's output: every line it writes, from either thread, goes through WriteLine.
#pragma once

// Writes one whole line, printf-style, followed by a newline, and flushes at once.
// Both threads call it; lines never interleave.
void WriteLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Takes the output lock for good: called just before the process ends, so that the think thread
// cannot leave half a line behind.
void HoldOutputForExit();

// Tests and tools may take the lines instead of standard output; nullptr restores stdout.
void SetLineSink(void (*sink)(const char* line));
