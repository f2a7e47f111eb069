// Reading the protocol's lines: one line of input, its words and its numbers.
#pragma once

#include <iosfwd>

#include "core/square.h"

constexpr int COMMAND_LINE_SIZE = 256;  // 255 characters and the terminating zero

enum DispatchResult { DISPATCH_CONTINUE, DISPATCH_END };

// Reads one line of input into `line`, cut to its first 255 characters, a trailing carriage
// return dropped; false at end of input.
bool ReadCommandLine(std::istream& input, char (&line)[COMMAND_LINE_SIZE]);

// Parses a decimal integer as "%d" does: leading white space, optional sign, at least one digit.
// Values beyond 32 bits saturate. Returns the text after the number, or nullptr.
const char* ParseInt(const char* text, int& value);

const char* SkipSpace(const char* text);

// The argument after a matched word, or nullptr when the line does not start with the word
// (lower case; the line's case does not matter).
const char* MatchWord(const char* line, const char* word);

// Whether the text is the word, in any case.
bool EqualsIgnoringCase(const char* text, const char* word);

// "%d,%d": the comma must follow the first number directly. Returns the text after the pair, or
// nullptr.
const char* ReadPair(const char* text, Square& square);
