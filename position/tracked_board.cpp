#include "position/tracked_board.h"

#include <cstring>

#include "position/window.h"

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

// Every line through s follows its new value v; the scores do not.
void WriteSquare(Square s, int32_t v) {
    TrackedBoard& t = Tracked;
    t.cells[s.x][s.y] = v;
    if (v != CELL_EMPTY)
        t.occupied[s.x] |= 1u << s.y;
    else
        t.occupied[s.x] &= ~(1u << s.y);
    const TrackedBoard::SquareLines& lines = t.squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int line = lines.line[d], place = PlaceOnLine(d, s);
        int shift = PlaceShift(ScorePlace(d, s));
        uint64_t& score = t.scoreLines[d][line];
        score = (score & ~(SQUARE_MASK << shift)) | ScoreCode(v) << shift;
        uint64_t& cell = t.cellLines[d][line];
        cell = (cell & ~(SQUARE_MASK << 2 * place)) | (uint64_t(v) & SQUARE_MASK) << 2 * place;
        uint64_t bit = uint64_t(1) << (place + OWN_MARGIN);
        t.ownLines[0][d][line] &= ~bit;
        t.ownLines[1][d][line] &= ~bit;
        if (v == CELL_OWN || v == CELL_OPP) t.ownLines[v - 1][d][line] |= bit;
    }
}

// Where the changes of a re-scoring that is never put back go.
int32_t unloggedUndo[TrackedBoard::NEIGHBOURS];

inline uint32_t SegmentFor(int pl, uint64_t line, int place) {
    uint32_t index = SegmentAt(line, place);
    return pl == 0 ? index : SwapPlayers(index);
}

constexpr uint32_t WHOLE_RUN = (1u << SQUARES_AROUND) - 1;

// Adds to a score modulo 2^32: the spare score takes any sum, the others never leave int32_t.
inline void AddToScore(int32_t& score, int32_t change) {
    score = int32_t(uint32_t(score) + uint32_t(change));
}

// Where in score[PL] square k of the run around a square along direction D is: OFF_BOARD_SCORE
// when it is off the board, so that partial runs are visited like whole ones.
template <int D>
inline int RunSquare(int centre, uint32_t on, int k) {
    constexpr int step = IndexStep(ScoreStep(D));
    // A mask, not a branch: partial runs come and go with the stones.
    int onBoard = -int(on >> (k + WINDOW_REACH) & 1);
    return OFF_BOARD_SCORE + ((centre + k * step - OFF_BOARD_SCORE) & onBoard);
}

// Re-scores for player PL + 1 the squares whose segments hold the stone on s along direction D:
// each gains its segment's gain with the stone less its gain without. TAKE_OUT takes that change
// away instead, the stone still on the lines. The square itself changes nothing, its segments
// leaving it out. The changes are written to `undo` in visiting order, the square's own left out;
// returns its end.
template <int PL, bool TAKE_OUT, int D>
int32_t* RescoreAlong(Square s, int32_t* undo) {
    TrackedBoard& t = Tracked;
    int centre = SquareIndex(s);
    const TrackedBoard::SquareLines& lines = t.squareLines[centre];
    int32_t* score = t.score[PL];
    // The squares -8..8 around the stone, -8 lowest: the nine around square k of the run start
    // at k + 4, the stone their square 4 - k. Squares past the line's margins read as anything:
    // only the segments of squares off the board reach them.
    uint64_t around = t.scoreLines[D][lines.line[D]] << SQUARE_BITS * LINE_MARGIN >>
                      SQUARE_BITS * ScorePlace(D, s);
    // Player 2 reads the whole run swapped: the swap keeps each square in its place.
    if (PL == 1) around = SwapPlayers(around);
    uint32_t on = lines.on[D];
    auto rescore = [&](int at, int k) {
        uint32_t with = uint32_t(around >> SQUARE_BITS * (k + WINDOW_REACH)) & SEGMENT_MASK;
        uint32_t without = with & ~uint32_t(SQUARE_MASK << (SQUARE_BITS * (WINDOW_REACH - k)));
        int32_t change = SEGMENTS.gain[with] - SEGMENTS.gain[without];
        if (TAKE_OUT) change = -change;
        *undo++ = change;
        AddToScore(score[at], change);
    };
    constexpr int step = IndexStep(ScoreStep(D));
    if (on == WHOLE_RUN) {
        // The common case, with no square to send aside.
        for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++)
            if (k != 0) rescore(centre + k * step, k);
    } else {
        for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++)
            if (k != 0) rescore(RunSquare<D>(centre, on, k), k);
    }
    return undo;
}

template <int PL, bool TAKE_OUT = false>
void RescoreFor(Square s, int32_t* undo) {
    undo = RescoreAlong<PL, TAKE_OUT, 0>(s, undo);
    undo = RescoreAlong<PL, TAKE_OUT, 1>(s, undo);
    undo = RescoreAlong<PL, TAKE_OUT, 2>(s, undo);
    RescoreAlong<PL, TAKE_OUT, 3>(s, undo);
}

