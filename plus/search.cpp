#include "plus/search.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "plus/board.h"
#include "plus/table.h"
#include "plus/time.h"
#include "plus/values.h"
#include "search/time_limit.h"

namespace {

PlusOptions ReadOptions() {
    PlusOptions o;
    const char* text = std::getenv("KELO_PLUS_OPTIONS");
    if (!text) return o;
    std::string s(text);
    // A name counts only at the start of a word, so that "own=" is not read inside "pown=".
    auto find = [&](const char* name) {
        for (size_t at = s.find(name); at != std::string::npos; at = s.find(name, at + 1))
            if (at == 0 || !std::isalnum(static_cast<unsigned char>(s[at - 1]))) return at;
        return std::string::npos;
    };
    auto number = [&](const char* name, int& value) {
        size_t at = find(name);
        if (at != std::string::npos) value = std::atoi(s.c_str() + at + std::strlen(name));
    };
    o.table = s.find("notable") == std::string::npos;
    o.rootVcf = s.find("norootvcf") == std::string::npos;
    o.leafVcf = s.find("leafvcf") != std::string::npos && s.find("noleafvcf") == std::string::npos;
    o.defences =
        s.find("defences") != std::string::npos && s.find("nodefences") == std::string::npos;
    o.reductions = s.find("noreductions") == std::string::npos;
    o.threatExtensions = s.find("noextensions") == std::string::npos;
    number("extension=", o.extensionPlies);
    number("leaffours=", o.leafFours);
    number("target=", o.targetShare);
    number("own=", o.ownShare);
    number("bonus=", o.threatBonus);
    number("rootthreats=", o.rootThreats);
    number("leafthreats=", o.leafThreats);
    number("refute=", o.refutationMoves);
    number("lmr=", o.lmr);
    number("lmrdepth=", o.lmrDepth);
    number("lmrfrom=", o.lmrFrom);
    number("scut=", o.staticCut);
    number("splies=", o.staticPlies);
    number("aspiration=", o.aspiration);
    number("hist=", o.historyShare);
    o.killers = s.find("nokillers") == std::string::npos;
    o.counters = s.find("counters") != std::string::npos;
    o.quickWin = s.find("quickwin") != std::string::npos;
    o.evenReductions = s.find("evenred") != std::string::npos;
    o.extendFourThree = s.find("ext43") != std::string::npos;
    o.extendThreeThree = s.find("ext33") != std::string::npos;
    auto list = [&](const char* name, int16_t* values, int count) {
        size_t at = find(name);
        if (at == std::string::npos) return false;
        const char* p = s.c_str() + at + std::strlen(name);
        for (int i = 0; i < count; i++) {
            values[i] = int16_t(std::strtol(p, const_cast<char**>(&p), 10));
            if (*p == ',') p++;
        }
        return true;
    };
    int16_t line[LINE_CODE_COUNT], bonus[SQUARE_CLASS_COUNT];
    std::copy(std::begin(DefaultPlusValues().line), std::end(DefaultPlusValues().line), line);
    std::copy(std::begin(DefaultPlusValues().bonus), std::end(DefaultPlusValues().bonus), bonus);
    bool lines = list("lines=", line, LINE_CODE_COUNT);
    bool values = list("classes=", bonus, SQUARE_CLASS_COUNT) || lines;
    if (values) SetPlusValues(line, bonus);
    // Values or weights given by hand rank the moves by the values, as the first brain did.
    int own = 0, other = 0;
    number("pown=", own);
    number("pother=", other);
    if (values || own || other) SetPlusRanksFromValues(own ? own : 5, other ? other : 4);
    size_t w = s.find("width=");
    if (w != std::string::npos) {
        o.widthBase = std::atoi(s.c_str() + w + 6);
        size_t comma = s.find(',', w);
        if (comma != std::string::npos) o.widthPerPly = std::atoi(s.c_str() + comma + 1);
    }
    return o;
}

// Decided values are stored as seen from the node, so that a transposition at another ply reads
// the same distance to the five.
Value ToTable(Value v, int ply) {
    return v > SCORE_DECISIVE ? v + ply : v < -SCORE_DECISIVE ? v - ply : v;
}
Value FromTable(Value v, int ply) {
    return v > SCORE_DECISIVE ? v - ply : v < -SCORE_DECISIVE ? v + ply : v;
}

constexpr int MAX_MOVES = SQUARE_COUNT;
constexpr int PLY_LIMIT = SQUARE_COUNT + 4;
// A win by fours found at the horizon, its five somewhere beyond: below every counted win.
constexpr int VCF_WIN_PLIES = 60;
constexpr int ROOT_VCF_FOURS = 20;

constexpr int KILLER_PLIES = 128;

double Ln(int n) {
    static const auto table = [] {
        std::array<double, MAX_MOVES + 1> t{};
        for (int i = 1; i <= MAX_MOVES; i++) t[i] = std::log(double(i));
        return t;
    }();
    return table[std::min(n, MAX_MOVES)];
}

struct Scored {
    int score;
    int sq;
};

class Searcher {
public:
    Searcher(SearchContext& ctx, PlusBoard& board, const PlusOptions& options, PlusTable& table)
        : ctx(ctx), b(board), o(options), table(table), caro(IsCaro(board.GameRule())) {}

