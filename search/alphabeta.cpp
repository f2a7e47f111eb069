#include "search/alphabeta.h"

#include <algorithm>

#include "eval/candidates.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "protocol/match.h"
#include "search/score.h"
#include "search/stats.h"
#include "search/threat_lists.h"
#include "threats/finder.h"

SearchStatsRecord SearchStats;

namespace {

// Working lists of one node. Every ply places a stone on an empty square, so nesting never
// exceeds the squares of the board; the lists live in one static block per ply rather than on
// the think thread's stack or the heap.
struct NodeLists {
    ThreatList threats;
    ThreatList threatMoves;
    int32_t movesX[SQUARE_LIST_CAPACITY], movesY[SQUARE_LIST_CAPACITY];
    int32_t candidatesX[SQUARE_LIST_CAPACITY], candidatesY[SQUARE_LIST_CAPACITY];
};

constexpr int MAX_PLY = MAX_BOARD_SIDE * MAX_BOARD_SIDE + 8;

NodeLists nodeLists[MAX_PLY];
int currentPly = 0;

struct PlyGuard {
    PlyGuard() { currentPly++; }
    ~PlyGuard() { currentPly--; }
};

}  // namespace

int32_t BackUpScore(int32_t child) {
    int32_t score = -child;
    if (score > SCORE_DECISIVE) score -= 1;
    if (score < -SCORE_DECISIVE) score += 1;
    return score;
}

double SearchTimeLimit() {
    double turn =
        static_cast<double>(int64_t(MatchState.timeoutTurn.load(std::memory_order_relaxed)) - 100);
    double match = MatchState.timeLeft.load(std::memory_order_relaxed) / 10.0;
    return std::min(turn, match);
}

bool SearchTimeUp() {
    double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
    return elapsed >= SearchTimeLimit() || StopFlag.load(std::memory_order_relaxed) != 0;
}

int32_t AlphaBeta(int p, int depth, int32_t alpha, int32_t beta, int ownX, int ownY, int oppX,
                  int oppY) {
    SearchStats.nodeCount++;
    if (depth <= 0 || currentPly >= MAX_PLY) return EvaluatePosition(p);
    NodeLists& node = nodeLists[currentPly];
    PlyGuard guard;
    int q = OtherPlayer(p);
    // The lines through the two last stones, read once for all the threat queries below; the
    // board does not change until the node plays a stone, after its last query.
    AnchorLines ownLines, oppLines;

    // A five to complete wins at once.
    PatternSet five = FiveThreatTable();
    int n = 0;
    FindThreatsNear(five.table, five.count, five.length, node.threats, n, p, THREAT_FIVE, ownX,
                    ownY, ownLines);
    if (n > 0) return 999999;

    // A five to block: the block costs no depth.
    five = FiveThreatTable();
    n = 0;
    FindThreatsNear(five.table, five.count, five.length, node.threats, n, q, THREAT_FIVE, oppX,
                    oppY, oppLines);
    if (n > 0) {
        int blockX = node.threats.records[0].replyX[0], blockY = node.threats.records[0].replyY[0];
        if (n >= 2) {
            int32_t commonX[MAX_REPLY_SQUARES], commonY[MAX_REPLY_SQUARES];
            int commonCount = 0;
            if (!FindCommonReplies(node.threats, n, commonX, commonY, commonCount)) return -999998;
            blockX = commonX[0];
            blockY = commonY[0];
        }
        Board[blockX][blockY] = p;
        int32_t r = AlphaBeta(q, depth, -beta, -alpha, oppX, oppY, ownX, ownY);
        Board[blockX][blockY] = CELL_EMPTY;
        return BackUpScore(r);
    }

    // An open four to make wins after three plies.
    PatternSet four = FourThreatTable();
    n = 0;
    FindThreatsNear(four.table, four.count, four.length, node.threats, n, p, THREAT_FOUR, ownX,
                    ownY, ownLines);
    if (n > 0) return 999997;

    // Against the opponent's open threes: counter with fours of our own or answer them.
    four = FourThreatTable();
    n = 0;
    FindThreatsNear(four.table, four.count, four.length, node.threats, n, q, THREAT_FOUR, oppX,
                    oppY, oppLines);
    int moves;
    if (n == 0) {
        moves = GenerateCandidates(node.movesX, node.movesY, p, 2);
    } else {
        bool common = false;
        if (n >= 2) {
            int commonCount = 0;
            common = FindCommonReplies(node.threats, n, node.movesX, node.movesY, commonCount);
        }
        five = FiveThreatTable();
        int threatMoves = 0;
        FindThreatMovesNear(five.table, five.count, five.length, node.threatMoves, threatMoves, p,
                            ownX, ownY, ownLines);
        int candidates = CollectMoveSquares(node.candidatesX, node.candidatesY, node.threatMoves,
                                            threatMoves, SQUARE_LIST_CAPACITY);
        if (n == 1 || common)
            candidates +=
                CollectReplySquares(node.candidatesX + candidates, node.candidatesY + candidates,
                                    node.threats, n, SQUARE_LIST_CAPACITY - candidates);
        moves =
            RankMoves(node.movesX, node.movesY, p, node.candidatesX, node.candidatesY, candidates);
        if (n >= 2 && !common && moves == 0) return -999996;
    }

    if (moves == 0) return SCORE_NONE;
    int childDepth = depth - 1;
    int32_t best = SCORE_NONE;
    // Five moves at most, more only while everything tried so far loses.
    for (int i = 0; i < moves && (i < 5 || best < -SCORE_DECISIVE); i++) {
        int mx = node.movesX[i], my = node.movesY[i];
        Board[mx][my] = p;
        int32_t r = AlphaBeta(q, childDepth, -beta, -alpha, oppX, oppY, mx, my);
        Board[mx][my] = CELL_EMPTY;
        if (SearchTimeUp()) {
            StopFlag.store(1, std::memory_order_relaxed);
            return 0;
        }
        int32_t s = BackUpScore(r);
        alpha = std::max(alpha, s);
        best = std::max(best, s);
        if (alpha >= beta) {
            SearchStats.cutoffCount++;
            break;
        }
        // A win found here bounds how deep the remaining moves need to look.
        if (s > SCORE_DECISIVE && 999998 - s < childDepth) {
            childDepth = 999998 - s;
            if (childDepth < 0) break;
        }
    }
    return best;
}
