/*
 * Drives one engine process from START to a zero exit code, with a time limit on each step.
 */
#include <gtest/gtest.h>

#include "support/engine_process.h"

TEST(ProtocolSmoke, BeginThenEnd) {
    EngineProcess engine;
    engine.SendLine("START 15");
    EXPECT_EQ(engine.ReadLine(ScaledMs(2000)), "OK");
    engine.SendLine("BEGIN");
    EXPECT_EQ(engine.ReadLine(ScaledMs(2000)), "7,7");
    engine.SendLine("END");
    EXPECT_EQ(engine.WaitExit(ScaledMs(2000)), 0);
}
