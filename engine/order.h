// Who opened the game on the engine's board, as the order of play tells it. A board GUI asks for
// renju's forbidden squares after either side's move and hands the colours back and forth in its
// swap2 flow without saying so: there the stone count alone cannot tell who is black.
#pragma once

#include "core/player.h"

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
