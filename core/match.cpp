/*
 * Defines the board, match settings and stop flags the engine shares, and resets them together
 * between matches.
 */
#include "core/match.h"

#include <cstring>

int32_t Board[MAX_BOARD_SIDE][MAX_BOARD_SIDE];

MatchStateRecord MatchState = {0, 0, 1, {0, 0}, {0}, {10000}, {1000000000}, {0}, {0}};

std::atomic<int32_t> StopFlag{0};
std::atomic<int32_t> StopRequested{0};

int32_t PlayedRule(int32_t info) {
    // -1 has every bit set and would otherwise pass for renju; here it gives 1.
    if (info < 0) return info & RULE_EXACT_FIVE;
    // Renju is tested before caro, so 13 (8 + 4 + 1) gives 5.
    if (info & RULE_RENJU) return info & (RULE_RENJU | RULE_EXACT_FIVE);
    if (info & RULE_CARO) return info & (RULE_CARO | RULE_EXACT_FIVE);
    return info & RULE_EXACT_FIVE;
}

void ClearBoard() { std::memset(Board, 0, sizeof Board); }

void ResetMatch() {
    ClearBoard();
    // At size 0 OnBoard rejects every square.
    MatchState.width = MatchState.height = 0;
    MatchState.moveCount = 1;
    MatchState.lastOpp = {0, 0};
    MatchState.rule.store(0, std::memory_order_relaxed);
    MatchState.timeoutTurn.store(10000, std::memory_order_relaxed);
    MatchState.timeLeft.store(1000000000, std::memory_order_relaxed);
    MatchState.maxDepth.store(0, std::memory_order_relaxed);
    MatchState.maxNode.store(0, std::memory_order_relaxed);
    StopFlag.store(0, std::memory_order_relaxed);
    StopRequested.store(0, std::memory_order_relaxed);
}

int32_t RenjuBlack = CELL_OWN;

int32_t BlackOfBoard() {
    int stones = 0;
    for (int x = 0; x < MatchState.width; x++)
        for (int y = 0; y < MatchState.height; y++) stones += Board[x][y] != CELL_EMPTY;
    // Takes the own side as next to move: after 2 stones it also moved first, after 3 the opponent
    // did.
    return stones % 2 == 0 ? CELL_OWN : CELL_OPP;
}
