// Command reader and dispatcher: the main thread's side of the brain protocol.
#pragma once

#include <iosfwd>

#include "protocol/reading.h"

// The ABOUT line of the selected brain.
const char* AboutText();

// Interprets one command line; BOARD, SWAP2BOARD and a board GUI's listings are read from the
// same input.
// DISPATCH_END after END and at end of input.
DispatchResult DispatchCommand(const char* line, std::istream& input);

// Reads and dispatches until END or end of input; the caller then ends the process.
void RunCommandLoop(std::istream& input);
