#include "search/root.h"

#include <climits>

#include "core/match.h"
#include "core/output.h"
#include "core/stats.h"
#include "platform/platform.h"
#include "position/tracked_board.h"
#include "search/alphabeta.h"
#include "search/threat_answers.h"
#include "search/time_limit.h"

namespace {

constexpr int ROOT_DISTANCE = 5;  // candidates within this many squares of a stone
constexpr int ROOT_MOVES = 30;    // moves tried, more only while everything tried loses
constexpr int FIRST_DEPTH = 6;
constexpr int DEPTH_STEP = 2;
// Another iteration starts only while less than 1 / 2.5 of the time is used: each one takes
// a few times longer than the last.
constexpr double NEXT_ITERATION_FACTOR = 2.5;
constexpr int NEXT_LIST_CAPACITY = 20;

struct ScoredMove {
    Square move;
    int32_t score;
};

struct RootLists {
    MoveLists lists;
    // The moves of the iteration under way that do not lose, best first: the next iteration's.
    ScoredMove next[NEXT_LIST_CAPACITY];
    int nextCount;
};

RootLists root;

// Keeps the list sorted by score, highest first; a new entry goes after all equal scores so
// that equal moves keep the order in which they were searched.
void InsertNext(Square move, int32_t score) {
    if (root.nextCount >= NEXT_LIST_CAPACITY) return;
    int at = root.nextCount;
    while (at > 0 && root.next[at - 1].score < score) {
        root.next[at] = root.next[at - 1];
        at--;
    }
    root.next[at] = {move, score};
    root.nextCount++;
}

int SpeedFigure() {
    uint64_t elapsed = TickMs() - SearchStats.startTick;
    // Within the first millisecond the rate is taken over one millisecond.
    double speed = SearchStats.nodeCount * 1000.0 / static_cast<double>(elapsed ? elapsed : 1);
    return speed >= INT_MAX ? INT_MAX : static_cast<int>(speed);
}

// Where the deepening stands: the move and score to return if it ends now.
struct Deepening {
    Square& move;
    int32_t result = SCORE_NONE;  // the best score of the last completed iteration
    int moves = 0;
};

// Searches every root move at `depth` and writes the DEBUG lines. Returns true when the iteration
// completed without deciding the search, so that a deeper one may follow.
bool SearchIteration(Deepening& run, int depth) {
    MoveLists& lists = root.lists;
    int childDepth = depth - 1;
    root.nextCount = 0;
    int32_t best = SCORE_NONE;
    Square bestMove = NO_SQUARE;
    for (int i = 0; i < run.moves && (i < ROOT_MOVES || best < -SCORE_DECISIVE); i++) {
        Square move = lists.moves[i];
        PlaceStone(move, CELL_OWN);
        int32_t r = AlphaBeta(CELL_OPP, childDepth, SCORE_NONE, -best, NO_SQUARE, move);
        TakeBack(move);
        int32_t s = BackUpScore(r);
        WriteLine("DEBUG Move [%d, %d] : %d", move.x, move.y, s);
        if (SearchTimeUp()) {
            StopFlag.store(1, std::memory_order_relaxed);
            WriteLine("DEBUG Timeout");
            if (i == 0) {
                // Time-out on the first move: the last completed iteration stands.
                if (run.result == SCORE_NONE) run.result = 0;
            } else if (best > -SCORE_DECISIVE) {
                // Time-out with a best move: it replaces the last iteration's.
                run.move = bestMove;
                run.result = best;
            } else {
                // Time-out with every finished move losing: try the one the search did not reach.
                if (i + 1 < run.moves) run.move = lists.moves[i + 1];
                run.result = best;
            }
            return false;
        }
        if (s > best) {
            best = s;
            bestMove = move;
        }
        if (s > SCORE_DECISIVE && FasterWinDepth(s) < childDepth) childDepth = FasterWinDepth(s);
        if (s > -SCORE_DECISIVE) InsertNext(move, s);
        if (childDepth < 0) {
            // A win near enough to cut the depth: no other move can beat it.
            run.move = bestMove;
            run.result = best;
            return false;
        }
    }
    // A completed iteration: its best move stands, and a forced win needs no deeper look.
    run.result = best;
    run.move = bestMove;
    return best <= SCORE_DECISIVE;
}

// Deepens from FIRST_DEPTH over the root moves in lists.moves while the time allows.
int32_t Deepen(Deepening& run, int maxDepth) {
    MoveLists& lists = root.lists;
    if (run.moves > 0) run.move = lists.moves[0];
    for (int depth = FIRST_DEPTH;; depth += DEPTH_STEP) {
        WriteLine("DEBUG Depth %d:", depth);
        if (run.moves == 0) {
            WriteLine("DEBUG No moves");
            return run.result;
        }
        if (run.moves == 1) {
            WriteLine("DEBUG One move");
            run.move = lists.moves[0];
            return run.result;
        }
        if (!SearchIteration(run, depth)) return run.result;
        WriteLine("DEBUG Nodes: %lld", static_cast<long long>(SearchStats.nodeCount));
        WriteLine("DEBUG Speed: %d", SpeedFigure());
        double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
        if (elapsed * NEXT_ITERATION_FACTOR >= SearchTimeLimit() ||
            StopFlag.load(std::memory_order_relaxed)) {
            // No further iteration: too little time left, or a stop was requested.
            StopFlag.store(1, std::memory_order_relaxed);
            WriteLine("DEBUG Timeout 2");
            return run.result;
        }
        for (int i = 0; i < root.nextCount; i++) lists.moves[i] = root.next[i].move;
        run.moves = root.nextCount;
        // No further iteration: the depth limit is reached.
        if (depth + DEPTH_STEP > maxDepth) return run.result;
    }
}

}  // namespace

int32_t SearchRoot(Square& move, int maxDepth) {
    SearchStats = SearchStatsRecord{};
    SearchStats.startTick = TickMs();
    TrustedBoard trusted;  // the board as the caller wrote it, followed stone by stone from here
    RenjuBlack = BlackOfBoard();

    // Forced answers on the whole board decide the move without a search.
    ThreatScope scope = WholeBoardScope();
    ThreatAnswer answer = AnswerThreats(CELL_OWN, scope, root.lists);
    if (answer.verdict != THREATS_OPEN) {
        move = answer.square;
        return answer.score;
    }

    Deepening run{move};
    run.moves = BuildMoveList(CELL_OWN, scope, root.lists, ROOT_DISTANCE);
    if (run.moves < 0) {
        // Open-four threats with no common answer: block one and hope.
        move = root.lists.threats.records[0].replies[0];
        return SCORE_TWO_FOURS;
    }
    return Deepen(run, maxDepth);
}
