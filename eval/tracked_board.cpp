#include "eval/tracked_board.h"

#include <cstring>

#include "eval/window.h"

TrackedBoard Tracked;
bool BoardTrusted = false;

namespace {

// WindowValue for player 1 by the five squares of a window in the player coding seen from
// player 1; a window holding an off-board square does not count.
struct EvalWindowTable {
    int32_t value[WINDOW_MASK + 1];

    EvalWindowTable() {
        for (uint32_t index = 0; index <= WINDOW_MASK; index++) {
            Holder squares[WINDOW_LENGTH];
            bool off = false;
            for (int i = 0; i < WINDOW_LENGTH; i++) {
                uint32_t code = (index >> (SQUARE_BITS * i)) & SQUARE_MASK;
                off |= code == CODE_OFF;
                squares[i] = code == CODE_OWN     ? HOLDER_OWN
                             : code == CODE_OTHER ? HOLDER_OTHER
                                                  : HOLDER_NEITHER;
            }
            value[index] = off ? 0 : WindowValue(squares);
        }
    }
};

const EvalWindowTable EVAL_WINDOWS;

// The player coding seen from player 1 of a cell.
inline uint64_t ScoreCode(int32_t cell) {
    return cell == CELL_OWN ? CODE_OWN : cell == CELL_OPP ? CODE_OTHER : CODE_NEITHER;
}

// Every line through (x, y) follows its new value v; the scores do not.
void WriteSquare(int x, int y, int32_t v) {
    TrackedBoard& t = Tracked;
    t.cells[x][y] = v;
    if (v != CELL_EMPTY)
        t.occupied[x] |= 1u << y;
    else
        t.occupied[x] &= ~(1u << y);
    for (int d = 0; d < 4; d++) {
        int line, place;
        LineOf(d, x, y, t.height, line, place);
        int shift = PlaceShift(place);
        uint64_t& score = t.scoreLines[d][line];
        score = (score & ~(SQUARE_MASK << shift)) | ScoreCode(v) << shift;
        int f = FinderPlace(d, x, y);
        uint64_t& cell = t.cellLines[d][line];
        cell = (cell & ~(SQUARE_MASK << 2 * f)) | (uint64_t(v) & SQUARE_MASK) << 2 * f;
        uint64_t bit = uint64_t(1) << (f + OWN_MARGIN);
        for (int pl = 0; pl < 2; pl++) {
            if (v == pl + 1)
                t.ownLines[pl][d][line] |= bit;
            else
                t.ownLines[pl][d][line] &= ~bit;
        }
    }
}

inline uint32_t SegmentFor(int pl, uint64_t line, int place) {
    uint32_t index = SegmentAt(line, place);
    return pl == 0 ? index : SwapPlayers(index);
}

// Re-scores for player pl + 1 the squares whose segments hold (x, y).
void Rescore(int pl, int x, int y) {
    TrackedBoard& t = Tracked;
    for (int d = 0; d < 4; d++) {
        int dx = DIRECTIONS[d].dx, dy = DIRECTIONS[d].dy;
        int lo = -WINDOW_REACH, hi = WINDOW_REACH;
        StepRange(x, dx, t.width, lo, hi);
        StepRange(y, dy, t.height, lo, hi);
        int line, place;
        LineOf(d, x, y, t.height, line, place);
        uint64_t bits = t.scoreLines[d][line];
        int tx = x + lo * dx, ty = y + lo * dy;
        for (int k = lo; k <= hi; k++, tx += dx, ty += dy) {
            if (k == 0) continue;
            int32_t g = SEGMENTS.gain[SegmentFor(pl, bits, place + k)];
            int32_t& old = t.gain[pl][d][tx][ty];
            t.score[pl][tx][ty] += g - old;
            old = g;
        }
    }
}

// Any change of one square, whatever it held: the windows through it are re-counted and both
// players' scores around it follow. Pending scores must be applied first.
void SetSquare(int x, int y, int32_t v) {
    TrackedBoard& t = Tracked;
    if (t.cells[x][y] == v) return;
    uint32_t code = uint32_t(ScoreCode(v));
    for (int d = 0; d < 4; d++) {
        int line, place;
        LineOf(d, x, y, t.height, line, place);
        uint32_t before = SquaresAround(t.scoreLines[d][line], place);
        constexpr int middle = SQUARE_BITS * WINDOW_REACH;
        uint32_t now = (before & ~uint32_t(SQUARE_MASK << middle)) | code << middle;
        for (int k = 0; k < WINDOW_LENGTH; k++)
            t.evalTotal += EVAL_WINDOWS.value[(now >> (SQUARE_BITS * k)) & WINDOW_MASK] -
                           EVAL_WINDOWS.value[(before >> (SQUARE_BITS * k)) & WINDOW_MASK];
    }
    WriteSquare(x, y, v);
    Rescore(0, x, y);
    Rescore(1, x, y);
}

// The copy of an empty board of the current size, then every stone of the board put in.
void Rebuild() {
    TrackedBoard& t = Tracked;
    t.width = MatchState.width;
    t.height = MatchState.height;
    std::memset(t.cells, 0, sizeof t.cells);
    std::memset(t.occupied, 0, sizeof t.occupied);
    std::memset(t.cellLines, 0, sizeof t.cellLines);
    std::memset(t.onLines, 0, sizeof t.onLines);
    std::memset(t.ownLines, 0, sizeof t.ownLines);
    std::memset(t.gain, 0, sizeof t.gain);
    std::memset(t.score, 0, sizeof t.score);
    for (auto& lines : t.scoreLines)
        for (uint64_t& line : lines) line = ~uint64_t(0);
    for (int d = 0; d < 4; d++)
        for (int x = 0; x < t.width; x++)
            for (int y = 0; y < t.height; y++) {
                int line, place;
                LineOf(d, x, y, t.height, line, place);
                t.scoreLines[d][line] &= ~(uint64_t(CODE_OFF) << PlaceShift(place));
                t.onLines[d][line] |= uint64_t(1) << 2 * FinderPlace(d, x, y);
            }
    for (int x = 0; x < t.width; x++)
        for (int y = 0; y < t.height; y++)
            for (int d = 0; d < 4; d++) {
                int line, place;
                LineOf(d, x, y, t.height, line, place);
                for (int pl = 0; pl < 2; pl++) {
                    int32_t g = SEGMENTS.gain[SegmentFor(pl, t.scoreLines[d][line], place)];
                    t.gain[pl][d][x][y] = g;
                    t.score[pl][x][y] += g;
                }
            }
    t.evalTotal = 0;
    t.placedCount = 0;
    t.applied[0] = t.applied[1] = 0;
    for (int x = 0; x < t.width; x++)
        for (int y = 0; y < t.height; y++)
            if (Board[x][y] != CELL_EMPTY) SetSquare(x, y, Board[x][y]);
}

// Every score follows the board and the stones placed are forgotten: for changes that are not
// the search's own placing and taking back.
void Unstack() {
    ApplyScores(CELL_OWN);
    ApplyScores(CELL_OPP);
    Tracked.placedCount = 0;
    Tracked.applied[0] = Tracked.applied[1] = 0;
}

}  // namespace

