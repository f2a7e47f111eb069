/*
 * Serves commands from standard input, then takes the output lock before exiting.
 */
#include <iostream>

#include "platform/platform.h"
#include "protocol/command.h"
#include "protocol/think.h"

int main() {
    StartEngine();
    RunCommandLoop(std::cin);
    HoldOutputForExit();
    EndProcess(0);
}
