// The command reader and dispatcher driven in-process: line reading, number parsing, command
// words, sizes, INFO keys, coordinates, PLAY/TAKEBACK and BOARD listings.
#include "protocol/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "core/match.h"
#include "core/output.h"
#include "core/score.h"
#include "engine/think.h"
#include "platform/platform.h"
#include "support/in_process.h"

namespace {

// The one line a listing writes when it meets a line that is neither a valid stone nor DONE. Two
// listing tests compare replies with it in full, so its wording has to match the dispatcher's
// character for character.
const std::string BOARD_ERROR = "ERROR x,y,who or DONE expected after BOARD";

// The board, the limits and the match state read here are globals shared by the whole process. A
// test therefore calls Reset where it needs a blank state, while a second Run without a Reset goes
// on with the game the first one left.
class Dispatcher : public testing::Test {
protected:
    // The wait stands between starting and resetting so that the state is not reset while the
    // engine is still busy.
    void SetUp() override {
        StartEngine();
        EventWait(IdleEvent);
        Reset();
    }
    // Waiting for idle first means no line of a running turn is written while the sink is being
    // taken away. ResetEngine is called directly rather than through Reset, so the depth limit of
    // 6 is not stored again for whatever runs next.
    void TearDown() override {
        EventWait(IdleEvent);
        SetLineSink(nullptr);
        ResetEngine();
    }

    // A fresh process, but for a search depth that keeps listings that reach the search from
    // costing seconds.
    static void Reset() {
        ResetEngine();
        // Has to come after ResetEngine, which brings back the state of a fresh process and with
        // it the usual depth.
        MatchState.depthLimit.store(6);
    }

    // Feeds the text to the real reader and dispatcher, waits for a started turn to end and
    // returns every line written.
    static std::vector<std::string> Run(const std::string& input) { return RunInProcess(input); }

