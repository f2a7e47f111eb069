/*
 * Selects the plus brain before starting the engine, then serves standard input until the loop
 * returns.
 */
#include <iostream>

#include "core/output.h"
#include "engine/brain.h"
#include "engine/think.h"
#include "platform/platform.h"
#include "protocol/command.h"

int main() {
    SelectBrain(Brain::PLUS);
    StartEngine();
    RunCommandLoop(std::cin);
    HoldOutputForExit();
    EndProcess(0);
}