// Puts back the scores RescoreAlong<PL, false, D>(s, undo) changed; returns undo's end.
template <int PL, int D>
const int32_t* RestoreAlong(Square s, const int32_t* undo) {
    TrackedBoard& t = Tracked;
    int32_t* score = t.score[PL];
    int centre = SquareIndex(s);
    uint32_t on = t.squareLines[centre].on[D];
    constexpr int step = IndexStep(ScoreStep(D));
    if (on == WHOLE_RUN) {
        for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++)
            if (k != 0) score[centre + k * step] -= *undo++;  // on the board: no wrap
    } else {
        for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++)
            if (k != 0) AddToScore(score[RunSquare<D>(centre, on, k)], -*undo++);
    }
    return undo;
}

template <int PL>
void RestoreFor(Square s, const int32_t* undo) {
    undo = RestoreAlong<PL, 0>(s, undo);
    undo = RestoreAlong<PL, 1>(s, undo);
    undo = RestoreAlong<PL, 2>(s, undo);
    RestoreAlong<PL, 3>(s, undo);
}

// The stone's code in the score lines, put in or taken out.
void ScoreBits(Square s, uint64_t code) {
    TrackedBoard& t = Tracked;
    const TrackedBoard::SquareLines& lines = t.squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint64_t& line = t.scoreLines[d][lines.line[d]];
        int shift = PlaceShift(ScorePlace(d, s));
        line = (line & ~(SQUARE_MASK << shift)) | code << shift;
    }
}

// Re-scores for player PL + 1 around the stones placed since its last scores, one by one, each on
// the lines as they stood when it was placed, so that what it replaced is exact to put back.
template <int PL>
void ApplyScoresFor() {
    TrackedBoard& t = Tracked;
    int first = t.applied[PL], end = t.placedCount;
    if (first == end) return;
    for (int i = first + 1; i < end; i++) ScoreBits(t.placed[i].At(), CODE_NEITHER);
    for (int i = first; i < end; i++) {
        Square s = t.placed[i].At();
        if (i > first) ScoreBits(s, uint64_t(t.cells[s.x][s.y]));
        RescoreFor<PL>(s, i < TrackedBoard::LOGGED_STONES ? t.undo[PL][i] : unloggedUndo);
    }
    t.applied[PL] = end;
}

// Any change of one square, whatever it held: the windows through it are re-counted and both
// players' scores around it follow. Pending scores must be applied first.
void SetSquare(Square s, int32_t v) {
    TrackedBoard& t = Tracked;
    if (t.cells[s.x][s.y] == v) return;
    uint32_t code = uint32_t(ScoreCode(v));
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint32_t before = SquaresAround(t.scoreLines[d][LineOf(d, s, t.height)], ScorePlace(d, s));
        constexpr int middle = SQUARE_BITS * WINDOW_REACH;
        uint32_t now = (before & ~uint32_t(SQUARE_MASK << middle)) | code << middle;
        for (int k = 0; k < WINDOW_LENGTH; k++)
            t.evalTotal += EVAL_WINDOWS.value[(now >> (SQUARE_BITS * k)) & WINDOW_MASK] -
                           EVAL_WINDOWS.value[(before >> (SQUARE_BITS * k)) & WINDOW_MASK];
    }
    // What the old value added to the scores around comes out, what the new one adds goes in.
    RescoreFor<0, true>(s, unloggedUndo);
    RescoreFor<1, true>(s, unloggedUndo);
    WriteSquare(s, v);
    RescoreFor<0>(s, unloggedUndo);
    RescoreFor<1>(s, unloggedUndo);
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
    std::memset(t.onBits, 0, sizeof t.onBits);
    std::memset(t.ownLines, 0, sizeof t.ownLines);
    std::memset(t.score, 0, sizeof t.score);
    for (int x = 0; x < MAX_BOARD_SIDE; x++)
        for (int y = 0; y < MAX_BOARD_SIDE; y++) {
            TrackedBoard::SquareLines& lines = t.squareLines[SquareIndex({x, y})];
            for (int d = 0; d < DIRECTION_COUNT; d++) {
                int lo = -WINDOW_REACH, hi = WINDOW_REACH;
                StepRange(x, ScoreStep(d).dx, t.width, lo, hi);
                StepRange(y, ScoreStep(d).dy, t.height, lo, hi);
                lines.line[d] = uint8_t(LineOf(d, {x, y}, t.height));
                // A square past the board's end (the loop covers the largest size) has none.
                int span = hi - lo + 1;
                lines.on[d] =
                    span > 0 ? uint16_t(((1u << span) - 1) << (lo + WINDOW_REACH)) : uint16_t(0);
            }
        }
    for (auto& lines : t.scoreLines)
        for (uint64_t& line : lines) line = ~uint64_t(0);
    for (int d = 0; d < DIRECTION_COUNT; d++)
        for (int x = 0; x < t.width; x++)
            for (int y = 0; y < t.height; y++) {
                int line = LineOf(d, {x, y}, t.height), place = PlaceOnLine(d, {x, y});
                t.scoreLines[d][line] &= ~(uint64_t(CODE_OFF) << PlaceShift(ScorePlace(d, {x, y})));
                t.onLines[d][line] |= uint64_t(1) << 2 * place;
                t.onBits[d][line] |= uint64_t(1) << (place + OWN_MARGIN);
            }
    for (int x = 0; x < t.width; x++)
        for (int y = 0; y < t.height; y++)
            for (int d = 0; d < DIRECTION_COUNT; d++) {
                int line = LineOf(d, {x, y}, t.height), place = ScorePlace(d, {x, y});
                for (int pl = 0; pl < 2; pl++) {
                    t.score[pl][SquareIndex({x, y})] +=
                        SEGMENTS.gain[SegmentFor(pl, t.scoreLines[d][line], place)];
                }
            }
    t.evalTotal = 0;
    t.placedCount = 0;
    t.applied[0] = t.applied[1] = 0;
    for (int x = 0; x < t.width; x++)
        for (int y = 0; y < t.height; y++)
            if (Board[x][y] != CELL_EMPTY) SetSquare({x, y}, Board[x][y]);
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

