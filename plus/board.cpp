/*
 * Keeps a board's line patterns, class counts, value sums and hash current move by move, so they
 * can be read without rescanning the cells. SetUp builds the keys of an empty walled board, then
 * puts the stones on through Place, the path later moves take too. Place and TakeBack lead to
 * ShiftNeighbours, which adds or subtracts one digit in the keys along the four lines, and Refresh
 * turns a changed key into a code, a class and new totals. SetUp must come first, and stones must
 * come off in the reverse of the order they went on.
 */
#include "plus/board.h"

#include <algorithm>
#include <cstring>

#include "plus/values.h"
#include "position/forbidden.h"

uint64_t ZobristStone[2][PLUS_CELLS];
// The board's own hash leaves this out: Place and TakeBack toggle stone keys only.
uint64_t ZobristSide;

namespace {

// Ten digits of at most 2 add up to 59048, so a base 3 key fits its uint16_t.
constexpr int POW3[LINE_NEIGHBOURS] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561, 19683};

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Tables {
    Tables() {
        InitPlusPatterns();
        InitPlusValues();
        // The seed is fixed, so the same position hashes alike in each run.
        uint64_t state = 0x6b656c6f2b2b;
        for (auto& side : ZobristStone)
            for (uint64_t& z : side) z = SplitMix(state);
        ZobristSide = SplitMix(state);
    }
};

// The digit a square of the line holds in a key of side.
int Digit(uint8_t c, int side) {
    if (c == P_EMPTY) return 0;
    // A wall stops a line just as the other player's stone does, so both give 2. P_SIDE1 gives 1
    // for side 1 and 2 for side 0.
    return c == P_SIDE0 + side ? 1 : 2;
}
// Caro tells a wall from a stone because a five is worthless between two of the other player's
// stones, but not between a stone and a wall.
int CaroDigit(uint8_t c, int side) { return c == P_WALL ? 3 : Digit(c, side); }

// The weight of a key's digit i: base 3, or caro's two bits.
template <bool CARO>
constexpr int Weight(int i) {
    // Digit 3 weighs 27 in base 3 and 1 << 6 = 64 in caro.
    return CARO ? 1 << CARO_KEY_BITS * i : POW3[i];
}
template <bool CARO>
int DigitOf(uint8_t c, int side) {
    return CARO ? CaroDigit(c, side) : Digit(c, side);
}

}  // namespace

PlusBoard::PlusBoard() {
    // A local static, so the first board constructed fills the shared tables and later ones find
    // them ready.
    static Tables tables;
    std::memset(cell, P_WALL, sizeof cell);
    std::memset(key, 0, sizeof key);
    std::memset(combo, 0, sizeof combo);
    std::memset(cls, 0, sizeof cls);
    std::memset(near, 0, sizeof near);
    std::memset(count, 0, sizeof count);
    valueSum[0] = valueSum[1] = 0;
}

// Works from the stored combo and cls: a square must be tallied out before these change and
// tallied in after they are recomputed, or the totals drift.
void PlusBoard::Tally(int sq, int sign) {
    for (int side = 0; side < 2; side++) {
        count[side][cls[side][sq]] += sign;
        valueSum[side] += sign * ComboValue[combo[side][sq]];
    }
}

template <bool CARO>
void PlusBoard::Refresh(int sq, int side, int d) {
    uint16_t code = CARO ? CaroLineTable[exact[side]][caroKey[side][d][sq]]
                         : LineTable[exact[side]][key[side][d][sq]];
    // Line d owns four bits. With combo 0x1234, d = 2 and code 5, the mask clears the 2 and the
    // result is 0x1534.
    uint16_t c = uint16_t((combo[side][sq] & ~(15 << 4 * d)) | code << 4 * d);
    // Different keys can share a code; the class and totals then stand as they are.
    if (c == combo[side][sq]) return;
    if (cell[sq] == P_EMPTY) {
        count[side][cls[side][sq]]--;
        valueSum[side] -= ComboValue[combo[side][sq]];
    }
    combo[side][sq] = c;
    cls[side][sq] = ComboClass[c];
    if (cell[sq] == P_EMPTY) {
        count[side][cls[side][sq]]++;
        valueSum[side] += ComboValue[c];
    }
}

