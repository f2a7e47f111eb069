#include "protocol/board_setup.h"

#include "core/match.h"
#include "core/output.h"
#include "engine/think.h"
#include "protocol/reading.h"

void EnsureBoardSize() {
    if (EngineGame.HasBoard()) return;
    EngineGame.NewGame(PROTOCOL_MAX_SIDE, PROTOCOL_MAX_SIDE);
    WriteLine("OK");
}

void FinishStart(int width, int height) {
    if (width == 0) {
        width = height = PROTOCOL_MAX_SIDE;
        WriteLine("OK");
    }
    // A board GUI offers larger boards than the protocol.
    int largest =
        MatchState.guiMode.load(std::memory_order_relaxed) ? MAX_BOARD_SIDE : PROTOCOL_MAX_SIDE;
    if (width < 5 || width > largest || height < 5 || height > largest) {
        WriteLine("ERROR size of the board");
        return;
    }
    EngineGame.NewGame(width, height);
    WriteLine("OK");
}

void PlaceReceivedStone(Square square, Cell who) {
    if (EngineGame.Receive(square, who)) return;
    const char* owner = who == CELL_OWN   ? "my move"
                        : who == CELL_OPP ? "opponents's move"
                                          : "winning move";
    WriteLine("ERROR %s [%d,%d]", owner, square.x, square.y);
}

bool ReadBoardListing(std::istream& input, const char* command) {
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return false;
        Square square;
        int who;
        const char* rest = ReadPair(line, square);
        bool stone = rest && *rest == ',' && ParseInt(rest + 1, who) &&
                     EngineGame.OnBoard(square) && who >= CELL_OWN && who <= CELL_WIN;
        if (!stone) break;
        PlaceReceivedStone(square, Cell(who));
    }
    if (!EqualsIgnoringCase(line, "done"))
        WriteLine("ERROR x,y,who or DONE expected after %s", command);
    return true;
}
