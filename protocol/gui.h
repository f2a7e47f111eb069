// A board GUI's commands (Yixin-Board's protocol): its settings, stop, positions set without a
// move, the forbidden squares, its analyses and swap2 steps, and the commands of features the
// engine does not have, taken so that the GUI stays usable and its log readable.
#pragma once

#include <iosfwd>

#include "protocol/reading.h"

// INFO show_detail: on, the engine is driven by a GUI for the rest of the process and writes the
// GUI's realtime lines of every search; off, it writes none.
void ShowDetail(bool on);

// True when the line is one of the GUI's commands, now handled; `result` then tells whether the
// input ended inside its listing.
bool DispatchGuiCommand(const char* line, std::istream& input, DispatchResult& result);
