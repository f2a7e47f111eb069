// Drives the real command reader and dispatcher inside the test process.
#pragma once

#include <string>
#include <vector>

// Engine lines go to a buffer instead of standard output until StopCapturingLines().
void CaptureLines();
void StopCapturingLines();
std::vector<std::string> TakeCapturedLines();  // and empties the buffer

// Starts the engine if needed, feeds the text to the reader and dispatcher, waits until a turn it
// started has been answered, and returns the lines written meanwhile. Capture stays on afterwards
// only if it was on before.
std::vector<std::string> RunInProcess(const std::string& input);