    static int StonesOnBoard() { return EngineGame.StoneCount(); }
};

// ---------------------------------------------------------------------------------------------

struct LineCase {
    // Raw bytes with their line ends, so a case can leave out the last newline or put a carriage
    // return anywhere.
    std::string input;
    std::vector<std::string> expected;  // the lines read before end of input
};

// n must not be negative: the cast would turn -1 into a huge length and the string constructor
// would throw.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// What lies beyond the limit is thrown away up to the newline and does not come back as a line of
// its own. With 300 letters and then "next", the reads give 255 letters and "next"; the other 45
// letters appear nowhere. An empty line is still a line, and only the end of input stops the loop.
TEST(ReadCommandLine, KeepsTheFirst255CharactersAndDropsOneCarriageReturn) {
    const LineCase CASES[] = {
        {"TURN 7,7\n", {"TURN 7,7"}},
        {"TURN 7,7\r\n", {"TURN 7,7"}},
        {"\n\r\n", {"", ""}},
        {"a\r\r\n", {"a\r"}},
        {"ab\rc\n", {"ab\rc"}},
        {"\rDONE\n", {"\rDONE"}},
        {"first\nsecond\r\nthird\n", {"first", "second", "third"}},
        {Repeat('a', 254) + "\n", {Repeat('a', 254)}},
        {Repeat('a', 255) + "\n", {Repeat('a', 255)}},
        {Repeat('a', 256) + "\n", {Repeat('a', 255)}},
        {Repeat('a', 300) + "\nnext\n", {Repeat('a', 255), "next"}},
        {Repeat('a', 254) + "\r\n", {Repeat('a', 254)}},
        {Repeat('a', 255) + "\r\n", {Repeat('a', 255)}},
        // A carriage return that ends up last after the cut goes as well.
        {Repeat('a', 254) + "\r" + Repeat('b', 45) + "\n", {Repeat('a', 254)}},
        // End of input drops a partial line.
        {"TURN 7,7", {}},
        {"START 15\nTURN 7,7", {"START 15"}},
        {"", {}},
    };
    for (const LineCase& c : CASES) {
        std::istringstream input(c.input);
        std::vector<std::string> read;
        // The same buffer takes each line in turn, so the loop has to copy its text into a string
        // before the next read overwrites it.
        char line[COMMAND_LINE_SIZE];
        while (ReadCommandLine(input, line)) read.emplace_back(line);
        // PrintToString shows carriage returns and newlines as escapes, which printed raw would
        // garble the failure message.
        EXPECT_EQ(read, c.expected) << testing::PrintToString(c.input);
    }
}

// For a text that holds no number, read is false and rest is null; the value column is then a
// filler that is not compared.
struct IntCase {
    const char* text;
    bool read;
    int value;
    // The text left over after the last digit. Blanks there are not consumed, so " 9 " leaves one
    // blank, and this is what lets a caller insist on a comma right after a number.
    const char* rest;
};

// ParseInt gives its result in two ways: the number through the reference, and a pointer to the
// rest, or null when no number was read. A sign needs a digit directly behind it, so "- 5" and
// "+-5" fail. A number too large for int still reads all its digits, which is why "4294967303,1"
// leaves ",1".
TEST(ParseInt, ReadsLikeScanfAndSaturates) {
    const IntCase CASES[] = {
        {"7", true, 7, ""},
        {"  -12,3", true, -12, ",3"},
        {"+5x", true, 5, "x"},
        {"\t\n 9 ", true, 9, " "},
        {"007", true, 7, ""},
        {"-0", true, 0, ""},
        {"2147483647", true, INT_MAX, ""},
        {"2147483648", true, INT_MAX, ""},
        {"4294967303,1", true, INT_MAX, ",1"},  // wrapping would give 7
        {"99999999999999999999999", true, INT_MAX, ""},
        {"-2147483648", true, INT_MIN, ""},
        {"-2147483649", true, INT_MIN, ""},
        {"-99999999999999999999999", true, INT_MIN, ""},
        {"", false, 0, nullptr},
        {"x1", false, 0, nullptr},
        {"-", false, 0, nullptr},
        {"- 5", false, 0, nullptr},
        {"+-5", false, 0, nullptr},
        {",5", false, 0, nullptr},
    };
    for (const IntCase& c : CASES) {
        // No case expects -77, so a call that reports success without storing a number cannot
        // pass.
        int value = -77;
        const char* rest = ParseInt(c.text, value);
        // Stops the test on a mismatch, because value and rest mean something only after a
        // successful read.
        ASSERT_EQ(rest != nullptr, c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_STREQ(rest, c.rest) << c.text;
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct WordCase {
    // May hold a newline of its own to send two lines, as in "boards\ndone", where the second one
    // ends the listing.
    std::string line;  // sent after "START 15"
    std::vector<std::string> replies;
};

// A word matches when the line begins with all its letters, and whatever follows them is the
// argument. "PLAYER 7,7" is thus PLAY with the argument "ER 7,7", which is no coordinate pair,
// while "PLAY7,7" works. A shortened word such as "TAKE", or a blank in front, matches nothing.
TEST_F(Dispatcher, CommandWordsMatchByCaseInsensitivePrefix) {
    // Taken from the program instead of being written out, so a change of the about text needs no
    // change here.
    const std::string about = AboutText();
    const WordCase CASES[] = {
        {"ABOUT", {about}},
        {"about", {about}},
        {"AbOuT", {about}},
        {"ABOUTEND", {about}},
        {"abo", {"UNKNOWN command"}},
        {"", {"UNKNOWN command"}},
        {" ABOUT", {"UNKNOWN command"}},
        {"\tPLAY 1,1", {"UNKNOWN command"}},
        {"RESTART", {"UNKNOWN command"}},
        {"RECT 1,1", {"UNKNOWN command"}},
        {"STAR 10", {"UNKNOWN command"}},
        {"TAKE 1,1", {"UNKNOWN command"}},
        {"INFORMATION", {}},
        {"info", {}},
        {"PLAY7,7", {"7,7"}},
        {"pLaY 7,7", {"7,7"}},
        {"PLAYER 7,7", {"ERROR bad coordinates"}},  // the argument starts right after the word
        {"TURNS 7,7", {"ERROR bad coordinates"}},
        {"takeback7,7", {"ERROR bad coordinates"}},
        {"Rectstart 10", {"ERROR bad RECTSTART parameters"}},
        {"STARTING", {"OK"}},
        {"BEGINNER", {"7,7"}},
        {"boards\ndone", {"7,7"}},
        // END and ENDGAME stop the loop: the line after them is never read.
        {"END\nABOUT", {}},
        {"endgame\nABOUT", {}},
    };
    for (const WordCase& c : CASES) {
        Reset();
        // START 15 answers OK before the line under test is read, so each list of replies begins
        // with it; for "INFORMATION" it is the only line.
        std::vector<std::string> expected = {"OK"};
        expected.insert(expected.end(), c.replies.begin(), c.replies.end());
        EXPECT_EQ(Run("START 15\n" + c.line + "\n"), expected) << testing::PrintToString(c.line);
    }
}

struct SizeCase {
    std::string input;
    std::vector<std::string> replies;
    // The size after the last line; 0 by 0 means that no size has been set since the reset.
    int width, height;
};

// A START without a readable number keeps the size there is. If no size is there, or the first
// number is 0, the board becomes 20 x 20 and one more OK is written. START 10 and then START gives
// two OKs and 10 x 10, whereas START 10 and then START 0 gives three OKs and 20 x 20.
TEST_F(Dispatcher, StartAndRectstartSetTheSizeOrKeepTheOldOne) {
    // Each side may be 5 to 20, and the cases try 4, 5, 20 and 21. A height of 0 behind a good
    // width is refused, unlike a width of 0.
    const std::string bad = "ERROR size of the board";
    const SizeCase CASES[] = {
        {"START 15", {"OK"}, 15, 15},
        {"START 15 20", {"OK"}, 15, 20},
        {"START 15\t\t20", {"OK"}, 15, 20},
        {"START 15,20", {"OK"}, 15, 15},  // the comma ends the reading after one number
        {"START 15 ,20", {"OK"}, 15, 15},
        {"START 5", {"OK"}, 5, 5},
        {"START 20 5", {"OK"}, 20, 5},
        {"START", {"OK", "OK"}, 20, 20},
        {"START x", {"OK", "OK"}, 20, 20},
        {"START 10\nSTART", {"OK", "OK"}, 10, 10},
        {"START 0", {"OK", "OK"}, 20, 20},
        {"START 10\nSTART 0", {"OK", "OK", "OK"}, 20, 20},
        {"START 0 7", {"OK", "OK"}, 20, 20},
        // A refused size leaves the one before, also "no size yet".
        {"START 4", {bad}, 0, 0},
        {"START 21", {bad}, 0, 0},
        {"START -15", {bad}, 0, 0},
        {"START 4294967306", {bad}, 0, 0},  // wrapping would give 10
        {"START 10 0", {bad}, 0, 0},
        {"START 12\nSTART 25", {"OK", bad}, 12, 12},
        {"START 12\nSTART 10 25", {"OK", bad}, 12, 12},
        {"START 12\nSTART 25 10", {"OK", bad}, 12, 12},
        {"RECTSTART 20 , 15", {"OK"}, 20, 15},
        {"RECTSTART 20,15", {"OK"}, 20, 15},
        {"RECTSTART 20 ,15", {"OK"}, 20, 15},
        {"RECTSTART 20,\t15 junk", {"OK"}, 20, 15},
        {"RECTSTART 5,20", {"OK"}, 5, 20},
        {"RECTSTART 0,15", {"OK", "OK"}, 20, 20},
        {"RECTSTART 21,15", {bad}, 0, 0},
        {"RECTSTART 15,4", {bad}, 0, 0},
        {"START 12\nRECTSTART 15,4", {"OK", bad}, 12, 12},
        {"RECTSTART 20", {"ERROR bad RECTSTART parameters"}, 0, 0},
        {"RECTSTART 20 15", {"ERROR bad RECTSTART parameters"}, 0, 0},
        {"RECTSTART ,15", {"ERROR bad RECTSTART parameters"}, 0, 0},
        {"RECTSTART 20,", {"ERROR bad RECTSTART parameters"}, 0, 0},
        {"RECTSTART", {"ERROR bad RECTSTART parameters"}, 0, 0},
        {"START 12\nRECTSTART 8", {"OK", "ERROR bad RECTSTART parameters"}, 12, 12},
    };
    for (const SizeCase& c : CASES) {
        // Brings the size back to 0 by 0; otherwise a size left by the case before could pass for
        // one this case was meant to set.
        Reset();
        EXPECT_EQ(Run(c.input + "\n"), c.replies) << c.input;
        EXPECT_EQ(EngineGame.Width(), c.width) << c.input;
        EXPECT_EQ(EngineGame.Height(), c.height) << c.input;
    }
}

TEST_F(Dispatcher, AcceptedStartEmptiesTheBoardAndRefusedStartChangesNothing) {
    Run("START 20\nPLAY 19,19\nPLAY 3,4\n");
    ASSERT_EQ(StonesOnBoard(), 2);
    // MoveCount is 1 on an empty board, so two stones make it 3.
    ASSERT_EQ(EngineGame.MoveCount(), 3);

    // This Run continues the game above without a Reset, which is what shows that the refused size
    // left both stones in place.
    EXPECT_EQ(Run("START 25\n"), std::vector<std::string>{"ERROR size of the board"});
    EXPECT_EQ(StonesOnBoard(), 2);
    EXPECT_EQ(EngineGame.MoveCount(), 3);

    EXPECT_EQ(Run("RECTSTART 10,12\n"), std::vector<std::string>{"OK"});
    EXPECT_EQ(StonesOnBoard(), 0);  // also the stone left outside the smaller board
    EXPECT_EQ(EngineGame.MoveCount(), 1);
}

struct InfoCase {
    std::string input;
    int timeoutTurn, timeLeft;
    Rule rule;
};

// Each case compares all three settings, so a line that changes the wrong one fails as well as a
// line that changes none.
TEST_F(Dispatcher, InfoSetsTurnTimeTimeLeftAndRuleAndWritesNothing) {
    // The values a reset leaves in place. A case that lists T, L or FREE expects that setting to
    // be as it was, or to have returned to it.
    const int T = 10000, L = 1000000000;
    const Rule FREE = Rule::FREESTYLE, EXACT = Rule::EXACT_FIVE, RENJU = Rule::RENJU,
               CARO = Rule::CARO, CARO_EXACT = Rule::CARO_EXACT;
    // The key has to stand at the start of the argument, so the "timeout_turn 5" inside a folder
    // path sets nothing. A value that cannot be read counts as 0: "INFO rules 1" leaves "s 1"
    // behind the key, so the rule goes from exact five back to freestyle.
    const InfoCase CASES[] = {
        {"INFO timeout_turn 5000", 5000, L, FREE},
        {"INFO TIMEOUT_TURN 5000", 5000, L, FREE},
        {"info Timeout_Turn   5000", 5000, L, FREE},
        {"INFOtimeout_turn 300", 300, L, FREE},
        {"INFO timeout_turn300", 300, L, FREE},
        {"INFO timeout_turn -5", -5, L, FREE},
        {"INFO timeout_turn", 0, L, FREE},
        {"INFO timeout_turns 7", 0, L, FREE},  // the value is read right after the name
        {"INFO time_left 12345", T, 12345, FREE},
        {"INFO time_left 99999999999", T, INT_MAX, FREE},
        {"INFO rule 1", T, L, EXACT},
        {"INFO rule 3", T, L, EXACT},
        // The protocol's bits: renju (4) before caro (8), caro keeping the exact-five bit, which
        // renju plays the same with or without; continuous game (2) and unknown bits change
        // nothing; a negative value keeps bit 1.
        {"INFO rule 4", T, L, RENJU},
        {"INFO rule 5", T, L, RENJU},
        {"INFO rule 8", T, L, CARO},
        {"INFO rule 9", T, L, CARO_EXACT},
        {"INFO rule 10", T, L, CARO},
        {"INFO rule 12", T, L, RENJU},
        {"INFO rule 13", T, L, RENJU},
        {"INFO rule 16", T, L, FREE},
        {"INFO rule 25", T, L, CARO_EXACT},
        {"INFO rule -1", T, L, EXACT},
        {"INFO rule -8", T, L, FREE},
        {"INFO rule1", T, L, EXACT},
        {"INFO rule 1\nINFO rules 1", T, L, FREE},
        {"INFO rule 1\nINFO rule", T, L, FREE},
        {"INFO max_memory 83886080", T, L, FREE},
        {"INFO timeout_match 180000", T, L, FREE},
        {"INFO game_type 1", T, L, FREE},
        {"INFO folder /tmp/timeout_turn 5", T, L, FREE},
        {"INFO evaluate 7,7", T, L, FREE},
        {"INFO  timeout_turn 42", 42, L, FREE},
        {"INFO", T, L, FREE},
    };
    for (const InfoCase& c : CASES) {
        Reset();
        // Even an unknown key gets no reply, so there is nothing here for a controller to wait
        // for.
        EXPECT_EQ(Run(c.input + "\n"), std::vector<std::string>{}) << c.input;
        EXPECT_EQ(EngineLimits().timeoutTurn.load(), c.timeoutTurn) << c.input;
        EXPECT_EQ(EngineLimits().timeLeft.load(), c.timeLeft) << c.input;
        EXPECT_EQ(MatchState.rule.load(), c.rule) << c.input;
        EXPECT_EQ(EngineGame.Width(), 0) << c.input;  // INFO sets no size
    }
}

struct PairCase {
    std::string argument;
    std::string reply;  // to PLAY on an empty 15 x 15 board
};

// Blanks are treated as in ParseInt: skipped before a number, left in place after it. In "7, 7"
// the comma follows the first 7 at once; in "7 ,7" a blank stands where the comma is expected.
// Text after the second number is ignored.
TEST_F(Dispatcher, CoordinatePairNeedsTheCommaRightAfterTheFirstNumber) {
    const std::string bad = "ERROR bad coordinates";
    const PairCase CASES[] = {
        {"7,7", "7,7"},     {"7, 7", "7,7"},
        {"7,\t7", "7,7"},   {"   7,7", "7,7"},
        {"7,7 9,9", "7,7"}, {"7,7,", "7,7"},
        {"+7,-0", "7,0"},   {"0,0", "0,0"},
        {"14,14", "14,14"}, {"7 ,7", bad},
        {"7", bad},         {"7,", bad},
        {",7", bad},        {"a,b", bad},
        {"", bad},          {"15,0", bad},
        {"0,15", bad},      {"-1,0", bad},
        {"0,-1", bad},      {"4294967303,7", bad},  // wrapping would give 7
    };
    for (const PairCase& c : CASES) {
        Reset();
        EXPECT_EQ(Run("START 15\nPLAY " + c.argument + "\n"),
                  (std::vector<std::string>{"OK", c.reply}))
            << c.argument;
        // Checks the board as well as the reply, so a pair that is reported as bad must not have
        // placed a stone.
        EXPECT_EQ(StonesOnBoard(), c.reply == bad ? 0 : 1) << c.argument;
    }
    // TURN and TAKEBACK read their pair the same way.
    Reset();
    // The two refused lines change nothing: TAKEBACK 7,7 fails because TURN 7 ,7 placed no stone,
    // and the last TURN then gets the engine's answer 8,8.
    EXPECT_EQ(Run("START 15\nTURN 7 ,7\nTAKEBACK 7,7\nTURN 7, 7\n"),
              (std::vector<std::string>{"OK", bad, bad, "8,8"}));
    // Carries on with the board above and takes back the engine's own stone on 8,8. The refused
    // first line must leave it there for the second.
    EXPECT_EQ(Run("TAKEBACK 8 ,8\nTAKEBACK 8, 8\n"), (std::vector<std::string>{bad, "OK"}));
}

TEST_F(Dispatcher, PlayEchoesAndTakebackKeepsTheMoveCount) {
    const std::string bad = "ERROR bad coordinates";
    // With no size set, TAKEBACK first gets the 20 x 20 board and its OK, and then fails because
    // the square is empty.
    EXPECT_EQ(Run("TAKEBACK 1,1\n"), (std::vector<std::string>{"OK", bad}));
    EXPECT_EQ(EngineGame.Width(), 20);

    Reset();
    // The second PLAY on 7,7 writes the error and still echoes the square, which makes two lines
    // for one command.
    EXPECT_EQ(Run("START 15\nPLAY 7,7\nPLAY 7,7\nPLAY 15,7\n"),
              (std::vector<std::string>{"OK", "7,7", "ERROR my move [7,7]", "7,7", bad}));
    EXPECT_EQ(EngineGame.At({7, 7}), CELL_OWN);
    // One stone on top of the starting 1: neither the repeated PLAY nor the one off the board is
    // counted.
    EXPECT_EQ(EngineGame.MoveCount(), 2);

    // The first line empties the square, so the second finds no stone. An empty square and a
    // square off the board give the same error.
    EXPECT_EQ(Run("TAKEBACK 7,7\nTAKEBACK 7,7\nTAKEBACK 15,15\nTAKEBACK -1,0\n"),
              (std::vector<std::string>{"OK", bad, bad, bad}));
    EXPECT_EQ(EngineGame.At({7, 7}), CELL_EMPTY);
    // The count stays at 2 although the stone is gone, so it cannot be used as a number of stones
    // plus one after a takeback.
    EXPECT_EQ(EngineGame.MoveCount(), 2);

    // Any stone can be taken back, the opponent's too, and lastOpp stays.
    Run("TURN 3,4\n");
    ASSERT_EQ(EngineGame.At({3, 4}), CELL_OPP);
    EXPECT_EQ(Run("TAKEBACK 3,4\n"), std::vector<std::string>{"OK"});
    EXPECT_EQ(EngineGame.At({3, 4}), CELL_EMPTY);
    // The remembered square outlives its stone, so code that reads it may not assume that a stone
    // still stands there.
    EXPECT_EQ(EngineGame.LastOpponentStone().x, 3);
    EXPECT_EQ(EngineGame.LastOpponentStone().y, 4);
}

struct ListingLineCase {
    std::string line;  // one listing line on an empty 15 x 15 board, followed by DONE
    bool stone;
    // The square and the cell below are read only when stone is true; the other cases fill them
    // with zeros and CELL_EMPTY.
    int x, y;
    Cell cell;
};

// The third number picks the cell: 1 own, 2 opponent, 3 winning line. Text after it is ignored, so
// "7,7,1,9" is still a stone, but 0 or 4 makes the whole line invalid.
TEST_F(Dispatcher, BoardListingLineIsAStoneOnlyWhenAllThreeNumbersAreValid) {
    const ListingLineCase CASES[] = {
        {"7,7,1", true, 7, 7, CELL_OWN},      {"3,9,2", true, 3, 9, CELL_OPP},
        {"0,14,3", true, 0, 14, CELL_WIN},    {" 7, 7, 1", true, 7, 7, CELL_OWN},
        {"7,7,1 junk", true, 7, 7, CELL_OWN}, {"7,7,1,9", true, 7, 7, CELL_OWN},
        {"+14,+0,+2", true, 14, 0, CELL_OPP}, {"7 ,7,1", false, 0, 0, CELL_EMPTY},
        {"7,7 ,1", false, 0, 0, CELL_EMPTY},  {"7,7", false, 0, 0, CELL_EMPTY},
        {"7,7,", false, 0, 0, CELL_EMPTY},    {"7,7,0", false, 0, 0, CELL_EMPTY},
        {"7,7,4", false, 0, 0, CELL_EMPTY},   {"7,7,-1", false, 0, 0, CELL_EMPTY},
        {"15,0,1", false, 0, 0, CELL_EMPTY},  {"0,15,2", false, 0, 0, CELL_EMPTY},
        {"-1,0,1", false, 0, 0, CELL_EMPTY},  {"", false, 0, 0, CELL_EMPTY},
        {"DONE 7", false, 0, 0, CELL_EMPTY},
    };
    for (const ListingLineCase& c : CASES) {
        Reset();
        std::vector<std::string> out = Run("START 15\nBOARD\n" + c.line + "\nDONE\n");
        // Guards the reads of out[0] and out[1] below, which would run past the end of a shorter
        // list.
        ASSERT_GE(out.size(), 2u) << c.line;
        EXPECT_EQ(out[0], "OK");
        if (c.stone) {
            EXPECT_EQ(out.size(), 2u) << c.line;  // OK and the engine's move
            EXPECT_EQ(EngineGame.At({c.x, c.y}), c.cell) << c.line;
            // The listed stone and the engine's answer to the listing.
            EXPECT_EQ(StonesOnBoard(), 2) << c.line;
        } else {
            // The line ends the listing; DONE then arrives as a command.
            EXPECT_EQ(out[1], BOARD_ERROR) << c.line;
            // Counted over all the lines, so it does not matter where this reply falls among the
            // others.
            EXPECT_EQ(std::count(out.begin(), out.end(), "UNKNOWN command"), 1) << c.line;
            // OK, the listing error, the reply to the stray DONE and the engine's move: a broken
            // listing still starts a turn.
            EXPECT_EQ(out.size(), 4u) << c.line;
            EXPECT_EQ(StonesOnBoard(), 1) << c.line;
        }
    }
}

struct DoneCase {
    std::string line;
    bool clean;
};

// "DONE\r" is clean because the reader has already dropped the carriage return, while a trailing
// blank or tab stays and spoils the match. The line that breaks the listing is used up by it: "
// DONE" brings the listing error but no UNKNOWN command, and END is not carried out.
TEST_F(Dispatcher, OnlyDoneAsAWholeLineEndsAListingCleanly) {
    const DoneCase CASES[] = {
        {"DONE", true},   {"done", true},   {"DoNe", true}, {"DONE\r", true},  {"DONE ", false},
        {" DONE", false}, {"DONEX", false}, {"DON", false}, {"DONE\t", false}, {"END", false},
    };
    for (const DoneCase& c : CASES) {
        Reset();
        std::vector<std::string> out = Run("START 15\nBOARD\n10,3,2\n" + c.line + "\n");
        std::vector<std::string> expected = {"OK"};
        if (!c.clean) expected.push_back(BOARD_ERROR);
        expected.push_back("9,4");  // the listing's stones count either way
        EXPECT_EQ(out, expected) << testing::PrintToString(c.line);
    }
}

// A taken square gives an error but does not end the listing, unlike a line that cannot be read.
// The error names the kind of stone in the refused line, not the one on the board: 7,7 holds an
// own stone, yet "7,7,2" reports the opponent's move.
TEST_F(Dispatcher, BoardListingRefusesTakenSquaresAndCountsOnlyPlayersStones) {
    std::vector<std::string> out =
        Run("START 15\nBOARD\n7,7,1\n7,7,1\n7,7,2\n7,7,3\n8,8,3\n8,8,2\n8,8,1\n2,3,3\nDONE\n");
    EXPECT_EQ(out,
              (std::vector<std::string>{"OK", "ERROR my move [7,7]", "ERROR opponents's move [7,7]",
                                        "ERROR winning move [7,7]", "ERROR opponents's move [8,8]",
                                        "ERROR my move [8,8]", "1,1"}));
    EXPECT_EQ(EngineGame.At({7, 7}), CELL_OWN);
    EXPECT_EQ(EngineGame.At({8, 8}), CELL_WIN);
    EXPECT_EQ(EngineGame.At({2, 3}), CELL_WIN);
    // One own stone in the listing, then the engine's reply to the unchanged last opponent square.
    EXPECT_EQ(EngineGame.MoveCount(), 3);
    // Still the starting square, since both opponent stones in the listing were refused and a
    // refused stone is not remembered.
    EXPECT_EQ(EngineGame.LastOpponentStone().x, 0);
    EXPECT_EQ(EngineGame.LastOpponentStone().y, 0);
    EXPECT_EQ(EngineGame.At({1, 1}), CELL_OWN);

    // A second listing adds to the stones already there.
    out = Run("BOARD\n5,6,2\nDONE\n");
    EXPECT_EQ(EngineGame.At({7, 7}), CELL_OWN);
    EXPECT_EQ(EngineGame.At({5, 6}), CELL_OPP);
    EXPECT_EQ(EngineGame.LastOpponentStone().x, 5);
    EXPECT_EQ(EngineGame.LastOpponentStone().y, 6);
    // A winning-line stone is a stone for TAKEBACK too.
    EXPECT_EQ(Run("TAKEBACK 2,3\n"), std::vector<std::string>{"OK"});
    EXPECT_EQ(EngineGame.At({2, 3}), CELL_EMPTY);
}

}  // namespace
