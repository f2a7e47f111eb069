#include "search/threat_answers.h"

#include "core/match.h"
#include "core/score.h"
#include "eval/candidates.h"
#include "position/forbidden.h"

ThreatScope WholeBoardScope() { return ThreatScope{true, -1, -1, -1, -1, {}, {}}; }

ThreatScope NodeScope(int ownX, int ownY, int oppX, int oppY) {
    return ThreatScope{false, ownX, ownY, oppX, oppY, {}, {}};
}

namespace {

// One query of `player`'s threats in the scope, into `list` from its start; returns the count.
int Ask(ThreatScope& scope, ThreatQuery query, int player, ThreatList& list, bool own) {
    int count = 0;
    if (scope.wholeBoard) {
        RunQuery(query, player, list, count);
    } else if (own) {
        RunQueryNear(query, player, scope.ownX, scope.ownY, list, count, &scope.ownLines);
    } else {
        RunQueryNear(query, player, scope.oppX, scope.oppY, list, count, &scope.oppLines);
    }
    return count;
}

}  // namespace

ThreatAnswer AnswerThreats(int p, ThreatScope& scope, MoveLists& lists) {
    int q = OtherPlayer(p);
    const ThreatRecord& first = lists.threats.records[0];

    int n = Ask(scope, ThreatQuery::FIVES, p, lists.threats, true);
    if (n > 0) return {THREATS_FIVE, first.gainX, first.gainY, SCORE_FIVE_NOW};

    n = Ask(scope, ThreatQuery::FIVES, q, lists.threats, false);
    if (n > 0) {
        ThreatAnswer lost{THREATS_TWO_FIVES, first.replyX[0], first.replyY[0], SCORE_TWO_FIVES};
        int32_t blockX[MAX_REPLY_SQUARES], blockY[MAX_REPLY_SQUARES];
        int blocks = 0;
        if (n == 1) {
            blockX[0] = first.replyX[0];
            blockY[0] = first.replyY[0];
            blocks = 1;
        } else if (!FindCommonReplies(lists.threats, n, blockX, blockY, blocks)) {
            return lost;
        }
        // Renju: a block black may not play is no block.
        for (int i = 0; i < blocks; i++)
            if (!ForbiddenFor(p, blockX[i], blockY[i]))
                return {THREATS_BLOCK, blockX[i], blockY[i], 0};
        return lost;
    }

    n = Ask(scope, ThreatQuery::FOURS, p, lists.threats, true);
    if (n > 0) return {THREATS_OPEN_FOUR, first.gainX, first.gainY, SCORE_OPEN_FOUR_NOW};
    return {THREATS_OPEN, -1, -1, 0};
}

int BuildMoveList(int p, ThreatScope& scope, MoveLists& lists, int distance, ListNeed need) {
    int q = OtherPlayer(p);
    int n = Ask(scope, ThreatQuery::FOURS, q, lists.threats, false);
    lists.countCut = false;
    if (n == 0) {
        int count;
        switch (need) {
        case ListNeed::WHOLE:
            return GenerateCandidates(lists.movesX, lists.movesY, p, distance);
        case ListNeed::FIRST:
            count = GenerateFirstCandidates(lists.movesX, lists.movesY, p, distance);
            break;
        default:
            count =
                GenerateBestCandidate(lists.movesX, lists.movesY, p, distance, FIRST_CANDIDATES);
            break;
        }
        lists.countCut = count == FIRST_CANDIDATES;
        return count;
    }

    bool common = false;
    if (n >= 2) {
        int commonCount = 0;
        common = FindCommonReplies(lists.threats, n, lists.movesX, lists.movesY, commonCount);
    }
    int threatMoves = Ask(scope, ThreatQuery::MOVES, p, lists.threatMoves, true);
    int candidates = CollectMoveSquares(lists.candidatesX, lists.candidatesY, lists.threatMoves,
                                        threatMoves, SQUARE_LIST_CAPACITY);
    // Answers are worth trying only when one square meets every threat.
    if (n == 1 || common)
        candidates +=
            CollectReplySquares(lists.candidatesX + candidates, lists.candidatesY + candidates,
                                lists.threats, n, SQUARE_LIST_CAPACITY - candidates);
    int moves =
        RankMoves(lists.movesX, lists.movesY, p, lists.candidatesX, lists.candidatesY, candidates);
    // Nothing meets every threat, or (renju) black may play none of the squares that would.
    if (moves == 0) return -1;
    return moves;
}
