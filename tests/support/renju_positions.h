// The renju positions of tests/data/renju: black to move, with every empty square the
// tournament judge forbids to black.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/player.h"
#include "position/position.h"

struct RenjuPosition {
    std::string name;
    int size = 0;
    std::vector<std::pair<int, int>> moves;  // (x, y) in the order played; black played first
    std::vector<std::pair<int, int>> forbidden;
};

// Every position of the folder, by file name.
std::vector<RenjuPosition> LoadRenjuPositions();

// Sets `pos` to the position, black's stones those of the player `black`, who is its black.
void SetBoardFromPosition(Position& pos, const RenjuPosition& position, Player black);
