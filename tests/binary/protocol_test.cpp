// The real pbrain-kelo driven through pipes: replies, listings, line endings, end of input,
// sizes, several games in one process, the legal-move guarantee and commands during a think.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness/engine_process.h"

#ifndef KELO_EXPECTED_VERSION
#error "KELO_EXPECTED_VERSION must name the project version"
#endif

namespace {

const std::string BAD_COORDINATES = "ERROR bad coordinates";
const std::string BAD_SIZE = "ERROR size of the board";
const std::string BOARD_ERROR = "ERROR x,y,who or DONE expected after BOARD";
const std::string UNKNOWN = "UNKNOWN command";
const std::string SWAP2_LISTING = "ERROR x,y or DONE expected after SWAP2BOARD";
const std::string SWAP2_COUNT = "ERROR SWAP2BOARD needs 0, 3 or 5 stones";

// Searching turns get 300 ms, so a test never waits for the default ten seconds.
const std::string SHORT_TURNS = "INFO timeout_turn 300";
// A turn that thinks until it is stopped: two stones and no forced line within reach.
const std::vector<std::string> LONG_THINK = {
    "START 15", "INFO timeout_turn 1000000", "BOARD", "7,7,2", "8,8,1", "DONE"};

int Deadline() { return ScaledMs(3000); }

bool IsAboutLine(const std::string& line) {
    static const std::regex about("name=\"" + TestEngineName() +
                                  "\", version=\"" KELO_EXPECTED_VERSION
                                  "\", author=\"[^\"]+\", country=\"[^\"]+\"");
    return std::regex_match(line, about);
}

bool IsSearchLine(const std::string& line) {
    return line.rfind("DEBUG ", 0) == 0 || line.rfind("MESSAGE Evalute: ", 0) == 0;
}

struct Turn {
    std::vector<std::string> before;  // the lines ahead of the move line
    std::string move;
};

// The lines of one turn up to and including its move line.
std::optional<Turn> ReadTurn(EngineProcess& engine, int timeoutMs) {
    std::string before;
    std::optional<std::string> move = engine.ReadUntil(IsMoveLine, timeoutMs, &before);
    if (!move) return std::nullopt;
    Turn turn{{}, *move};
    for (size_t start = 0, end; (end = before.find('\n', start)) != std::string::npos;
         start = end + 1)
        turn.before.push_back(before.substr(start, end - start));
    return turn;
}

std::pair<int, int> ParseMove(const std::string& move) {
    size_t comma = move.find(',');
    return {std::stoi(move.substr(0, comma)), std::stoi(move.substr(comma + 1))};
}

void SendLines(EngineProcess& engine, const std::vector<std::string>& lines,
               const std::string& eol = "\n") {
    for (const std::string& line : lines) engine.Send(line + eol);
}

// END is obeyed and nothing more is written.
void ExpectEndsCleanly(EngineProcess& engine) {
    engine.SendLine("END");
    EXPECT_EQ(engine.ReadLine(Deadline()), std::nullopt);
    EXPECT_EQ(engine.WaitExit(Deadline()), 0);
}

// ---------------------------------------------------------------------------------------------
// Scripted conversations. A reply "searched *" stands for the search's DEBUG lines, its MESSAGE
// line and any move; "searched x,y" requires that move; "<about>" is the ABOUT line.

struct Exchange {
    std::string send;
    std::vector<std::string> replies;
};

void ExpectReplies(EngineProcess& engine, const Exchange& exchange) {
    SCOPED_TRACE("after sending " + testing::PrintToString(exchange.send));
    for (const std::string& reply : exchange.replies) {
        if (reply.rfind("searched ", 0) == 0) {
            std::optional<Turn> turn = ReadTurn(engine, Deadline());
            ASSERT_TRUE(turn) << "no move line";
            ASSERT_FALSE(turn->before.empty());
            EXPECT_EQ(turn->before.back().rfind("MESSAGE Evalute: ", 0), 0u);
            for (const std::string& line : turn->before) EXPECT_TRUE(IsSearchLine(line)) << line;
            std::string move = reply.substr(9);
            if (move != "*") {
                EXPECT_EQ(turn->move, move);
            }
            continue;
        }
        std::optional<std::string> line = engine.ReadLine(Deadline());
        ASSERT_TRUE(line) << "expected " << reply;
        if (reply == "<about>")
            EXPECT_TRUE(IsAboutLine(*line)) << *line;
        else
            EXPECT_EQ(*line, reply);
    }
}

void RunScript(EngineProcess& engine, const std::vector<Exchange>& script,
               const std::string& eol = "\n") {
    for (const Exchange& exchange : script) {
        engine.Send(exchange.send + eol);
        ExpectReplies(engine, exchange);
        if (testing::Test::HasFatalFailure()) return;
    }
    engine.Send("END" + eol);
    EXPECT_EQ(engine.ReadLine(Deadline()), std::nullopt) << "a line nobody expected";
    EXPECT_EQ(engine.WaitExit(Deadline()), 0);
}

struct Script {
    const char* name;
    std::vector<Exchange> exchanges;
};

const Script SCRIPTS[] = {
    {"TurnWithoutStartPlaysOnTwentyByTwenty",
     {
         {"TURN 10,10", {"OK", "11,11"}},
         {"PLAY 19,19", {"19,19"}},
         {"PLAY 20,0", {BAD_COORDINATES}},
     }},
    {"DispatcherReplies",
     {
         {"START 15", {"OK"}},
         {SHORT_TURNS, {}},
         {"ABOUT", {"<about>"}},
         {"RESTART", {UNKNOWN}},
         {"", {UNKNOWN}},
         {"  BEGIN", {UNKNOWN}},
         {"TURN 7,7", {"8,8"}},
         // The turn still runs after the refused square; the opponent's centre stone at the
         // third stone leaves it to the search.
         {"TURN 8,8", {"ERROR opponents's move [8,8]", "searched *"}},
         {"PLAY 0,0", {"0,0"}},
         {"PLAY 0,0", {"ERROR my move [0,0]", "0,0"}},
         {"PLAY 15,0", {BAD_COORDINATES}},
         {"TAKEBACK 0,0", {"OK"}},
         {"TAKEBACK 0,0", {BAD_COORDINATES}},
         {"TAKEBACK 0,15", {BAD_COORDINATES}},
         {"TURN 7 ,1", {BAD_COORDINATES}},
         {"TURN 7, 7", {"ERROR opponents's move [7,7]", "searched *"}},
         {"RECTSTART 10", {"ERROR bad RECTSTART parameters"}},
         {"START 4", {BAD_SIZE}},
         {"RECTSTART 10,21", {BAD_SIZE}},
         {"START 15,20", {"OK"}},
         {"BEGIN", {"7,7"}},
         {"PLAY 14,14", {"14,14"}},
         {"PLAY 14,15", {BAD_COORDINATES}},
     }},
    {"LowerCaseCommands",
     {
         {"start 15", {"OK"}},
         {"info timeout_turn 300", {}},
         {"begin", {"7,7"}},
         {"turn 9,9", {"8,6"}},  // first draw of the process: odd
         {"play 0,0", {"0,0"}},
         {"takeback 0,0", {"OK"}},
         {"about", {"<about>"}},
         {"rectstart 10,12", {"OK"}},
         {"board\n5,5,2\ndone", {"6,6"}},
     }},
    {"OpeningRepliesOfAFreshProcess",
     {
         {"START 15", {"OK"}},
         {"BEGIN", {"7,7"}},
         {"TURN 7,5", {"6,6"}},  // first draw: odd
         {"RECTSTART 16,9", {"OK"}},
         {"BEGIN", {"8,4"}},
         {"START 20", {"OK"}},
         {"BEGIN", {"10,10"}},
         {"TURN 10,3", {"9,9"}},  // second draw: odd
         {"START 15", {"OK"}},
         {"TURN 10,3", {"9,4"}},
         {"START 15", {"OK"}},
         {"TURN 0,14", {"1,13"}},
     }},
    {"RefusedStartOnAFreshProcessLeavesNoSize",
     {
         {"START 25", {BAD_SIZE}},
         {"TURN 22,22", {"OK", BAD_COORDINATES}},
         {"TURN 19,19", {"18,18"}},
     }},
    {"RefusedRectstartOnAFreshProcessLeavesNoSize",
     {
         {"RECTSTART 10", {"ERROR bad RECTSTART parameters"}},
         {"RECTSTART 25,10", {BAD_SIZE}},
         {"PLAY 22,5", {"OK", BAD_COORDINATES}},
         {"PLAY 19,19", {"19,19"}},
     }},
    {"RefusedSizeKeepsTheGame",
     {
         {"START 10", {"OK"}},
         {"TURN 9,9", {"8,8"}},
         {"START 25", {BAD_SIZE}},
         {"RECTSTART 10,21", {BAD_SIZE}},
         {"START 10 25", {BAD_SIZE}},
         {"START 4", {BAD_SIZE}},
         {"TURN 12,12", {BAD_COORDINATES}},
         // Stones, move count and last opponent square are as before: third-stone reply.
         {"TURN 9,9", {"ERROR opponents's move [9,9]", "6,4"}},
     }},
    {"BoardGuiSizesAreRefusedOutsideGuiMode",
     {
         // A board GUI's 21 and 22 a side (tests/binary/gui_test.cpp) are no protocol sizes.
         {"START 20", {"OK"}},
         {"PLAY 19,19", {"19,19"}},
         {"START 21", {BAD_SIZE}},
         {"START 22", {BAD_SIZE}},
         {"START 22 22", {BAD_SIZE}},
         {"START 15 21", {BAD_SIZE}},
         {"RECTSTART 22,21", {BAD_SIZE}},
         {"RECTSTART 21,15", {BAD_SIZE}},
         // Still the game of 20 x 20: its stone, and no square past it.
         {"PLAY 20,19", {BAD_COORDINATES}},
         {"PLAY 19,20", {BAD_COORDINATES}},
         {"TAKEBACK 19,19", {"OK"}},
     }},
    {"Swap2ListingErrorsChangeNothing",
     {
         // A first command sets the board of 20 x 20 as BOARD's does.
         {"SWAP2BOARD\n1,1\nDONE", {"OK", SWAP2_COUNT}},
         {"START 10", {"OK"}},
         {"TURN 9,9", {"8,8"}},
         {"SWAP2BOARD\n3,3\n3,3", {SWAP2_LISTING}},
         {"DONE", {UNKNOWN}},  // the rest of a broken listing arrives as commands
         {"SWAP2BOARD\n10,0", {SWAP2_LISTING}},
         {"SWAP2BOARD\n3,3\n4,4,1", {SWAP2_LISTING}},
         {"5,5\nDONE", {UNKNOWN, UNKNOWN}},
         {"SWAP2BOARD\n3,3 ", {SWAP2_LISTING}},
         {"SWAP2BOARD\n3,", {SWAP2_LISTING}},
         {"SWAP2BOARD\nABOUT", {SWAP2_LISTING}},  // not read as a command
         {"SWAP2BOARD\nDONE ", {SWAP2_LISTING}},
         {"SWAP2BOARD\n1,1\n2,2\nDONE", {SWAP2_COUNT}},
         {"SWAP2BOARD\n1,1\n2,2\n3,3\n4,4\nDONE", {SWAP2_COUNT}},
         {"swap2board\n1,1\n2,2\n3,3\n4,4\n5,5\n6,6\ndone", {SWAP2_COUNT}},
         // Stones, move count and last opponent square are as before: third-stone reply.
         {"TURN 9,9", {"ERROR opponents's move [9,9]", "6,4"}},
     }},
    {"NoCandidatePastTheOpeningsGetsTheSquareNearestTheCentre",
     {
         {"START 15", {"OK"}},
         {SHORT_TURNS, {}},
         {"PLAY 1,1", {"1,1"}},
         {"PLAY 2,2", {"2,2"}},
         {"PLAY 3,3", {"3,3"}},
         {"TAKEBACK 1,1", {"OK"}},
         {"TAKEBACK 2,2", {"OK"}},
         {"TAKEBACK 3,3", {"OK"}},
         // Fourth stone on an empty board: no opening reply and nothing for the search.
         {"BOARD\nDONE", {"searched 7,7"}},
     }},
    {"TwoGamesInOneProcess",
     {
         {"START 20", {"OK"}},
         {"BEGIN", {"10,10"}},
         {"TURN 15,15", {"11,9"}},
         {"START 10", {"OK"}},
         {"START 20", {"OK"}},
         {"TAKEBACK 10,10", {BAD_COORDINATES}},
         {"TAKEBACK 15,15", {BAD_COORDINATES}},
         {"TURN 15,15", {"14,14"}},  // an empty square and a fresh move count
         {"START 15", {"OK"}},
         {"BEGIN", {"7,7"}},
         {"RECTSTART 15,10", {"OK"}},
         {"TURN 7,7", {"8,6"}},
     }},
};

void PrintTo(const Script& script, std::ostream* out) { *out << script.name; }

class Conversation : public testing::TestWithParam<Script> {};

TEST_P(Conversation, RepliesAsScripted) {
    EngineProcess engine;
    RunScript(engine, GetParam().exchanges);
}

INSTANTIATE_TEST_SUITE_P(Protocol, Conversation, testing::ValuesIn(SCRIPTS),
                         [](const testing::TestParamInfo<Script>& info) {
                             return std::string(info.param.name);
                         });

// Managers send CR LF; the game must go exactly as with LF.
class LineEndings : public testing::TestWithParam<std::string> {};

TEST_P(LineEndings, GameGoesTheSameWay) {
    const std::vector<Exchange> GAME = {
        {"START 15", {"OK"}},
        {SHORT_TURNS, {}},
        {"BEGIN", {"7,7"}},
        {"TURN 9,9", {"8,6"}},
        {"PLAY 0,0", {"0,0"}},
        {"TAKEBACK 0,0", {"OK"}},
        {"TURN 7 ,1", {BAD_COORDINATES}},
        {"ABOUT", {"<about>"}},
        {"", {UNKNOWN}},
        {"RECTSTART 12 , 10", {"OK"}},
        {"BOARD", {}},
        {"5,5,1", {}},
        {"6,6,2", {}},
        {"DONE", {"5,6"}},  // second draw: odd
        {"TURN 11,9", {"searched *"}},
    };
    EngineProcess engine;
    RunScript(engine, GAME, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Protocol, LineEndings, testing::Values("\n", "\r\n"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::string(info.param == "\n" ? "Lf" : "CrLf");
                         });

TEST(Protocol, AboutNamesKeloWithTheProjectVersion) {
    EngineProcess engine;
    // INFO must not wait for the turn either: the ABOUT after it still comes before the move.
    engine.SendLine("INFO time_left 1000000000");
    engine.SendLine("ABOUT");
    std::optional<std::string> line = engine.ReadLine(Deadline());
    ASSERT_TRUE(line);
    EXPECT_TRUE(IsAboutLine(*line)) << *line;
    ExpectEndsCleanly(engine);
}

TEST(Protocol, OverlongLineIsCutTo255Characters) {
    EngineProcess engine;
    engine.SendLine("START 15");
    ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
    // "PLAY 3," is 7 characters: a second number at index 254 is kept, at 255 it is cut off.
    std::string kept = "PLAY 3," + std::string(247, ' ') + "4";
    std::string cut = "PLAY 3," + std::string(248, ' ') + "4";
    kept += std::string(300 - kept.size(), 'x');
    cut += std::string(300 - cut.size(), 'x');
    engine.SendLine(kept);
    EXPECT_EQ(engine.ReadLine(Deadline()), "3,4");
    engine.SendLine(cut);
    EXPECT_EQ(engine.ReadLine(Deadline()), BAD_COORDINATES);
    // The dropped rest of a line never comes back as a line of its own.
    engine.SendLine("PLAY 1,1");
    EXPECT_EQ(engine.ReadLine(Deadline()), "1,1");
    ExpectEndsCleanly(engine);
}

struct CutListing {
    std::vector<std::string> lines;  // after BOARD; the first is the stone 7,7,2
    int unknownLines;                // lines after the malformed one, answered as commands
};

TEST(Protocol, ListingCutShortThinksAndReadsTheRestAsCommands) {
    const CutListing CASES[] = {
        {{"7,7,2", "7,7", "1,1,1", "2,2,2", "DONE"}, 3},
        {{"7,7,2", "DONE "}, 0},
        {{"7,7,2", "7,7,4", "DONE"}, 1},
        {{"7,7,2", "15,1,1", "done"}, 1},
        {{"7,7,2", "", "DONE"}, 1},
    };
    for (const CutListing& c : CASES) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        EngineProcess engine;
        engine.SendLine("START 15");
        ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
        engine.SendLine("BOARD");
        SendLines(engine, c.lines);
        EXPECT_EQ(engine.ReadLine(Deadline()), BOARD_ERROR);
        // The move and the command replies come from two threads, in either order.
        std::multiset<std::string> expected = {"8,8"};
        for (int i = 0; i < c.unknownLines; i++) expected.insert(UNKNOWN);
        std::multiset<std::string> seen;
        for (size_t i = 0; i < expected.size(); i++) {
            std::optional<std::string> line = engine.ReadLine(Deadline());
            ASSERT_TRUE(line);
            seen.insert(*line);
        }
        EXPECT_EQ(seen, expected);
        // Lines after the cut placed nothing.
        engine.SendLine("TAKEBACK 1,1");
        EXPECT_EQ(engine.ReadLine(Deadline()), BAD_COORDINATES);
        engine.SendLine("TAKEBACK 7,7");
        EXPECT_EQ(engine.ReadLine(Deadline()), "OK");
        ExpectEndsCleanly(engine);
    }
}

struct EndOfInputCase {
    const char* name;
    std::string text;  // sent after START 15, then input closes
    std::vector<std::string> replies;
};

TEST(Protocol, EndOfInputEndsTheProcessWithCodeZero) {
    const EndOfInputCase CASES[] = {
        {"after a whole line", "PLAY 1,1\n", {"1,1"}},
        {"mid-line", "TURN 7,7", {}},
        {"mid-line before a carriage return", "TURN 7,7\r", {}},
        {"inside a listing", "BOARD\n7,7,2\n", {}},
        {"mid-line inside a listing", "BOARD\n7,7,2\n8,8", {}},
        {"right after BOARD", "BOARD\n", {}},
    };
    for (const EndOfInputCase& c : CASES) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        engine.SendLine("START 15");
        ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
        engine.Send(c.text);
        engine.CloseInput();
        for (const std::string& reply : c.replies) EXPECT_EQ(engine.ReadLine(Deadline()), reply);
        EXPECT_EQ(engine.ReadLine(Deadline()), std::nullopt);
        EXPECT_EQ(engine.WaitExit(Deadline()), 0);
    }
}

