// The engine's game: its position, who opened it, the move count and the opponent's last stone,
// and every way a stone gets onto or off its board. The command reader changes it only while the
// think thread is idle, the think thread and its searches while it thinks.
#pragma once

#include <cstdint>

#include "core/player.h"
#include "core/square.h"
#include "engine/order.h"
#include "position/position.h"

class Game {
public:
    // No board yet; the position plays the match's rule, as INFO sets it.
    Game();

    // The position the searches read and play their stones on; they leave it as they found it.
    Position& Board() { return board; }
    const Position& Board() const { return board; }

    bool HasBoard() const { return board.Width() != 0; }
    int Width() const { return board.Width(); }
    int Height() const { return board.Height(); }
    bool OnBoard(Square s) const { return board.OnBoard(s); }
    bool IsEmpty(Square s) const { return board.IsEmpty(s); }
    Cell At(Square s) const { return board.At(s); }
    int StoneCount() const { return board.StoneCount(); }
    // The same size and the same cell on every square, whoever listed them in whatever order.
    bool SameStones(const Game& other) const;

    // A new game on an empty board of the given size: nobody has opened, the next move is the
    // first.
    void NewGame(int width, int height);
    // The moves count from the first again, the stones staying (BEGIN).
    void RestartCount() { moveCount = 1; }

    // A stone the manager or the GUI sends, of `who` on an on-board square: false, leaving the
    // board alone, when the square is taken. A winning-line stone is not a move: it is not
    // counted and tells nobody's colour.
    bool Receive(Square s, Cell who);
    // A stone of p played on the empty square s by the engine, or for the GUI as its answer
    // shows it.
    void Play(Square s, Player p);
    // The stone on s taken off; false when s holds none. The board emptied, nobody has opened.
    bool TakeBack(Square s);

    // Every stone of one player becomes the other's: the engine changes colour.
    void SwapColours();
    // The engine plays black, or white, as a swap2 choice leaves it.
    void PlayColour(bool black);
    // Before the opponent's stone of a GUI turn: the opponent plays the colour the stone count
    // gives (black on an even count), the engine the other. When the engine's stones are of
    // that colour, because the GUI handed the colours over unsaid, they change sides.
    void FollowTurnColours();

    // Renju's black, who moved first. A search asks with the side to move: players alternate up
    // to it, so it is that side on an even count of stones (winning-line stones counted) and the
    // other on an odd one, whatever order a listing came in. Asked with no side to move (the
    // GUI's marks, after either side's move), it is who opened as the order of play tells it:
    // the first stone played or listed since the board was empty.
    Player BlackFor(Player toMove) const;
    bool Opened() const { return order.Opened(); }
    Player Opener() const { return order.Black(); }

    // The squares a GUI marks: under renju, the empty squares forbidden to who opened, x major;
    // none under the other rules or before anyone opened. Returns the count written to `out`,
    // which holds SQUARE_COUNT.
    int ForbiddenMarks(Square* out) const;

    // Sets the position's black for a search of `side`, to move.
    void PrepareSearch(Player side) { board.SetBlack(BlackFor(side)); }

    // What the fixed opening replies read: the number of the move to play, and the opponent's
    // last stone.
    int32_t MoveCount() const { return moveCount; }
    Square LastOpponentStone() const { return lastOpp; }

private:
    Position board;
    PlayOrder order;
    int32_t moveCount = 1;
    Square lastOpp = {0, 0};
};
