// Scores are seen from the player to move; wins and losses are coded by their distance.
#pragma once

#include <cstdint>

constexpr int32_t SCORE_WIN = 1000000;
constexpr int32_t SCORE_DECISIVE = 900000;  // beyond it, in either direction, a score is decided
constexpr int32_t SCORE_NONE = -2000000;    // no move was searched

// A five completed `plies` plies from now, counting the move that starts the line of play.
constexpr int32_t WinIn(int plies) { return SCORE_WIN - plies; }
constexpr int32_t LossIn(int plies) { return -WinIn(plies); }

// How far ahead the five of a decided win lies.
constexpr int PliesToWin(int32_t score) { return SCORE_WIN - score; }

// Once a move wins `score`, only a win two plies sooner can beat it: the moves after it need
// children searched no deeper than this.
constexpr int FasterWinDepth(int32_t score) { return PliesToWin(score) - 2; }

// The decided scores the threat checks give without searching.
constexpr int32_t SCORE_FIVE_NOW = WinIn(1);       // the player completes five
constexpr int32_t SCORE_OPEN_FOUR_NOW = WinIn(3);  // the player makes an open four
constexpr int32_t SCORE_TWO_FIVES = LossIn(2);     // the opponent's fives, no block to play
constexpr int32_t SCORE_TWO_FOURS = LossIn(4);     // open-four threats, no answer to play

constexpr int MAX_SEARCH_DEPTH = 100;