// A manager that stops reading must not end the engine: every later line is lost, commands are
// still obeyed, and END or end of input still ends it with code zero (not by SIGPIPE).
TEST(Protocol, ClosedOutputLosesTheLinesButNotTheEngine) {
    const char* const ENDINGS[] = {"END", "end of input"};
    for (const std::string ending : ENDINGS) {
        SCOPED_TRACE(ending);
        EngineProcess engine;
        engine.SendLine("ABOUT");
        ASSERT_TRUE(engine.ReadLine(Deadline()));
        engine.CloseOutput();
        // Written from both threads: replies, opening moves and a searched turn with its lines.
        SendLines(engine, {"ABOUT", "START 15", SHORT_TURNS, "BEGIN", "TURN 9,9", "RESTART",
                           "TURN 5,5", "PLAY 0,0", "TURN 5,5"});
        if (ending == "END")
            engine.SendLine("END");
        else
            engine.CloseInput();
        EXPECT_EQ(engine.WaitExit(Deadline()), 0);
    }
}

// Address-space limits stop the sanitizers' runtimes from starting at all.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELO_LIMITS_ADDRESS_SPACE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KELO_LIMITS_ADDRESS_SPACE 1
#endif
#endif

constexpr rlim_t THREAD_STACK = rlim_t(1) << 30;

