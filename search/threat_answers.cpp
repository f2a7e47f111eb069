#include "search/threat_answers.h"

#include "core/match.h"
#include "core/score.h"
#include "eval/candidates.h"
#include "position/forbidden.h"
#include "position/geometry.h"
#include "position/tracked_board.h"
#include "position/window.h"

ThreatScope WholeBoardScope() { return ThreatScope{true, NO_SQUARE, NO_SQUARE, {}, {}}; }

ThreatScope NodeScope(Square own, Square opp) { return ThreatScope{false, own, opp, {}, {}}; }

namespace {

// One query of `player`'s threats in the scope, into `list` from its start; returns the count.
int Ask(ThreatScope& scope, ThreatQuery query, int player, ThreatList& list, bool own) {
    int count = 0;
    if (scope.wholeBoard) {
        RunQuery(query, player, list, count);
    } else if (own) {
        RunQueryNear(query, player, scope.own, list, count, &scope.ownLines);
    } else {
        RunQueryNear(query, player, scope.opp, list, count, &scope.oppLines);
    }
    return count;
}

// Caro: a square where p's stone leaves none of the opponent's n fives winning, though they have
// no common gain square. Beside the gain squares, a stone just beyond the line a five would
// complete closes that end, and a five closed at both ends wins nothing. Each square is tried by
// asking for the fives again with p's stone in place, on lines read afresh. Rare, so kept out of
// line: the node's own code stays as tight as under the other rules.
[[gnu::noinline, gnu::cold]] bool FindCaroSave(int p, ThreatScope& scope, MoveLists& lists, int n,
                                               Square& save) {
    TrustedBoard trusted;
    int q = OtherPlayer(p);
    constexpr int MOST = THREAT_LIST_CAPACITY * (1 + 2 * DIRECTION_COUNT);
    Square trial[MOST];
    int trials = 0;
    auto add = [&](Square s) {
        if (!OnBoard(s) || Board[s.x][s.y] != CELL_EMPTY) return;
        for (int i = 0; i < trials; i++)
            if (trial[i] == s) return;
        trial[trials++] = s;
    };
    auto holdsQ = [&](Square s) { return OnBoard(s) && Board[s.x][s.y] == q; };
    for (int i = 0; i < n; i++) {
        Square gain = lists.threats.records[i].gain;
        add(gain);
        for (const LineStep& step : LINE_STEPS) {
            int ahead = 1, behind = 1;
            while (holdsQ(Along(gain, step, ahead))) ahead++;
            while (holdsQ(Along(gain, step, -behind))) behind++;
            if (ahead + behind < WINDOW_LENGTH + 1) continue;  // no five along this line
            add(Along(gain, step, ahead));
            add(Along(gain, step, -behind));
        }
    }
    for (int i = 0; i < trials; i++) {
        if (ForbiddenFor(p, trial[i])) continue;
        ThreatScope fresh = scope;
        fresh.ownLines = fresh.oppLines = AnchorLines();
        PlaceStone(trial[i], p);
        int left = Ask(fresh, ThreatQuery::FIVES, q, lists.threatMoves, false);
        TakeBack(trial[i]);
        if (left == 0) {
            save = trial[i];
            return true;
        }
    }
    return false;
}

// Renju, p white: a move of p that makes a four whose completing square black may not play,
// judged with p's stone in place. Black cannot block it: it wins as an open four does.
[[gnu::noinline]] bool FindForbiddenFour(int p, ThreatScope& scope, MoveLists& lists,
                                         Square& move) {
    TrustedBoard trusted;
    int q = OtherPlayer(p);
    ThreatList& moves = lists.threatMoves;
    int n = Ask(scope, ThreatQuery::MOVES, p, moves, true);
    for (int i = 0; i < n; i++) {
        const ThreatRecord& r = moves.records[i];
        PlaceStone(r.move, p);
        bool forbidden = IsForbidden(r.gain, q);
        TakeBack(r.move);
        if (forbidden) {
            move = r.move;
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
    if (n > 0) return {THREATS_FIVE, first.gain, SCORE_FIVE_NOW};

    n = Ask(scope, ThreatQuery::FIVES, q, lists.threats, false);
    if (n > 0) {
        ThreatAnswer lost{THREATS_TWO_FIVES, first.replies[0], SCORE_TWO_FIVES};
        Square blocks[MAX_REPLY_SQUARES];
        int blockCount = 0;
        if (n == 1) {
            blocks[0] = first.replies[0];
            blockCount = 1;
        } else if (!FindCommonReplies(lists.threats, n, blocks, blockCount)) {
            Square save;
            if (CaroRule(MatchState.rule.load(std::memory_order_relaxed)) &&
                FindCaroSave(p, scope, lists, n, save))
                return {THREATS_BLOCK, save, 0};
            return lost;
        }
        // Renju: a block black may not play is no block.
        for (int i = 0; i < blockCount; i++)
            if (!ForbiddenFor(p, blocks[i])) return {THREATS_BLOCK, blocks[i], 0};
        return lost;
    }

    n = Ask(scope, ThreatQuery::FOURS, p, lists.threats, true);
    if (n > 0) return {THREATS_OPEN_FOUR, first.gain, SCORE_OPEN_FOUR_NOW};
    Square four;
    if (RestrictedPlayer(q) && FindForbiddenFour(p, scope, lists, four))
        return {THREATS_OPEN_FOUR, four, SCORE_OPEN_FOUR_NOW};
    return {THREATS_OPEN, NO_SQUARE, 0};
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
            return GenerateCandidates(lists.moves, p, distance);
        case ListNeed::FIRST:
            count = GenerateFirstCandidates(lists.moves, p, distance);
            break;
        default:
            count = GenerateBestCandidate(lists.moves, p, distance, FIRST_CANDIDATES);
            break;
        }
        lists.countCut = count == FIRST_CANDIDATES;
        return count;
    }

    bool common = false;
    if (n >= 2) {
        int commonCount = 0;
        common = FindCommonReplies(lists.threats, n, lists.moves, commonCount);
    }
    int threatMoves = Ask(scope, ThreatQuery::MOVES, p, lists.threatMoves, true);
    int candidates =
        CollectMoveSquares(lists.candidates, lists.threatMoves, threatMoves, SQUARE_LIST_CAPACITY);
    // Answers are worth trying only when one square meets every threat.
    if (n == 1 || common)
        candidates += CollectReplySquares(lists.candidates + candidates, lists.threats, n,
                                          SQUARE_LIST_CAPACITY - candidates);
    int moves = RankMoves(lists.moves, p, lists.candidates, candidates);
    // Nothing meets every threat, or (renju) black may play none of the squares that would.
    if (moves == 0) return -1;
    return moves;
}
