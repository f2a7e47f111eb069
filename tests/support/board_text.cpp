/*
 * Turns letter drawings into positions and positions back into text. The drawing functions share
 * one letter table and differ in how they place the next square and in whether they resize the
 * board first. A bad letter or a drawing that does not fit throws, which leaves the squares before
 * it already set.
 */
#include "support/board_text.h"

#include <stdexcept>

namespace {

Cell CellOf(char c) {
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

void SetBoardFromText(Position& pos, int width, int height, const char* text) {
    pos.Resize(width, height);
    int i = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ' || *c == '\n') continue;
        Cell cell = CellOf(*c);
        if (i >= width * height) throw std::invalid_argument("board drawing too long");
        pos.Set({i % width, i / width}, cell);
        i++;
    }
    if (i != width * height) throw std::invalid_argument("board drawing too short");
}

// Relies on Resize to leave an empty board, since DrawRows sets only the squares it draws.
void SetBoard(Position& pos, const Drawing& drawing) {
    pos.Resize(drawing.width, drawing.height);
    DrawRows(pos, drawing.at, drawing.rows, drawing.rowWidth);
}

void DrawRows(Position& pos, Square at, const char* rows, int rowWidth) {
    int i = 0;
    for (const char* c = rows; *c; ++c) {
        if (*c == ' ' || *c == '\n') continue;
        // With rows 5 wide drawn from (3,7), character 7 lands on (3 + 2, 7 + 1) = (5,8).
        Square s = {at.x + i % rowWidth, at.y + i / rowWidth};
        if (!pos.OnBoard(s)) throw std::invalid_argument("rows run off the board");
        pos.Set(s, CellOf(*c));
        i++;
    }
    if (i % rowWidth != 0) throw std::invalid_argument("a row drawn short");
}

// A blank takes up no square, so only letters advance along the line; a '.' empties its square.
// Newlines are not skipped here and throw as bad letters.
void DrawStrip(Position& pos, Square from, LineStep step, const char* strip) {
    for (const char* c = strip; *c; ++c) {
        if (*c == ' ') continue;
        if (!pos.OnBoard(from)) throw std::invalid_argument("strip runs off the board");
        pos.Set(from, CellOf(*c));
        from = Along(from, step, 1);
    }
}

void SwapPlayers(Position& pos) {
    Position swapped(pos.Width(), pos.Height());
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++) {
            Cell cell = pos.At({x, y});
            // Only players' stones change hands; empty and CELL_WIN cells are copied as they are.
            swapped.Set({x, y}, IsPlayerStone(cell) ? StoneOf(~OwnerOf(cell)) : cell);
        }
    swapped.SetBlack(pos.Black());
    pos = swapped;
}

std::string BoardToText(const Position& pos) {
    std::string text;
    for (int y = 0; y < pos.Height(); y++) {
        for (int x = 0; x < pos.Width(); x++) {
            if (x) text += ' ';
            // The low two bits of a cell pick its letter, which keeps the index within the four.
            text += ".xow"[pos.At({x, y}) & 3];
        }
        text += '\n';
    }
    return text;
}

RefereeBoard RefereeView(const Position& pos) {
    RefereeBoard board(pos.Width(), pos.Height());
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++) board.Set({x, y}, pos.At({x, y}));
    return board;
}

std::ostream& operator<<(std::ostream& out, Square s) {
    return out << "(" << s.x << "," << s.y << ")";
}

void PrintTo(Player p, std::ostream* out) {
    *out << (p == Player::ENGINE ? "the engine" : "the opponent");
}