void PlusBoard::SetUp(Position& pos) {
    width = pos.Width();
    height = pos.Height();
    rule = pos.GameRule();
    blackSide = PlayerIndex(pos.Black());
    for (int side = 0; side < 2; side++) exact[side] = ExactFiveFor(rule, side == blackSide);
    caro = IsCaro(rule);
    // Caro's table is not among those the constructor fills, so it must exist before the first
    // code is looked up below.
    if (caro) InitCaroPatterns();
    // Stays null while the stones are copied: pos already holds them, and Place would put them on
    // it again.
    position = nullptr;
    stones = 0;
    // The rule, renju's black and the size change what a node is worth: keyed as stones on
    // squares of the margin, where no stone ever stands.
    hash = ZobristStone[0][int(rule) * 2 + blackSide] ^ ZobristStone[1][width] ^
           ZobristStone[1][PLUS_STRIDE + height];
    baseHash = hash;
    std::memset(cell, P_WALL, sizeof cell);
    std::memset(near, 0, sizeof near);
    std::memset(count, 0, sizeof count);
    if (caro)
        std::memset(caroKey, 0, sizeof caroKey);
    else
        std::memset(key, 0, sizeof key);
    std::memset(combo, 0, sizeof combo);
    std::memset(cls, 0, sizeof cls);
    valueSum[0] = valueSum[1] = 0;
    emptyCount = width * height;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) cell[PlusIndex({x, y})] = P_EMPTY;
    // Keys of the empty board with its walls; the stones follow through the placing path.
    for (int sq = 0; sq < PLUS_CELLS; sq++) {
        if (cell[sq] != P_EMPTY) continue;
        for (int side = 0; side < 2; side++) {
            for (int d = 0; d < 4; d++) {
                if (caro)
                    caroKey[side][d][sq] = uint32_t(KeyFromCells<true>(side, sq, d));
                else
                    key[side][d][sq] = uint16_t(KeyFromCells<false>(side, sq, d));
            }
            uint16_t c = caro ? Codes<true>(side, sq) : Codes<false>(side, sq);
            combo[side][sq] = c;
            cls[side][sq] = ComboClass[c];
        }
        if (cell[sq] == P_EMPTY) Tally(sq, +1);
    }
    // With no stones the box is inverted, so the first Place sets all its sides: on a 15x15 board
    // a stone at (0, 14) gives x 0 to 2 and y 12 to 14.
    low = {width, height};
    high = {-1, -1};
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) {
            Cell c = pos.At({x, y});
            if (c == CELL_EMPTY) continue;
            int sq = PlusIndex({x, y});
            if (c == CELL_WIN) {
                // Goes round Place: the square blocks both players' lines but adds nothing to the
                // hash, the neighbour counts or the box.
                PutCell(sq, P_WALL);
            } else {
                Place(sq, PlayerIndex(OwnerOf(c)));
            }
        }
    // The copied stones become the base position and the undo stack restarts above them, so
    // TakeBack is for stones placed after SetUp.
    stones = 0;
    if (IsRenju(rule)) position = &pos;
}

void PlusBoard::PutCell(int sq, uint8_t what) {
    // What the neighbours see of sq changes from empty to `what`.
    if (cell[sq] == P_EMPTY) {
        Tally(sq, -1);
        emptyCount--;
    }
    cell[sq] = what;
    // Empty is digit 0, so adding the digits of `what` is the whole change, provided sq was empty.
    if (caro)
        ShiftNeighbours<true>(sq, what, +1);
    else
        ShiftNeighbours<false>(sq, what, +1);
}

template <bool CARO>
int PlusBoard::KeyFromCells(int side, int sq, int d) const {
    int k3 = 0;
    for (int k = -5; k <= 5; k++) {
        if (k == 0) continue;
        int t = sq + k * PLUS_DIRECTIONS[d];
        uint8_t v = t >= 0 && t < PLUS_CELLS ? cell[t] : uint8_t(P_WALL);
        k3 += DigitOf<CARO>(v, side) * Weight<CARO>(NeighbourDigit(k));
    }
    return k3;
}

// Reads the kept keys, not the cells, so all four must be up to date first.
template <bool CARO>
uint16_t PlusBoard::Codes(int side, int sq) const {
    uint16_t c = 0;
    for (int d = 0; d < 4; d++) {
        uint16_t code = CARO ? CaroLineTable[exact[side]][caroKey[side][d][sq]]
                             : LineTable[exact[side]][key[side][d][sq]];
        c = uint16_t(c | code << 4 * d);
    }
    return c;
}

template <bool CARO>
void PlusBoard::ShiftNeighbours(int sq, uint8_t what, int sign) {
    for (int d = 0; d < 4; d++) {
        int step = PLUS_DIRECTIONS[d];
        for (int k = -5; k <= 5; k++) {
            if (k == 0) continue;
            // The margin is five wide, as far as k reaches, so t stays inside the arrays for a sq
            // on the board.
            int t = sq + k * step;
            // Seen from t, sq lies the other way: with k = 3, t is three steps ahead and holds sq
            // at its offset -3.
            int power = Weight<CARO>(NeighbourDigit(-k));
            for (int side = 0; side < 2; side++) {
                if (CARO)
                    caroKey[side][d][t] =
                        uint32_t(int(caroKey[side][d][t]) + sign * CaroDigit(what, side) * power);
                else
                    key[side][d][t] = uint16_t(key[side][d][t] + sign * Digit(what, side) * power);
            }
            // Occupied squares have their keys shifted too, though not their codes; TakeBack
            // rebuilds the codes from those keys.
            if (cell[t] == P_EMPTY) {
                Refresh<CARO>(t, 0, d);
                Refresh<CARO>(t, 1, d);
            }
        }
    }
}

