// Command reader and dispatcher: the main thread's side of the brain protocol.
#pragma once

#include <iosfwd>

constexpr int COMMAND_LINE_SIZE = 256;  // 255 characters and the terminating zero

extern const char* const ABOUT_TEXT;

// Reads one line of input into `line`, cut to its first 255 characters, a trailing carriage
// return dropped; false at end of input.
bool ReadCommandLine(std::istream& input, char (&line)[COMMAND_LINE_SIZE]);

enum DispatchResult { DISPATCH_CONTINUE, DISPATCH_END };

// Interprets one command line; BOARD and SWAP2BOARD read their listings from the same input.
// DISPATCH_END after END and at end of input.
DispatchResult DispatchCommand(const char* line, std::istream& input);

// Reads and dispatches until END or end of input; the caller then ends the process.
void RunCommandLoop(std::istream& input);

// Parses a decimal integer as "%d" does: leading white space, optional sign, at least one digit.
// Values beyond 32 bits saturate. Returns the text after the number, or nullptr.
const char* ParseInt(const char* text, int& value);