    bool aborted = false;
    int extensionLimit = 0;  // no threat extends the search at or beyond this ply
    int64_t vcfBudget = 0;   // nodes a lone VCF may spend; 0: none beyond the context's limits
    int16_t history[2][PLUS_CELLS] = {};
    int killers[KILLER_PLIES][2] = {};
    int played[KILLER_PLIES] = {};  // the move made at each ply of the line searched
    int16_t counters[2][PLUS_CELLS] = {};

    bool TimeUp() {
        if (aborted) return true;
        ctx.stats.nodeCount++;
        if (vcfBudget > 0 && ctx.stats.nodeCount >= vcfBudget) aborted = true;
        if (SearchTimeUp(ctx)) aborted = true;
        return aborted;
    }

    // Empty squares of side's class c, up to `max` of them.
    int Find(int side, int c, int* out, int max) const {
        int n = 0;
        for (int x = b.LowX(); x <= b.HighX(); x++)
            for (int y = b.LowY(); y <= b.HighY(); y++) {
                int sq = PlusIndex({x, y});
                if (b.IsEmpty(sq) && b.Class(side, sq) == c) {
                    out[n++] = sq;
                    if (n == max) return n;
                }
            }
        return n;
    }

    // The squares where the other side's stone leaves att no five to make, att's n five squares
    // found (up to 2) in `fives`; renju's forbidden squares are left to the caller. One five
    // square is its own answer, two none, except under caro: there one stone may also close a
    // five's open end when the other end is closed already, and close or take every five.
    int FiveStops(int att, const int* fives, int n, int* out) {
        if (caro) return CaroFiveStops(att, out);
        if (n == 1) out[0] = fives[0];
        return n == 1;
    }

    // Kept out of line: the other rules' nodes stay as small as they were.
    [[gnu::noinline]] int CaroFiveStops(int att, int* out) {
        int all[8];
        int n = Find(att, C_FIVE, all, 8);
        int tried[8 * 5], count = 0;
        auto add = [&](int sq) {
            if (count < 8 * 5 && std::find(tried, tried + count, sq) == tried + count)
                tried[count++] = sq;
        };
        for (int i = 0; i < n; i++) {
            add(all[i]);
            for (int d = 0; d < 4; d++) {
                if (b.LineCodeAt(att, all[i], d) != L_FIVE) continue;
                int step = PLUS_DIRECTIONS[d], stone = P_SIDE0 + att, other = P_SIDE0 + 1 - att;
                int lo = all[i] - step, hi = all[i] + step;
                while (b.At(lo) == stone) lo -= step;
                while (b.At(hi) == stone) hi += step;
                if (b.At(lo) == other && b.IsEmpty(hi)) add(hi);
                if (b.At(hi) == other && b.IsEmpty(lo)) add(lo);
            }
        }
        int stops = 0;
        for (int i = 0; i < count && stops < 8; i++) {
            // Taking the one five square always stops it.
            bool stopped = n == 1 && i == 0;
            if (!stopped) {
                b.Place(tried[i], 1 - att);
                stopped = b.Count(att, C_FIVE) == 0;
                b.TakeBack(tried[i]);
            }
            if (stopped) out[stops++] = tried[i];
        }
        return stops;
    }

    // Caro: the squares on the lines of att's winning-next squares where the other side's stone
    // leaves att none, such as one closing the far end of the five an open four would make,
    // added to `count` answers.
    [[gnu::noinline]] int CaroWinNextStops(int att, int* answers, int count) {
        int wins[8];
        int n = Find(att, C_WIN_NEXT, wins, 8);
        for (int i = 0; i < n; i++)
            for (int d = 0; d < 4; d++)
                for (int k = -5; k <= 5; k++) {
                    int sq = wins[i] + k * PLUS_DIRECTIONS[d];
                    if (k == 0 || !b.IsEmpty(sq) ||
                        std::find(answers, answers + count, sq) != answers + count)
                        continue;
                    b.Place(sq, 1 - att);
                    bool stops = b.Count(att, C_WIN_NEXT) == 0 && b.Count(att, C_FIVE) == 0;
                    b.TakeBack(sq);
                    if (stops) answers[count++] = sq;
                }
        return count;
    }