// New threads take the stack limit as their stack size: 1 GB of stack in 256 MB of address space
// cannot be had, so the think thread cannot start. Standard error joins the output pipe.
void NoRoomForAThread() {
    rlimit stack;
    getrlimit(RLIMIT_STACK, &stack);
    stack.rlim_cur = THREAD_STACK;
    rlimit space = {rlim_t(256) << 20, rlim_t(256) << 20};
    setrlimit(RLIMIT_STACK, &stack);
    setrlimit(RLIMIT_AS, &space);
    dup2(1, 2);
}

TEST(Protocol, ThinkThreadThatCannotStartIsReportedWithExitCodeOne) {
#ifdef KELO_LIMITS_ADDRESS_SPACE
    GTEST_SKIP() << "sanitized build";
#endif
    rlimit stack;
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &stack), 0);
    if (stack.rlim_max != RLIM_INFINITY && stack.rlim_max < THREAD_STACK)
        GTEST_SKIP() << "the stack limit cannot be raised";
    EngineProcess engine("", NoRoomForAThread);
    engine.SendLine("START 15");
    EXPECT_EQ(engine.ReadLine(Deadline()), "pbrain-kelo: cannot start the think thread");
    EXPECT_EQ(engine.ReadLine(Deadline()), std::nullopt);
    EXPECT_EQ(engine.WaitExit(Deadline()), 1);
}

