/*
 * Sizes boards and fills them from listings, either straight into EngineGame or into heldBoard,
 * which is set aside while a search runs. HoldStart sets the held flag on success; ReadListing,
 * ApplyHeldStart and DropHeldStart clear it. After a held start, ReadListing compares the filled
 * board with the running search's starting position, and copies it into EngineGame unless that
 * search is kept.
 */
#include "protocol/board_setup.h"

#include "core/match.h"
#include "core/output.h"
#include "engine/think.h"
#include "protocol/reading.h"

namespace {

// A start held while a search runs, with the board it asks for.
bool held = false;
Game heldBoard;

}  // namespace

void EnsureBoardSize() {
    if (EngineGame.HasBoard()) return;
    EngineGame.NewGame(PROTOCOL_MAX_SIDE, PROTOCOL_MAX_SIDE);
    WriteLine("OK");
}

bool FinishStart(Game& game, int width, int height) {
    // The height passed is overwritten too, and this OK comes on top of the final one, so a width
    // of 0 answers with two lines.
    if (width == 0) {
        width = height = PROTOCOL_MAX_SIDE;
        WriteLine("OK");
    }
    // A board GUI offers larger boards than the protocol.
    int largest =
        MatchState.guiMode.load(std::memory_order_relaxed) ? MAX_BOARD_SIDE : PROTOCOL_MAX_SIDE;
    if (width < 5 || width > largest || height < 5 || height > largest) {
        WriteLine("ERROR size of the board");
        return false;
    }
    game.NewGame(width, height);
    WriteLine("OK");
    return true;
}

void PlaceReceivedStone(Game& game, Square square, Cell who) {
    if (game.Receive(square, who)) return;
    const char* owner = who == CELL_OWN   ? "my move"
                        : who == CELL_OPP ? "opponents's move"
                                          : "winning move";
    WriteLine("ERROR %s [%d,%d]", owner, square.x, square.y);
}

bool ReadBoardListing(std::istream& input, const char* command, Game& game) {
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return false;
        Square square;
        int who;
        const char* rest = ReadPair(line, square);
        bool stone = rest && *rest == ',' && ParseInt(rest + 1, who) && game.OnBoard(square) &&
                     who >= CELL_OWN && who <= CELL_WIN;
        if (!stone) break;
        PlaceReceivedStone(game, square, Cell(who));
    }
    if (!EqualsIgnoringCase(line, "done"))
        WriteLine("ERROR x,y,who or DONE expected after %s", command);
    // True even after the error line: stones read before the bad line stay placed, and only end of
    // input gives false.
    return true;
}

bool HoldStart(int width, int height) {
    // A refused size also drops a start held earlier.
    held = FinishStart(heldBoard, width, height);
    return held;
}

bool StartHeld() { return held; }
void DropHeldStart() { held = false; }

void ApplyHeldStart() {
    held = false;
    EndSearchForChange();
    EngineGame.NewGame(heldBoard.Width(), heldBoard.Height());
}

bool ReadListing(std::istream& input, const char* command, bool repeatKeeps, bool& kept) {
    kept = false;
    if (!held) {
        StopSearch();
        EnsureBoardSize();
        return ReadBoardListing(input, command, EngineGame);
    }
    // Cleared before reading, so input that ends in mid-listing leaves no start held.
    held = false;
    if (!ReadBoardListing(input, command, heldBoard)) return false;
    if (Searching() && heldBoard.SameStones(SearchStart())) {
        if (repeatKeeps) {
            kept = true;
            return true;
        }
        WithdrawSearch();
    } else {
        EndSearchForChange();
    }
    // Reached only once the search has been withdrawn or ended above; the kept path has already
    // returned.
    EngineGame = heldBoard;
    return true;
}
