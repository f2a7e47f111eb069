#include "search/threat_answers.h"

#include "core/score.h"
#include "eval/candidates.h"
#include "position/forbidden.h"
#include "position/geometry.h"
#include "position/window.h"

ThreatScope WholeBoardScope(const uint32_t* excluded) {
    return ThreatScope{true, {NO_SQUARE, NO_SQUARE}, {}, {}, excluded};
}

ThreatScope NodeScope(LastStones last) { return ThreatScope{false, last, {}, {}, nullptr}; }

namespace {

[[gnu::always_inline]] inline int AskUnder(Asking& at, Rule rule, Threats what, Player player,
                                           ThreatList& list, bool own) {
    int count = 0;
    ThreatScope& scope = at.scope;
    if (scope.wholeBoard) {
        ThreatTimer timer(at.ctx.stats);
        FindThreats(at.pos, rule, {what, player}, list, count);
        return count;
    }
    Square anchor = own ? scope.last.own : scope.last.opp;
    // Counted for the anchored query and for the scan of the board it falls back to, which adds
    // the time.
    if (WholeBoard(anchor)) at.ctx.stats.threatCalls++;
    ThreatTimer timer(at.ctx.stats);
    FindThreats(at.pos, rule, {what, player, anchor}, list, count,
                own ? &scope.ownLines : &scope.oppLines);
    return count;
}

[[gnu::always_inline]] inline int Ask(Asking& at, Threats what, Player player, ThreatList& list,
                                      bool own) {
    return AskUnder(at, at.pos.GameRule(), what, player, list, own);
}

// A node's own five query that its parent's answer settles, counted as it would count.
inline int AnswerKnown(Asking& at) {
    const ThreatScope& scope = at.scope;
    at.ctx.stats.threatCalls += !scope.wholeBoard && WholeBoard(scope.last.own) ? 2 : 1;
    return 0;
}

// Caro: a square where p's stone leaves none of the opponent's n fives winning, though they have
// no common gain square. Beside the gain squares, a stone just beyond the line a five would
// complete closes that end, and a five closed at both ends wins nothing. Each square is tried by
// asking for the fives again with p's stone in place, on lines read afresh. Rare, so kept out of
// line: the node's own code stays as tight as under the other rules.
[[gnu::noinline, gnu::cold]] bool FindCaroSave(Asking& at, Player p, MoveLists& lists, int n,
                                               Square& save) {
    Position& pos = at.pos;
    Player q = ~p;
    constexpr int MOST = THREAT_LIST_CAPACITY * (1 + 2 * DIRECTION_COUNT);
    Square trial[MOST];
    int trials = 0;
    auto add = [&](Square s) {
        if (!pos.OnBoard(s) || !pos.IsEmpty(s)) return;
        for (int i = 0; i < trials; i++)
            if (trial[i] == s) return;
        trial[trials++] = s;
    };
    auto holdsQ = [&](Square s) { return pos.OnBoard(s) && pos.At(s) == StoneOf(q); };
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
        if (ForbiddenFor(pos, p, trial[i])) continue;
        ThreatScope fresh = at.scope;
        fresh.ownLines = fresh.oppLines = AnchorLines();
        Asking trying{at.ctx, pos, fresh};
        pos.Place(trial[i], p);
        int left = Ask(trying, Threats::FIVES, q, lists.threatMoves, false);
        pos.TakeBack(trial[i]);
        if (left == 0) {
            save = trial[i];
            return true;
        }
    }
    return false;
}

// Renju, p white: a move of p that makes a four whose completing square black may not play,
// judged with p's stone in place. Black cannot block it: it wins as an open four does.
[[gnu::noinline]] bool FindForbiddenFour(Asking& at, Player p, MoveLists& lists, Square& move) {
    Position& pos = at.pos;
    ThreatList& moves = lists.threatMoves;
    int n = Ask(at, Threats::MOVES, p, moves, true);
    for (int i = 0; i < n; i++) {
        const ThreatRecord& r = moves.records[i];
        pos.Place(r.move, p);
        bool forbidden = IsForbidden(pos, ~p, r.gain);
        pos.TakeBack(r.move);
        if (forbidden) {
            move = r.move;
            return true;
        }
    }
    return false;
}

}  // namespace

int AskThreats(Asking& at, Threats what, Player player, ThreatList& list, bool own) {
    return Ask(at, what, player, list, own);
}

