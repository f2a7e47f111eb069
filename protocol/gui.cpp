#include "protocol/gui.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/match.h"
#include "core/output.h"
#include "engine/answer.h"
#include "engine/brain.h"
#include "engine/think.h"
#include "protocol/board_setup.h"

namespace {

// The engine keeps one thread of search. The classic brain keeps no hash table, and the GUI
// cannot draw a slider of no length; the plus brain's slider goes to 2^20 KiB, 1 GB (the GUI sends
// 2^s KiB for a slider at s).
constexpr int GUI_MAX_THREADS = 1;
constexpr int GUI_MAX_HASH_SIZE = 1;
constexpr int GUI_MAX_HASH_SIZE_PLUS = 20;

// The argument after the line's first word when that word is `word` (any case), else nullptr.
const char* MatchCommand(const char* line, const char* word) {
    const char* rest = MatchWord(line, word);
    if (!rest) return nullptr;
    size_t length = std::strlen(word);
    char after = line[length];
    return after == 0 || after == ' ' || after == '\t' ? rest : nullptr;
}

void EnterGuiMode() {
    MatchState.guiMode.store(true);
    SetGuiLevels();
}

int NumberOr(const char* argument, int fallback) {
    int value = fallback;
    ParseInt(argument, value);
    return value;
}

// Lines read until DONE; false at end of input.
bool SkipListing(std::istream& input) {
    char line[COMMAND_LINE_SIZE];
    while (ReadCommandLine(input, line))
        if (EqualsIgnoringCase(line, "done")) return true;
    return false;
}

// Commands of features the engine does not have: what follows each is consumed, and a command a
// player types is answered with a line the GUI shows; what the GUI sends by itself passes unsaid.
// None waits for a search: the GUI sends its database queries while the engine thinks.
enum class Follows { NOTHING, ONE_LINE, LISTING };

struct Unsupported {
    const char* word;
    Follows follows;
    const char* message;  // nullptr: nothing is written
};

const Unsupported UNSUPPORTED[] = {
    {"yxhashclear", Follows::NOTHING, nullptr},
    {"yxshowhashusage", Follows::NOTHING, "MESSAGE Kelo keeps no hash table"},
    {"yxhashdump", Follows::ONE_LINE, "MESSAGE Kelo keeps no hash table"},
    {"yxhashload", Follows::ONE_LINE, "MESSAGE Kelo keeps no hash table"},
    {"yxsetdatabase", Follows::ONE_LINE, nullptr},
    {"yxquerydatabaseone", Follows::LISTING, nullptr},
    {"yxsetbestmovedatabase", Follows::LISTING, nullptr},
    {"yxclearbestmovedatabase", Follows::LISTING, nullptr},
    {"yxdeletedatabaseall", Follows::LISTING, nullptr},
    {"yxdeletedatabaseone", Follows::LISTING, nullptr},
    {"yxeditlabeldatabase", Follows::LISTING, nullptr},
    {"yxedittvddatabase", Follows::LISTING, nullptr},
    {"yxdbtopos", Follows::ONE_LINE, "MESSAGE Kelo has no database"},
    {"yxdbtotxt", Follows::ONE_LINE, "MESSAGE Kelo has no database"},
    {"yxtxttodb", Follows::ONE_LINE, "MESSAGE Kelo has no database"},
    {"yxdbcheck", Follows::NOTHING, "MESSAGE Kelo has no database"},
    {"yxdbfix", Follows::NOTHING, "MESSAGE Kelo has no database"},
    {"yxblock", Follows::LISTING, nullptr},
    {"yxblockundo", Follows::LISTING, nullptr},
    {"yxblockreset", Follows::NOTHING, nullptr},
    {"yxblockpath", Follows::LISTING, nullptr},
    {"yxblockpathundo", Follows::LISTING, nullptr},
    {"yxblockpathreset", Follows::NOTHING, nullptr},
    {"yxsearchdefend", Follows::NOTHING, "MESSAGE Kelo does not search defences"},
    {"yxsoosorvstep1", Follows::NOTHING, "MESSAGE Kelo does not play soosorv"},
    {"yxsoosorvstep2", Follows::LISTING, "MESSAGE Kelo does not play soosorv"},
    {"yxsoosorvstep3", Follows::LISTING, "MESSAGE Kelo does not play soosorv"},
    {"yxsoosorvstep4", Follows::LISTING, "MESSAGE Kelo does not play soosorv"},
    {"yxsoosorvstep5", Follows::LISTING, "MESSAGE Kelo does not play soosorv"},
    {"yxsoosorvstep6", Follows::LISTING, "MESSAGE Kelo does not play soosorv"},
    {"yxdraw", Follows::NOTHING, "MESSAGE Kelo neither offers nor takes draws"},
    {"yxresign", Follows::NOTHING, "MESSAGE Kelo does not resign"},
    {"yxforbid", Follows::NOTHING, "MESSAGE Kelo judges forbidden squares by the rule alone"},
    {"yxprintfeature", Follows::NOTHING, "MESSAGE Kelo has no features to print"},
};

// yxshowforbid: the squares renju forbids to black, as the order of play tells black. During a
// search (the GUI re-sends its position with a new rule), on the board as the search found it.
void ShowForbidden() {
    if (!Searching()) EnsureBoardSize();
    char text[8 + 4 * SQUARE_COUNT + 2] = "FORBID ";
    size_t length = std::strlen(text);
    Square marks[SQUARE_COUNT];
    int count = ShownGame().ForbiddenMarks(marks);
    for (int i = 0; i < count; i++) {
        Square s = marks[i];
        text[length++] = char('0' + s.x / 10);
        text[length++] = char('0' + s.x % 10);
        text[length++] = char('0' + s.y / 10);
        text[length++] = char('0' + s.y % 10);
    }
    text[length++] = '.';
    text[length] = 0;
    WriteLine("%s", text);
}

// yxshowhashusage for a brain with a table: its size and, unless a search writes it, its use.
void ShowHashUsage() {
    size_t bytes = EngineTableBytes();
    char size[32];
    std::snprintf(size, sizeof size, bytes < (1 << 20) ? "%zu KB" : "%zu MB",
                  bytes < (1 << 20) ? bytes >> 10 : bytes >> 20);
    // Once a turn's move is written its search has let go of the table.
    if (Searching() && !AnswerWritten()) {
        WriteLine("MESSAGE Kelo's table: %s", size);
        return;
    }
    int used = BrainTableUsagePerMille();
    WriteLine("MESSAGE Kelo's table: %s, %d.%d%% in use", size, used / 10, used % 10);
}

bool InGuiMode() { return MatchState.guiMode.load(std::memory_order_relaxed); }

// A request the think thread answers, on the board as it stands. The GUI asks for an analysis
// while the engine thinks, having re-sent the same position: the analysis answers in the running
// search's stead, awaited when that search's answer was. A swap2 step comes after a new game;
// the GUI waits for the answer to its second and third steps, as for a move, and not its first.
void Ask(EngineRequest::Kind kind, int number) {
    bool awaited = false;
    if (!InGuiMode()) {
        StopSearch();
    } else if (kind == EngineRequest::SWAP2_STEP) {
        EndSearchForChange();
        awaited = number > 1;
    } else {
        awaited = ReplaceSearch();
    }
    EnsureBoardSize();
    QueueRequest({kind, {}, number}, awaited);
    StartTurn();
}

// yxquerydatabaseall: the GUI lists its board with it after every change, in the order played,
// also while the engine thinks. The engine has no database, but a board other than the running
// search's shows that the GUI has left the search (an undo, a stone placed, with no listing of
// its own): the search ends as a change of position ends it, and when its question was still
// open the GUI's board becomes the engine's, the engine's stones those of the side it searched
// for. False at end of input.
bool TakeDatabaseQuery(std::istream& input) {
    static Square stones[SQUARE_COUNT];
    static Game listed;
    int count = 0;
    bool squares = true;
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return false;
        if (EqualsIgnoringCase(line, "done")) break;
        Square s;
        const char* rest = ReadPair(line, s);
        if (!rest || *rest != 0 || count == SQUARE_COUNT)
            squares = false;
        else
            stones[count++] = s;
    }
    if (!squares || !InGuiMode() || !Searching()) return true;
    const Game& start = SearchStart();
    listed.NewGame(start.Width(), start.Height());
    bool engineBlack = start.StoneCount() % 2 == 0;
    for (int i = 0; i < count; i++) {
        Cell who = (i % 2 == 0) == engineBlack ? CELL_OWN : CELL_OPP;
        if (!listed.OnBoard(stones[i]) || !listed.Receive(stones[i], who)) return true;
    }
    if (listed.SameStones(start)) return true;
    if (EndSearchForChange()) EngineGame = listed;
    return true;
}

}  // namespace