void ApplyScores(int p) {
    TrackedBoard& t = Tracked;
    int pl = p - 1;
    for (int i = t.applied[pl]; i < t.placedCount; i++) Rescore(pl, t.placed[i].x, t.placed[i].y);
    t.applied[pl] = t.placedCount;
}

void TrackBoard() {
    TrackedBoard& t = Tracked;
    if (t.width != MatchState.width || t.height != MatchState.height) {
        Rebuild();
        return;
    }
    bool changed = false;
    for (int x = 0; x < t.width; x++) {
        if (std::memcmp(t.cells[x], Board[x], sizeof(int32_t) * t.height) == 0) continue;
        for (int y = 0; y < t.height; y++) {
            if (t.cells[x][y] == Board[x][y]) continue;
            if (!changed) Unstack();
            changed = true;
            SetSquare(x, y, Board[x][y]);
        }
    }
}

void PlaceStone(int x, int y, int p) {
    TrackedBoard& t = Tracked;
    Board[x][y] = p;
    if ((p != CELL_OWN && p != CELL_OPP) || t.cells[x][y] != CELL_EMPTY) {
        Unstack();
        SetSquare(x, y, p);
        return;
    }
    // The window total changes by what the stone adds for p: its score, read from the lines.
    int pl = p - 1;
    int32_t change = 0;
    for (int d = 0; d < 4; d++) {
        int line, place;
        LineOf(d, x, y, t.height, line, place);
        change += SEGMENTS.gain[SegmentFor(pl, t.scoreLines[d][line], place)];
    }
    if (pl == 1) change = -change;
    t.evalTotal += change;
    WriteSquare(x, y, p);
    t.placed[t.placedCount++] = {int8_t(x), int8_t(y), change};
}

void TakeBack(int x, int y) {
    TrackedBoard& t = Tracked;
    Board[x][y] = CELL_EMPTY;
    int top = t.placedCount - 1;
    if (top < 0 || t.placed[top].x != x || t.placed[top].y != y) {
        Unstack();
        SetSquare(x, y, CELL_EMPTY);
        return;
    }
    t.placedCount = top;
    t.evalTotal -= t.placed[top].evalChange;
    WriteSquare(x, y, CELL_EMPTY);
    for (int pl = 0; pl < 2; pl++)
        if (t.applied[pl] > top) {
            Rescore(pl, x, y);
            t.applied[pl] = top;
        }
}
