#include "position/position.h"

#include <cstring>

#include "core/bits.h"
#include "core/simd.h"
#include "position/window.h"

namespace {

// WindowValue for the engine by the five squares of a window in the player coding seen from the
// engine; a window holding an off-board square does not count.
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

// The player coding seen from the engine of a cell.
inline uint64_t ScoreCode(Cell cell) {
    return cell == CELL_OWN ? CODE_OWN : cell == CELL_OPP ? CODE_OTHER : CODE_NEITHER;
}

inline uint32_t SegmentFor(int pl, uint64_t line, int place) {
    uint32_t index = SegmentAt(line, place);
    return pl == 0 ? index : SwapPlayers(index);
}

#ifdef KELO_SSE2
// Adds to four scores side by side, as AddToScore does.
inline void AddToScores(int32_t* scores, __m128i changes) {
    __m128i* at = reinterpret_cast<__m128i*>(scores);
    _mm_storeu_si128(at, _mm_add_epi32(_mm_loadu_si128(at), changes));
}
#endif

// The last place of a packed line that RescoreAlong's run of a stone's squares keeps.
constexpr int LAST_READ_PLACE = 64 / SQUARE_BITS - 1 - 2 * LINE_MARGIN;

// Adds to a score modulo 2^32: the scores of squares off the board take any sum, those on it
// never leave int32_t.
inline void AddToScore(int32_t& score, int32_t change) {
    score = int32_t(uint32_t(score) + uint32_t(change));
}

}  // namespace

int Position::StoneCount() const {
    int stones = 0;
    for (int x = 0; x < width; x++) stones += BitCount(occupied[x]);
    return stones;
}

// Every line through s follows its new value v; the scores do not.
void Position::WriteSquare(Square s, Cell v) {
    cells[s.x][s.y] = v;
    if (v != CELL_EMPTY)
        occupied[s.x] |= 1u << s.y;
    else
        occupied[s.x] &= ~(1u << s.y);
    const SquareLines& lines = squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int line = lines.line[d], place = PlaceOnLine(d, s);
        int shift = PlaceShift(ScorePlace(d, s));
        uint64_t& scored = scoreLines[d][line];
        scored = (scored & ~(SQUARE_MASK << shift)) | ScoreCode(v) << shift;
        uint64_t& cell = cellLines[d][line];
        cell = (cell & ~(SQUARE_MASK << 2 * place)) | (uint64_t(v) & SQUARE_MASK) << 2 * place;
        uint64_t bit = uint64_t(1) << (place + OWN_MARGIN);
        ownLines[0][d][line] &= ~bit;
        ownLines[1][d][line] &= ~bit;
        if (IsPlayerStone(v)) ownLines[v - 1][d][line] |= bit;
    }
}

