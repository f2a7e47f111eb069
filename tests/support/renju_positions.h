// The renju positions of tests/data/renju: black to move, with every empty square the
// tournament judge forbids to black.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct RenjuPosition {
    std::string name;
    int size = 0;
    std::vector<std::pair<int, int>> moves;  // (x, y) in the order played; black played first
    std::vector<std::pair<int, int>> forbidden;
};

// Every position of the folder, by file name.
std::vector<RenjuPosition> LoadRenjuPositions();

// Sets the board to the position, black's stones holding the cell value `black`.
void SetBoardFromPosition(const RenjuPosition& position, int black);