    // A winning-next square side may play, or -1.
    int PlayableWinNext(int side) const {
        if (b.Count(side, C_WIN_NEXT) == 0) return -1;
        int squares[8];
        int n = Find(side, C_WIN_NEXT, squares, 8);
        for (int i = 0; i < n; i++)
            if (!b.Forbidden(side, squares[i])) return squares[i];
        return -1;
    }

    // Whether side, to move and facing no five, wins with a four-three or a double three: the
    // other side has no four to make, so it must block the four (or one of the threes) and the
    // open three left becomes an open four. Renju's black is left to the search: the squares
    // after the first may be forbidden to it.
    bool WinsInThree(int side) const {
        int other = 1 - side;
        if (b.Restricted(side) || b.Count(other, C_FOUR) || b.Count(other, C_FOUR_THREE) ||
            b.Count(other, C_WIN_NEXT))
            return false;
        return b.Count(side, C_FOUR_THREE) || b.Count(side, C_THREE_THREE);
    }

    // The empty squares within the stones' reach whose class for att `takes`, scanned by x then
    // y until MAX are found, ranked by class and then by the combination `valuer` sees there.
    template <int MAX, typename Takes>
    int RankedSquares(Scored (&moves)[MAX], int att, Takes takes, int valuer) {
        int n = 0;
        for (int x = b.LowX(); x <= b.HighX() && n < MAX; x++)
            for (int y = b.LowY(); y <= b.HighY() && n < MAX; y++) {
                int sq = PlusIndex({x, y});
                if (!b.IsEmpty(sq)) continue;
                int c = b.Class(att, sq);
                if (takes(c)) moves[n++] = {c * 1000 + ComboValue[b.Combo(valuer, sq)], sq};
            }
        std::sort(moves, moves + n, [](const Scored& a, const Scored& c) {
            return a.score > c.score || (a.score == c.score && a.sq < c.sq);
        });
        return n;
    }

    // att, to move, wins by continuous fours within `fours` moves.
    bool Vcf(int att, int fours, int ply, int* first) {
        if (TimeUp()) return false;
        int def = 1 - att;
        if (b.Count(att, C_FIVE)) return true;
        if (b.Count(def, C_FIVE)) {
            // att must block, and the block must be a four to keep the initiative.
            int fives[2], blocks[8];
            int n = FiveStops(def, fives, Find(def, C_FIVE, fives, 2), blocks);
            for (int i = 0; i < n; i++) {
                if (b.Forbidden(att, blocks[i]) || b.Class(att, blocks[i]) < C_FOUR) continue;
                bool won = TryFour(att, blocks[i], fours, ply, first);
                if (won || aborted) return won;
            }
            return false;
        }
        int win = PlayableWinNext(att);
        if (win >= 0) {
            if (first) *first = win;
            return true;
        }
        if (fours <= 0 || ply >= PLY_LIMIT - 4) return false;
        Scored moves[64];
        int n = RankedSquares(
            moves, att, [](int c) { return c == C_FOUR || c == C_FOUR_THREE; }, att);
        for (int i = 0; i < n; i++) {
            if (b.Forbidden(att, moves[i].sq)) continue;
            if (TryFour(att, moves[i].sq, fours, ply, first)) return true;
            if (aborted) return false;
        }
        return false;
    }

    // att plays the four at sq; the defender blocks its five.
    bool TryFour(int att, int sq, int fours, int ply, int* first) {
        int def = 1 - att;
        b.Place(sq, att);
        bool won = false;
        int fives[2], stops[8];
        int n = Find(att, C_FIVE, fives, 2);
        if (b.Count(def, C_FIVE) == 0 && n > 0) {
            // Every answer of the defender's must lose.
            won = true;
            int answers = FiveStops(att, fives, n, stops);
            for (int i = 0; i < answers && won; i++) {
                if (b.Forbidden(def, stops[i])) continue;
                b.Place(stops[i], def);
                won = Vcf(att, fours - 1, ply + 2, nullptr);
                b.TakeBack(stops[i]);
            }
        }
        b.TakeBack(sq);
        if (won && first) *first = sq;
        return won;
    }

