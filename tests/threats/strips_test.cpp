// Threat patterns checked on one-line boards: each strip is a board of one row, and the records
// expected of it are drawn under it, one line per record in scan order:
//   g  the gain square    c  another reply square    m  the move square (threat moves only)
// Every strip is checked as drawn, with the colours swapped (queried for player 2) and mirrored.
// Lines are read in one sense only, so a mirrored strip keeps its squares (replies, moves) but
// not necessarily which reply is the gain, nor the order of the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "position/position.h"
#include "support/board_text.h"
#include "threat_text.h"

namespace {

// Drops the spaces, so that an index into the result is the x of a square: ". x x" becomes ".xx",
// with its first stone at x 1. Strips and the marks under them go through here alike, which keeps
// them aligned.
std::string Compact(const char* drawing) {
    std::string cells;
    for (const char* c = drawing; *c; c++)
        if (*c != ' ') cells += *c;
    return cells;
}

// The record a drawn line stands for, on a strip whose squares are (i, 0).
ThreatRecord FromDrawing(const std::string& marks, Threats query) {
    ThreatRecord r{};
    // Drawings of five-threats and four-threats have no m, so their records must say that there is
    // no move square.
    r.move = NO_SQUARE;
    r.replyCount = 0;
    // A threat move makes a four, which in turn threatens a five, so MOVES records are of the five
    // kind too.
    r.kind = query == Threats::FOURS ? THREAT_FOUR : THREAT_FIVE;
    for (int i = 0; i < int(marks.size()); i++) {
        if (marks[i] == 'm') r.move = {i, 0};
        if (marks[i] == 'g') r.gain = {i, 0};
        // The gain is a reply as well. Replies are stored from left to right, and their order
        // counts when records are compared as text: "c . . . g c" gives replies 0, 4, 5 and gain
        // 4.
        if (marks[i] == 'g' || marks[i] == 'c') r.replies[r.replyCount++] = {i, 0};
    }
    return r;
}

// Scans a whole strip for one player and returns the records as text. The board is one row high,
// so only a window along the row can hold more than one stone.
std::vector<std::string> QueryStrip(const std::string& cells, Rule rule, Threats query,
                                    Player player) {
    Position pos;
    pos.SetRule(rule);
    SetBoardFromText(pos, int(cells.size()), 1, cells.c_str());
    ThreatList list;
    // The finder appends after the records already counted, so the count has to start at 0.
    int count = 0;
    FindThreats(pos, {query, player}, list, count);
    return Describe(list, count);
}

// What mirroring leaves comparable: the squares alone, without order, gain or repeats. Three
// records that all reply on square 3 shrink to the single reply 3.
struct SquareSets {
    std::set<int> replies, moves;
    bool operator==(const SquareSets&) const = default;
};

// GoogleTest calls this to show both sides when a comparison of sets fails.
void PrintTo(const SquareSets& s, std::ostream* out) {
    *out << "replies {";
    for (int x : s.replies) *out << " " << x;
    *out << " } moves {";
    for (int x : s.moves) *out << " " << x;
    *out << " }";
}

SquareSets SetsOf(const std::vector<ThreatRecord>& records, int mirrorWidth) {
    // A width of 0 keeps x as it is; any other width reflects it, so on a strip of 6 squares x 4
    // becomes 1.
    auto place = [mirrorWidth](int x) { return mirrorWidth ? mirrorWidth - 1 - x : x; };
    SquareSets sets;
    for (const ThreatRecord& r : records) {
        for (int i = 0; i < r.replyCount; i++) sets.replies.insert(place(r.replies[i].x));
        // Records without a move square carry a negative x and add nothing, so the set of moves
        // stays empty for FIVES and FOURS.
        if (r.move.x >= 0) sets.moves.insert(place(r.move.x));
    }
    return sets;
}

struct StripCase {
    // Also becomes the name of the test, with punctuation replaced.
    const char* name;
    int rule;  // as INFO sends it
    Threats query;
    const char* strip;
    // One drawing for each record, in scan order. A drawing given twice expects two windows to
    // report the same squares, and an empty list expects no record at all.
    std::vector<const char*> records;
};

// clang-format off
const StripCase STRIPS[] = {
    // Freestyle five-threats.
    {"open four", 0, Threats::FIVES, ". x x x x .", {"g . . . . .", ". . . . . g"}},
    {"split four", 0, Threats::FIVES, "x x . x x", {". . g . ."}},
    {"four against the edge", 0, Threats::FIVES, "x x x x .", {". . . . g"}},
    {"five already", 0, Threats::FIVES, "x x x x x", {}},
    {"CELL_WIN under the gain", 0, Threats::FIVES, "w x x x x .", {". . . . . g"}},
    {"four and one beyond", 0, Threats::FIVES, ". . . x x x x . x . . . . . .",
     {". . g . . . . . . . . . . . .", ". . . . . . . g . . . . . . .",
      ". . . . . . . g . . . . . . ."}},
    {"one gap, three windows", 0, Threats::FIVES, "x x x . x x x",
     {". . . g . . .", ". . . g . . .", ". . . g . . ."}},
    {"four closed at both ends", 0, Threats::FIVES, "o x x x x o", {}},
    // clang-format on

    // Freestyle four-threats.
    {"open three", 0, Threats::FOURS, ". . x x x . .", {". c . . . g ."}},
    {"three closed by the edge", 0, Threats::FOURS, ". x x x . .", {"c . . . g c"}},
    {"three closed by a stone", 0, Threats::FOURS, "o . x x x . .", {". c . . . g c"}},
    {"split three", 0, Threats::FOURS, ". x x . x .", {"c . . g . c"}},
    {"three closed on both sides", 0, Threats::FOURS, ". x x x . o", {}},

    // Exact-five five-threats: the five must not become six.
    // clang-format off
    {"window from off the board", 1, Threats::FIVES, ". x x x x . .",
     {"g . . . . . .", ". . . . . g ."}},
    {"a stone beyond the far end", 1, Threats::FIVES, ". x x x x . x",
     {"g . . . . . .", "g . . . . . ."}},
    {"a stone beyond the near end", 1, Threats::FIVES, "x . x x x x . .",
     {". . . . . . g .", ". . . . . . g ."}},
    {"CELL_WIN stones close the line", 1, Threats::FIVES, "w . x x x x . w",
     {". g . . . . . .", ". . . . . . g ."}},
    // clang-format on

    // Exact-five four-threats.
    // clang-format off
    {"open three, exact", 1, Threats::FOURS, ". . . x x x . . .", {". . c . . . g . ."}},
    {"a stone two beyond the far reply", 1, Threats::FOURS, ". . x x x . . x", {"c g . . . c . ."}},
    {"three closed by the edge, exact", 1, Threats::FOURS, ". x x x . . .", {"c . . . g c ."}},
    // clang-format on

    // Caro five-threats: a five closed at both ends by the other's stones is no win, six is.
    // clang-format off
    {"caro open four, one record a five", 8, Threats::FIVES, ". x x x x . .",
     {"g . . . . . .", ". . . . . g ."}},
    {"caro five closed at both ends", 8, Threats::FIVES, "o x x x x . o", {}},
    {"caro five closed at one end", 8, Threats::FIVES, "o x x x x . .", {". . . . . g ."}},
    {"the edge closes nothing", 8, Threats::FIVES, "x x x x . o", {". . . . g ."}},
    {"CELL_WIN closes nothing", 8, Threats::FIVES, "w x x x x . o", {". . . . . g ."}},
    {"caro six closed at both ends", 8, Threats::FIVES, "o x x x . x x o",
     {". . . . g . . .", ". . . . g . . ."}},
    {"exact caro six", 9, Threats::FIVES, "o x x x . x x o", {}},
    {"exact caro five closed at one end", 9, Threats::FIVES, "o x x x x . .",
     {". . . . . g ."}},
    {"exact caro five closed at both ends", 9, Threats::FIVES, "o x x x x . o", {}},
    // clang-format on

    // Caro four-threats: the fives the four can become must not both be closed.
    // clang-format off
    {"open three, caro", 8, Threats::FOURS, ". . . x x x . . .",
     {". c g . . . c . .", ". . c . . . g c ."}},
    {"the other's stone two beyond, caro", 8, Threats::FOURS, "o . x x x . . .", {}},
    {"own stone two beyond, caro", 8, Threats::FOURS, ". . x x x . . x",
     {"c g . . . c . .", ". c . . . g c ."}},
    {"own stone two beyond, exact caro", 9, Threats::FOURS, ". . x x x . . x",
     {"c g . . . c . ."}},
    // clang-format on

    // Threat moves: the move square makes a four.
    // clang-format off
    {"three in a row", 0, Threats::MOVES, ". . x x x . .",
     {"m g . . . . .", "g m . . . . .", ". m . . . g .", ". g . . . m .", ". . . . . m g",
      ". . . . . g m"}},
    {"two and one", 0, Threats::MOVES, "x x . x .", {". . m . g", ". . g . m"}},
    {"alternate stones", 0, Threats::MOVES, "x . x . x", {". m . g .", ". g . m ."}},
    {"two stones apart", 0, Threats::MOVES, "x . . . x", {}},
    {"CELL_WIN beside three", 0, Threats::MOVES, "w x x x . .", {". . . . m g", ". . . . g m"}},
    {"a four is a threat, not a threat move", 0, Threats::MOVES, ". x x x x .", {}},
    {"exact moves around a gap", 1, Threats::MOVES, "x . x x x . . .",
     {". . . . . m g .", ". . . . . m g .", ". . . . . g m ."}},
};
// clang-format on

void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

class StripTest : public testing::TestWithParam<StripCase> {};

// The strip is drawn for the engine. As drawn and with colours swapped, the records must agree in
// text and order; the mirrored strip is held only to the same sets of squares.
TEST_P(StripTest, AsDrawnSwappedAndMirrored) {
    const StripCase& c = GetParam();
    const Rule rule = PlayedRule(c.rule);
    const std::string cells = Compact(c.strip);
    std::vector<std::string> expected;
    std::vector<ThreatRecord> expectedRecords;
    for (const char* drawing : c.records) {
        std::string marks = Compact(drawing);
        // A drawing of the wrong length would put its marks on other squares than intended, so it
        // ends the test before anything is compared.
        ASSERT_EQ(marks.size(), cells.size()) << drawing;
        expectedRecords.push_back(FromDrawing(marks, c.query));
        expected.push_back(Describe(expectedRecords.back()));
    }

    EXPECT_EQ(QueryStrip(cells, rule, c.query, Player::ENGINE), expected) << "as drawn";
    // Strips that hold stones of both colours must not give the other player a threat, or this
    // check fails for a reason unrelated to the pattern under test.
    EXPECT_EQ(QueryStrip(cells, rule, c.query, Player::OPPONENT), std::vector<std::string>{})
        << "the other player has nothing here";

    std::string swapped = cells;
    // Only x and o trade places; empty squares and CELL_WIN stones belong to neither player and
    // stay.
    for (char& cell : swapped) cell = cell == 'x' ? 'o' : cell == 'o' ? 'x' : cell;
    EXPECT_EQ(QueryStrip(swapped, rule, c.query, Player::OPPONENT), expected) << "colours swapped";

    std::string mirrored(cells.rbegin(), cells.rend());
    // QueryStrip returns text, while the sets are built from the records themselves, so the scan
    // is made here directly.
    Position pos;
    pos.SetRule(rule);
    SetBoardFromText(pos, int(mirrored.size()), 1, mirrored.c_str());
    ThreatList list;
    int count = 0;
    FindThreats(pos, {c.query, Player::ENGINE}, list, count);
    std::vector<ThreatRecord> found(list.records, list.records + count);
    // The found squares are already in mirrored coordinates, so only the expected ones are
    // reflected. For ". x x x . ." the replies 0, 4, 5 become 5, 1, 0.
    EXPECT_EQ(SetsOf(found, 0), SetsOf(expectedRecords, int(cells.size()))) << "mirrored";
}

INSTANTIATE_TEST_SUITE_P(Strips, StripTest, testing::ValuesIn(STRIPS),
                         [](const testing::TestParamInfo<StripCase>& info) {
                             // GoogleTest wants names of letters, digits and underscores, each
                             // used once. "open three, caro" becomes "open_three__caro", so two
                             // cases must differ in more than punctuation.
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// What a square offers each pattern character, for the player and on the board, or off it.
enum Under { EMPTY, OWN, OTHER, WIN, OFF };

struct AlphabetCase {
    char character;
    // Indexed by Under, so these values and the enumerators have to keep the same order.
    bool passes[5];  // EMPTY, OWN, OTHER, WIN, OFF
};

// The pattern "gxxx?" on the strip ". x x x ?", the last square being what the character reads.
// clang-format off
TEST(PatternAlphabet, EachCharacterOnEachKindOfSquare) {
    // x and X read alike here because the query is not for threat moves; the next test separates
    // them. O accepts the edge as well as the other player's stone, while # accepts the stone
    // alone. The question mark shows that a character outside the alphabet matches nothing.
    const AlphabetCase cases[] = {
        {'x', {false, true, false, false, false}}, {'X', {false, true, false, false, false}},
        {'o', {true, false, true, true, true}},    {'O', {false, false, true, false, true}},
        {'_', {true, false, false, false, false}}, {'c', {true, false, false, false, false}},
        {'g', {true, false, false, false, false}}, {'*', {true, true, true, true, true}},
        {'n', {true, true, false, true, true}},    {'#', {false, false, true, false, false}},
        {'-', {true, false, false, true, true}},
        {'?', {false, false, false, false, false}},
    };
    Position pos;
    for (Player player : PLAYERS) {
        const char own = player == Player::ENGINE ? 'x' : 'o';
        const char other = player == Player::ENGINE ? 'o' : 'x';
        for (const AlphabetCase& c : cases) {
            // The first four characters always fit the empty square and three stones that open the
            // strip, so whether a record appears depends on the fifth alone.
            const std::string pattern = std::string("gxxx") + c.character;
            // The table holds a pointer into the string above, which therefore has to live until
            // the scan is done.
            const char* table[PATTERN_SLOTS] = {pattern.c_str()};
            const PatternSet set = {table, 1, 5};
            // OFF must remain the last enumerator, since it ends this loop.
            for (int under = EMPTY; under <= OFF; under++) {
                std::string cells = std::string(".") + own + own + own;
                switch (under) {
                case EMPTY: cells += '.'; break;
                case OWN: cells += own; break;
                case OTHER: cells += other; break;
                case WIN: cells += 'w'; break;
                case OFF: break;  // the strip ends before the fifth square
                }
                SetBoardFromText(pos, int(cells.size()), 1, cells.c_str());
                ThreatList list;
                int count = 0;
                // NO_SQUARE names no anchor, so the whole strip is scanned, with the one-pattern
                // set in place of the rule's own table.
                FindThreats(pos, {Threats::FIVES, player, NO_SQUARE, &set}, list, count);
                const char* where = under == EMPTY ? "empty" : under == OWN ? "own" :
                                    under == OTHER ? "other" : under == WIN ? "CELL_WIN" : "off";
                // One record at most: the leading g needs an empty square with three own stones
                // after it, which only the window from x 0 offers.
                ASSERT_EQ(count, c.passes[under] ? 1 : 0)
                    << "'" << c.character << "' on " << where << " for "
                    << testing::PrintToString(player);
                // Without a match there is no record to read.
                if (count == 0) continue;
                const ThreatRecord& r = list.records[0];
                bool reply = c.character == 'c' || c.character == 'g';
                // The leading g is one reply; a fifth character of c or g adds the square at x 4
                // as the second. A later g also takes over the gain, so "gxxxg" gains on 4 and
                // "gxxxc" on 0.
                EXPECT_EQ(r.replyCount, reply ? 2 : 1);
                EXPECT_EQ(r.gain.x, c.character == 'g' ? 4 : 0) << "the last g is the gain";
                EXPECT_EQ(r.move.x, -1);
            }
        }
    }
}
// clang-format on

struct MoveCase {
    const char* pattern;
    const char* strip;
    int moveX;  // -1: no record
};

// In a threat-move query one lower-case x may, and must, fall on an empty square. On ". x . x x"
// the pattern "gxxxx" takes 0 as the gain and 2 as the move. It finds nothing on ". x x x x",
// where no move is left to make, nor on ". x x . .", where two would be needed. An upper-case X
// accepts only a stone already there.
TEST(PatternAlphabet, ThreatMovesLetOneEmptyLowerXBeTheMove) {
    const MoveCase cases[] = {
        {"gxxxx", ". x x x .", 4},  {"gxxxX", ". x x x .", -1}, {"gxxxx", ". x x x w", -1},
        {"gxxxx", ". x x x o", -1}, {"gxxxx", ". x x x", -1},   {"gxxxx", ". x x . .", -1},
        {"gxxxx", ". x x x x", -1}, {"gxxxx", ". x . x x", 2},  {"gXxxx", ". . x x x", -1},
    };
    Position pos;
    for (Player player : PLAYERS)
        for (const MoveCase& c : cases) {
            std::string cells = Compact(c.strip);
            // The strips are drawn with x to move, so for the opponent the colours are exchanged
            // and the expected squares stay the same.
            if (player == Player::OPPONENT)
                for (char& cell : cells) cell = cell == 'x' ? 'o' : cell == 'o' ? 'x' : cell;
            SetBoardFromText(pos, int(cells.size()), 1, cells.c_str());
            const char* table[PATTERN_SLOTS] = {c.pattern};
            const PatternSet set = {table, 1, 5};
            ThreatList list;
            int count = 0;
            FindThreats(pos, {Threats::MOVES, player, NO_SQUARE, &set}, list, count);
            ASSERT_EQ(count, c.moveX < 0 ? 0 : 1) << c.pattern << " on " << cells;
            if (count == 0) continue;
            // Every pattern begins with g and every match starts at x 0, so gain and reply are
            // always (0,0) and only the move differs between cases.
            EXPECT_EQ(Describe(list.records[0]),
                      "move (" + std::to_string(c.moveX) + ",0) gain (0,0) replies (0,0) five");
        }
}

}  // namespace