namespace {

bool IsExcluded(const ThreatScope& scope, Square s) { return IsExcludedIn(scope.excluded, s); }

// The first of the n records whose gain square the scope leaves open, or nullptr.
template <bool EXCLUDING>
const ThreatRecord* FirstAllowedGain(const ThreatScope& scope, const ThreatList& list, int n) {
    for (int i = 0; i < n; i++)
        if (!EXCLUDING || !IsExcluded(scope, list.records[i].gain)) return &list.records[i];
    return nullptr;
}

// The forced answers, in the order AnswerThreats gives them. EXCLUDING: an analysis's root that
// leaves squares out passes over an answer on one of them, and where every one is excluded
// nothing is forced and the search weighs the rest; compiled apart, so that a node's own path
// stays as tight as it is without exclusions.
template <bool EXCLUDING>
ThreatAnswer AnswerLadder(Asking& at, Player p, MoveLists& lists) {
    const ThreatScope& scope = at.scope;
    auto allowed = [&](Square s) { return !EXCLUDING || !IsExcluded(scope, s); };
    Player q = ~p;
    Rule rule = at.pos.GameRule();

    // Under caro a stone can turn a line of the other player's into a five that wins, so only
    // the other rules may count on the parent.
    int n = scope.last.quietRule == int64_t(rule)
                ? AnswerKnown(at)
                : AskUnder(at, rule, Threats::FIVES, p, lists.threats, true);
    if (const ThreatRecord* five = FirstAllowedGain<EXCLUDING>(scope, lists.threats, n))
        return {THREATS_FIVE, five->gain, SCORE_FIVE_NOW};

    n = AskUnder(at, rule, Threats::FIVES, q, lists.threats, false);
    if (n > 0) {
        Square blocks[MAX_REPLY_SQUARES];
        int blockCount = 0;
        if (n == 1) {
            blocks[0] = lists.threats.records[0].replies[0];
            blockCount = 1;
        } else if (!FindCommonReplies(lists.threats, n, blocks, blockCount)) {
            Square save;
            if (IsCaro(rule) && FindCaroSave(at, p, lists, n, save) && allowed(save))
                return {THREATS_BLOCK, save, 0};
        }
        // Renju: a block black may not play is no block.
        for (int i = 0; i < blockCount; i++)
            if (allowed(blocks[i]) && !ForbiddenFor(at.pos, p, blocks[i]))
                return {THREATS_BLOCK, blocks[i], 0};
        for (int i = 0; i < n; i++)
            if (allowed(lists.threats.records[i].replies[0]))
                return {THREATS_TWO_FIVES, lists.threats.records[i].replies[0], SCORE_TWO_FIVES};
        return {THREATS_OPEN, NO_SQUARE, 0};
    }

    n = AskUnder(at, rule, Threats::FOURS, p, lists.threats, true);
    if (const ThreatRecord* four = FirstAllowedGain<EXCLUDING>(scope, lists.threats, n))
        return {THREATS_OPEN_FOUR, four->gain, SCORE_OPEN_FOUR_NOW};
    Square four;
    if (IsRestricted(at.pos, q) && FindForbiddenFour(at, p, lists, four) && allowed(four))
        return {THREATS_OPEN_FOUR, four, SCORE_OPEN_FOUR_NOW};
    return {THREATS_OPEN, NO_SQUARE, 0, EXCLUDING || IsCaro(rule) ? NOT_QUIET : int64_t(rule)};
}

[[gnu::noinline, gnu::cold]] ThreatAnswer AnswerWithExclusions(Asking& at, Player p,
                                                               MoveLists& lists) {
    return AnswerLadder<true>(at, p, lists);
}

}  // namespace

ThreatAnswer AnswerThreats(Asking& at, Player p, MoveLists& lists) {
    if (at.scope.excluded) return AnswerWithExclusions(at, p, lists);
    return AnswerLadder<false>(at, p, lists);
}

int BuildMoveList(Asking& at, Player p, MoveLists& lists, ListRequest request) {
    Player q = ~p;
    int n = Ask(at, Threats::FOURS, q, lists.threats, false);
    lists.countCut = false;
    lists.fromCandidates = n == 0;
    if (n == 0) {
        CandidateTimer timer(at.ctx.stats);
        request.excluded = at.scope.excluded;
        int count = ListCandidates(at.pos, p, request, at.ctx.hints, lists.moves);
        lists.countCut = request.need != ListNeed::WHOLE && count == FIRST_CANDIDATES;
        return count;
    }

    bool common = false;
    if (n >= 2) {
        int commonCount = 0;
        common = FindCommonReplies(lists.threats, n, lists.moves, commonCount);
    }
    int threatMoves = Ask(at, Threats::MOVES, p, lists.threatMoves, true);
    int candidates =
        CollectMoveSquares(lists.candidates, lists.threatMoves, threatMoves, SQUARE_LIST_CAPACITY);
    // Answers are worth trying only when one square meets every threat.
    if (n == 1 || common)
        candidates += CollectReplySquares(lists.candidates + candidates, lists.threats, n,
                                          SQUARE_LIST_CAPACITY - candidates);
    if (at.scope.excluded) {
        int kept = 0;
        for (int i = 0; i < candidates; i++)
            if (!IsExcluded(at.scope, lists.candidates[i]))
                lists.candidates[kept++] = lists.candidates[i];
        candidates = kept;
    }
    int moves;
    {
        CandidateTimer timer(at.ctx.stats);
        moves = RankMoves(at.pos, p, lists.candidates, candidates, lists.moves);
    }
    // Nothing meets every threat, or (renju) black may play none of the squares that would.
    if (moves == 0) return -1;
    return moves;
}
