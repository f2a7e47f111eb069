#include "harness/referee.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int DIRECTIONS[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// A working copy: the renju questions try stones on it and take them back.
using Board = RefereeBoard;

int CellAt(const Board& b, int x, int y) { return b.OnBoard({x, y}) ? int(b.cells[x][y]) : -1; }

int Other(int player) { return player == CELL_OWN ? CELL_OPP : CELL_OWN; }

// The run of `player`'s stones through (x, y) along direction d: its length, and the cell just
// beyond each end (-1 off the board).
struct Run {
    int length;
    int before;
    int after;
};

Run RunThrough(const Board& b, int x, int y, int d, int player) {
    int dx = DIRECTIONS[d][0], dy = DIRECTIONS[d][1];
    int back = 0, ahead = 0;
    while (CellAt(b, x - (back + 1) * dx, y - (back + 1) * dy) == player) back++;
    while (CellAt(b, x + (ahead + 1) * dx, y + (ahead + 1) * dy) == player) ahead++;
    return {back + 1 + ahead, CellAt(b, x - (back + 1) * dx, y - (back + 1) * dy),
            CellAt(b, x + (ahead + 1) * dx, y + (ahead + 1) * dy)};
}

bool LineWins(Rule rule, const Run& run, int player, int black) {
    int other = Other(player);
    bool blockedBothEnds = run.before == other && run.after == other;
    switch (rule) {
    case Rule::FREESTYLE:
        return run.length >= 5;
    case Rule::EXACT_FIVE:
        return run.length == 5;
    case Rule::CARO:
        return run.length >= 6 || (run.length == 5 && !blockedBothEnds);
    case Rule::CARO_EXACT:
        return run.length == 5 && !blockedBothEnds;
    case Rule::RENJU:
        return player == black ? run.length == 5 : run.length >= 5;
    }
    return false;
}

// Renju, with black's stone on (x, y). Each question is answered by trying stones on the board
// and taking them back.

int RunLength(const Board& b, int x, int y, int d, int black) {
    return RunThrough(b, x, y, d, black).length;
}

bool MakesFive(const Board& b, int x, int y, int black) {
    for (int d = 0; d < 4; d++)
        if (RunLength(b, x, y, d, black) == 5) return true;
    return false;
}

bool MakesOverline(const Board& b, int x, int y, int black) {
    for (int d = 0; d < 4; d++)
        if (RunLength(b, x, y, d, black) >= 6) return true;
    return false;
}

// Whether one more stone on the empty square (ex, ey) makes exactly five through (x, y).
bool CompletesFive(Board& b, int x, int y, int d, int ex, int ey, int black) {
    b.cells[ex][ey] = Cell(black);
    bool five = RunLength(b, x, y, d, black) == 5;
    b.cells[ex][ey] = CELL_EMPTY;
    return five;
}

// The fours through (x, y) on line d: each empty square that makes exactly five through it is
// one, except the two ends of a straight four, which together are one.
int FoursOnLine(Board& b, int x, int y, int d, int black) {
    int dx = DIRECTIONS[d][0], dy = DIRECTIONS[d][1];
    int found = 0, first = 0, last = 0;
    for (int k = -5; k <= 5; k++) {
        int ex = x + k * dx, ey = y + k * dy;
        if (CellAt(b, ex, ey) != CELL_EMPTY || !CompletesFive(b, x, y, d, ex, ey, black)) continue;
        if (found == 0) first = k;
        last = k;
        found++;
    }
    bool straightFour = found == 2 && last - first == 5;
    return straightFour ? 1 : found;
}

bool ForbiddenPlaced(Board& b, int x, int y, int black);

// With black's stone on (x, y): whether black may play the empty square (fx, fy), where a five
// counts as not allowed.
bool CompletionAllowed(Board& b, int fx, int fy, int black) {
    b.cells[fx][fy] = Cell(black);
    bool allowed = !MakesFive(b, fx, fy, black) && !ForbiddenPlaced(b, fx, fy, black);
    b.cells[fx][fy] = CELL_EMPTY;
    return allowed;
}

// Whether the run through (x, y) on line d is a straight four holding (fx, fy): four stones, and
// each end an empty square where one more stone makes exactly five.
bool StraightFourWith(Board& b, int x, int y, int d, int fx, int fy, int black) {
    int dx = DIRECTIONS[d][0], dy = DIRECTIONS[d][1];
    int back = 0, ahead = 0;
    while (CellAt(b, x - (back + 1) * dx, y - (back + 1) * dy) == black) back++;
    while (CellAt(b, x + (ahead + 1) * dx, y + (ahead + 1) * dy) == black) ahead++;
    if (back + 1 + ahead != 4) return false;
    bool holdsF = false;
    for (int k = -back; k <= ahead; k++)
        if (x + k * dx == fx && y + k * dy == fy) holdsF = true;
    if (!holdsF) return false;
    int bx = x - (back + 1) * dx, by = y - (back + 1) * dy;
    int ax = x + (ahead + 1) * dx, ay = y + (ahead + 1) * dy;
    return CellAt(b, bx, by) == CELL_EMPTY && CellAt(b, ax, ay) == CELL_EMPTY &&
           CompletesFive(b, x, y, d, bx, by, black) && CompletesFive(b, x, y, d, ax, ay, black);
}