// Re-scores for player PL + 1 the squares whose segments hold the stone on s along direction D:
// each gains its segment's gain with the stone less its gain without, the sum of what the stone
// changes in the windows through both. TAKE_OUT takes that change away instead, the stone still
// on the lines. The square itself changes nothing, its segments leaving it out. The changes are
// written to `changes` in visiting order, the square's own left out; returns its end.
template <int PL, bool TAKE_OUT, int D>
[[gnu::always_inline]] inline int32_t* Position::RescoreAlong(Square s, int32_t* changes) const {
    const SquareLines& lines = squareLines[SquareIndex(s)];
    int32_t* scores = score[PL] + ScoreIndex(s);
    // The squares -8..8 around the stone, -8 lowest. Squares before the line's margin read as
    // empty, and those past place LAST_READ_PLACE are lost: only the windows of squares off the
    // board reach the first, and a window from the board that reaches the others also holds the
    // square just past the board's end, which reads as off.
    static_assert(MAX_BOARD_SIDE <= LAST_READ_PLACE);
    uint64_t around =
        scoreLines[D][lines.line[D]] << SQUARE_BITS * LINE_MARGIN >> SQUARE_BITS * ScorePlace(D, s);
    // The opponent reads the whole run swapped: the swap keeps each square in its place.
    if (PL == 1) around = SwapPlayers(around);
    constexpr int step = ScoreIndexStep(ScoreStep(D));
#ifdef KELO_SSE2
    // The window starting m squares from the stone (m = -4..0) holds the stone at place -m, and
    // the changes of the neighbours m..m + 4 but the stone: of changes m + 4 .. m + 7.
    auto load = [&](int m) {
        uint32_t squares = uint32_t(around >> SQUARE_BITS * (m + 2 * WINDOW_REACH)) & WINDOW_MASK;
        return _mm_load_si128(reinterpret_cast<const __m128i*>(STONE_CHANGES.change[-m][squares]));
    };
    __m128i w4 = load(-4), w3 = load(-3), w2 = load(-2), w1 = load(-1), w0 = load(0);
    __m128i low = _mm_add_epi32(_mm_add_epi32(w4, _mm_slli_si128(w3, 4)),
                                _mm_add_epi32(_mm_slli_si128(w2, 8), _mm_slli_si128(w1, 12)));
    __m128i high = _mm_add_epi32(_mm_add_epi32(w0, _mm_srli_si128(w1, 4)),
                                 _mm_add_epi32(_mm_srli_si128(w2, 8), _mm_srli_si128(w3, 12)));
    if (TAKE_OUT) {
        low = _mm_sub_epi32(_mm_setzero_si128(), low);
        high = _mm_sub_epi32(_mm_setzero_si128(), high);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(changes), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(changes + WINDOW_REACH), high);
    if constexpr (step == 1) {
        AddToScores(scores - WINDOW_REACH, low);
        AddToScores(scores + 1, high);
        return changes + 2 * WINDOW_REACH;
    }
#else
    // Added one by one, the window sums cost more than two segment reads a square. The nine
    // squares around square k of the run start at k + 4, the stone their square 4 - k.
    for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++) {
        if (k == 0) continue;
        uint32_t with = uint32_t(around >> SQUARE_BITS * (k + WINDOW_REACH)) & SEGMENT_MASK;
        uint32_t without = with & ~uint32_t(SQUARE_MASK << (SQUARE_BITS * (WINDOW_REACH - k)));
        int32_t change = SEGMENTS.gain[with] - SEGMENTS.gain[without];
        *changes++ = TAKE_OUT ? -change : change;
    }
    changes -= 2 * WINDOW_REACH;
#endif
    // Squares off the board have scores of their own in the margin, which no list reads.
    const int32_t* change = changes;
    for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++)
        if (k != 0) AddToScore(scores[k * step], *change++);
    return changes + 2 * WINDOW_REACH;
}

template <int PL, bool TAKE_OUT>
void Position::RescoreFor(Square s, int32_t* changes) const {
    changes = RescoreAlong<PL, TAKE_OUT, 0>(s, changes);
    changes = RescoreAlong<PL, TAKE_OUT, 1>(s, changes);
    changes = RescoreAlong<PL, TAKE_OUT, 2>(s, changes);
    RescoreAlong<PL, TAKE_OUT, 3>(s, changes);
}

// Puts back the scores RescoreAlong<PL, false, D>(s, changes) changed; returns the changes' end.
template <int PL, int D>
[[gnu::always_inline]] inline const int32_t* Position::RestoreAlong(Square s,
                                                                    const int32_t* changes) const {
    int32_t* scores = score[PL] + ScoreIndex(s);
    constexpr int step = ScoreIndexStep(ScoreStep(D));
#ifdef KELO_SSE2
    if constexpr (step == 1) {
        auto taken = [&](int i) {
            __m128i change = _mm_loadu_si128(reinterpret_cast<const __m128i*>(changes + i));
            return _mm_sub_epi32(_mm_setzero_si128(), change);
        };
        AddToScores(scores - WINDOW_REACH, taken(0));
        AddToScores(scores + 1, taken(WINDOW_REACH));
        return changes + 2 * WINDOW_REACH;
    }
#endif
    for (int k = -WINDOW_REACH; k <= WINDOW_REACH; k++)
        if (k != 0) AddToScore(scores[k * step], -*changes++);
    return changes;
}

