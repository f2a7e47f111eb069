// The finders against a reference matcher written from the pattern alphabet: on random boards
// the whole-board scans give the reference's records in scan order, and the anchored scans give
// exactly the whole-board records whose window holds the anchor under an "x", in their own order.
// Lists stop at THREAT_LIST_CAPACITY records and nothing is written past them.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "position/forbidden.h"
#include "position/geometry.h"
#include "position/position.h"
#include "support/board_text.h"
#include "support/canary.h"
#include "threat_text.h"

namespace {

using Lines = std::vector<std::string>;
using WindowKey = std::tuple<int, int, int, int>;  // start x, start y, direction, pattern

// One window against one pattern, straight from the alphabet; moves: the threat-move reading.
bool ReferenceMatch(const Position& pos, const char* pattern, int length, Square start, int d,
                    Player player, bool moves, int kind, ThreatRecord& r) {
    r = ThreatRecord{};
    r.move = NO_SQUARE;
    r.kind = kind;
    for (int l = 0; l < length; l++) {
        int x = start.x + l * LINE_STEPS[d].dx, y = start.y + l * LINE_STEPS[d].dy;
        bool on = pos.OnBoard({x, y});
        int cell = on ? pos.At({x, y}) : -1;
        bool empty = cell == CELL_EMPTY, own = on && cell == StoneOf(player);
        bool other = on && cell == StoneOf(~player);
        char ch = pattern[l];
        bool pass;
        if (ch == 'x' && moves && empty && r.move.x == -1) {
            r.move = {x, y};
            pass = true;
        } else if (ch == 'x' || ch == 'X') {
            pass = own;
        } else if (ch == 'o') {
            pass = !own;
        } else if (ch == 'O') {
            pass = !on || other;
        } else if (ch == '_' || ch == 'c' || ch == 'g') {
            pass = empty;
        } else {
            pass = ch == '*';
        }
        if (!pass) return false;
        if (ch == 'c' || ch == 'g') r.replies[r.replyCount++] = {x, y};
        if (ch == 'g') r.gain = {x, y};
    }
    return !moves || r.move.x != -1;
}

struct Reference {
    Lines whole;                               // every match, in whole-board scan order
    std::map<WindowKey, std::string> matches;  // the same, by window
};

Reference ReferenceScan(const Position& pos, Threats query, Player player) {
    PatternSet t = QueryTable(pos, {query, player});
    int kind = query == Threats::FOURS ? THREAT_FOUR : THREAT_FIVE;
    Reference ref;
    int L = t.length;
    for (int sx = -L; sx < pos.Width() + L; sx++)
        for (int sy = -L; sy < pos.Height() + L; sy++)
            for (int d = 0; d < 4; d++)
                for (int p = 0; p < t.count; p++) {
                    ThreatRecord r;
                    if (!ReferenceMatch(pos, t.table[p], L, {sx, sy}, d, player,
                                        query == Threats::MOVES, kind, r))
                        continue;
                    ref.whole.push_back(Describe(r));
                    ref.matches[{sx, sy, d, p}] = ref.whole.back();
                }
    return ref;
}

// The whole-board matches whose window holds (x, y) under an "x": by direction, then the window
// ending on the anchor first, then table order.
Lines ThroughAnchor(const Position& pos, const Reference& ref, Threats query, Player player, int x,
                    int y) {
    PatternSet t = QueryTable(pos, {query, player});
    Lines lines;
    for (int d = 0; d < 4; d++)
        for (int a = t.length - 1; a >= 0; a--)
            for (int p = 0; p < t.count; p++) {
                if (t.table[p][a] != 'x') continue;
                auto found =
                    ref.matches.find({x - a * LINE_STEPS[d].dx, y - a * LINE_STEPS[d].dy, d, p});
                if (found != ref.matches.end()) lines.push_back(found->second);
            }
    return lines;
}

Lines FirstOf(const Lines& lines, size_t n) {
    return Lines(lines.begin(), lines.begin() + std::min(n, lines.size()));
}

using GuardedThreats = GuardedList<ThreatList>;

class FinderProperty : public testing::Test {
protected:
};

TEST_F(FinderProperty, AnchoredScansAreFilteredWholeBoardScans) {
    std::mt19937 random(31337);
    const Threats queries[] = {Threats::FIVES, Threats::FOURS, Threats::MOVES};
    Position pos;
    for (int board = 0; board < 160; board++) {
        int width = 5 + random() % (MAX_BOARD_SIDE - 4),
            height = 5 + random() % (MAX_BOARD_SIDE - 4);
        pos.Resize(width, height);
        // From sparse to crowded; mostly the two players, some CELL_WIN.
        int percent = 15 + board % 8 * 10;
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++) {
                if (int(random() % 100) >= percent) continue;
                int r = random() % 20;
                pos.Set({x, y}, r < 11 ? CELL_OWN : r < 19 ? CELL_OPP : CELL_WIN);
            }
        const std::string drawn = BoardToText(pos);
        for (int rule = 0; rule <= 1; rule++) {
            pos.SetRule(PlayedRule(rule));
            for (Threats query : queries)
                for (Player player : PLAYERS) {
                    Reference ref = ReferenceScan(pos, query, player);
                    GuardedThreats whole;
                    int count = 0;
                    FindThreats(pos, {query, player}, whole.list, count);
                    ASSERT_EQ(Describe(whole.list, count), FirstOf(ref.whole, 50))
                        << "rule " << rule << ", query " << int(query) << ", "
                        << testing::PrintToString(player) << "\n"
                        << drawn;
                    ASSERT_TRUE(whole.Intact());

                    for (int i = 0; i < 12; i++) {
                        int x, y;
                        if (i < 10) {
                            x = random() % width;
                            y = random() % height;
                        } else {
                            x = i == 10 ? width + random() % 3 : random() % width;
                            y = i == 11 ? height + random() % 3 : random() % height;
                        }
                        GuardedThreats near;
                        int nearCount = 0;
                        FindThreats(pos, {query, player, {x, y}}, near.list, nearCount);
                        ASSERT_EQ(Describe(near.list, nearCount),
                                  FirstOf(ThroughAnchor(pos, ref, query, player, x, y), 50))
                            << "anchor (" << x << "," << y << "), rule " << rule << ", query "
                            << int(query) << ", " << testing::PrintToString(player) << "\n"
                            << drawn;
                        ASSERT_TRUE(near.Intact());
                    }
                }
        }
    }
}