// ---------------------------------------------------------------------------------------------
// Never an illegal move while a legal square exists.

struct MendCase {
    const char* name;
    std::string size;  // START or RECTSTART line
    int width, height;
    std::vector<std::string> listing;  // BOARD lines before DONE
    std::string only;                  // the one legal square, when there is just one
};

std::vector<std::string> FullListing(int width, int height, int freeX = -1, int freeY = -1) {
    std::vector<std::string> lines;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++)
            if (x != freeX || y != freeY) {
                char line[32];
                std::snprintf(line, sizeof line, "%d,%d,3", x, y);
                lines.emplace_back(line);
            }
    return lines;
}

TEST(Protocol, OpeningWithoutAFreeSquareLeavesTheMoveToTheSearch) {
    const MendCase CASES[] = {
        {"centre taken at the first stone", "START 15", 15, 15, {"7,7,3"}, ""},
        {"second-stone reply taken", "START 15", 15, 15, {"10,3,2", "9,4,3"}, ""},
        {"third-stone replies taken", "START 15", 15, 15, {"7,7,1", "9,9,2", "8,6,3", "6,8,3"}, ""},
        {"opponent on the centre at the third stone", "START 15", 15, 15, {"8,8,1", "7,7,2"}, ""},
        {"one square left", "RECTSTART 5,6", 5, 6, FullListing(5, 6, 4, 5), "4,5"},
        {"one square left, centre taken", "START 5", 5, 5, FullListing(5, 5, 0, 0), "0,0"},
    };
    for (const MendCase& c : CASES) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        SendLines(engine, {c.size, SHORT_TURNS, "BOARD"});
        SendLines(engine, c.listing);
        engine.SendLine("DONE");
        ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
        std::optional<Turn> turn = ReadTurn(engine, Deadline());
        ASSERT_TRUE(turn);
        ASSERT_FALSE(turn->before.empty());
        EXPECT_EQ(turn->before.back().rfind("MESSAGE Evalute: ", 0), 0u);
        for (const std::string& line : turn->before) EXPECT_TRUE(IsSearchLine(line)) << line;
        auto [x, y] = ParseMove(turn->move);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < c.width && y < c.height) << turn->move;
        for (const std::string& stone : c.listing)
            EXPECT_NE(stone.substr(0, stone.rfind(',')), turn->move);
        if (!c.only.empty()) {
            EXPECT_EQ(turn->move, c.only);
        }
        ExpectEndsCleanly(engine);
    }
}