// Whether line d through (x, y) is a three: one more stone makes a straight four through it,
// on a square black may play.
bool ThreeOnLine(Board& b, int x, int y, int d, int black) {
    int dx = DIRECTIONS[d][0], dy = DIRECTIONS[d][1];
    for (int k = -5; k <= 5; k++) {
        int fx = x + k * dx, fy = y + k * dy;
        if (k == 0 || CellAt(b, fx, fy) != CELL_EMPTY) continue;
        b.cells[fx][fy] = Cell(black);
        bool makesStraightFour = StraightFourWith(b, x, y, d, fx, fy, black);
        b.cells[fx][fy] = CELL_EMPTY;
        if (makesStraightFour && CompletionAllowed(b, fx, fy, black)) return true;
    }
    return false;
}

bool ForbiddenPlaced(Board& b, int x, int y, int black) {
    if (MakesFive(b, x, y, black)) return false;
    int fours = 0, threes = 0;
    for (int d = 0; d < 4; d++) fours += FoursOnLine(b, x, y, d, black);
    if (fours >= 2) return true;
    for (int d = 0; d < 4; d++)
        if (ThreeOnLine(b, x, y, d, black)) threes++;
    if (threes >= 2) return true;
    return MakesOverline(b, x, y, black);
}

}  // namespace

bool IsWinningStone(Rule rule, const RefereeBoard& b, Square s, Player blackPlayer) {
    int x = s.x, y = s.y, player = CellAt(b, x, y), black = int(blackPlayer);
    if (player != CELL_OWN && player != CELL_OPP) return false;
    for (int d = 0; d < 4; d++)
        if (LineWins(rule, RunThrough(b, x, y, d, player), player, black)) return true;
    return false;
}

bool HasWin(Rule rule, const RefereeBoard& b, Player player, Player black) {
    for (int x = 0; x < b.width; x++)
        for (int y = 0; y < b.height; y++)
            if (b.cells[x][y] == StoneOf(player) && IsWinningStone(rule, b, {x, y}, black))
                return true;
    return false;
}

Cell Winner(Rule rule, const RefereeBoard& b, Player black) {
    if (HasWin(rule, b, Player::ENGINE, black)) return CELL_OWN;
    if (HasWin(rule, b, Player::OPPONENT, black)) return CELL_OPP;
    return CELL_EMPTY;
}

Verdict JudgeMove(Rule rule, const RefereeBoard& board, Square s, Player black) {
    if (IsWinningStone(rule, board, s, black)) return Verdict::WIN;
    Board b = board;
    if (rule == Rule::RENJU && CellAt(b, s.x, s.y) == int(black) &&
        ForbiddenPlaced(b, s.x, s.y, int(black)))
        return Verdict::FOUL;
    return Verdict::NONE;
}

bool IsForbiddenPlain(const RefereeBoard& board, Player black, Square s) {
    Board b = board;
    if (CellAt(b, s.x, s.y) != CELL_EMPTY) return false;
    b.cells[s.x][s.y] = StoneOf(black);
    return ForbiddenPlaced(b, s.x, s.y, int(black));
}

bool ApplySwap2Answer(Swap2Opening& opening, const std::string& answer, int width, int height) {
    const int listed = static_cast<int>(opening.stones.size());
    const int answerer = opening.toAnswer;
    if (answerer < 0) return false;
    if (answer == "SWAP") {
        if (listed == 0) return false;
        opening.black = answerer;
        opening.toAnswer = -1;
        return true;
    }
    std::vector<Square> added;
    std::istringstream words(answer);
    for (std::string word; words >> word;) {
        int x, y, used = 0;
        if (std::sscanf(word.c_str(), "%d,%d%n", &x, &y, &used) != 2 || used != int(word.size()))
            return false;
        added.push_back({x, y});
    }
    // One blank between squares, none around them.
    std::string joined;
    for (const auto& [x, y] : added) {
        if (!joined.empty()) joined += ' ';
        joined += std::to_string(x);
        joined += ',';
        joined += std::to_string(y);
    }
    if (joined != answer) return false;
    const size_t count = added.size();
    bool fits = listed == 0 ? count == 3 : listed == 3 ? count == 1 || count == 2 : count == 1;
    if (listed != 0 && listed != 3 && listed != 5) fits = false;
    if (!fits) return false;
    std::vector<Square> stones = opening.stones;
    for (const Square& s : added) {
        if (s.x < 0 || s.y < 0 || s.x >= width || s.y >= height) return false;
        for (const Square& stone : stones)
            if (stone == s) return false;
        if (listed == 0 && (std::abs(s.x - width / 2) > 4 || std::abs(s.y - height / 2) > 4))
            return false;
        stones.push_back(s);
    }
    opening.stones = stones;
    if (listed == 0) {
        opening.toAnswer = 1;
    } else if (count == 2) {
        opening.toAnswer = 0;
    } else {
        // The answerer placed a white stone and keeps white.
        opening.black = 1 - answerer;
        opening.toAnswer = -1;
    }
    return true;
}
