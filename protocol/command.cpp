#include "protocol/command.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>

#include "core/match.h"
#include "core/output.h"
#include "engine/answer.h"
#include "engine/brain.h"
#include "engine/swap2.h"
#include "engine/think.h"
#include "protocol/board_setup.h"
#include "protocol/gui.h"
#include "protocol/reading.h"

#ifndef KELO_VERSION
#define KELO_VERSION "0.0.0"
#endif

// A tournament table tells the two brains apart by their names.
const char* AboutText() {
    static const char* const CLASSIC = "name=\"kelo\", version=\"" KELO_VERSION
                                       "\", author=\"Kelo developers\", country=\"International\"";
    static const char* const PLUS = "name=\"Kelo Plus\", version=\"" KELO_VERSION
                                    "\", author=\"Kelo developers\", country=\"International\"";
    return SelectedBrain() == Brain::PLUS ? PLUS : CLASSIC;
}

static bool ReadValidPair(const char* text, Square& square) {
    return ReadPair(text, square) && EngineGame.OnBoard(square);
}

// An INFO value; 0 when the text after the key holds no number.
static int InfoValue(const char* text) {
    int value = 0;
    ParseInt(text, value);  // leaves value alone on failure
    return value;
}

// A byte count, which may pass 32 bits; 0 when the text holds no number.
static int64_t InfoBytes(const char* text) {
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    return end == text ? 0 : value;
}

static void CommandInfo(const char* key) {
    // Only these keys change what the engine does; every other key (game_type, folder, a board
    // GUI's thread_num and the like, or any unknown one) is accepted and ignored. The match time,
    // the increment, the memory and the GUI's hash size are the plus brain's alone.
    const char* rest;
    if ((rest = MatchWord(key, "timeout_turn")))
        SetTurnTimeout(InfoValue(rest));
    else if ((rest = MatchWord(key, "time_left")))
        SetTimeLeft(InfoValue(rest));
    else if ((rest = MatchWord(key, "timeout_match")))
        SetMatchTimeout(InfoValue(rest));
    else if ((rest = MatchWord(key, "time_increment")))
        SetTimeIncrement(InfoValue(rest));
    else if ((rest = MatchWord(key, "max_memory")))
        SetMaxMemory(InfoBytes(rest));
    else if ((rest = MatchWord(key, "hash_size")) && MatchState.guiMode.load())
        SetGuiHashSize(std::max<int64_t>(-1, InfoBytes(rest)));
    else if ((rest = MatchWord(key, "rule")))
        MatchState.rule.store(PlayedRule(InfoValue(rest), MatchState.guiMode.load()),
                              std::memory_order_relaxed);
    else if ((rest = MatchWord(key, "max_depth")))
        MatchState.maxDepth.store(InfoValue(rest), std::memory_order_relaxed);
    else if ((rest = MatchWord(key, "max_node")))
        SetNodeBudget(InfoValue(rest));
    else if ((rest = MatchWord(key, "show_detail")))
        ShowDetail(InfoValue(rest) != 0);
}

static void CommandStart(const char* argument) {
    int first = 0, second = 0;
    int read = 0;
    if (const char* rest = ParseInt(argument, first)) read = ParseInt(rest, second) ? 2 : 1;
    bool gui = MatchState.guiMode.load(std::memory_order_relaxed);
    if (read == 2 && gui && Searching()) {
        HoldStart(second, first);
        return;
    }
    StopSearch();
    int width = EngineGame.Width(), height = EngineGame.Height();
    if (read == 2) {
        // A board GUI gives columns and rows but names squares row first: its rows are our x.
        width = gui ? second : first;
        height = gui ? first : second;
    } else if (read == 1) {
        width = height = first;
    }
    FinishStart(EngineGame, width, height);
}

static void CommandRectStart(const char* argument) {
    int width = 0, height = 0;
    const char* rest = ParseInt(argument, width);
    if (rest) rest = SkipSpace(rest);
    if (!rest || *rest != ',' || !ParseInt(rest + 1, height)) {
        WriteLine("ERROR bad RECTSTART parameters");
        return;
    }
    StopSearch();
    FinishStart(EngineGame, width, height);
}

// TURN and PLAY: a stone of `who` on the square the argument names. False, with the error line
// written, when the argument names no square of the board.
static bool PlaceNamedStone(const char* argument, Cell who, Square& square) {
    bool gui = MatchState.guiMode.load(std::memory_order_relaxed);
    // A board GUI sends a turn only when it waits for no move: what runs is an analysis typed
    // in, whose answer would now be played on the wrong board.
    if (who == CELL_OPP && gui)
        EndSearchForChange();
    else
        StopSearch();
    EnsureBoardSize();
    if (!ReadValidPair(argument, square)) {
        WriteLine("ERROR bad coordinates");
        return false;
    }
    // A board GUI hands the colours over in its swap2 flow and its analyses without a word; its
    // players alternate, so the turn's stone tells which colour the engine now plays.
    if (who == CELL_OPP && gui && EngineGame.IsEmpty(square)) EngineGame.FollowTurnColours();
    PlaceReceivedStone(EngineGame, square, who);
    return true;
}

static void CommandTurn(const char* argument) {
    Square square;
    if (PlaceNamedStone(argument, CELL_OPP, square)) StartTurn();
}

static void CommandPlay(const char* argument) {
    Square square;
    if (PlaceNamedStone(argument, CELL_OWN, square)) WriteLine("%d,%d", square.x, square.y);
}

static void CommandBegin() {
    StopSearch();
    EngineGame.RestartCount();
    EnsureBoardSize();
    StartTurn();
}

