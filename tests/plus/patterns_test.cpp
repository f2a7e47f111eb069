#include "plus/patterns.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <unordered_map>

#include "harness/referee.h"

namespace {

enum : uint8_t { EMPTY, OWN, OTHER, WALL };

// Eleven squares of a line, the square asked about in the middle with the player's stone.
using Line = std::array<uint8_t, 11>;

// The line codes as the referee's rule defines them, found by trying stones on the line: a
// recount that shares nothing with the tables but the codes' meaning.
class Recount {
public:
    explicit Recount(Rule rule) : rule(rule) {}

    uint8_t Code(Line line) {
        uint32_t packed = 0;
        for (uint8_t c : line) packed = packed << 2 | c;
        auto known = memo.find(packed);
        if (known != memo.end()) return known->second;
        uint8_t code = Compute(line);
        memo[packed] = code;
        return code;
    }

private:
    bool Wins(const Line& line) const {
        // Walls are winning-line stones, and the board ends beyond the eleven squares.
        RefereeBoard board(11, 1);
        for (int i = 0; i < 11; i++)
            board.Set({i, 0}, line[i] == OWN     ? CELL_OWN
                              : line[i] == OTHER ? CELL_OPP
                              : line[i] == WALL  ? CELL_WIN
                                                 : CELL_EMPTY);
        return IsWinningStone(rule, board, {5, 0});
    }

    int Completions(Line& line) const {
        int n = 0;
        for (uint8_t& c : line)
            if (c == EMPTY) {
                c = OWN;
                n += Wins(line);
                c = EMPTY;
            }
        return n;
    }

    uint8_t Compute(Line line) {
        if (Wins(line)) return L_FIVE;
        int run = 1;
        for (int i = 4; i >= 0 && line[i] == OWN; i--) run++;
        for (int i = 6; i < 11 && line[i] == OWN; i++) run++;
        if (run >= 6) return L_OVERLINE;
        if (run == 5) return L_DEAD;
        if (Completions(line) > 0) {
            for (uint8_t& c : line)
                if (c == EMPTY) {
                    c = OTHER;
                    int left = Completions(line);
                    c = EMPTY;
                    if (left == 0) return L_FOUR;
                }
            return L_OPEN_FOUR;
        }
        uint8_t best = L_NONE;
        for (int i = 0; i < 11; i++) {
            if (line[i] != EMPTY) continue;
            Line child = line;
            child[i] = OWN;
            uint8_t c = Code(child);
            best = std::max<uint8_t>(best, c == L_OPEN_FOUR    ? L_OPEN_THREE
                                           : c == L_FOUR       ? L_THREE
                                           : c == L_OPEN_THREE ? L_OPEN_TWO
                                           : c == L_THREE      ? L_TWO
                                                               : L_NONE);
        }
        if (best != L_NONE) return best;
        // Whether some five squares through the middle, filled, win. Exact five's table calls a
        // line open when they are merely free, though filling them may make six: both codes are
        // worth nothing, and that table is as the plus brain's signatures were made with.
        for (int start = 1; start <= 5; start++) {
            Line filled = line;
            bool free = true;
            for (int i = start; i < start + 5; i++) {
                free = free && (filled[i] == EMPTY || filled[i] == OWN);
                filled[i] = OWN;
            }
            if (free && (rule == Rule::EXACT_FIVE || Wins(filled))) return L_NONE;
        }
        return L_DEAD;
    }

    Rule rule;
    std::unordered_map<uint32_t, uint8_t> memo;
};

Line FromKey(int key, bool caro) {
    Line line{};
    for (int i = 0; i < LINE_NEIGHBOURS; i++) {
        int digit = caro ? key >> CARO_KEY_BITS * i & 3 : key % 3;
        if (!caro) key /= 3;
        line[i < 5 ? i : i + 1] = uint8_t(digit);
    }
    line[5] = OWN;
    return line;
}

// Every line key of freestyle and exact five, and under both caro rules every key whose walls
// stand only beyond the edge (as the board's margin gives them) with a large sample of the
// rest, drawn both evenly and full of stones: the table's code is the recount's.
TEST(PlusPatterns, EveryLineCodeIsTheRecountOfItsRule) {
    InitCaroPatterns();
    for (Rule rule : {Rule::FREESTYLE, Rule::EXACT_FIVE}) {
        Recount recount(rule);
        int wrong = 0;
        for (int key = 0; key < LINE_KEYS; key++) {
            uint8_t want = recount.Code(FromKey(key, false));
            uint8_t got = LineTable[rule == Rule::EXACT_FIVE][key];
            if (got != want && wrong++ < 10)
                ADD_FAILURE() << "rule " << int(rule) << " key " << key << ": table " << int(got)
                              << ", recount " << int(want);
        }
        EXPECT_EQ(wrong, 0) << "rule " << int(rule);
    }
    std::mt19937 random(33);
    for (Rule rule : {Rule::CARO, Rule::CARO_EXACT}) {
        Recount recount(rule);
        const uint8_t* table = CaroLineTable[rule == Rule::CARO_EXACT];
        int wrong = 0, checked = 0;
        auto check = [&](int key) {
            checked++;
            uint8_t want = recount.Code(FromKey(key, true));
            if (table[key] != want && wrong++ < 10)
                ADD_FAILURE() << "rule " << int(rule) << " key " << key << ": table "
                              << int(table[key]) << ", recount " << int(want);
        };
        // Every key of empty, own and other's squares, alone and with the board's edge some
        // squares away on one side.
        for (int key = 0; key < LINE_KEYS; key++) {
            int caroKey = 0;
            for (int i = 0, k = key; i < LINE_NEIGHBOURS; i++, k /= 3)
                caroKey |= (k % 3) << CARO_KEY_BITS * i;
            check(caroKey);
            int edge = 1 + int(random() % 5), toward = random() % 2 ? 1 : -1;
            for (int k = edge; k <= 5; k++)
                caroKey |= WALL << CARO_KEY_BITS * NeighbourDigit(toward * k);
            check(caroKey);
        }
        for (int n = 0; n < 100000; n++) {
            int key = 0;
            for (int i = 0; i < LINE_NEIGHBOURS; i++) {
                int r = int(random() % 20);
                int digit = n % 2 ? r % 4 : r < 7 ? EMPTY : r < 15 ? OWN : r < 18 ? OTHER : WALL;
                key |= digit << CARO_KEY_BITS * i;
            }
            check(key);
        }
        EXPECT_EQ(wrong, 0) << "rule " << int(rule) << " of " << checked;
    }
}

}  // namespace
