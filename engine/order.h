// Who opened the game on the engine's board, as the order of play tells it. A board GUI asks for
// renju's forbidden squares after either side's move and hands the colours back and forth in its
// swap2 flow without saying so: there the stone count alone cannot tell who is black.
#pragma once

#include "core/player.h"
#include "position/position.h"

class PlayOrder {
public:
    // The board is empty again: whoever plays next opens.
    void Clear() { opened = false; }
    // A stone of p is played or listed; the first since the board was empty tells black.
    void Stone(Player p) {
        if (opened) return;
        black = p;
        opened = true;
    }
    bool Opened() const { return opened; }
    Player Black() const { return black; }
    void SwapSides() { black = ~black; }

private:
    bool opened = false;
    Player black = Player::ENGINE;
};

// A stone of p played on the empty square s of the engine's board, by the engine or for the
// GUI: the board, who opened and the match's move count follow it.
void PlayStone(Position& board, PlayOrder& order, Square s, Player p);

// Every stone of one player becomes the other's: the engine changes colour.
void SwapColours(Position& pos);

// Before the opponent's stone of a turn: the opponent plays the colour the stone count gives
// (black on an even count), the engine the other. When the engine's stones are of that colour,
// because a swap handed the colours over unsaid, they change sides.
void FollowTurnColours(Position& pos, PlayOrder& order);