void ApplyScores(int p) noexcept {
    if (p == CELL_OWN)
        ApplyScoresFor<0>();
    else
        ApplyScoresFor<1>();
}

void TrackBoard() noexcept {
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
            SetSquare({x, y}, Board[x][y]);
        }
    }
}

int32_t PlacementChange(Square s, int p) noexcept {
    const TrackedBoard& t = Tracked;
    int pl = p - 1;
    // The stone's score, kept up to date when p's moves were just asked for, else read from the
    // lines.
    int32_t change = 0;
    if (t.applied[pl] == t.placedCount) {
        change = t.score[pl][SquareIndex(s)];
    } else {
        const TrackedBoard::SquareLines& lines = t.squareLines[SquareIndex(s)];
        for (int d = 0; d < DIRECTION_COUNT; d++)
            change +=
                SEGMENTS.gain[SegmentFor(pl, t.scoreLines[d][lines.line[d]], ScorePlace(d, s))];
    }
    return pl == 1 ? -change : change;
}

void PlaceStone(Square s, int p) noexcept {
    TrackedBoard& t = Tracked;
    Board[s.x][s.y] = p;
    if ((p != CELL_OWN && p != CELL_OPP) || t.cells[s.x][s.y] != CELL_EMPTY) {
        Unstack();
        SetSquare(s, p);
        return;
    }
    int pl = p - 1;
    int32_t change = PlacementChange(s, p);
    t.cells[s.x][s.y] = p;
    t.occupied[s.x] |= 1u << s.y;
    const TrackedBoard::SquareLines& lines = t.squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int line = lines.line[d], place = PlaceOnLine(d, s);
        t.scoreLines[d][line] |= uint64_t(p) << PlaceShift(ScorePlace(d, s));
        t.cellLines[d][line] |= uint64_t(p) << 2 * place;
        t.ownLines[pl][d][line] |= uint64_t(1) << (place + OWN_MARGIN);
    }
    t.evalTotal += change;
    t.placed[t.placedCount++] = {int8_t(s.x), int8_t(s.y), change};
}

void TakeBack(Square s) noexcept {
    TrackedBoard& t = Tracked;
    Board[s.x][s.y] = CELL_EMPTY;
    int top = t.placedCount - 1;
    if (top < 0 || t.placed[top].At() != s) {
        Unstack();
        SetSquare(s, CELL_EMPTY);
        return;
    }
    t.placedCount = top;
    t.evalTotal -= t.placed[top].evalChange;
    // A stone past the log takes its changes out while it is still on the lines.
    if (top >= TrackedBoard::LOGGED_STONES) {
        if (t.applied[0] > top) RescoreFor<0, true>(s, unloggedUndo);
        if (t.applied[1] > top) RescoreFor<1, true>(s, unloggedUndo);
    }
    int pl = t.cells[s.x][s.y] - 1;
    t.cells[s.x][s.y] = CELL_EMPTY;
    t.occupied[s.x] &= ~(1u << s.y);
    const TrackedBoard::SquareLines& lines = t.squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int line = lines.line[d], place = PlaceOnLine(d, s);
        t.scoreLines[d][line] &= ~(SQUARE_MASK << PlaceShift(ScorePlace(d, s)));
        t.cellLines[d][line] &= ~(SQUARE_MASK << 2 * place);
        t.ownLines[pl][d][line] &= ~(uint64_t(1) << (place + OWN_MARGIN));
    }
    bool logged = top < TrackedBoard::LOGGED_STONES;
    if (t.applied[0] > top) {
        if (logged) RestoreFor<0>(s, t.undo[0][top]);
        t.applied[0] = top;
    }
    if (t.applied[1] > top) {
        if (logged) RestoreFor<1>(s, t.undo[1][top]);
        t.applied[1] = top;
    }
}
