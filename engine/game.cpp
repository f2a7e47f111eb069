/*
 * Keeps a position and its order of play in step: a player's stone enters both, and a colour swap
 * turns both. The order remembers just the opener, which outlasts take-backs until the board is
 * empty. Black is therefore told in two ways, from the opener for the GUI's marks and from the
 * stone count for a search.
 */
#include "engine/game.h"

#include "core/match.h"
#include "position/forbidden.h"

Game::Game() { board.FollowRule(&MatchState.rule); }

void Game::NewGame(int width, int height) {
    board.Resize(width, height);
    order.Clear();
    moveCount = 1;
}

bool Game::SameStones(const Game& other) const {
    // Sizes first, so that the loop reads no square outside the other board.
    if (Width() != other.Width() || Height() != other.Height()) return false;
    for (int x = 0; x < Width(); x++)
        for (int y = 0; y < Height(); y++)
            if (At({x, y}) != other.At({x, y})) return false;
    return true;
}

bool Game::Receive(Square s, Cell who) {
    if (!board.IsEmpty(s)) return false;
    board.Set(s, who);
    if (who == CELL_WIN) return true;
    order.Stone(OwnerOf(who));
    moveCount++;
    if (who == CELL_OPP) lastOpp = s;
    return true;
}

void Game::Play(Square s, Player p) {
    board.Set(s, StoneOf(p));
    order.Stone(p);
    moveCount++;
}

bool Game::TakeBack(Square s) {
    if (board.IsEmpty(s)) return false;
    board.Set(s, CELL_EMPTY);
    if (board.StoneCount() == 0) order.Clear();
    return true;
}

void Game::SwapColours() {
    for (int x = 0; x < board.Width(); x++)
        for (int y = 0; y < board.Height(); y++) {
            Cell cell = board.At({x, y});
            if (cell == CELL_OWN || cell == CELL_OPP)
                board.Set({x, y}, cell == CELL_OWN ? CELL_OPP : CELL_OWN);
        }
    order.SwapSides();
}

void Game::PlayColour(bool black) {
    // With black wanted and the opponent as opener, false != true swaps; a second call finds true
    // != true and changes nothing.
    if ((order.Black() == Player::ENGINE) != black) SwapColours();
}

void Game::FollowTurnColours() {
    if (!order.Opened()) return;
    // With the engine as opener, four stones give the engine's colour to the coming stone, so the
    // sides change; three give the opponent's, and nothing moves.
    Player turnColour = board.StoneCount() % 2 == 0 ? order.Black() : ~order.Black();
    if (turnColour == Player::ENGINE) SwapColours();
}

int Game::ForbiddenMarks(Square* out) const {
    int count = 0;
    // Until someone has opened, Black() holds a default or an earlier game's value, so it must not
    // be read.
    if (!IsRenju(board.GameRule()) || !order.Opened()) return 0;
    for (int x = 0; x < board.Width(); x++)
        for (int y = 0; y < board.Height(); y++)
            if (board.IsEmpty({x, y}) && IsForbidden(board, order.Black(), {x, y}))
                out[count++] = {x, y};
    return count;
}

Player Game::BlackFor(Player toMove) const { return BlackByCount(board, toMove); }
