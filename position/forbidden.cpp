#include "position/forbidden.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/bits.h"
#include "position/geometry.h"

namespace {

// Everything a move makes on one line depends only on the five squares on each side of it: a
// five through the move and the squares beyond its ends lie within them, and so do a straight
// four one more stone makes and the squares beyond its own ends.
constexpr int REACH = 5;
constexpr int SPAN = 2 * REACH + 1;

// A line around the move is read as ten squares (steps -5..-1, then 1..5), each a digit:
constexpr int EMPTY = 0;
constexpr int BLACK = 1;
constexpr int BLOCKED = 2;  // the other player, a winning-line stone, off the board
// and keyed by the digits in base 3, step -5 lowest.
constexpr int SIDE_KEYS = 243;  // 3^5: the five squares on one side
constexpr int LINE_KEYS = SIDE_KEYS * SIDE_KEYS;

// What the move makes on a line with that key, as bits of a table entry:
constexpr uint8_t MAKES_FIVE = 1;      // exactly five
constexpr uint8_t MAKES_OVERLINE = 2;  // six or more
constexpr int FOURS_SHIFT = 2;         // 2 bits: fours made, 0 to 2
constexpr uint8_t FOURS_MASK = 3;
constexpr uint8_t MAY_BE_THREE = 16;  // one more stone makes a straight four with the move
// The squares of such stones, a table of their own since only the rare full check reads it:
// bits for steps -3..-1, 1..3.
constexpr int ThreeBit(int step) { return step < 0 ? step + 3 : step + 2; }
constexpr int ThreeStep(int bit) { return bit < 3 ? bit - 3 : bit - 2; }

// Cells read two bits a square: step s at bits 2 (s + REACH).
constexpr uint32_t SPAN_LOW_BITS = uint32_t(PAIR_LOW_BITS) & ((1u << 2 * SPAN) - 1);
constexpr int SIDE_BITS = 2 * REACH;
constexpr uint32_t SIDE_MASK = (1u << SIDE_BITS) - 1;
constexpr int AFTER_SHIFT = 2 * (REACH + 1);

// A side's entry: its base-3 key in the low byte, and how many of the four squares nearest the
// move are black, read as the side before the move (its last four squares) and as the side
// after it (its first four).
constexpr int KEY_MASK = 0xFF;
constexpr int NEAR_BEFORE_SHIFT = 8;
constexpr int NEAR_AFTER_SHIFT = 11;
constexpr int NEAR_MASK = 7;

// Without at least two black stones within four steps of the move, a line makes nothing; without
// four, no five, no overline and no double four on its own.
constexpr int NEAR_FOR_ANY = 2;
constexpr int NEAR_FOR_ALONE = 4;

struct Tables {
    uint16_t side[1 << SIDE_BITS];  // two bits a square (EMPTY, BLACK, BLOCKED) of five squares
    uint8_t line[LINE_KEYS];
    uint8_t threeSquares[LINE_KEYS];
    // [up][at][size]: the low bit of each step s in -REACH..REACH, as cells are read, for which
    // at - s (up 0) or at + s (up 1) lies within a side of `size` squares.
    uint32_t onSteps[2][MAX_BOARD_SIDE][MAX_BOARD_SIDE + 1];
};

// The run of black squares through `at` on a line of SPAN squares, ends off it counting as
// blocked.
int RunLength(const int* squares, int at, int& first, int& last) {
    first = last = at;
    while (first > 0 && squares[first - 1] == BLACK) first--;
    while (last < SPAN - 1 && squares[last + 1] == BLACK) last++;
    return last - first + 1;
}

int RunLength(const int* squares, int at) {
    int first, last;
    return RunLength(squares, at, first, last);
}

// With one more stone on the empty square `extra`, whether the move's run is exactly five.
bool CompletesFive(int* squares, int extra) {
    squares[extra] = BLACK;
    bool five = RunLength(squares, REACH) == 5;
    squares[extra] = EMPTY;
    return five;
}

// What the move on squares[REACH] makes on the line; the straight-four squares into `three`.
uint8_t LineEntry(int* squares, uint8_t& three) {
    uint8_t entry = 0;
    int length = RunLength(squares, REACH);
    if (length == 5) entry |= MAKES_FIVE;
    if (length >= 6) entry |= MAKES_OVERLINE;

    // Two squares completing fives are one four when they close a straight four, two otherwise.
    int completions = 0, first = 0, last = 0;
    for (int s = 0; s < SPAN; s++) {
        if (squares[s] != EMPTY || !CompletesFive(squares, s)) continue;
        if (completions++ == 0) first = s;
        last = s;
    }
    int fours = completions == 2 && last - first == 5 ? 1 : std::min(completions, 2);
    entry |= uint8_t(fours << FOURS_SHIFT);

    three = 0;
    for (int step = -3; step <= 3; step++) {
        int f = REACH + step;
        if (step == 0 || squares[f] != EMPTY) continue;
        squares[f] = BLACK;
        int runFirst, runLast;
        bool straightFour = RunLength(squares, REACH, runFirst, runLast) == 4 && runFirst <= f &&
                            f <= runLast && runFirst > 0 && runLast < SPAN - 1 &&
                            squares[runFirst - 1] == EMPTY && squares[runLast + 1] == EMPTY &&
                            CompletesFive(squares, runFirst - 1) &&
                            CompletesFive(squares, runLast + 1);
        squares[f] = EMPTY;
        if (straightFour) three |= uint8_t(1 << ThreeBit(step));
    }
    if (three) entry |= MAY_BE_THREE;
    return entry;
}

Tables BuildTables() {
    Tables t{};
    for (uint32_t bits = 0; bits < (1u << SIDE_BITS); bits++) {
        int key = 0, nearBefore = 0, nearAfter = 0;
        for (int i = REACH - 1; i >= 0; i--) {
            int digit = std::min<int>((bits >> (2 * i)) & 3, BLOCKED);
            key = key * 3 + digit;
            if (digit == BLACK && i >= 1) nearBefore++;
            if (digit == BLACK && i < REACH - 1) nearAfter++;
        }
        t.side[bits] =
            uint16_t(key | nearBefore << NEAR_BEFORE_SHIFT | nearAfter << NEAR_AFTER_SHIFT);
    }
    for (int key = 0; key < LINE_KEYS; key++) {
        int squares[SPAN];
        int rest = key;
        for (int s = 0; s < SPAN; s++) {
            if (s == REACH) continue;
            squares[s] = rest % 3;
            rest /= 3;
        }
        squares[REACH] = BLACK;
        t.line[key] = LineEntry(squares, t.threeSquares[key]);
    }
    for (int up = 0; up < 2; up++)
        for (int at = 0; at < MAX_BOARD_SIDE; at++)
            for (int size = 0; size <= MAX_BOARD_SIDE; size++)
                for (int s = -REACH; s <= REACH; s++) {
                    int square = up ? at + s : at - s;
                    if (square >= 0 && square < size)
                        t.onSteps[up][at][size] |= 1u << (2 * (s + REACH));
                }
    return t;
}

const Tables& TablesOnce() {
    static const Tables tables = BuildTables();
    return tables;
}

// Which squares within REACH of the move are on the board, along the x and y axes.
struct StepsOnBoard {
    uint32_t xUp, xDown, yUp, yDown;
};

template <int D>
inline uint32_t OnBoardMask(const StepsOnBoard& on) {
    constexpr int DX = LINE_STEPS[D].dx, DY = LINE_STEPS[D].dy;
    uint32_t x = DX > 0 ? on.xUp : DX < 0 ? on.xDown : SPAN_LOW_BITS;
    uint32_t y = DY > 0 ? on.yUp : DY < 0 ? on.yDown : SPAN_LOW_BITS;
    return x & y;
}

// The squares at steps NEAREST..FARTHEST on both sides of `centre` along line D, two bits a
// square, read from the cells taken as one array: a fixed run of loads without branches. Those
// off the board are read too, from squares of other columns or, with CLAMP, from squares clamped
// into the array near its ends, and are masked out afterwards.
template <int D, bool CLAMP, int NEAREST, int FARTHEST>
inline uint32_t ReadSteps(const Cell* cell, int centre) {
    constexpr int STRIDE = IndexStep(LINE_STEPS[D]);
    uint32_t cells = 0;
#pragma GCC unroll 10
    for (int s = -FARTHEST; s <= FARTHEST; s++) {
        if (s > -NEAREST && s < NEAREST) continue;
        int at = centre + s * STRIDE;
        if (CLAMP) at = std::clamp(at, 0, SQUARE_COUNT - 1);
        cells |= uint32_t(cell[at] & 3) << (2 * (s + REACH));
    }
    return cells;
}

// Whether some square within `reach` steps of the square at `centre`, on some line, falls outside
// the array.
inline bool NeedsClamp(int centre, int reach) {
    int farthest = reach * (MAX_BOARD_SIDE + 1);
    return centre < farthest || centre >= SQUARE_COUNT - farthest;
}

inline uint32_t BlackBits(uint32_t cells, uint32_t on, Player black) {
    uint32_t low = cells & on, high = (cells >> 1) & on;
    return black == Player::ENGINE ? low & ~high : high & ~low;
}

// Every line that makes anything holds a black stone within two steps of the move, and a line
// that makes something alone (a five, an overline, a double four) holds two.
constexpr int FIRST_STAGE = 2;
constexpr uint32_t StepBits(int nearest, int farthest) {
    uint32_t bits = 0;
    for (int s = nearest; s <= farthest; s++) bits |= 1u << 2 * (REACH - s) | 1u << 2 * (REACH + s);
    return bits;
}
constexpr uint32_t FIRST_STAGE_BITS = StepBits(1, FIRST_STAGE);

// What a judgement reads: the position's lines for the square asked about, or, for the squares
// judged with trial stones in place, a copy of its cells holding them.
struct Judging {
    const Tables& t;
    const Position& pos;
    Player black;
    Cell* trial;  // the copy, once a trial stone needs one
};

// Step 1 on line D: 0, 1, or 2 for two or more black stones within FIRST_STAGE steps. The
// squares read are kept in `cells`.
template <int D, bool CLAMP>
inline int NearStones(const Cell* board, int centre, const StepsOnBoard& on, Player black,
                      uint32_t& cells) {
    cells = ReadSteps<D, CLAMP, 1, FIRST_STAGE>(board, centre);
    uint32_t near = BlackBits(cells, OnBoardMask<D>(on), black) & FIRST_STAGE_BITS;
    return (near != 0) + ((near & (near - 1)) != 0);
}

// Step 2 on line D from all its squares, `on` marking those on the board: the whole line's key,
// and the black stones within four steps.
[[gnu::always_inline]] inline int KeyLine(const Tables& t, Player black, uint32_t cells,
                                          uint32_t on, int& key) {
    uint32_t own = BlackBits(cells, on, black);
    uint32_t low = cells & on, high = (cells >> 1) & on;
    uint32_t blocked = ((low | high) & ~own) | (SPAN_LOW_BITS & ~on);
    uint32_t digits = own | (blocked << 1);
    int before = t.side[digits & SIDE_MASK], after = t.side[(digits >> AFTER_SHIFT) & SIDE_MASK];
    key = (before & KEY_MASK) + SIDE_KEYS * (after & KEY_MASK);
    return ((before >> NEAR_BEFORE_SHIFT) & NEAR_MASK) + ((after >> NEAR_AFTER_SHIFT) & NEAR_MASK);
}

// Step 2 on line D, given the squares of step 1.
template <int D, bool CLAMP>
inline int ReadLine(const Judging& j, int centre, const StepsOnBoard& onBoard, uint32_t cells,
                    int& key) {
    cells |= ReadSteps<D, CLAMP, FIRST_STAGE + 1, REACH>(j.trial, centre);
    return KeyLine(j.t, j.black, cells, OnBoardMask<D>(onBoard), key);
}

// What step 1 read: the squares within two steps of the move on each line, and 0, 1 or 2 for
// the black stones among them.
struct NearLines {
    int centre;
    StepsOnBoard on;
    uint32_t cells[DIRECTION_COUNT];
    int stones[DIRECTION_COUNT];
    uint32_t lineOn[DIRECTION_COUNT];  // read from the position's lines: every square's cell, and
                                       // which are on
};

// One call per line rather than a loop: the compiler would handle a loop's four lines together,
// which here costs more than it saves.
template <bool CLAMP>
inline int ReadNear(const Cell* board, Player black, NearLines& n) {
    n.stones[0] = NearStones<0, CLAMP>(board, n.centre, n.on, black, n.cells[0]);
    n.stones[1] = NearStones<1, CLAMP>(board, n.centre, n.on, black, n.cells[1]);
    n.stones[2] = NearStones<2, CLAMP>(board, n.centre, n.on, black, n.cells[2]);
    n.stones[3] = NearStones<3, CLAMP>(board, n.centre, n.on, black, n.cells[3]);
    return n.stones[0] + n.stones[1] + n.stones[2] + n.stones[3];
}

// Step 1 from the position's lines: one read a line, the far squares of step 2 with it.
inline int ReadNearLines(const Position& pos, Square s, Player black, NearLines& n) {
    int stones = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint64_t cells, on;
        pos.CellRun(d, s, REACH, SPAN, cells, on);
        n.cells[d] = uint32_t(cells);
        n.lineOn[d] = uint32_t(on);
        uint32_t near = BlackBits(n.cells[d], n.lineOn[d], black) & FIRST_STAGE_BITS;
        n.stones[d] = (near != 0) + ((near & (near - 1)) != 0);
        stones += n.stones[d];
    }
    return stones;
}

