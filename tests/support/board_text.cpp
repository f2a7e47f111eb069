/*
 * Converts text drawings to stones on the global Board and back. SetBoardFromText replaces the
 * whole position and sets the match size, which BoardToText later reads; DrawStrip adds to the
 * board already there. Bad input throws std::invalid_argument, possibly after part of the board
 * has changed.
 */
#include "support/board_text.h"

#include <stdexcept>

#include "core/match.h"

namespace {

int32_t CellOf(char c) {
    switch (c) {
    case '.':
        return CELL_EMPTY;
    case 'x':
        return CELL_OWN;
    case 'o':
        return CELL_OPP;
    case 'w':
        return CELL_WIN;
    default:
        throw std::invalid_argument(std::string("bad board character ") + c);
    }
}

}  // namespace

void SetBoardFromText(int width, int height, const char* text) {
    ClearBoard();
    MatchState.width = width;
    MatchState.height = height;
    int i = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ' || *c == '\n') continue;
        int32_t cell = CellOf(*c);
        if (i >= width * height) throw std::invalid_argument("board drawing too long");
        // Text runs row by row but Board is indexed by column first: at width 15, i = 17 is x = 2,
        // y = 1.
        Board[i % width][i / width] = cell;
        i++;
    }
    if (i != width * height) throw std::invalid_argument("board drawing too short");
}

void DrawStrip(Square from, LineStep step, const char* strip) {
    for (const char* c = strip; *c; ++c) {
        if (*c == ' ') continue;
        if (!OnBoard(from)) throw std::invalid_argument("strip runs off the board");
        // A '.' empties the cell and moves on, whereas a space does neither.
        Board[from.x][from.y] = CellOf(*c);
        from = Along(from, step, 1);
    }
}

void SwapPlayers() {
    for (auto& column : Board)
        for (int32_t& cell : column)
            if (cell == CELL_OWN || cell == CELL_OPP) cell = OtherPlayer(cell);
}

std::string BoardToText() {
    std::string text;
    for (int y = 0; y < MatchState.height; y++) {
        for (int x = 0; x < MatchState.width; x++) {
            if (x) text += ' ';
            // Relies on the cell codes' low two bits being 0 to 3 for empty, own, opponent and
            // win.
            text += ".xow"[Board[x][y] & 3];
        }
        text += '\n';
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, Square s) {
    return out << "(" << s.x << "," << s.y << ")";
}