TEST(Protocol, BeginOnATakenCentreGivesALegalMove) {
    EngineProcess engine;
    SendLines(engine, {"START 15", SHORT_TURNS, "TURN 7,7"});
    ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
    ASSERT_EQ(engine.ReadLine(Deadline()), "8,8");
    engine.SendLine("BEGIN");
    std::optional<Turn> turn = ReadTurn(engine, Deadline());
    ASSERT_TRUE(turn);
    for (const std::string& line : turn->before) EXPECT_TRUE(IsSearchLine(line)) << line;
    EXPECT_NE(turn->move, "7,7");
    EXPECT_NE(turn->move, "8,8");
    // The square really was free: the engine's stone is there now.
    engine.SendLine("TURN " + turn->move);
    EXPECT_EQ(engine.ReadLine(Deadline()), "ERROR opponents's move [" + turn->move + "]");
    ASSERT_TRUE(ReadTurn(engine, Deadline()));
    ExpectEndsCleanly(engine);
}

struct FullBoardCase {
    std::string size;
    int width, height;
    std::string centre;
};

TEST(Protocol, OnlyAFullBoardGivesErrorMyMoveOnTheCentre) {
    const FullBoardCase CASES[] = {
        {"START 5", 5, 5, "2,2"},
        {"RECTSTART 5,6", 5, 6, "2,3"},
        {"RECTSTART 6,5", 6, 5, "3,2"},
    };
    for (const FullBoardCase& c : CASES) {
        SCOPED_TRACE(c.size);
        EngineProcess engine;
        SendLines(engine, {c.size, SHORT_TURNS, "BOARD"});
        SendLines(engine, FullListing(c.width, c.height));
        engine.SendLine("DONE");
        ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
        std::optional<Turn> turn = ReadTurn(engine, Deadline());
        ASSERT_TRUE(turn);
        ASSERT_FALSE(turn->before.empty());
        EXPECT_EQ(turn->before.back(), "ERROR my move [" + c.centre + "]");
        EXPECT_EQ(turn->move, c.centre);
        ExpectEndsCleanly(engine);
    }
}