template <int PL>
[[gnu::always_inline]] inline void Position::RestoreFor(Square s, const int32_t* changes) const {
    changes = RestoreAlong<PL, 0>(s, changes);
    changes = RestoreAlong<PL, 1>(s, changes);
    changes = RestoreAlong<PL, 2>(s, changes);
    RestoreAlong<PL, 3>(s, changes);
}

// The stone's code in the score lines, put in or taken out.
void Position::ScoreBits(Square s, uint64_t code) const {
    const SquareLines& lines = squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint64_t& line = scoreLines[d][lines.line[d]];
        int shift = PlaceShift(ScorePlace(d, s));
        line = (line & ~(SQUARE_MASK << shift)) | code << shift;
    }
}

// Re-scores for player PL + 1 around the stones placed since its last scores, one by one, each on
// the lines as they stood when it was placed, so that what it replaced is exact to put back.
template <int PL>
void Position::ApplyScoresFor() const {
    int first = applied[PL], end = placedCount;
    if (first == end) return;
    for (int i = first + 1; i < end; i++) ScoreBits(placed[i].At(), CODE_NEITHER);
    for (int i = first; i < end; i++) {
        Square s = placed[i].At();
        if (i > first) ScoreBits(s, uint64_t(cells[s.x][s.y]));
        RescoreFor<PL>(s, i < LOGGED_STONES ? undo[PL][i] : unloggedUndo);
    }
    applied[PL] = end;
}

void Position::ApplyScores(Player p) const noexcept {
    if (p == Player::ENGINE)
        ApplyScoresFor<0>();
    else
        ApplyScoresFor<1>();
}

// Any change of one square, whatever it held: the windows through it are re-counted and both
// players' scores around it follow. Pending scores must be applied first.
void Position::SetSquare(Square s, Cell v) {
    if (cells[s.x][s.y] == v) return;
    uint32_t code = uint32_t(ScoreCode(v));
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint32_t before = SquaresAround(scoreLines[d][LineOf(d, s, height)], ScorePlace(d, s));
        constexpr int middle = SQUARE_BITS * WINDOW_REACH;
        uint32_t now = (before & ~uint32_t(SQUARE_MASK << middle)) | code << middle;
        for (int k = 0; k < WINDOW_LENGTH; k++)
            evalTotal += EVAL_WINDOWS.value[(now >> (SQUARE_BITS * k)) & WINDOW_MASK] -
                         EVAL_WINDOWS.value[(before >> (SQUARE_BITS * k)) & WINDOW_MASK];
    }
    // What the old value added to the scores around comes out, what the new one adds goes in.
    RescoreFor<0, true>(s, unloggedUndo);
    RescoreFor<1, true>(s, unloggedUndo);
    WriteSquare(s, v);
    RescoreFor<0>(s, unloggedUndo);
    RescoreFor<1>(s, unloggedUndo);
}

void Position::Resize(int newWidth, int newHeight) noexcept {
    width = newWidth;
    height = newHeight;
    std::memset(cells, 0, sizeof cells);
    std::memset(occupied, 0, sizeof occupied);
    std::memset(cellLines, 0, sizeof cellLines);
    std::memset(onLines, 0, sizeof onLines);
    std::memset(onBits, 0, sizeof onBits);
    std::memset(ownLines, 0, sizeof ownLines);
    std::memset(score, 0, sizeof score);
    for (int x = 0; x < MAX_BOARD_SIDE; x++)
        for (int y = 0; y < MAX_BOARD_SIDE; y++) {
            SquareLines& lines = squareLines[SquareIndex({x, y})];
            for (int d = 0; d < DIRECTION_COUNT; d++)
                lines.line[d] = uint8_t(LineOf(d, {x, y}, height));
        }
    for (auto& lines : scoreLines)
        for (uint64_t& line : lines) line = ~uint64_t(0);
    for (int d = 0; d < DIRECTION_COUNT; d++)
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++) {
                int line = LineOf(d, {x, y}, height), place = PlaceOnLine(d, {x, y});
                scoreLines[d][line] &= ~(uint64_t(CODE_OFF) << PlaceShift(ScorePlace(d, {x, y})));
                onLines[d][line] |= uint64_t(1) << 2 * place;
                onBits[d][line] |= uint64_t(1) << (place + OWN_MARGIN);
            }
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++)
            for (int d = 0; d < DIRECTION_COUNT; d++) {
                int line = LineOf(d, {x, y}, height), place = ScorePlace(d, {x, y});
                for (int pl = 0; pl < 2; pl++)
                    score[pl][ScoreIndex({x, y})] +=
                        SEGMENTS.gain[SegmentFor(pl, scoreLines[d][line], place)];
            }
    evalTotal = 0;
    placedCount = 0;
    applied[0] = applied[1] = 0;
}