    // Whether att, to move, wins by threats (open threes and fours) within `threats` of its
    // moves, the defender's every answer tried. The defender answers on the squares where att's
    // stone would make a four or more, or with fours of its own, and escapes when it has a win
    // by fours itself.
    bool Vct(int att, int threats, int ply, int* first) {
        if (TimeUp()) return false;
        int def = 1 - att;
        if (b.Count(att, C_FIVE)) return true;
        if (b.Count(def, C_FIVE)) {
            int fives[2], blocks[8];
            int n = FiveStops(def, fives, Find(def, C_FIVE, fives, 2), blocks);
            for (int i = 0; i < n; i++) {
                if (b.Forbidden(att, blocks[i])) continue;
                b.Place(blocks[i], att);
                bool won = Threatens(att) && Defend(att, threats, ply + 1);
                b.TakeBack(blocks[i]);
                if (won && first) *first = blocks[i];
                if (won || aborted) return won;
            }
            return false;
        }
        int win = PlayableWinNext(att);
        if (win >= 0) {
            if (first) *first = win;
            return true;
        }
        if (threats <= 0 || ply >= PLY_LIMIT - 8) return false;
        Scored moves[48];
        int n = RankedSquares(
            moves, att, [](int c) { return c >= C_THREE_TWO && c != C_WIN_NEXT; }, def);
        for (int i = 0; i < n; i++) {
            int sq = moves[i].sq;
            if (b.Forbidden(att, sq)) continue;
            b.Place(sq, att);
            bool won = Threatens(att) && Defend(att, threats - 1, ply + 1);
            b.TakeBack(sq);
            if (won) {
                if (first) *first = sq;
                return true;
            }
            if (aborted) return false;
        }
        return false;
    }

    bool Threatens(int att) const { return b.Count(att, C_FIVE) || b.Count(att, C_WIN_NEXT); }

    // The defender, to move, against att's threat: true when every answer loses.
    bool Defend(int att, int threats, int ply) {
        if (TimeUp()) return false;
        int def = 1 - att;
        if (b.Count(def, C_FIVE)) return false;
        int fives[2], stops[8];
        int n = Find(att, C_FIVE, fives, 2);
        if (n) {
            bool won = true;
            int answers = FiveStops(att, fives, n, stops);
            for (int i = 0; i < answers && won; i++) {
                if (b.Forbidden(def, stops[i])) continue;
                b.Place(stops[i], def);
                won = Vct(att, threats, ply + 1, nullptr);
                b.TakeBack(stops[i]);
            }
            return won;
        }
        if ((b.Count(def, C_FOUR) || b.Count(def, C_FOUR_THREE)) &&
            Vcf(def, o.defenceFours, ply, nullptr))
            return false;
        if (aborted) return false;
        int answers[SQUARE_COUNT];
        int count = 0;
        for (int x = b.LowX(); x <= b.HighX(); x++)
            for (int y = b.LowY(); y <= b.HighY(); y++) {
                int sq = PlusIndex({x, y});
                if (!b.IsEmpty(sq)) continue;
                if (b.Class(att, sq) < C_FOUR && b.Class(def, sq) < C_FOUR) continue;
                if (b.Forbidden(def, sq)) continue;
                answers[count++] = sq;
            }
        if (caro) count = CaroWinNextStops(att, answers, count);
        for (int i = 0; i < count; i++) {
            b.Place(answers[i], def);
            bool won = Vct(att, threats, ply + 1, nullptr);
            b.TakeBack(answers[i]);
            if (!won) return false;
        }
        return !aborted;
    }

    Value Evaluate(int side) const {
        int other = 1 - side;
        int32_t own = b.ValueSum(side), theirs = b.ValueSum(other);
        Value v = own * o.ownShare / 100 - theirs;
        // The side to move plays its threat first: a four and an open three, or two open
        // threes while the other side has no four to answer with, win more often than not.
        if (o.threatBonus && !b.Count(other, C_WIN_NEXT)) {
            if (b.Count(side, C_FOUR_THREE))
                v += o.threatBonus;
            else if (b.Count(side, C_THREE_THREE) && !b.Count(other, C_FOUR) &&
                     !b.Count(other, C_FOUR_THREE))
                v += o.threatBonus / 2;
        }
        return v;
    }

    int Policy(int side, int sq) const {
        return RankValue[0][b.Combo(side, sq)] + RankValue[1][b.Combo(1 - side, sq)] +
               (o.historyShare ? history[side][sq] / o.historyShare : 0);
    }

