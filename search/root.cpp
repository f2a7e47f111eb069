#include "search/root.h"

#include <climits>

#include "eval/candidates.h"
#include "platform/platform.h"
#include "protocol/command.h"
#include "protocol/match.h"
#include "search/alphabeta.h"
#include "search/stats.h"
#include "search/threat_lists.h"
#include "threats/finder.h"

namespace {

constexpr int NEXT_LIST_CAPACITY = 20;

struct RootLists {
    ThreatList threats;
    ThreatList threatMoves;
    int32_t movesX[SQUARE_LIST_CAPACITY], movesY[SQUARE_LIST_CAPACITY];
    int32_t candidatesX[SQUARE_LIST_CAPACITY], candidatesY[SQUARE_LIST_CAPACITY];
    int32_t nextX[NEXT_LIST_CAPACITY], nextY[NEXT_LIST_CAPACITY], nextScore[NEXT_LIST_CAPACITY];
};

RootLists root;

// Keeps the list sorted by score, highest first; a new entry goes after all equal scores so
// that equal moves keep the order in which they were searched.
void InsertNext(int& count, int x, int y, int32_t score) {
    if (count >= NEXT_LIST_CAPACITY) return;
    int at = count;
    while (at > 0 && root.nextScore[at - 1] < score) {
        root.nextX[at] = root.nextX[at - 1];
        root.nextY[at] = root.nextY[at - 1];
        root.nextScore[at] = root.nextScore[at - 1];
        at--;
    }
    root.nextX[at] = x;
    root.nextY[at] = y;
    root.nextScore[at] = score;
    count++;
}

int SpeedFigure() {
    uint64_t elapsed = TickMs() - SearchStats.startTick;
    // Within the first millisecond the rate is taken over one millisecond.
    double speed = SearchStats.nodeCount * 1000.0 / static_cast<double>(elapsed ? elapsed : 1);
    return speed >= INT_MAX ? INT_MAX : static_cast<int>(speed);
}

}  // namespace

int32_t SearchRoot(int& x, int& y, int maxDepth) {
    SearchStats = SearchStatsRecord{};
    SearchStats.startTick = TickMs();

    PatternSet five = FiveThreatTable();
    int n = 0;
    FindThreats(five.table, five.count, five.length, root.threats, n, CELL_OWN, THREAT_FIVE);
    if (n > 0) {
        x = root.threats.records[0].gainX;
        y = root.threats.records[0].gainY;
        return 999999;
    }

    five = FiveThreatTable();
    n = 0;
    FindThreats(five.table, five.count, five.length, root.threats, n, CELL_OPP, THREAT_FIVE);
    if (n > 0) {
        x = root.threats.records[0].replyX[0];
        y = root.threats.records[0].replyY[0];
        if (n == 1) return 0;
        int32_t commonX[MAX_REPLY_SQUARES], commonY[MAX_REPLY_SQUARES];
        int commonCount = 0;
        if (!FindCommonReplies(root.threats, n, commonX, commonY, commonCount)) return -999998;
        x = commonX[0];
        y = commonY[0];
        return 0;
    }

    PatternSet four = FourThreatTable();
    n = 0;
    FindThreats(four.table, four.count, four.length, root.threats, n, CELL_OWN, THREAT_FOUR);
    if (n > 0) {
        x = root.threats.records[0].gainX;
        y = root.threats.records[0].gainY;
        return 999997;
    }

    four = FourThreatTable();
    n = 0;
    FindThreats(four.table, four.count, four.length, root.threats, n, CELL_OPP, THREAT_FOUR);
    int moves;
    if (n == 0) {
        moves = GenerateCandidates(root.movesX, root.movesY, CELL_OWN, 5);
    } else {
        bool common = false;
        if (n >= 2) {
            int commonCount = 0;
            common = FindCommonReplies(root.threats, n, root.movesX, root.movesY, commonCount);
        }
        five = FiveThreatTable();
        int threatMoves = 0;
        FindThreatMoves(five.table, five.count, five.length, root.threatMoves, threatMoves,
                        CELL_OWN);
        int candidates = CollectMoveSquares(root.candidatesX, root.candidatesY, root.threatMoves,
                                            threatMoves, SQUARE_LIST_CAPACITY);
        if (n == 1 || common)
            candidates +=
                CollectReplySquares(root.candidatesX + candidates, root.candidatesY + candidates,
                                    root.threats, n, SQUARE_LIST_CAPACITY - candidates);
        moves = RankMoves(root.movesX, root.movesY, CELL_OWN, root.candidatesX, root.candidatesY,
                          candidates);
        if (n >= 2 && !common && moves == 0) {
            x = root.threats.records[0].replyX[0];
            y = root.threats.records[0].replyY[0];
            return -999996;
        }
    }

    if (moves > 0) {
        x = root.movesX[0];
        y = root.movesY[0];
    }
    int32_t result = SCORE_NONE;
    for (int depth = 6;;) {
        WriteLine("DEBUG Depth %d:", depth);
        if (moves == 0) {
            WriteLine("DEBUG No moves");
            return result;
        }
        if (moves == 1) {
            WriteLine("DEBUG One move");
            x = root.movesX[0];
            y = root.movesY[0];
            return result;
        }
        int childDepth = depth - 1;
        int nextCount = 0;
        int32_t best = SCORE_NONE;
        int bestX = -1, bestY = -1;
        for (int i = 0; i < moves && (i < 30 || best < -SCORE_DECISIVE); i++) {
            int mx = root.movesX[i], my = root.movesY[i];
            Board[mx][my] = CELL_OWN;
            int32_t r = AlphaBeta(CELL_OPP, childDepth, SCORE_NONE, -best, -1, -1, mx, my);
            Board[mx][my] = CELL_EMPTY;
            int32_t s = BackUpScore(r);
            WriteLine("DEBUG Move [%d, %d] : %d", mx, my, s);
            if (SearchTimeUp()) {
                StopFlag.store(1, std::memory_order_relaxed);
                WriteLine("DEBUG Timeout");
                if (i == 0) return result != SCORE_NONE ? result : 0;
                if (best > -SCORE_DECISIVE) {
                    x = bestX;
                    y = bestY;
                } else if (i + 1 < moves) {
                    // Every finished move loses: try the one the search did not reach.
                    x = root.movesX[i + 1];
                    y = root.movesY[i + 1];
                }
                return best;
            }
            if (s > best) {
                best = s;
                bestX = mx;
                bestY = my;
            }
            if (s > SCORE_DECISIVE && 999998 - s < childDepth) childDepth = 999998 - s;
            if (s > -SCORE_DECISIVE) InsertNext(nextCount, mx, my, s);
            if (childDepth < 0) {
                x = bestX;
                y = bestY;
                return best;
            }
        }
        result = best;
        x = bestX;
        y = bestY;
        if (best > SCORE_DECISIVE) return best;
        WriteLine("DEBUG Nodes: %lld", static_cast<long long>(SearchStats.nodeCount));
        WriteLine("DEBUG Speed: %d", SpeedFigure());
        double elapsed = static_cast<double>(TickMs() - SearchStats.startTick);
        if (elapsed * 2.5 >= SearchTimeLimit() || StopFlag.load(std::memory_order_relaxed)) {
            StopFlag.store(1, std::memory_order_relaxed);
            WriteLine("DEBUG Timeout 2");
            return best;
        }
        for (int i = 0; i < nextCount; i++) {
            root.movesX[i] = root.nextX[i];
            root.movesY[i] = root.nextY[i];
        }
        moves = nextCount;
        depth += 2;
        if (depth > maxDepth) return best;
    }
}
