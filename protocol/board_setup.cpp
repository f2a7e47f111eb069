#include "protocol/board_setup.h"

#include "core/match.h"
#include "core/output.h"
#include "engine/think.h"
#include "protocol/reading.h"

void EnsureBoardSize() {
    if (Board.Width() != 0) return;
    Board.Resize(PROTOCOL_MAX_SIDE, PROTOCOL_MAX_SIDE);
    Order.Clear();
    MatchState.moveCount = 1;
    WriteLine("OK");
}

void FinishStart(int width, int height) {
    if (width == 0) {
        width = height = PROTOCOL_MAX_SIDE;
        MatchState.moveCount = 1;
        WriteLine("OK");
    }
    // A board GUI offers larger boards than the protocol.
    int largest =
        MatchState.guiMode.load(std::memory_order_relaxed) ? MAX_BOARD_SIDE : PROTOCOL_MAX_SIDE;
    if (width < 5 || width > largest || height < 5 || height > largest) {
        WriteLine("ERROR size of the board");
        return;
    }
    Board.Resize(width, height);
    Order.Clear();
    MatchState.moveCount = 1;
    WriteLine("OK");
}

void PlaceReceivedStone(Square square, Cell who) {
    if (!Board.IsEmpty(square)) {
        const char* owner = who == CELL_OWN   ? "my move"
                            : who == CELL_OPP ? "opponents's move"
                                              : "winning move";
        WriteLine("ERROR %s [%d,%d]", owner, square.x, square.y);
        return;
    }
    Board.Set(square, who);
    if (who == CELL_WIN) return;
    Order.Stone(OwnerOf(who));
    MatchState.moveCount++;
    if (who == CELL_OPP) MatchState.lastOpp = square;
}

bool ReadBoardListing(std::istream& input, const char* command) {
    char line[COMMAND_LINE_SIZE];
    for (;;) {
        if (!ReadCommandLine(input, line)) return false;
        Square square;
        int who;
        const char* rest = ReadPair(line, square);
        bool stone = rest && *rest == ',' && ParseInt(rest + 1, who) && Board.OnBoard(square) &&
                     who >= CELL_OWN && who <= CELL_WIN;
        if (!stone) break;
        PlaceReceivedStone(square, Cell(who));
    }
    if (!EqualsIgnoringCase(line, "done"))
        WriteLine("ERROR x,y,who or DONE expected after %s", command);
    return true;
}