    // The moves of side at a node: the answers to the other side's winning threat when it has
    // one (its squares and side's fours), else every square near a stone; best first.
    int Generate(int side, Scored* moves, bool& defending) const {
        int other = 1 - side;
        defending = o.defences && b.Count(other, C_WIN_NEXT) > 0;
        int n = 0;
        for (int x = b.LowX(); x <= b.HighX(); x++)
            for (int y = b.LowY(); y <= b.HighY(); y++) {
                int sq = PlusIndex({x, y});
                if (!b.IsEmpty(sq) || b.Neighbours(sq) == 0) continue;
                if (defending && b.Class(other, sq) < C_FOUR && b.Class(side, sq) < C_FOUR)
                    continue;
                if (b.Forbidden(side, sq)) continue;
                moves[n++] = {Policy(side, sq), sq};
            }
        return n;
    }

    static void PickBest(Scored* moves, int from, int n) {
        int best = from;
        for (int i = from + 1; i < n; i++)
            if (moves[i].score > moves[best].score ||
                (moves[i].score == moves[best].score && moves[i].sq < moves[best].sq))
                best = i;
        std::swap(moves[from], moves[best]);
    }

    Value Node(int depth, Value alpha, Value beta, int ply, int side) {
        if (TimeUp()) return 0;
        int other = 1 - side;
        if (b.Count(side, C_FIVE)) return WinIn(ply + 1);
        if (b.EmptyCount() == 0 || ply >= PLY_LIMIT) return 0;
        if (b.Count(other, C_FIVE)) {
            int fives[2], blocks[8];
            int n = FiveStops(other, fives, Find(other, C_FIVE, fives, 2), blocks);
            if (n == 0 || b.Forbidden(side, blocks[0])) return LossIn(ply + 2);
            b.Place(blocks[0], side);
            played[std::min(ply, KILLER_PLIES - 1)] = blocks[0];
            Value v = -Node(depth, -beta, -alpha, ply + 1, other);
            b.TakeBack(blocks[0]);
            return v;
        }
        if (PlayableWinNext(side) >= 0) return WinIn(ply + 3);
        if (o.quickWin && WinsInThree(side)) return WinIn(ply + 5);
        // Nothing faster than the next win in a row can be found here.
        if (WinIn(ply + 3) <= alpha) return alpha;

        uint64_t key = b.Hash() ^ (side ? ZobristSide : 0);
        Entry* entry = &table.Slot(key);
        int ttMove = -1;
        if (o.table && entry->key == key) {
            ttMove = entry->move;
            if (entry->depth >= depth && beta - alpha == 1) {
                Value v = FromTable(entry->value, ply);
                if (entry->bound == BOUND_EXACT || (entry->bound == BOUND_LOWER && v >= beta) ||
                    (entry->bound == BOUND_UPPER && v <= alpha))
                    return v;
            }
        }

        // A threat to win next must be answered before the horizon can judge the node.
        if (depth <= 0 && o.threatExtensions && ply < extensionLimit &&
            (b.Count(other, C_WIN_NEXT) || (o.extendFourThree && b.Count(other, C_FOUR_THREE)) ||
             (o.extendThreeThree && b.Count(other, C_THREE_THREE))))
            depth = 1;
        if (depth <= 0) {
            if (o.leafVcf && (b.Count(side, C_FOUR) || b.Count(side, C_FOUR_THREE)) &&
                Vcf(side, o.leafFours, ply, nullptr))
                return WinIn(ply + VCF_WIN_PLIES);
            if (o.leafThreats > 0 && Vct(side, o.leafThreats, ply, nullptr))
                return WinIn(ply + VCF_WIN_PLIES);
            return Evaluate(side);
        }

        bool pv = beta - alpha > 1;
        // Far enough above beta with nothing of the other side's to fear: the quiet moves
        // would not bring it back below.
        if (o.staticCut && !pv && depth <= o.staticPlies && beta < SCORE_DECISIVE &&
            beta > -SCORE_DECISIVE && !b.Count(other, C_WIN_NEXT) &&
            !b.Count(other, C_FOUR_THREE)) {
            Value v = Evaluate(side);
            if (v - o.staticCut * depth >= beta) return v;
        }

        Scored moves[MAX_MOVES];
        bool defending;
        int n = Generate(side, moves, defending);
        if (n == 0) return defending ? LossIn(ply + 4) : 0;
        int* killer = killers[std::min(ply, KILLER_PLIES - 1)];
        int16_t* counter = &counters[side][played[std::min(ply, KILLER_PLIES) - 1]];
        for (int i = 0; i < n; i++) {
            if (moves[i].sq == ttMove)
                moves[i].score = 1 << 30;
            else if (o.killers && moves[i].sq == killer[0])
                moves[i].score = (1 << 29) + 2;
            else if (o.killers && moves[i].sq == killer[1])
                moves[i].score = (1 << 29) + 1;
            else if (o.counters && moves[i].sq == *counter)
                moves[i].score = 1 << 29;
        }
        int width = defending ? n : o.widthBase + o.widthPerPly * depth + (pv ? 4 : 0);
        Value best = -SCORE_WIN - 1;
        int bestMove = -1;
        Value alphaStart = alpha;
        for (int i = 0; i < n && i < width; i++) {
            PickBest(moves, i, n);
            int sq = moves[i].sq;
            bool quiet = b.Class(side, sq) < C_OPEN_THREE && b.Class(other, sq) < C_OPEN_THREE;
            // A threat (an open three or more) costs the attacker no depth: the answers are few.
            int next =
                depth - 1 +
                (o.threatExtensions && b.Class(side, sq) >= C_OPEN_THREE && ply < extensionLimit);
            b.Place(sq, side);
            played[std::min(ply, KILLER_PLIES - 1)] = sq;
            Value v;
            if (i == 0) {
                v = -Node(next, -beta, -alpha, ply + 1, other);
            } else {
                int r = 0;
                if (o.reductions && quiet && !defending) {
                    if (o.lmr == 0)
                        r = depth >= 3 && i >= 3 ? 1 + (i >= 10) : 0;
                    else if (depth >= o.lmrDepth && i >= o.lmrFrom)
                        r = std::max(0, int(Ln(depth) * Ln(i) * o.lmr / 100) - pv);
                    if (o.evenReductions) r = (r + 1) & ~1;
                }
                v = -Node(next - r, -alpha - 1, -alpha, ply + 1, other);
                if (v > alpha && r) v = -Node(next, -alpha - 1, -alpha, ply + 1, other);
                if (v > alpha && v < beta) v = -Node(next, -beta, -alpha, ply + 1, other);
            }
            b.TakeBack(sq);
            if (aborted) return 0;
            if (v > best) {
                best = v;
                bestMove = sq;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) {
                        if (quiet) {
                            history[side][sq] =
                                int16_t(std::min(30000, history[side][sq] + depth * depth * 16));
                            if (killer[0] != sq) {
                                killer[1] = killer[0];
                                killer[0] = sq;
                            }
                            *counter = int16_t(sq);
                        }
                        break;
                    }
                }
            }
        }
        if (o.table) {
            Bound bound = best >= beta        ? BOUND_LOWER
                          : best > alphaStart ? BOUND_EXACT
                                              : BOUND_UPPER;
            if (entry->key != key || depth >= entry->depth || bound == BOUND_EXACT)
                *entry = {key, ToTable(best, ply), int16_t(bestMove), int8_t(std::min(depth, 127)),
                          uint8_t(bound)};
        }
        return best;
    }