void PlusBoard::Place(int sq, int side) {
    Square s = PlusSquare(sq);
    // A min or max cannot be reversed by arithmetic, so the old box is saved.
    undo[stones] = {low, high};
    stones++;
    low = {std::min(low.x, std::max(s.x - 2, 0)), std::min(low.y, std::max(s.y - 2, 0))};
    high = {std::max(high.x, std::min(s.x + 2, width - 1)),
            std::max(high.y, std::min(s.y + 2, height - 1))};
    hash ^= ZobristStone[side][sq];
    // The stone counts on its own square as well, and the margin takes what falls over the edge.
    for (int dx = -2; dx <= 2; dx++)
        for (int dy = -2; dy <= 2; dy++) near[sq + dx * PLUS_STRIDE + dy]++;
    PutCell(sq, uint8_t(P_SIDE0 + side));
    if (position) position->Place(s, PLAYERS[side]);
}

void PlusBoard::TakeBack(int sq) {
    Square s = PlusSquare(sq);
    int side = cell[sq] - P_SIDE0;
    if (position) position->TakeBack(s);
    // Kept before the cell is emptied: the shift must subtract exactly the digits that Place
    // added.
    uint8_t what = cell[sq];
    cell[sq] = P_EMPTY;
    if (caro)
        ShiftNeighbours<true>(sq, what, -1);
    else
        ShiftNeighbours<false>(sq, what, -1);
    // Its own codes were left alone while it was taken.
    for (int p = 0; p < 2; p++) {
        uint16_t c = caro ? Codes<true>(p, sq) : Codes<false>(p, sq);
        combo[p][sq] = c;
        cls[p][sq] = ComboClass[c];
    }
    // Only now do the stored codes match the keys again, so the square can rejoin the totals.
    Tally(sq, +1);
    emptyCount++;
    for (int dx = -2; dx <= 2; dx++)
        for (int dy = -2; dy <= 2; dy++) near[sq + dx * PLUS_STRIDE + dy]--;
    hash ^= ZobristStone[side][sq];
    stones--;
    low = undo[stones].low;
    high = undo[stones].high;
}

bool PlusBoard::Forbidden(int side, int sq) const {
    // The table look-up spares most of the work: one four with one open three is not suspect,
    // while two fours, two open threes or an overline without a five go on to the full test. sq
    // must be empty, as its codes are stale otherwise.
    if (!Restricted(side) || !ComboSuspect[combo[side][sq]]) return false;
    return IsForbidden(*position, PLAYERS[side], PlusSquare(sq));
}

bool PlusBoard::MatchesRecount() const {
    int counted[2][SQUARE_CLASS_COUNT] = {};
    int32_t sums[2] = {0, 0};
    uint64_t h = baseHash;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++) {
            int sq = PlusIndex({x, y});
            if (cell[sq] == P_SIDE0 || cell[sq] == P_SIDE1) h ^= ZobristStone[cell[sq] - 1][sq];
            int n = 0;
            for (int dx = -2; dx <= 2; dx++)
                for (int dy = -2; dy <= 2; dy++) {
                    uint8_t c = cell[sq + dx * PLUS_STRIDE + dy];
                    n += c == P_SIDE0 || c == P_SIDE1;
                }
            if (n != near[sq]) return false;
            for (int side = 0; side < 2; side++) {
                for (int d = 0; d < 4; d++) {
                    // Keys are compared on occupied squares too, since TakeBack relies on them;
                    // codes are compared on empty squares only.
                    bool same = caro ? int64_t(KeyFromCells<true>(side, sq, d)) ==
                                           int64_t(caroKey[side][d][sq])
                                     : KeyFromCells<false>(side, sq, d) == key[side][d][sq];
                    if (!same) return false;
                }
                uint16_t c = caro ? Codes<true>(side, sq) : Codes<false>(side, sq);
                if (cell[sq] == P_EMPTY && (c != combo[side][sq] || cls[side][sq] != ComboClass[c]))
                    return false;
                if (cell[sq] == P_EMPTY) {
                    counted[side][ComboClass[c]]++;
                    sums[side] += ComboValue[c];
                }
            }
        }
    if (h != hash) return false;
    for (int side = 0; side < 2; side++) {
        if (sums[side] != valueSum[side]) return false;
        for (int c = 0; c < SQUARE_CLASS_COUNT; c++)
            if (counted[side][c] != count[side][c]) return false;
    }
    return true;
}
