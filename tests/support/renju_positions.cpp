/*
 * Reads renju positions from text files and sets them on a board. LoadRenjuPositions gathers the
 * .txt files of the folder, ReadPosition sorts each line by its leading word, and ReadSquares
 * turns the rest of a line into coordinates. A malformed square or an unusable size throws, which
 * ends the whole load.
 */
#include "support/renju_positions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/square.h"

#ifndef KELO_RENJU_DIR
#error "KELO_RENJU_DIR must name the renju position folder"
#endif

namespace {

std::vector<std::pair<int, int>> ReadSquares(std::istringstream& words) {
    std::vector<std::pair<int, int>> squares;
    std::string word;
    while (words >> word) {
        int x, y;
        char comma;
        std::istringstream square(word);
        if (!(square >> x >> comma >> y) || comma != ',')
            throw std::runtime_error("bad square " + word);
        squares.emplace_back(x, y);
    }
    return squares;
}

RenjuPosition ReadPosition(const std::filesystem::path& path) {
    std::ifstream in(path);
    RenjuPosition position;
    position.name = path.stem().string();
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "size") words >> position.size;
        if (key == "moves") position.moves = ReadSquares(words);
        if (key == "forbidden") position.forbidden = ReadSquares(words);
    }
    // A file without a size line still has size 0 and fails here; a missing forbidden line passes
    // and leaves that list empty.
    if (position.size < 5 || position.size > MAX_BOARD_SIDE || position.moves.empty())
        throw std::runtime_error("bad position file " + path.string());
    return position;
}

}  // namespace

std::vector<RenjuPosition> LoadRenjuPositions() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(KELO_RENJU_DIR))
        if (entry.path().extension() == ".txt") paths.push_back(entry.path());
    // The directory iterator promises no order, so sorting keeps the result the same on every run.
    std::sort(paths.begin(), paths.end());
    std::vector<RenjuPosition> positions;
    for (const auto& path : paths) positions.push_back(ReadPosition(path));
    return positions;
}

void SetBoardFromPosition(Position& pos, const RenjuPosition& position, Player black) {
    pos.Resize(position.size, position.size);
    pos.SetBlack(black);
    for (size_t i = 0; i < position.moves.size(); i++) {
        auto [x, y] = position.moves[i];
        // Even indices are black's: the first, third and fifth moves go to black, the second and
        // fourth to the other player.
        pos.Set({x, y}, StoneOf(i % 2 == 0 ? black : ~black));
    }
}