// ---------------------------------------------------------------------------------------------
// Commands while the engine thinks.

// Starts a turn that would run for minutes and returns once the search has begun.
void StartLongThink(EngineProcess& engine) {
    SendLines(engine, LONG_THINK);
    ASSERT_EQ(engine.ReadLine(Deadline()), "OK");
    std::optional<std::string> depth = engine.ReadUntil(
        [](const std::string& line) { return line == "DEBUG Depth 6:" || IsMoveLine(line); },
        Deadline());
    ASSERT_EQ(depth, "DEBUG Depth 6:");
}

TEST(Protocol, AboutUnknownAndInfoAreAnsweredDuringAThink) {
    EngineProcess engine;
    StartLongThink(engine);
    if (HasFatalFailure()) return;

    // INFO must not wait for the turn either: the ABOUT after it still comes before the move.
    engine.SendLine("INFO time_left 1000000000");
    engine.SendLine("ABOUT");
    std::optional<std::string> line = engine.ReadUntil(
        [](const std::string& l) { return IsAboutLine(l) || IsMoveLine(l); }, Deadline());
    ASSERT_TRUE(line && IsAboutLine(*line)) << line.value_or("no line");

    engine.SendLine("RESTART");
    line = engine.ReadUntil([](const std::string& l) { return l == UNKNOWN || IsMoveLine(l); },
                            Deadline());
    ASSERT_EQ(line, UNKNOWN);

    // A RECTSTART without two numbers is refused before it would stop the search.
    engine.SendLine("RECTSTART 10");
    line = engine.ReadUntil(
        [](const std::string& l) { return l == "ERROR bad RECTSTART parameters" || IsMoveLine(l); },
        Deadline());
    ASSERT_EQ(line, "ERROR bad RECTSTART parameters");

    // The new limit reaches the running search, which then ends its turn.
    engine.SendLine("INFO timeout_turn 300");
    std::optional<Turn> turn = ReadTurn(engine, ScaledMs(5000));
    ASSERT_TRUE(turn) << "the search did not take up the new turn time";
    EXPECT_EQ(turn->before.back().rfind("MESSAGE Evalute: ", 0), 0u);
    ExpectEndsCleanly(engine);
}

TEST(Protocol, EndWaitsForTheMoveOfTheRunningTurn) {
    EngineProcess engine;
    StartLongThink(engine);
    if (HasFatalFailure()) return;
    engine.SendLine("END");
    std::optional<Turn> turn = ReadTurn(engine, Deadline());
    ASSERT_TRUE(turn) << "no move line after END";
    for (const std::string& line : turn->before) EXPECT_TRUE(IsSearchLine(line)) << line;
    EXPECT_EQ(engine.ReadLine(Deadline()), std::nullopt) << "a line after the move";
    EXPECT_EQ(engine.WaitExit(Deadline()), 0);
}

TEST(Protocol, EndOfInputDuringAThinkEndsAtOnce) {
    EngineProcess engine;
    StartLongThink(engine);
    if (HasFatalFailure()) return;
    engine.CloseInput();
    EXPECT_EQ(engine.WaitExit(Deadline()), 0);
}

}  // namespace
