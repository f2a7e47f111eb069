// Who holds a square: the two players, and the cells, which add an empty square and a
// winning-line stone to them.
#pragma once

#include <cstdint>

// The engine is player 1 and its opponent player 2, as the protocol numbers them. A player's value
// is the cell value of its stones.
enum class Player : int32_t { ENGINE = 1, OPPONENT = 2 };

constexpr Player operator~(Player p) { return Player(3 - int32_t(p)); }

// Where arrays kept per player hold p: 0 for the engine, 1 for the opponent.
constexpr int PlayerIndex(Player p) { return int32_t(p) - 1; }

constexpr Player PLAYERS[2] = {Player::ENGINE, Player::OPPONENT};

enum Cell : int32_t {
    CELL_EMPTY = 0,
    CELL_OWN = 1,  // the engine's stone
    CELL_OPP = 2,  // the opponent's stone
    CELL_WIN = 3,  // fills its square but belongs to neither player
};

constexpr Cell StoneOf(Player p) { return Cell(int32_t(p)); }

// Whether the cell holds a stone of either player, and whose.
constexpr bool IsPlayerStone(Cell c) { return c == CELL_OWN || c == CELL_OPP; }
constexpr Player OwnerOf(Cell stone) { return Player(int32_t(stone)); }
