/*
 * Plays stones and swaps colours on a position and an order passed in, counting moves in the
 * shared MatchState. SwapColours turns the board alone, so FollowTurnColours turns the order after
 * it to keep the two in agreement.
 */
#include "engine/order.h"

#include "core/match.h"

void PlayStone(Position& board, PlayOrder& order, Square s, Player p) {
    board.Set(s, StoneOf(p));
    order.Stone(p);
    MatchState.moveCount++;
}

void SwapColours(Position& pos) {
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++) {
            Cell cell = pos.At({x, y});
            if (cell == CELL_OWN || cell == CELL_OPP)
                pos.Set({x, y}, cell == CELL_OWN ? CELL_OPP : CELL_OWN);
        }
}

void FollowTurnColours(Position& pos, PlayOrder& order) {
    if (!order.Opened()) return;
    Player turnColour = pos.StoneCount() % 2 == 0 ? order.Black() : ~order.Black();
    if (turnColour == Player::OPPONENT) return;
    SwapColours(pos);
    order.SwapSides();
}