inline void ReadFarLines(const Judging& j, const NearLines& n, int (&keys)[DIRECTION_COUNT],
                         int (&near)[DIRECTION_COUNT]) {
    for (int d = 0; d < DIRECTION_COUNT; d++)
        near[d] = n.stones[d] ? KeyLine(j.t, j.black, n.cells[d], n.lineOn[d], keys[d]) : 0;
}

// Lines without a black stone near the move make nothing and are not read further.
template <bool CLAMP>
inline void ReadFar(const Judging& j, const NearLines& n, int (&keys)[DIRECTION_COUNT],
                    int (&near)[DIRECTION_COUNT]) {
    near[0] = n.stones[0] ? ReadLine<0, CLAMP>(j, n.centre, n.on, n.cells[0], keys[0]) : 0;
    near[1] = n.stones[1] ? ReadLine<1, CLAMP>(j, n.centre, n.on, n.cells[1], keys[1]) : 0;
    near[2] = n.stones[2] ? ReadLine<2, CLAMP>(j, n.centre, n.on, n.cells[2], keys[2]) : 0;
    near[3] = n.stones[3] ? ReadLine<3, CLAMP>(j, n.centre, n.on, n.cells[3], keys[3]) : 0;
}

enum class Outcome { ALLOWED, FIVE, FORBIDDEN };

