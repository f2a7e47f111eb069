#include "support/board_text.h"

#include <stdexcept>

#include "core/match.h"

void SetBoardFromText(int width, int height, const char* text) {
    ClearBoard();
    MatchState.width = width;
    MatchState.height = height;
    int i = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ' || *c == '\n') continue;
        int32_t cell;
        switch (*c) {
        case '.':
            cell = CELL_EMPTY;
            break;
        case 'x':
            cell = CELL_OWN;
            break;
        case 'o':
            cell = CELL_OPP;
            break;
        case 'w':
            cell = CELL_WIN;
            break;
        default:
            throw std::invalid_argument(std::string("bad board character ") + *c);
        }
        if (i >= width * height) throw std::invalid_argument("board drawing too long");
        Board[i % width][i / width] = cell;
        i++;
    }
    if (i != width * height) throw std::invalid_argument("board drawing too short");
}

std::string BoardToText() {
    std::string text;
    for (int y = 0; y < MatchState.height; y++) {
        for (int x = 0; x < MatchState.width; x++) {
            if (x) text += ' ';
            text += ".xow"[Board[x][y] & 3];
        }
        text += '\n';
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, Square s) {
    return out << "(" << s.x << "," << s.y << ")";
}
