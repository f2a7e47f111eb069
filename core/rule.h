// The rule a game is played by, decoded once from the INFO rule value.
#pragma once

#include <cstdint>

enum class Rule : int32_t {
    FREESTYLE,   // five or more in a row
    EXACT_FIVE,  // exactly five
    CARO,        // six or more, or exactly five not closed at both ends by the other player
    CARO_EXACT,  // exactly five, not closed at both ends by the other player
    RENJU,       // black exactly five and no forbidden square, white five or more
};

// INFO rule is a sum of bits: 1 exactly five, 2 continuous game, 4 renju, 8 caro.
constexpr int32_t RULE_BIT_EXACT_FIVE = 1;
constexpr int32_t RULE_BIT_RENJU = 4;
constexpr int32_t RULE_BIT_CARO = 8;

// The bits of an INFO rule value that change the play: renju, else caro, each with or without
// exact five, else exact five or freestyle. Renju plays the same with or without the exact-five
// bit; other bits are ignored, and a negative value keeps only its exact-five bit, as the engine
// always read it. A board GUI numbers its rules 0 freestyle, 1 exact five, 2 renju: with
// `guiNumbering`, 2 is renju, and every other value reads as bits.
Rule PlayedRule(int32_t info, bool guiNumbering = false);

// The rule value a board GUI sends for renju.
constexpr int32_t GUI_RULE_RENJU = 2;

constexpr bool IsCaro(Rule rule) { return rule == Rule::CARO || rule == Rule::CARO_EXACT; }
constexpr bool IsRenju(Rule rule) { return rule == Rule::RENJU; }

// Whether fives must be exactly five for a player, who is renju's black or not.
constexpr bool ExactFiveFor(Rule rule, bool black) {
    return rule == Rule::RENJU ? black : rule == Rule::EXACT_FIVE || rule == Rule::CARO_EXACT;
}