// LINES reads the position's lines, which hold no trial stone: only the move asked about is
// judged so, never the squares judged with it in place, which read the trial copy.
template <bool LINES>
inline Outcome Judge(Judging& j, Square s);

// With black's stone on s: whether at least two of the lines that may be threes are threes,
// each having a completing square black may play.
bool RealDoubleThree(Judging& j, Square s, const int (&keys)[DIRECTION_COUNT],
                     const uint8_t (&entries)[DIRECTION_COUNT], int possible) {
    int real = 0;
    for (int d = 0; d < DIRECTION_COUNT && real < 2 && real + possible >= 2; d++) {
        if (!(entries[d] & MAY_BE_THREE)) continue;
        possible--;
        for (uint32_t squares = j.t.threeSquares[keys[d]]; squares; squares &= squares - 1) {
            int step = ThreeStep(__builtin_ctz(squares));
            if (Judge<false>(j, Along(s, LINE_STEPS[d], step)) == Outcome::ALLOWED) {
                real++;
                break;
            }
        }
    }
    return real >= 2;
}

// Steps 2 to 4 of Judge, apart so that the many squares decided by step 1 pay for no more.
template <bool LINES>
Outcome JudgeLines(Judging& j, Square s, const NearLines& n);

// Step 1: the squares within two steps on each line; most squares are decided by them alone.
// Step 2: the whole lines and how many black stones lie within four steps on each, which decide
// most of the rest. Step 3: the table entries of the lines that may make something; a five
// decides at once, fours and overlines by their counts. Step 4: only a square with two or more
// possible threes tries their completing squares, each judged in turn with the move in place.
template <bool LINES>
inline Outcome Judge(Judging& j, Square s) {
    // Step 1. Fewer than two stones means at most one line with one stone near: no line to
    // combine with, and none that makes something alone.
    NearLines n;
    n.centre = SquareIndex(s);
    int stones;
    if (LINES) {
        stones = ReadNearLines(j.pos, s, j.black, n);
    } else {
        const Tables& t = j.t;
        int width = j.pos.Width(), height = j.pos.Height();
        n.on = {t.onSteps[1][s.x][width], t.onSteps[0][s.x][width], t.onSteps[1][s.y][height],
                t.onSteps[0][s.y][height]};
        stones = NeedsClamp(n.centre, FIRST_STAGE) ? ReadNear<true>(j.trial, j.black, n)
                                                   : ReadNear<false>(j.trial, j.black, n);
    }
    if (stones < 2) return Outcome::ALLOWED;
    return JudgeLines<LINES>(j, s, n);
}