void ShowDetail(bool on) {
    if (on) EnterGuiMode();
    MatchState.realtime.store(on);
}

bool DispatchGuiCommand(const char* line, std::istream& input, DispatchResult& result) {
    result = DISPATCH_CONTINUE;
    const char* argument;
    if ((argument = MatchCommand(line, "yxshowinfo"))) {
        EnterGuiMode();
        WriteLine("MESSAGE INFO MAX_THREAD_NUM %d", GUI_MAX_THREADS);
        WriteLine("MESSAGE INFO MAX_HASH_SIZE %d",
                  BrainKeepsTable() ? GUI_MAX_HASH_SIZE_PLUS : GUI_MAX_HASH_SIZE);
    } else if (BrainKeepsTable() && MatchCommand(line, "yxhashclear")) {
        ClearBrainTable();
    } else if (BrainKeepsTable() && MatchCommand(line, "yxshowhashusage")) {
        ShowHashUsage();
    } else if ((argument = MatchCommand(line, "yxstop"))) {
        RequestStop();
    } else if ((argument = MatchCommand(line, "yxboard"))) {
        bool kept;
        if (!ReadListing(input, "yxboard", true, kept)) result = DISPATCH_END;
    } else if ((argument = MatchCommand(line, "yxshowforbid"))) {
        ShowForbidden();
    } else if ((argument = MatchCommand(line, "yxquerydatabaseall"))) {
        if (!TakeDatabaseQuery(input)) result = DISPATCH_END;
    } else if ((argument = MatchCommand(line, "yxnbest"))) {
        Ask(EngineRequest::BEST_MOVES, std::clamp(NumberOr(argument, 1), 1, SQUARE_COUNT));
    } else if ((argument = MatchCommand(line, "yxbalanceone"))) {
        Ask(EngineRequest::BALANCE_ONE, NumberOr(argument, 0));
    } else if ((argument = MatchCommand(line, "yxbalancetwo"))) {
        Ask(EngineRequest::BALANCE_TWO, NumberOr(argument, 0));
    } else if ((argument = MatchCommand(line, "yxswap2step1"))) {
        Ask(EngineRequest::SWAP2_STEP, 1);
    } else if ((argument = MatchCommand(line, "yxswap2step2"))) {
        Ask(EngineRequest::SWAP2_STEP, 2);
    } else if ((argument = MatchCommand(line, "yxswap2step3"))) {
        Ask(EngineRequest::SWAP2_STEP, 3);
    } else {
        const Unsupported* command =
            std::find_if(std::begin(UNSUPPORTED), std::end(UNSUPPORTED),
                         [&](const Unsupported& u) { return MatchCommand(line, u.word); });
        if (command == std::end(UNSUPPORTED)) return false;
        char next[COMMAND_LINE_SIZE];
        bool more = command->follows == Follows::NOTHING ||
                    (command->follows == Follows::ONE_LINE ? ReadCommandLine(input, next)
                                                           : SkipListing(input));
        if (!more) result = DISPATCH_END;
        if (command->message) WriteLine("%s", command->message);
    }
    return true;
}
