// Values on one scale: a search's value of a position, a move's score and a window total.
//
// A window of five stones of one player is worth FIVE_WEIGHT times the sum of its position
// weights, at least SCORE_WIN, while every window short of five is worth less than 300 and a
// board holds fewer than 2000 windows. So a total or a score beyond SCORE_DECISIVE, in either
// direction, holds a five, and the search codes its decided positions around SCORE_WIN.
#pragma once

#include <cstdint>

using Value = int32_t;        // a search's value, seen from the player to move
using MoveScore = int32_t;    // what a stone adds to its player's window total
using WindowTotal = int64_t;  // the window total of a board, seen from the engine

constexpr Value SCORE_WIN = 1000000;
constexpr Value SCORE_DECISIVE = 900000;  // beyond it, in either direction, a score is decided
constexpr Value SCORE_NONE = -2000000;    // no move was searched

// The window weight of a five: a won position's value.
constexpr int32_t FIVE_WEIGHT = SCORE_WIN;

// A five completed `plies` plies from now, counting the move that starts the line of play.
constexpr Value WinIn(int plies) { return SCORE_WIN - plies; }
constexpr Value LossIn(int plies) { return -WinIn(plies); }

// How far ahead the five of a decided win lies.
constexpr int PliesToWin(Value score) { return SCORE_WIN - score; }

// Once a move wins `score`, only a win two plies sooner can beat it: the moves after it need
// children searched no deeper than this.
constexpr int FasterWinDepth(Value score) { return PliesToWin(score) - 2; }

// The decided scores the threat checks give without searching.
constexpr Value SCORE_FIVE_NOW = WinIn(1);       // the player completes five
constexpr Value SCORE_OPEN_FOUR_NOW = WinIn(3);  // the player makes an open four
constexpr Value SCORE_TWO_FIVES = LossIn(2);     // the opponent's fives, no block to play
constexpr Value SCORE_TWO_FOURS = LossIn(4);     // open-four threats, no answer to play

constexpr int MAX_SEARCH_DEPTH = 100;