// Ten rows of three open fours: more than 50 five-threats under either rule.
// clang-format off
const char* const CROWDED =
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . . x x x x . . x x x x . . ."
    ". . . . . . . . . . . . . . . . . . . ."
    ;
// clang-format on

TEST_F(FinderProperty, ACrowdedBoardKeepsTheFirstFiftyRecords) {
    const Player X = Player::ENGINE;
    Position pos;
    SetBoardFromText(pos, 20, 20, CROWDED);
    for (int rule = 0; rule <= 1; rule++) {
        pos.SetRule(PlayedRule(rule));
        for (Threats query : {Threats::FIVES, Threats::FOURS, Threats::MOVES}) {
            Reference ref = ReferenceScan(pos, query, X);
            if (query != Threats::FOURS) {
                ASSERT_GT(ref.whole.size(), 50u) << int(query);
            }
            GuardedThreats g;
            int count = 0;
            FindThreats(pos, {query, X}, g.list, count);
            EXPECT_EQ(count, int(std::min<size_t>(50, ref.whole.size())));
            EXPECT_EQ(Describe(g.list, count), FirstOf(ref.whole, 50));
            EXPECT_TRUE(g.Intact());

            // A list nearly full already: the first records found fill it, the rest are dropped.
            const Lines through = ThroughAnchor(pos, ref, query, X, 8, 2);
            if (query != Threats::FOURS) {
                ASSERT_GT(through.size(), 1u) << int(query);
            }
            GuardedThreats h;
            for (int i = 0; i < 49; i++) h.list.records[i] = ThreatRecord{{i, i}, {i, i}, {}, 0, 0};
            const Lines held = Describe(h.list, 49);
            int nearCount = 49;
            FindThreats(pos, {query, X, {8, 2}}, h.list, nearCount);
            Lines expected = held;
            for (const std::string& line : FirstOf(through, 1)) expected.push_back(line);
            EXPECT_EQ(Describe(h.list, nearCount), expected) << "rule " << rule;
            EXPECT_TRUE(h.Intact());

            // A full list stays as it is.
            int full = 50;
            const Lines before = Describe(g.list, 50);
            FindThreats(pos, {query, X}, g.list, full);
            FindThreats(pos, {query, X, {8, 2}}, g.list, full);
            EXPECT_EQ(full, 50);
            EXPECT_EQ(Describe(g.list, 50), before);
            EXPECT_TRUE(g.Intact());
        }
    }
}

// Fours split by single gaps on every other row: a five-threat in every window around a gap, far
// more five-threats and threat moves than a list holds.
const char* const CROWDED_FOURS =
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . ."
    ". x x x x . x x x x . x x x x . x x x x"
    ". . . . . . . . . . . . . . . . . . . .";

