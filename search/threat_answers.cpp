#include "search/threat_answers.h"

#include "eval/candidates.h"
#include "eval/tracked_board.h"
#include "eval/window.h"
#include "protocol/match.h"
#include "search/score.h"
#include "threats/forbidden.h"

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

// Caro: a square where p's stone leaves none of the opponent's n fives winning, though they have
// no common gain square. Beside the gain squares, a stone just beyond the line a five would
// complete closes that end, and a five closed at both ends wins nothing. Each square is tried by
// asking for the fives again with p's stone in place, on lines read afresh.
bool FindCaroSave(int p, ThreatScope& scope, MoveLists& lists, int n, int& saveX, int& saveY) {
    TrustedBoard trusted;
    int q = OtherPlayer(p);
    constexpr int MOST = THREAT_LIST_CAPACITY * (1 + 2 * 4);
    int trialX[MOST], trialY[MOST], trials = 0;
    auto add = [&](int x, int y) {
        if (!OnBoard(x, y) || Board[x][y] != CELL_EMPTY) return;
        for (int i = 0; i < trials; i++)
            if (trialX[i] == x && trialY[i] == y) return;
        trialX[trials] = x;
        trialY[trials++] = y;
    };
    for (int i = 0; i < n; i++) {
        int gx = lists.threats.records[i].gainX, gy = lists.threats.records[i].gainY;
        add(gx, gy);
        for (const Direction& d : DIRECTIONS) {
            int ahead = 1, behind = 1;
            while (OnBoard(gx + ahead * d.dx, gy + ahead * d.dy) &&
                   Board[gx + ahead * d.dx][gy + ahead * d.dy] == q)
                ahead++;
            while (OnBoard(gx - behind * d.dx, gy - behind * d.dy) &&
                   Board[gx - behind * d.dx][gy - behind * d.dy] == q)
                behind++;
            if (ahead + behind < WINDOW_LENGTH + 1) continue;  // no five along this line
            add(gx + ahead * d.dx, gy + ahead * d.dy);
            add(gx - behind * d.dx, gy - behind * d.dy);
        }
    }
    for (int i = 0; i < trials; i++) {
        if (ForbiddenFor(p, trialX[i], trialY[i])) continue;
        ThreatScope fresh = scope;
        fresh.ownLines = fresh.oppLines = AnchorLines();
        PlaceStone(trialX[i], trialY[i], p);
        int left = Ask(fresh, ThreatQuery::FIVES, q, lists.threatMoves, false);
        TakeBack(trialX[i], trialY[i]);
        if (left == 0) {
            saveX = trialX[i];
            saveY = trialY[i];
            return true;
        }
    }
    return false;
}

// Renju, p white: a move of p that makes a four whose completing square black may not play,
// judged with p's stone in place. Black cannot block it: it wins as an open four does.
bool FindForbiddenFour(int p, ThreatScope& scope, MoveLists& lists, int& moveX, int& moveY) {
    TrustedBoard trusted;
    int q = OtherPlayer(p);
    ThreatList& moves = lists.threatMoves;
    int n = Ask(scope, ThreatQuery::MOVES, p, moves, true);
    for (int i = 0; i < n; i++) {
        const ThreatRecord& r = moves.records[i];
        PlaceStone(r.moveX, r.moveY, p);
        bool forbidden = IsForbidden(r.gainX, r.gainY, q);
        TakeBack(r.moveX, r.moveY);
        if (forbidden) {
            moveX = r.moveX;
            moveY = r.moveY;
            return true;
        }
    }
    return false;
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
            int x, y;
            if (CaroRule(MatchState.rule.load(std::memory_order_relaxed)) &&
                FindCaroSave(p, scope, lists, n, x, y))
                return {THREATS_BLOCK, x, y, 0};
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
    int x, y;
    if (RestrictedPlayer(q) && FindForbiddenFour(p, scope, lists, x, y))
        return {THREATS_OPEN_FOUR, x, y, SCORE_OPEN_FOUR_NOW};
    return {THREATS_OPEN, -1, -1, 0};
}

int BuildMoveList(int p, ThreatScope& scope, MoveLists& lists, int distance, ListNeed need) {
    int q = OtherPlayer(p);
    int n = Ask(scope, ThreatQuery::FOURS, q, lists.threats, false);
    lists.countCut = false;
    lists.fromCandidates = n == 0;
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