// Every score follows the cells and the stones placed are forgotten: for changes that are not
// the search's own placing and taking back.
void Position::Unstack() {
    ApplyScores(Player::ENGINE);
    ApplyScores(Player::OPPONENT);
    placedCount = 0;
    applied[0] = applied[1] = 0;
}

void Position::Set(Square s, Cell cell) noexcept {
    if (cells[s.x][s.y] == cell) return;
    Unstack();
    SetSquare(s, cell);
}

MoveScore Position::PlacementChange(Player p, Square s) const noexcept {
    int pl = PlayerIndex(p);
    // The stone's score, kept up to date when p's moves were just asked for, else read from the
    // lines.
    int32_t change = 0;
    if (applied[pl] == placedCount) {
        change = score[pl][ScoreIndex(s)];
    } else {
        const SquareLines& lines = squareLines[SquareIndex(s)];
        for (int d = 0; d < DIRECTION_COUNT; d++)
            change += SEGMENTS.gain[SegmentFor(pl, scoreLines[d][lines.line[d]], ScorePlace(d, s))];
    }
    return pl == 1 ? -change : change;
}

void Position::Place(Square s, Player p) noexcept {
    Cell stone = StoneOf(p);
    if (cells[s.x][s.y] != CELL_EMPTY) {
        Set(s, stone);
        return;
    }
    int pl = PlayerIndex(p);
    int32_t change = PlacementChange(p, s);
    cells[s.x][s.y] = stone;
    occupied[s.x] |= 1u << s.y;
    const SquareLines& lines = squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int line = lines.line[d], place = PlaceOnLine(d, s);
        scoreLines[d][line] |= uint64_t(stone) << PlaceShift(ScorePlace(d, s));
        cellLines[d][line] |= uint64_t(stone) << 2 * place;
        ownLines[pl][d][line] |= uint64_t(1) << (place + OWN_MARGIN);
    }
    evalTotal += change;
    placed[placedCount++] = {int8_t(s.x), int8_t(s.y), change};
}

void Position::TakeBack(Square s) noexcept {
    int top = placedCount - 1;
    if (top < 0 || placed[top].At() != s) {
        Set(s, CELL_EMPTY);
        return;
    }
    placedCount = top;
    evalTotal -= placed[top].evalChange;
    // A stone past the log takes its changes out while it is still on the lines.
    if (top >= LOGGED_STONES) {
        if (applied[0] > top) RescoreFor<0, true>(s, unloggedUndo);
        if (applied[1] > top) RescoreFor<1, true>(s, unloggedUndo);
    }
    int pl = cells[s.x][s.y] - 1;
    cells[s.x][s.y] = CELL_EMPTY;
    occupied[s.x] &= ~(1u << s.y);
    const SquareLines& lines = squareLines[SquareIndex(s)];
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        int line = lines.line[d], place = PlaceOnLine(d, s);
        scoreLines[d][line] &= ~(SQUARE_MASK << PlaceShift(ScorePlace(d, s)));
        cellLines[d][line] &= ~(SQUARE_MASK << 2 * place);
        ownLines[pl][d][line] &= ~(uint64_t(1) << (place + OWN_MARGIN));
    }
    bool logged = top < LOGGED_STONES;
    if (applied[0] > top) {
        if (logged) RestoreFor<0>(s, undo[0][top]);
        applied[0] = top;
    }
    if (applied[1] > top) {
        if (logged) RestoreFor<1>(s, undo[1][top]);
        applied[1] = top;
    }
}