TEST_F(FinderProperty, FindersStopAtAFullThreatList) {
    const Player X = Player::ENGINE;
    Position pos;
    SetBoardFromText(pos, 20, 20, CROWDED_FOURS);
    // Freestyle: five-threats on both sides of every gap.
    GuardedThreats threats;
    int count = 0;
    FindThreats(pos, {Threats::FIVES, X}, threats.list, count);
    EXPECT_EQ(count, THREAT_LIST_CAPACITY);
    EXPECT_TRUE(threats.Intact());

    // A list that is already full stays as it is.
    FindThreats(pos, {Threats::FIVES, X, {1, 0}}, threats.list, count);
    EXPECT_EQ(count, THREAT_LIST_CAPACITY);
    EXPECT_TRUE(threats.Intact());

    for (int rule = 0; rule <= 1; rule++) {
        SCOPED_TRACE(rule);
        pos.SetRule(PlayedRule(rule));
        GuardedThreats moves;
        count = 0;
        FindThreats(pos, {Threats::MOVES, X}, moves.list, count);
        EXPECT_EQ(count, THREAT_LIST_CAPACITY);
        EXPECT_TRUE(moves.Intact());
        for (int i = 0; i < count; i++)
            EXPECT_LE(moves.list.records[i].replyCount, MAX_REPLY_SQUARES);
    }
}

// The same table under another name: the finder knows no try masks for it, and reads every
// window through an anchor square by square.
struct Unkeyed {
    const char* strings[PATTERN_SLOTS] = {};
    PatternSet set;
    explicit Unkeyed(const PatternSet& of) : set{strings, of.count, of.length} {
        for (int i = 0; i < of.count; i++) strings[i] = of.table[i];
    }
};

// The anchored scans read the lines the position keeps stone by stone and rule tries out by keys
// that cannot tell every square apart (a CELL_WIN stone from an empty square, the edge from the
// other player's stone); they give the records of the scan that reads every window through the
// anchor on a position set up afresh from the same cells, under every rule, after stones placed
// and taken back, with the queries on one anchor sharing its keys as a node's do.
TEST_F(FinderProperty, KeyedScansGiveTheRecordsOfEveryWindow) {
    std::mt19937 random(4242);
    const Rule rules[] = {Rule::FREESTYLE, Rule::EXACT_FIVE, Rule::RENJU, Rule::CARO,
                          Rule::CARO_EXACT};
    const Threats queries[] = {Threats::FIVES, Threats::FOURS, Threats::MOVES};
    Position pos;
    for (int board = 0; board < 150; board++) {
        int width = 5 + random() % (MAX_BOARD_SIDE - 4),
            height = 5 + random() % (MAX_BOARD_SIDE - 4);
        pos.Resize(width, height);
        pos.SetRule(rules[board % 5]);
        int percent = 15 + board % 7 * 10;
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++) {
                if (int(random() % 100) >= percent) continue;
                int r = random() % 20;
                pos.Set({x, y}, r < 10 ? CELL_OWN : r < 19 ? CELL_OPP : CELL_WIN);
            }
        pos.SetBlack(BlackByCount(pos, Player::ENGINE));
        std::vector<Square> placed, anchors;
        for (int i = 0; i < 10; i++) {
            Square s = {int(random() % width), int(random() % height)};
            if (!pos.IsEmpty(s)) continue;
            pos.Place(s, PLAYERS[random() % 2]);
            placed.push_back(s);
        }
        for (int i = 0; i < 3 && !placed.empty(); i++) {
            pos.TakeBack(placed.back());
            anchors.push_back(placed.back());  // now empty
            placed.pop_back();
        }
        anchors.insert(anchors.end(), placed.begin(), placed.end());
        for (int i = 0; i < 4; i++)
            anchors.push_back({int(random() % width), int(random() % height)});
        Position fresh(width, height);
        fresh.SetBlack(pos.Black());
        fresh.SetRule(pos.GameRule());
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++) fresh.Set({x, y}, pos.At({x, y}));
        const std::string drawn = BoardToText(pos);
        for (Square anchor : anchors) {
            AnchorLines lines;
            for (Player player : PLAYERS)
                for (Threats query : queries) {
                    GuardedThreats keyed, plain;
                    int keyedCount = 0, plainCount = 0;
                    FindThreats(pos, {query, player, anchor}, keyed.list, keyedCount, &lines);
                    Unkeyed table(QueryTable(pos, {query, player}));
                    FindThreats(fresh, {query, player, anchor, &table.set}, plain.list, plainCount);
                    ASSERT_EQ(Describe(keyed.list, keyedCount), Describe(plain.list, plainCount))
                        << "anchor " << anchor << ", rule " << int(pos.GameRule()) << ", query "
                        << int(query) << ", " << testing::PrintToString(player) << "\n"
                        << drawn;
                    ASSERT_TRUE(keyed.Intact());
                }
        }
    }
}

}  // namespace