template <bool LINES>
__attribute__((noinline)) Outcome JudgeLines(Judging& j, Square s, const NearLines& n) {
    // Step 2.
    int keys[DIRECTION_COUNT], near[DIRECTION_COUNT];
    if (LINES)
        ReadFarLines(j, n, keys, near);
    else if (NeedsClamp(n.centre, REACH))
        ReadFar<true>(j, n, keys, near);
    else
        ReadFar<false>(j, n, keys, near);
    int busy = 0, crowded = 0;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        busy += near[d] >= NEAR_FOR_ANY;
        crowded += near[d] >= NEAR_FOR_ALONE;
    }
    if (busy < 2 && crowded == 0) return Outcome::ALLOWED;

    // Step 3.
    uint8_t entries[DIRECTION_COUNT];
    int fours = 0, threes = 0;
    bool overline = false;
    for (int d = 0; d < DIRECTION_COUNT; d++) {
        uint8_t e = near[d] >= NEAR_FOR_ANY ? j.t.line[keys[d]] : 0;
        if (e & MAKES_FIVE) return Outcome::FIVE;
        fours += (e >> FOURS_SHIFT) & FOURS_MASK;
        overline |= (e & MAKES_OVERLINE) != 0;
        threes += (e & MAY_BE_THREE) != 0;
        entries[d] = e;
    }
    if (fours >= 2 || overline) return Outcome::FORBIDDEN;
    if (threes < 2) return Outcome::ALLOWED;

    // Step 4. The first trial stone takes a copy of the cells; later ones go on it and come off.
    Cell copy[SQUARE_COUNT];
    if (LINES) {
        std::memcpy(copy, j.pos.CellArray(), sizeof copy);
        j.trial = copy;
    }
    Cell& square = j.trial[SquareIndex(s)];
    square = StoneOf(j.black);
    bool doubleThree = RealDoubleThree(j, s, keys, entries, threes);
    square = CELL_EMPTY;
    if (LINES) j.trial = nullptr;
    return doubleThree ? Outcome::FORBIDDEN : Outcome::ALLOWED;
}

}  // namespace

bool IsForbidden(const Position& pos, Player black, Square s) noexcept {
    if (!pos.IsEmpty(s)) return false;
    Judging j{TablesOnce(), pos, black, nullptr};
    return Judge<true>(j, s) == Outcome::FORBIDDEN;
}
