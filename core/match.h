// The one position, the one set of match settings and the renju colour the whole engine shares.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/square.h"

constexpr int32_t CELL_EMPTY = 0;
constexpr int32_t CELL_OWN = 1;
constexpr int32_t CELL_OPP = 2;
constexpr int32_t CELL_WIN = 3;  // fills its square but belongs to neither player

// Cells are addressed [x][y]; only x < width, y < height is in play, the rest stays empty.
extern int32_t Board[MAX_BOARD_SIDE][MAX_BOARD_SIDE];

// INFO rule is a sum of bits: 1 exactly five, 2 continuous game, 4 renju, 8 caro.
constexpr int32_t RULE_EXACT_FIVE = 1;
constexpr int32_t RULE_RENJU = 4;
constexpr int32_t RULE_CARO = 8;

// The bits of an INFO rule value that change the play: renju, else caro, each with or without
// exact five, else exact five or freestyle. Other bits are ignored, and a negative value keeps
// only its exact-five bit, as the engine always read it.
int32_t PlayedRule(int32_t info);

// Caro, with or without exact five, in a rule as PlayedRule gives it.
inline bool CaroRule(int32_t rule) { return !(rule & RULE_RENJU) && (rule & RULE_CARO); }

struct MatchStateRecord {
    int32_t width;  // 0 until a size is set
    int32_t height;
    int32_t moveCount;
    Square lastOpp;
    // Written by INFO while a search may be reading them.
    std::atomic<int32_t> rule;  // as PlayedRule gives it
    std::atomic<int32_t> timeoutTurn;
    std::atomic<int32_t> timeLeft;
    std::atomic<int32_t> maxDepth;  // INFO max_depth and max_node; 0 or less: no limit
    std::atomic<int32_t> maxNode;
};

extern MatchStateRecord MatchState;

// 1 asks a running search to stop as soon as it looks.
extern std::atomic<int32_t> StopFlag;

// 1 once the main thread has asked the think thread to stop, until it next hands over a swap2
// listing. No search sets it, unlike StopFlag, so a run of several searches can tell a stop
// request from one search's own time out. A stop sets it before StopFlag, both sequentially
// consistent, and the think thread clears StopFlag before it reads this.
extern std::atomic<int32_t> StopRequested;

inline int OtherPlayer(int player) { return player == CELL_OWN ? CELL_OPP : CELL_OWN; }

// Under renju, the player who moved first. The think thread and the root search set it from the
// board as they start, whatever the rule is then, so that a rule sent during the search meets the
// right colour.
extern int32_t RenjuBlack;

// CELL_OWN when the board holds an even number of stones, winning-line stones included.
int32_t BlackOfBoard();

// Whether the rule in force restricts `player`: renju, and the player is black.
inline bool RestrictedPlayer(int player) {
    return player == RenjuBlack && (MatchState.rule.load(std::memory_order_relaxed) & RULE_RENJU);
}

inline bool OnBoard(Square s) {
    return s.x >= 0 && s.y >= 0 && s.x < MatchState.width && s.y < MatchState.height;
}

// Empties every cell of the storage, also outside the corner in play.
void ClearBoard();

// Back to the state of a fresh process (no size, default settings, empty board). For tests and
// fuzzers that drive the engine in-process; call only while the engine is idle.
void ResetMatch();
