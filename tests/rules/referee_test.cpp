// The plain referee: wins under every rule on drawn strips laid along each of the four lines,
// the verdict on a single move, and renju's forbidden squares against the judge's positions.
#include "harness/referee.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "position/position.h"
#include "support/board_text.h"
#include "support/renju_positions.h"

namespace {

// The order is that of the marks in StripCase::winners. Renju stands twice because its result
// depends on who is black, and the last entry is the one with o as black.
constexpr Rule RULES[] = {Rule::FREESTYLE,  Rule::EXACT_FIVE, Rule::CARO,
                          Rule::CARO_EXACT, Rule::RENJU,      Rule::RENJU};

// Named after the letters in the drawings, so an expected mark and the player it stands for read
// alike.
const Player X = Player::ENGINE, O = Player::OPPONENT;

// The drawing as the referee reads it.
RefereeBoard Drawn(int width, int height, const char* text) {
    Position pos;
    // The cells may be separated by blanks or run together; the strips arrive here without blanks,
    // the move boards with them.
    SetBoardFromText(pos, width, height, text);
    return RefereeView(pos);
}

// Who has a win: '.' nobody, 'x', 'o', or 'b' both.
char Winners(Rule rule, const RefereeBoard& board, Player black) {
    // Each player is asked about separately, so a win for one does not hide a win for the other.
    // Who is black matters to both answers: under renju a six by x wins only when o is black.
    bool own = HasWin(rule, board, X, black), opp = HasWin(rule, board, O, black);
    return own && opp ? 'b' : own ? 'x' : opp ? 'o' : '.';
}

// The strip's length is also the side of its board, so its first and last cells touch the edges.
// "x x x x x" is tried on a 5 x 5 board with nothing beyond either end.
struct StripCase {
    const char* name;
    const char* strip;
    // One mark per rule: freestyle, exact five, caro, caro exact, renju with x black, renju with
    // o black.
    const char* winners;
};

// For "six and five" the marks are bxbxbx: o's six counts under freestyle, under caro and as white
// in renju, and x's five wins in all six columns. The caro strips show that only opponent stones
// at both ends stop a five; an edge or a winning-line stone does not block.
const StripCase STRIPS[] = {
    {"five", ". . x x x x x . .", "xxxxxx"},
    {"four", ". x x x x . x x .", "......"},
    {"six", ". x x x x x x .", "x.x..x"},
    {"seven", "x x x x x x x", "x.x..x"},
    {"caro five blocked at both ends", "o x x x x x o", "xx..xx"},
    {"caro five blocked at one end", "o x x x x x . .", "xxxxxx"},
    {"caro five against the edge", "x x x x x o", "xxxxxx"},
    {"caro five between the edges", "x x x x x", "xxxxxx"},
    {"caro six blocked at both ends", "o x x x x x x o", "x.x..x"},
    {"caro six blocked at one end", ". x x x x x x o", "x.x..x"},
    {"winning-line stone beside a five blocks nothing", "w x x x x x o", "xxxxxx"},
    {"five between winning-line stones", "w x x x x x w", "xxxxxx"},
    {"winning-line stone cuts a six into a five", "x x x x x w x", "xxxxxx"},
    {"winning-line stone cuts a line", "x x x w x x x", "......"},
    {"broken five", "x x . x x x o o o o o", "oooooo"},
    {"both players", "x x x x x . o o o o o", "bbbbbb"},
    {"six and five", "o o o o o o . x x x x x", "bxbxbx"},
};

// Rows of a square board of `n`: the strip laid along a row, a column, and both diagonals.
std::string Lay(const std::string& cells, int n, int direction) {
    // Squares off the strip stay empty. The cells must number n, since the loop reads one for each
    // row or column.
    std::string board(n * n, '.');
    for (int i = 0; i < n; i++) {
        int x = i, y = 0;
        if (direction == 1) x = 0, y = i;
        if (direction == 2) y = i;
        // This diagonal climbs from the bottom left corner: with n = 5 the first cell goes to x 0,
        // y 4, which is index 20, and the last to x 4, y 0.
        if (direction == 3) y = n - 1 - i;
        board[y * n + x] = cells[i];
    }
    return board;
}

// Blanks are dropped, so the length of the result is the number of cells. Winning-line stones and
// empty cells belong to neither player and stay as they are when the colours are swapped.
std::string Transform(const char* strip, bool swapColours, bool mirror) {
    std::string cells;
    for (const char* c = strip; *c; c++) {
        if (*c == ' ') continue;
        char cell = *c;
        if (swapColours && cell == 'x')
            cell = 'o';
        else if (swapColours && cell == 'o')
            cell = 'x';
        cells += cell;
    }
    if (mirror) cells = std::string(cells.rbegin(), cells.rend());
    return cells;
}

// Nobody and both mean the same after a swap, so '.' and 'b' pass through.
char SwapMark(char mark) { return mark == 'x' ? 'o' : mark == 'o' ? 'x' : mark; }

// Swapping, mirroring and turning a strip must not change who wins apart from the names, so one
// row of the table checks all these layouts.
TEST(RefereeTest, StripsWinUnderEachRuleAlongEveryLine) {
    for (const StripCase& c : STRIPS)
        for (bool swapColours : {false, true})
            for (bool mirror : {false, true})
                for (int direction = 0; direction < 4; direction++) {
                    std::string cells = Transform(c.strip, swapColours, mirror);
                    int n = int(cells.size());
                    std::string drawing = Lay(cells, n, direction);
                    RefereeBoard board = Drawn(n, n, drawing.c_str());
                    for (int r = 0; r < 6; r++) {
                        // Swapped colours swap who moved first under renju too.
                        Player black = (r == 5) != swapColours ? O : X;
                        // In column 5 the strip "six" expects x, who is white there. With the
                        // colours swapped the six belongs to o, black becomes x, and the mark
                        // turns into o.
                        char expected = swapColours ? SwapMark(c.winners[r]) : c.winners[r];
                        EXPECT_EQ(Winners(RULES[r], board, black), expected)
                            << c.name << ", rule column " << r << ", direction " << direction
                            << (swapColours ? ", colours swapped" : "")
                            << (mirror ? ", mirrored" : "") << "\n"
                            << drawing;
                    }
                }
}

// A board with the stone just played marked by '*' (a stone of player 1); black is player 1.
struct MoveCase {
    const char* name;
    Rule rule;
    int width, height;
    // The literals join into one text without line breaks, so only width and height tell where a
    // row ends.
    const char* board;
    Verdict verdict;
};

// In the 9 x 6 drawing the stone completes a column of five and a row of six at once, and the five
// decides. The next case has the six alone and is a foul.
const MoveCase MOVES[] = {
    {"black's double four is a foul", Rule::RENJU, 9, 5,
     ". . . . . . . . ."
     ". x x * x . . . ."
     ". . . x . . . . ."
     ". . . x . . . . ."
     ". . . x . . . . .",
     Verdict::FOUL},
    {"the same stone under freestyle", Rule::FREESTYLE, 9, 5,
     ". . . . . . . . ."
     ". x x * x . . . ."
     ". . . x . . . . ."
     ". . . x . . . . ."
     ". . . x . . . . .",
     Verdict::NONE},
    {"black's five wins beside an overline", Rule::RENJU, 9, 6,
     ". . . x . . . . ."
     "x x x * x x . . ."
     ". . . x . . . . ."
     ". . . x . . . . ."
     ". . . x . . . . ."
     ". . . . . . . . .",
     Verdict::WIN},
    {"black's overline is a foul", Rule::RENJU, 9, 1, ". x x * x x x . .", Verdict::FOUL},
    {"caro five blocked at both ends", Rule::CARO, 9, 1, ". o x x * x x o .", Verdict::NONE},
    {"caro five blocked at one end", Rule::CARO, 9, 1, ". o x x * x x . .", Verdict::WIN},
};

TEST(RefereeTest, JudgesTheStoneJustPlayed) {
    for (const MoveCase& c : MOVES) {
        std::string board(c.board);
        size_t at = board.find('*');
        // The mark becomes a real stone before the board is built, because JudgeMove expects the
        // move to be on the board already.
        board[at] = 'x';
        RefereeBoard drawn = Drawn(c.width, c.height, board.c_str());
        // Counts cells and skips blanks up to the mark. In the double four that is nine cells of
        // the first row and three of the second, so index 12 on a width of 9 gives x 3, y 1.
        int index = 0;
        for (size_t i = 0; i < at; i++)
            if (board[i] != ' ') index++;
        EXPECT_EQ(JudgeMove(c.rule, drawn, {index % c.width, index / c.width}, X), c.verdict)
            << c.name;
    }
}

TEST(RefereeTest, WhiteOverlineWinsUnderRenju) {
    RefereeBoard board = Drawn(9, 2,
                               ". x x x x . x . ."
                               ". o o o o o o . .");
    // The last argument names black, not the player who moved; that follows from the stone on the
    // square. Here o made the six as white.
    EXPECT_EQ(JudgeMove(Rule::RENJU, board, {6, 1}, X), Verdict::WIN);
    EXPECT_EQ(JudgeMove(Rule::RENJU, board, {6, 1}, O), Verdict::FOUL);  // the same six by black
    EXPECT_EQ(JudgeMove(Rule::RENJU, board, {6, 0}, O), Verdict::NONE);  // white's broken five
}

// Each answer applied in turn on a 15 x 15 board: the last one's verdict, and the stones and
// colours it leaves. An answer that is refused leaves the opening as it was.
TEST(RefereeTest, Swap2AnswersSettleWhoPlaysWhichColour) {
    const std::string PROPOSAL = "7,7 8,7 6,10";
    const struct {
        const char* name;
        std::vector<std::string> answers;
        bool legal;
        size_t stones;
        // Players are 0 and 1, and -1 means none. While a choice is open toAnswer names who
        // decides and black is -1; once the colours are settled it is the other way round. One
        // stone on 9,9 keeps white for player 1, so black is 0.
        int toAnswer, black;
    } cases[] = {
        {"a proposal", {PROPOSAL}, true, 3, 1, -1},
        {"the second player takes black", {PROPOSAL, "SWAP"}, true, 3, -1, 1},
        {"the second player keeps white", {PROPOSAL, "9,9"}, true, 4, -1, 0},
        {"two more stones hand the choice back", {PROPOSAL, "9,9 5,5"}, true, 5, 0, -1},
        {"then the first player takes black", {PROPOSAL, "9,9 5,5", "SWAP"}, true, 5, -1, 0},
        {"then the first player keeps white", {PROPOSAL, "9,9 5,5", "4,4"}, true, 6, -1, 1},
        {"SWAP before any stone", {"SWAP"}, false, 0, 0, -1},
        {"a proposal of two stones", {"7,7 8,7"}, false, 0, 0, -1},
        {"a proposed stone five squares from the centre", {"7,7 8,7 2,7"}, false, 0, 0, -1},
        {"a proposed stone listed twice", {"7,7 8,7 7,7"}, false, 0, 0, -1},
        {"a blank too many", {"7,7  8,7 6,10"}, false, 0, 0, -1},
        {"a taken square", {PROPOSAL, "8,7"}, false, 3, 1, -1},
        {"a square off the board", {PROPOSAL, "15,3"}, false, 3, 1, -1},
        {"three more stones", {PROPOSAL, "1,1 2,2 3,3"}, false, 3, 1, -1},
        {"swap in lower case", {PROPOSAL, "swap"}, false, 3, 1, -1},
        {"two more stones to the five", {PROPOSAL, "9,9 5,5", "1,1 2,2"}, false, 5, 0, -1},
        {"an answer once the colours are settled", {PROPOSAL, "SWAP", "9,9"}, false, 3, -1, 1},
    };
    for (const auto& c : cases) {
        // A new opening for each case, because the answers build on one another.
        Swap2Opening opening;
        for (size_t i = 0; i < c.answers.size(); i++) {
            bool legal = ApplySwap2Answer(opening, c.answers[i], 15, 15);
            if (i + 1 < c.answers.size()) {
                // Only the last answer may be refused. An earlier refusal would leave a different
                // opening, and the checks below would then say nothing about the case.
                ASSERT_TRUE(legal) << c.name << ": " << c.answers[i];
            } else {
                EXPECT_EQ(legal, c.legal) << c.name;
            }
        }
        // Holds for refused answers too: "1,1 2,2 3,3" leaves the three proposed stones, so not
        // even the first of its squares is taken.
        EXPECT_EQ(opening.stones.size(), c.stones) << c.name;
        EXPECT_EQ(opening.toAnswer, c.toAnswer) << c.name;
        EXPECT_EQ(opening.black, c.black) << c.name;
    }
}

// Every empty square of every position, forbidden and allowed alike, for black as either player.
TEST(RefereeTest, ForbiddenSquaresMatchTheJudge) {
    std::vector<RenjuPosition> positions = LoadRenjuPositions();
    // Without this count, a list that came back empty would let the loops below pass without
    // checking a square.
    ASSERT_EQ(positions.size(), 100u);
    Position pos;
    for (const RenjuPosition& p : positions)
        for (Player black : PLAYERS) {
            // The same position is set up with black as either player and is held to the same
            // list, so the result may depend on colour but not on which player has it.
            SetBoardFromPosition(pos, p, black);
            RefereeBoard board = RefereeView(pos);
            // Comparing membership for each empty square catches a forbidden square that is missed
            // as well as an allowed one that is refused.
            std::set<std::pair<int, int>> listed(p.forbidden.begin(), p.forbidden.end());
            for (int x = 0; x < p.size; x++)
                for (int y = 0; y < p.size; y++) {
                    if (!pos.IsEmpty({x, y})) continue;
                    EXPECT_EQ(IsForbiddenPlain(board, black, {x, y}), listed.count({x, y}) == 1)
                        << p.name << " square " << x << "," << y << " black "
                        << testing::PrintToString(black);
                }
        }
}

}  // namespace