private:
    SearchContext& ctx;
    PlusBoard& b;
    const PlusOptions& o;
    PlusTable& table;
    bool caro;
};

PlusBoard& EngineBoard() {
    static PlusBoard board;
    return board;
}

}  // namespace

void PlusClearTable() { PlusEngineTable().Clear(); }

namespace {
PlusOptions& Settings() {
    static PlusOptions options = ReadOptions();
    return options;
}
}  // namespace

const PlusOptions& PlusSettings() { return Settings(); }
void SetPlusSettings(const PlusOptions& options) { Settings() = options; }

namespace {

struct RootMove {
    int sq;
    Value value;
    int policy;
};

// A fall of the value, from one iteration to the one two plies deeper, that asks for more time.
constexpr Value VALUE_DROP = 50;

// The hard limit as the turn's plan lowers it, for the search's whole length.
struct PlannedCap {
    SearchContext& ctx;
    double cap;
    PlannedCap(SearchContext& ctx, double stopMs) : ctx(ctx), cap(ctx.timeCap) {
        ctx.timeCap = std::min(cap, stopMs);
    }
    ~PlannedCap() { ctx.timeCap = cap; }
};

}  // namespace

Value PlusSearchRoot(SearchContext& ctx, Position& pos, Player player, Square& move, int maxDepth) {
    StartSearch(ctx);
    SearchReporter none;
    SearchReporter& reporter = ctx.reporter ? *ctx.reporter : none;

    PlusBoard& b = EngineBoard();
    b.SetUp(pos);
    const PlusOptions& o = PlusSettings();
    PlusTable& table = PrepareTable(ctx.limits.maxMemory.load(std::memory_order_relaxed),
                                    ctx.limits.guiHashKib.load(std::memory_order_relaxed));
    Searcher s(ctx, b, o, table);
    int side = PlayerIndex(player), other = 1 - side;
    TurnPlan plan = PlanTurn(ClockOf(ctx.limits, SearchTimeLimit(ctx),
                                     b.Width() * b.Height() - b.EmptyCount(), o.targetShare));
    PlannedCap planned(ctx, plan.stopMs);

    auto play = [&](int sq, Value v) {
        move = PlusSquare(sq);
        reporter.OneMove(move);
        reporter.BestLine(&move, 1, b.Width(), b.Height());
        return v;
    };
    int found[2];
    if (s.Find(side, C_FIVE, found, 1)) return play(found[0], WinIn(1));
    int fives = s.Find(other, C_FIVE, found, 2);
    int stops[8];
    int answers = fives ? s.FiveStops(other, found, fives, stops) : 0;
    for (int i = 0; i < answers; i++)
        if (!b.Forbidden(side, stops[i])) return play(stops[i], 0);
    for (int i = 0; i < fives; i++)
        if (!b.Forbidden(side, found[i])) return play(found[i], fives > 1 ? LossIn(2) : 0);
    int win = s.PlayableWinNext(side);
    if (win >= 0) return play(win, WinIn(3));
    // A threat search of its own share of the turn, cut short by its budget alone: the real
    // limits still end the whole search.
    double cap = ctx.timeCap;
    auto phase = [&](double share, int64_t nodes, auto&& run) {
        ctx.timeCap = std::min(cap, SearchTimeLimit(ctx) * share);
        s.vcfBudget = ctx.stats.nodeCount + nodes;
        bool found = run();
        s.vcfBudget = 0;
        ctx.timeCap = cap;
        bool real = s.aborted;
        s.aborted = ctx.stop.load(std::memory_order_relaxed) || SearchTimeUp(ctx);
        return found && !real;
    };
    int first = -1;
    if (o.rootVcf &&
        phase(0.1, o.phaseNodes, [&] { return s.Vcf(side, ROOT_VCF_FOURS, 0, &first); }) &&
        first >= 0)
        return play(first, WinIn(VCF_WIN_PLIES));
    first = -1;
    if (o.rootThreats > 0 && !s.aborted &&
        phase(0.25, o.phaseNodes, [&] { return s.Vct(side, o.rootThreats, 0, &first); }) &&
        first >= 0)
        return play(first, WinIn(VCF_WIN_PLIES));

    Scored list[MAX_MOVES];
    bool defending;
    int n = s.Generate(side, list, defending);
    if (n == 0 && defending) {
        // Every answer loses; any square near the stones will do.
        PlusOptions open = o;
        open.defences = false;
        Searcher loose(ctx, b, open, table);
        n = loose.Generate(side, list, defending);
    }
    if (n == 0) {
        // No stone near any empty square (an empty board): the square nearest the centre, as the
        // engine's last resort names it.
        long nearest = -1;
        for (int x = 0; x < b.Width(); x++)
            for (int y = 0; y < b.Height(); y++) {
                int sq = PlusIndex({x, y});
                long dx = x - b.Width() / 2, dy = y - b.Height() / 2;
                if (!b.IsEmpty(sq) || b.Forbidden(side, sq)) continue;
                if (nearest < 0 || dx * dx + dy * dy < nearest) {
                    nearest = dx * dx + dy * dy;
                    list[0] = {0, sq};
                }
            }
        if (nearest < 0) {
            reporter.NoMoves();
            return 0;
        }
        n = 1;
    }
    std::sort(list, list + n, [](const Scored& a, const Scored& c) {
        return a.score > c.score || (a.score == c.score && a.sq < c.sq);
    });
    // Against the other side's win by threats, only the moves after which it has none.
    if (o.rootThreats > 0 && !s.aborted && !defending &&
        phase(0.1, o.phaseNodes, [&] { return s.Vct(other, o.rootThreats, 1, nullptr); })) {
        int kept = 0;
        int tried = std::min(n, o.refutationMoves);
        double share = 0.1;
        for (int i = 0; i < tried && !s.aborted; i++) {
            share += 0.3 / tried;
            b.Place(list[i].sq, side);
            bool loses = phase(share, o.phaseNodes / 10,
                               [&] { return s.Vct(other, o.rootThreats, 1, nullptr); });
            b.TakeBack(list[i].sq);
            if (!loses) list[kept++] = list[i];
        }
        if (kept > 0 && !s.aborted) n = kept;
    }
    RootMove roots[MAX_MOVES];
    for (int i = 0; i < n; i++) roots[i] = {list[i].sq, -SCORE_WIN, list[i].score};
    move = PlusSquare(roots[0].sq);
    if (n == 1) {
        reporter.OneMove(move);
        reporter.BestLine(&move, 1, b.Width(), b.Height());
        return 0;
    }
    Value bestValue = 0;
    Value values[MAX_SEARCH_DEPTH + 2] = {};
    int changes = 0;
    // Few moves left by the refutation.
    bool forced = n <= 3;
    Value oneBefore = 0, twoBefore = 0;
    for (int depth = 1; depth <= maxDepth && !s.aborted; depth++) {
        reporter.IterationStarted(depth);
        s.extensionLimit = o.extensionPlies + 2 * depth;
        Value alpha = -SCORE_WIN - 1, beta = SCORE_WIN + 1;
        // The window around the value of two iterations before: the side to move at the
        // horizon is the same, and so is its weight.
        bool narrow = o.aspiration > 0 && depth >= 4 && values[depth - 2] < SCORE_DECISIVE &&
                      values[depth - 2] > -SCORE_DECISIVE;
        if (narrow) {
            alpha = values[depth - 2] - o.aspiration;
            beta = values[depth - 2] + o.aspiration;
        }
        int best = -1;
        int width = defending ? n : std::min(n, o.widthBase + o.widthPerPly * depth + 8);
        for (int i = 0; i < width; i++) {
            int sq = roots[i].sq;
            reporter.MoveStarted(PlusSquare(sq));
            b.Place(sq, side);
            s.played[0] = sq;
            Value v;
            if (i == 0) {
                v = -s.Node(depth - 1, -beta, -alpha, 1, other);
            } else {
                v = -s.Node(depth - 1, -alpha - 1, -alpha, 1, other);
                if (!s.aborted && v > alpha) v = -s.Node(depth - 1, -beta, -alpha, 1, other);
            }
            if (!s.aborted && narrow && v >= beta) {
                beta = SCORE_WIN + 1;
                v = -s.Node(depth - 1, -beta, -alpha, 1, other);
            }
            if (!s.aborted && narrow && i == width - 1 && best < 0 && v <= alpha) {
                // Every move fell below the window: the iteration again, without one.
                b.TakeBack(sq);
                narrow = false;
                alpha = -SCORE_WIN - 1;
                beta = SCORE_WIN + 1;
                i = -1;
                continue;
            }
            b.TakeBack(sq);
            if (s.aborted) break;
            roots[i].value = v;
            reporter.MoveSearched(PlusSquare(sq), v);
            if (v > alpha) {
                alpha = v;
                best = i;
                Square line = PlusSquare(sq);
                reporter.NewBest(line, v);
                reporter.BestLine(&line, 1, b.Width(), b.Height());
            } else if (i > 0) {
                roots[i].value = std::min(v, alpha) - 1;
            }
        }
        if (best >= 0) {
            if (PlusSquare(roots[best].sq) != move && depth > 1) changes++;
            move = PlusSquare(roots[best].sq);
            bestValue = roots[best].value;
            std::rotate(roots, roots + best, roots + best + 1);
        }
        if (s.aborted) {
            reporter.TimedOut();
            break;
        }
        ctx.depthReached = depth;
        if (depth <= MAX_SEARCH_DEPTH) values[depth] = bestValue;
        // The rest keep their order, moves searched this iteration before those it left out.
        std::stable_sort(roots + 1, roots + width,
                         [](const RootMove& a, const RootMove& c) { return a.value > c.value; });
        reporter.IterationCompleted(ctx.stats.nodeCount);
        if (bestValue > SCORE_DECISIVE || bestValue < -SCORE_DECISIVE) break;
        double elapsed = static_cast<double>(TickMs() - ctx.stats.startTick);
        bool dropped = depth > 2 && bestValue < twoBefore - VALUE_DROP;
        twoBefore = oneBefore;
        oneBefore = bestValue;
        if (elapsed >= IterationTarget(plan, {changes, dropped, forced})) {
            reporter.NoTimeForNext();
            break;
        }
        if (changes > 0 && depth > 4) changes--;
    }
    return bestValue;
}

bool PlusFindVcf(Position& pos, Player player, int fours, int64_t nodes, Square& first) {
    SearchContext ctx;
    ctx.limits.timeoutTurn.store(GUI_UNLIMITED_TURN_MS);
    ctx.limits.guiLevels.store(true);
    PlusBoard board;
    board.SetUp(pos);
    PlusOptions o;
    Searcher s(ctx, board, o, PlusEngineTable());
    s.vcfBudget = nodes;
    int sq = -1;
    bool won = s.Vcf(PlayerIndex(player), fours, 0, &sq);
    if (won && sq >= 0) first = PlusSquare(sq);
    return won && sq >= 0;
}