static DispatchResult CommandBoard(std::istream& input) {
    bool kept;
    if (!ReadListing(input, "BOARD", false, kept)) return DISPATCH_END;
    // A board GUI asks for the move after the first stone of a two-stone answer as soon as it has
    // played that stone, and takes the answer's second line for it.
    Square reply;
    if (MatchState.guiMode.load(std::memory_order_relaxed) &&
        TakeAnsweredReply(EngineGame, reply)) {
        EngineGame.Play(reply, Player::ENGINE);
        return DISPATCH_CONTINUE;
    }
    StartTurn();
    return DISPATCH_CONTINUE;
}

// The stones of a swap2 opening, one "x,y" a line in the order played, then DONE. A bad line or
// a square listed twice ends the listing as BOARD's error does, but nothing is judged: an answer
// to part of a listing would answer a question the manager did not ask.
static DispatchResult CommandSwap2Board(std::istream& input) {
    StopSearch();
    EnsureBoardSize();
    bool listed[MAX_BOARD_SIDE][MAX_BOARD_SIDE] = {};
    Swap2Listing listing{};
    int count = 0;
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return DISPATCH_END;
        if (EqualsIgnoringCase(line, "done")) break;
        Square square;
        const char* rest = ParseInt(line, square.x);
        bool stone = rest && *rest == ',' && (rest = ParseInt(rest + 1, square.y)) && *rest == 0 &&
                     EngineGame.OnBoard(square) && !listed[square.x][square.y];
        if (!stone) {
            WriteLine("ERROR x,y or DONE expected after SWAP2BOARD");
            return DISPATCH_CONTINUE;
        }
        listed[square.x][square.y] = true;
        if (count < SWAP2_MAX_STONES) listing.stones[count] = square;
        count++;
    }
    if (count != 0 && count != 3 && count != 5) {
        WriteLine("ERROR SWAP2BOARD needs 0, 3 or 5 stones");
        return DISPATCH_CONTINUE;
    }
    listing.count = count;
    QueueRequest({EngineRequest::SWAP2_BOARD, listing, 0});
    StartTurn();
    return DISPATCH_CONTINUE;
}

static void CommandTakeback(const char* argument) {
    StopSearch();
    EnsureBoardSize();
    Square square;
    if (ReadValidPair(argument, square) && EngineGame.TakeBack(square)) {
        WriteLine("OK");
    } else {
        WriteLine("ERROR bad coordinates");
    }
}

// SHOWBOARD, a diagnostic: the board as the engine holds it, one column of cells per x (. empty,
// o the engine's, x the opponent's, w a winning-line stone), and who opened, as one DEBUG line.
// During a search, the board as the search found it, the search going on.
static void CommandShowBoard() {
    char text[16 * COMMAND_LINE_SIZE];
    const Game& game = ShownGame();
    int length =
        std::snprintf(text, sizeof text, "DEBUG board %d %d black %s", game.Width(), game.Height(),
                      !game.Opened()                    ? "none"
                      : game.Opener() == Player::ENGINE ? "own"
                                                        : "opp");
    for (int x = 0; x < game.Width(); x++) {
        text[length++] = x == 0 ? ' ' : '/';
        for (int y = 0; y < game.Height(); y++) text[length++] = ".oxw"[game.At({x, y})];
    }
    text[length] = 0;
    WriteLine("%s", text);
}

// Between the lines of a two-stone answer a board GUI sends its marks and database queries, then
// its request for the move after the first stone; anything else spends the record of the answer.
static bool KeepsAnsweredReply(const char* line) {
    for (const char* word :
         {"info", "start", "board", "showboard", "yxshowforbid", "yxquerydatabaseall",
          "yxhashclear", "yxblockreset", "yxblockpathreset"})
        if (MatchWord(line, word)) return true;
    return false;
}

// A start held while a search runs waits for its listing; settings and diagnostics pass it by.
static bool PassesHeldStart(const char* line) {
    for (const char* word : {"info", "board", "yxboard", "showboard"})
        if (MatchWord(line, word)) return true;
    return false;
}

DispatchResult DispatchCommand(const char* line, std::istream& input) {
    if (!KeepsAnsweredReply(line)) ForgetAnsweredReply();
    if (StartHeld() && !PassesHeldStart(line)) ApplyHeldStart();
    const char* argument;
    if ((argument = MatchWord(line, "info"))) {
        CommandInfo(argument);
    } else if ((argument = MatchWord(line, "start"))) {
        CommandStart(argument);
    } else if ((argument = MatchWord(line, "rectstart"))) {
        CommandRectStart(argument);
    } else if ((argument = MatchWord(line, "turn"))) {
        CommandTurn(argument);
    } else if ((argument = MatchWord(line, "play"))) {
        CommandPlay(argument);
    } else if ((argument = MatchWord(line, "begin"))) {
        CommandBegin();
    } else if ((argument = MatchWord(line, "about"))) {
        WriteLine("%s", AboutText());
    } else if ((argument = MatchWord(line, "end"))) {
        StopSearch();
        return DISPATCH_END;
    } else if ((argument = MatchWord(line, "board"))) {
        return CommandBoard(input);
    } else if ((argument = MatchWord(line, "takeback"))) {
        CommandTakeback(argument);
    } else if ((argument = MatchWord(line, "swap2board"))) {
        return CommandSwap2Board(input);
    } else if ((argument = MatchWord(line, "showboard"))) {
        CommandShowBoard();
    } else {
        DispatchResult result = DISPATCH_CONTINUE;
        if (!DispatchGuiCommand(line, input, result)) WriteLine("UNKNOWN command");
        return result;
    }
    return DISPATCH_CONTINUE;
}

void RunCommandLoop(std::istream& input) {
    DropHeldStart();
    char line[COMMAND_LINE_SIZE];
    while (ReadCommandLine(input, line))
        if (DispatchCommand(line, input) == DISPATCH_END) return;
}
