#include "engine/analysis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/match.h"
#include "core/output.h"
#include "core/score.h"
#include "engine/answer.h"
#include "engine/report.h"
#include "engine/time_share.h"
#include "eval/candidates.h"
#include "platform/platform.h"
#include "position/forbidden.h"
#include "search/root.h"
#include "search/time_limit.h"
#include "threats/finder.h"

namespace {

// Balancing moves are looked for near the stones, as the swap2 pairs are.
constexpr int BALANCE_DISTANCE = 2;
// Balance two weighs the best reply to each first stone, then the next best, up to
// BALANCE_TWO_REPLIES, for the few first stones whose pair with the reply before lies nearest the
// target: worse replies reach values the best ones do not.
constexpr int BALANCE_TWO_REPLIES = 4;
constexpr int BALANCE_TWO_FURTHER = 4;

// Balance two's first stones: the best candidates, and a few weaker near squares spread over the
// board, since the best stones with the best replies reach only values near the position's own.
constexpr int BALANCE_TWO_WEAKER = 6;
constexpr int BALANCE_TWO_FIRSTS = CANDIDATE_COUNT + BALANCE_TWO_WEAKER;

// The rounds of the unlimited level deepen as the root search does.
constexpr int FIRST_ROUND_DEPTH = 6;
constexpr int ROUND_STEP = 2;

// Forced moves an analysis plays through to value a position.
constexpr int FORCED_STEPS = 6;

bool CompletesFive(const Position& pos, Player p, Square s) {
    ThreatList list;
    int count = 0;
    FindThreats(pos, {Threats::FIVES, p, s}, list, count);
    for (int i = 0; i < count; i++)
        if (list.records[i].gain == s) return true;
    return false;
}

bool MayPlay(const SearchContext& ctx, const Position& pos, Square s) {
    return pos.OnBoard(s) && pos.IsEmpty(s) && !IsExcludedIn(ctx.excluded, s) &&
           !ForbiddenFor(pos, Player::ENGINE, s);
}

// The square nearest the centre the engine may play and no analysis left out; false when none.
bool NearestAllowed(const SearchContext& ctx, const Position& pos, Square& nearest) {
    return NearestToCentre(pos, nearest, [&](Square s) { return MayPlay(ctx, pos, s); });
}

// The value of the game's position for `side`, to move, and its best square, its line in the
// context's `line`. The root values a
// forced block 0 and a lone candidate not at all: an analysis plays it and values what follows
// from the other side, for up to FORCED_STEPS such moves, within the same share of the time.
Value SearchValue(SearchContext& ctx, Game& game, Player side, Square& move, int depth,
                  int steps = 0) {
    Position& pos = game.Board();
    move = NO_SQUARE;
    game.PrepareSearch(side);
    uint64_t start = TickMs();
    Value value = SearchRoot(ctx, pos, side, move, depth);
    bool forced = ctx.depthReached == 0 && (value == 0 || value == SCORE_NONE) &&
                  ctx.stop.load() == 0 && pos.OnBoard(move) && pos.IsEmpty(move);
    if (forced && steps < FORCED_STEPS) {
        ctx.timeCap -= static_cast<double>(TickMs() - start);
        // What an analysis leaves out is the first side's to play, not the other's.
        bool excluding = ctx.anyExcluded;
        ctx.anyExcluded = false;
        pos.Place(move, side);
        Square answer;
        value = -SearchValue(ctx, game, ~side, answer, depth, steps + 1);
        pos.TakeBack(move);
        PrincipalLine rest = ctx.line;
        ctx.line.SetThrough(move, rest);
        ctx.anyExcluded = excluding;
        game.PrepareSearch(side);
    }
    // Beyond them the sides count as even.
    return value == SCORE_NONE ? 0 : value;
}

// The value for the engine's side of its move on s, searched from the side that answers it, and
// that side's answer; the context's `line` starts with s.
Value MoveValue(SearchContext& ctx, Game& game, Square s, int depth, Square& reply) {
    Position& pos = game.Board();
    reply = NO_SQUARE;
    if (CompletesFive(pos, Player::ENGINE, s)) {
        ctx.line.SetMove(s);
        return SCORE_FIVE_NOW;
    }
    pos.Place(s, Player::ENGINE);
    Value value = -SearchValue(ctx, game, Player::OPPONENT, reply, depth);
    pos.TakeBack(s);
    PrincipalLine rest = ctx.line;
    ctx.line.SetThrough(s, rest);
    return value;
}

int64_t Gap(Value value, int target) { return std::llabs(int64_t(value) - target); }

int Candidates(SearchContext& ctx, Position& board, Player p, Square* out) {
    CandidateTimer timer(ctx.stats);
    return ListCandidates(board, p, {BALANCE_DISTANCE}, ctx.hints, out);
}

// Up to BALANCE_TWO_WEAKER empty squares within BALANCE_DISTANCE of a stone that the engine may
// play, none of the n listed and none completing five, spaced evenly in scan order; the count.
int WeakerFirsts(const SearchContext& ctx, const Position& pos, const Square* listed, int n,
                 Square* out) {
    Square near[SQUARE_COUNT];
    int count = 0;
    for (int x = 0; x < pos.Width(); x++)
        for (int y = 0; y < pos.Height(); y++) {
            Square s{x, y};
            if (!MayPlay(ctx, pos, s) || std::find(listed, listed + n, s) != listed + n ||
                CompletesFive(pos, Player::ENGINE, s))
                continue;
            bool close = false;
            for (int dx = -BALANCE_DISTANCE; dx <= BALANCE_DISTANCE && !close; dx++)
                for (int dy = -BALANCE_DISTANCE; dy <= BALANCE_DISTANCE && !close; dy++) {
                    Square t{x + dx, y + dy};
                    close = pos.OnBoard(t) && !pos.IsEmpty(t);
                }
            if (close) near[count++] = s;
        }
    int taken = std::min(count, BALANCE_TWO_WEAKER);
    for (int i = 0; i < taken; i++) out[i] = near[(2 * i + 1) * count / (2 * taken)];
    return taken;
}

void ClearExcluded(SearchContext& ctx) {
    ctx.anyExcluded = false;
    for (uint32_t& column : ctx.excluded) column = 0;
}

// How an analysis spends its turn. On a timed level its searches share the turn's time, each
// deepening as far as its share allows, as the swap2 answers do: one round. With no time limit
// (a GUI's unlimited level) one search would take it all, so the analysis goes in rounds, every
// search of a round to the round's depth before the next round goes deeper, and a stop answers
// from what each candidate was last worth. An analysis of many searches goes in rounds on a timed
// level too (`timed`), as deep as the turn's time lets every search go, the last round cut by it:
// in one round each search's share of the time would be short, and the candidates' values would
// come from different depths.
class Rounds {
public:
    explicit Rounds(SearchContext& ctx, bool timed = false)
        : ctx(ctx),
          time(ctx),
          timed(timed && !std::isinf(TurnTimeLimit(ctx.limits))),
          deepening(timed || std::isinf(TurnTimeLimit(ctx.limits))) {
        depth = deepening ? std::min(FIRST_ROUND_DEPTH, SearchDepth()) : SearchDepth();
    }

    // Before each round, with the searches it plans.
    void Begin(int searches) {
        time.Plan(searches);
        round++;
        reachedDepth = false;
    }
    // More searches for the round under way; fewer with a negative count.
    void Plan(int searches) { time.Plan(searches); }

    // Before each search: false when the answer must come from what was weighed.
    bool Next() { return !ended && time.Next(); }

    // After each search: whether its value stands. A search cut off, by a stop or by its own
    // limit, stands only in the first round, where it is the candidate's only value; after that
    // the candidate keeps the value of the round before, and no round follows.
    bool Done() {
        time.Done();
        bool stopped = StopRequested.load() != 0;
        bool cut = stopped || ctx.stop.load() != 0;
        if (ctx.depthReached >= depth) reachedDepth = true;
        if (stopped || (cut && round > 1)) ended = true;
        if (cut) anyCut = true;
        return !cut || round == 1;
    }

    // After a round: whether a deeper one follows. Not when some search was cut off, since a
    // deeper one would be too, nor when no search reached the round's depth: every search ended
    // by itself, and a deeper round would find the same.
    bool Deeper() {
        if (!deepening || ended || anyCut || !reachedDepth || depth + ROUND_STEP > SearchDepth())
            return false;
        depth += ROUND_STEP;
        return true;
    }

    int Depth() const { return depth; }
    int Round() const { return round; }
    bool Timed() const { return timed; }
    // Some search was cut off: the last round, when rounds are done.
    bool Cut() const { return anyCut; }

private:
    SearchContext& ctx;
    TimeShare time;
    bool timed;
    bool deepening;
    int depth;
    int round = 0;
    bool reachedDepth = false;
    bool anyCut = false;
    bool ended = false;
};

// With the thinking shown, the GUI's realtime lines tell of the analysis's candidates as they are
// weighed and of the answer as it stands, with the line its search found, not of the moves inside
// each candidate's search, which would mark another side's squares; the DEBUG lines stay the
// searches' own.
class AnalysisLines : public SearchReporter {
public:
    // For `candidates` candidates on `board`, each with its line.
    AnalysisLines(SearchContext& ctx, const Position& board, int candidates)
        : ctx(ctx), board(board), saved(ctx.reporter), shown(saved && MatchState.realtime.load()) {
        if (!shown) return;
        ctx.reporter = this;
        lines.resize(candidates);
    }
    ~AnalysisLines() override { ctx.reporter = saved; }
    AnalysisLines(const AnalysisLines&) = delete;
    AnalysisLines& operator=(const AnalysisLines&) = delete;

    void IterationStarted(int depth) override { debug.IterationStarted(depth); }
    void NoMoves() override { debug.NoMoves(); }
    void OneMove(Square move) override { debug.OneMove(move); }
    void MoveSearched(Square move, Value value) override { debug.MoveSearched(move, value); }
    void TimedOut() override { debug.TimedOut(); }
    void IterationCompleted(int64_t nodes) override { debug.IterationCompleted(nodes); }
    void Speed(int nodesPerSecond) override { debug.Speed(nodesPerSecond); }
    void NoTimeForNext() override { debug.NoTimeForNext(); }
    bool WantsLines() override { return shown; }

    void RoundStarted(int depth) {
        if (shown) realtime.IterationStarted(depth);
    }
    void Weighing(Square candidate) {
        if (shown) realtime.MoveStarted(candidate);
    }
    void Weighed(Square candidate, Value value) {
        if (shown) realtime.MoveSearched(candidate, value);
    }
    // The line of the search that weighed the i-th candidate, kept with its value.
    void Keep(int i) {
        if (shown) lines[i] = ctx.line;
    }
    // The answer as it stands, the i-th candidate with its line, told when it changes.
    void Answer(int i, Square move, Value value) {
        if (!shown || (move == told && value == toldValue)) return;
        told = move;
        toldValue = value;
        realtime.NewBest(move, value);
        const PrincipalLine& line = lines[i];
        if (line.length > 0)
            realtime.BestLine(line.moves, line.length, board.Width(), board.Height());
    }

private:
    SearchContext& ctx;
    const Position& board;
    SearchReporter* saved;
    bool shown;
    DebugLines debug;
    RealtimeLines realtime;
    std::vector<PrincipalLine> lines;
    Square told = NO_SQUARE;
    Value toldValue = 0;
};

// A candidate's value as it was last weighed, and the depth it was weighed at.
struct Weighed {
    Value value = 0;
    int depth = 0;
    bool weighed = false;

    // Whether the value was kept: a value that does not stand replaces none.
    bool Keep(Value v, int d, bool stands) {
        if (!stands && weighed) return false;
        value = v;
        depth = d;
        weighed = true;
        return true;
    }
};

// Of n candidates, the weighed one whose value lies nearest the target, the first among equals;
// -1 when none was weighed.
int Nearest(const Weighed* values, int n, int target) {
    int best = -1;
    for (int i = 0; i < n; i++)
        if (values[i].weighed &&
            (best < 0 || Gap(values[i].value, target) < Gap(values[best].value, target)))
            best = i;
    return best;
}

struct Listed {
    Square move;
    Value value;
    int depth;
};

// The next best move, those listed before it left out: false when no square is left. A forced
// answer counts as one of them.
bool NextBest(SearchContext& ctx, Game& game, Rounds& rounds, int rank, Listed& out, bool& stands) {
    const Position& board = game.Board();
    ctx.anyExcluded = rank > 0;
    Square move = NO_SQUARE;
    Value value = SearchValue(ctx, game, Player::ENGINE, move, rounds.Depth());
    int depth = ctx.depthReached;
    stands = rounds.Done();
    if (!MayPlay(ctx, board, move)) {
        // Nothing the search weighed is left: the nearest square, valued on its own.
        if (!NearestAllowed(ctx, board, move)) return false;
        rounds.Plan(1);
        if (rounds.Next()) {
            Square reply;
            ctx.anyExcluded = false;
            value = MoveValue(ctx, game, move, rounds.Depth(), reply);
            depth = ctx.depthReached;
            stands = rounds.Done() && stands;
        } else {
            value = 0;
            depth = 0;
        }
    }
    out = {move, value, depth};
    ctx.excluded[move.x] |= 1u << move.y;
    return true;
}

}  // namespace

void AnswerBestMoves(SearchContext& ctx, Game& game, int count) {
    AnalysisLines lines(ctx, game.Board(), 1);
    Rounds rounds(ctx);
    // The deepest chain of best moves that every search completed, and the one under way: each
    // round lists them afresh, since a deeper look changes which are left out.
    std::vector<Listed> last, current;
    bool roundComplete = false;
    do {
        rounds.Begin(count);
        lines.RoundStarted(rounds.Depth());
        ClearExcluded(ctx);
        current.clear();
        roundComplete = false;
        for (int i = 0; i < count; i++) {
            if (!rounds.Next()) break;
            Listed listed;
            bool stands;
            if (!NextBest(ctx, game, rounds, i, listed, stands)) {
                roundComplete = true;
                break;
            }
            if (!stands) break;
            current.push_back(listed);
            lines.Weighing(listed.move);
            lines.Weighed(listed.move, listed.value);
            if (i == 0) {
                lines.Keep(0);
                lines.Answer(0, listed.move, listed.value);
            }
            if (i == count - 1) roundComplete = true;
        }
        if (!roundComplete) break;
        last = current;
    } while (rounds.Deeper());
    ClearExcluded(ctx);

    // A round cut short: its moves, then those of the last whole round it has not listed.
    std::vector<Listed> answer = current;
    if (!roundComplete)
        for (const Listed& earlier : last) {
            if (int(answer.size()) >= count) break;
            bool listed = false;
            for (const Listed& now : answer) listed = listed || now.move == earlier.move;
            if (!listed) answer.push_back(earlier);
        }
    if (answer.empty()) {
        WriteLine("ERROR no square to play");
        return;
    }
    for (size_t i = 0; i < answer.size(); i++)
        WriteLine("MESSAGE nbest %d: %d,%d value %d depth %d", int(i) + 1, answer[i].move.x,
                  answer[i].move.y, answer[i].value, answer[i].depth);
    PlayAnswer(game, answer[0].move);
}

void AnswerBalanceOne(SearchContext& ctx, Game& game, int target) {
    AnalysisLines lines(ctx, game.Board(), CANDIDATE_COUNT);
    Position& board = game.Board();
    game.PrepareSearch(Player::ENGINE);
    Square moves[CANDIDATE_COUNT];
    int n = Candidates(ctx, board, Player::ENGINE, moves);
    if (n == 0 && NearestAllowed(ctx, board, moves[0])) n = 1;
    if (n == 0) {
        WriteLine("ERROR no square to play");
        return;
    }
    Weighed values[CANDIDATE_COUNT];
    Rounds rounds(ctx);
    do {
        rounds.Begin(n);
        lines.RoundStarted(rounds.Depth());
        for (int i = 0; i < n && rounds.Next(); i++) {
            lines.Weighing(moves[i]);
            Square reply;
            Value value = MoveValue(ctx, game, moves[i], rounds.Depth(), reply);
            if (values[i].Keep(value, ctx.depthReached, rounds.Done())) lines.Keep(i);
            lines.Weighed(moves[i], value);
            int best = Nearest(values, n, target);
            lines.Answer(best, moves[best], values[best].value);
        }
    } while (rounds.Deeper());
    for (int i = 0; i < n; i++)
        if (values[i].weighed)
            WriteLine("MESSAGE balance %d,%d value %d", moves[i].x, moves[i].y, values[i].value);
    // The first candidate when none was weighed.
    Square best = moves[std::max(Nearest(values, n, target), 0)];
    PlayAnswer(game, best);
}

void AnswerBalanceTwo(SearchContext& ctx, Game& game, int target) {
    AnalysisLines lines(ctx, game.Board(), BALANCE_TWO_FIRSTS * BALANCE_TWO_REPLIES);
    Position& board = game.Board();
    game.PrepareSearch(Player::ENGINE);
    Square firsts[BALANCE_TWO_FIRSTS];
    int candidates = Candidates(ctx, board, Player::ENGINE, firsts);
    // A first stone that completes five ends the game: the second would not be played.
    int n = 0;
    for (int i = 0; i < candidates; i++)
        if (!CompletesFive(board, Player::ENGINE, firsts[i])) firsts[n++] = firsts[i];
    if (n == 0 && candidates > 0) n = 1;
    n += WeakerFirsts(ctx, board, firsts, n, firsts + n);
    // An empty board: the first stone nearest the centre.
    if (n == 0 && NearestAllowed(ctx, board, firsts[0])) n = 1;
    if (n == 0) {
        WriteLine("ERROR no two squares to play");
        return;
    }

    // Each first stone with the other side's best reply, and for a few the next best.
    constexpr int REPLIES = BALANCE_TWO_REPLIES;
    Square replies[BALANCE_TWO_FIRSTS][REPLIES];
    Weighed values[BALANCE_TWO_FIRSTS][REPLIES];
    Weighed thisRound[BALANCE_TWO_FIRSTS][REPLIES];
    int weighedIn[BALANCE_TWO_FIRSTS][REPLIES] = {};
    // The reply to the f-th first stone that a search for its side chooses, its best (k = 0) or
    // the next with the k before it left out, then the pair's value, searched from the engine's
    // side as its turn would be. A worse reply that loses is no reply while the best does not;
    // nor is a square the search did not name.
    auto weighPair = [&](int f, int k, Rounds& rounds) {
        Square first = firsts[f];
        lines.Weighing(first);
        ctx.anyExcluded = k > 0;
        Square reply = NO_SQUARE;
        Value value = MoveValue(ctx, game, first, rounds.Depth(), reply);
        ctx.anyExcluded = false;
        int depth = ctx.depthReached;
        bool stands = rounds.Done();
        board.Place(first, Player::ENGINE);
        bool real = board.OnBoard(reply) && board.IsEmpty(reply) &&
                    !(k > 0 && (IsExcludedIn(ctx.excluded, reply) || value > SCORE_DECISIVE));
        if (!real) {
            rounds.Plan(-1);
        } else if (CompletesFive(board, Player::OPPONENT, reply)) {
            rounds.Plan(-1);
            value = -SCORE_FIVE_NOW;
        } else if (rounds.Next()) {
            board.Place(reply, Player::OPPONENT);
            Square move;
            value = SearchValue(ctx, game, Player::ENGINE, move, rounds.Depth());
            depth = ctx.depthReached;
            stands = rounds.Done() && stands;
            board.TakeBack(reply);
            PrincipalLine rest = ctx.line;
            ctx.line.SetThrough(reply, rest);
            rest = ctx.line;
            ctx.line.SetThrough(first, rest);
            if (k > 0 && value > SCORE_DECISIVE) real = false;
        }
        board.TakeBack(first);
        lines.Weighed(first, value);
        if (!real) return;
        if (values[f][k].Keep(value, depth, stands)) {
            replies[f][k] = reply;
            weighedIn[f][k] = rounds.Round();
            lines.Keep(f * REPLIES + k);
        }
        thisRound[f][k] = {value, depth, true};
    };
    Rounds rounds(ctx, true);
    // A further reply weighed in an earlier round may have become a better one since. On a timed
    // level a pair left out of the last round, no longer among the nearest, keeps a shallow value
    // that a deeper look would move: it no longer counts, unless the time cut that round short.
    int counted = 0;
    auto counts = [&](int f, int k) {
        if (!values[f][k].weighed || weighedIn[f][k] < counted) return false;
        for (int j = 0; j < k; j++)
            if (values[f][j].weighed && replies[f][j] == replies[f][k]) return false;
        return true;
    };
    auto tellAnswer = [&]() {
        int bestF = -1, bestK = 0;
        for (int f = 0; f < n; f++)
            for (int k = 0; k < REPLIES; k++)
                if (counts(f, k) && (bestF < 0 || Gap(values[f][k].value, target) <
                                                      Gap(values[bestF][bestK].value, target))) {
                    bestF = f;
                    bestK = k;
                }
        if (bestF >= 0)
            lines.Answer(bestF * REPLIES + bestK, firsts[bestF], values[bestF][bestK].value);
    };

    int further = std::min(n, BALANCE_TWO_FURTHER);
    do {
        rounds.Begin(2 * (n + (REPLIES - 1) * further));
        if (rounds.Timed()) counted = rounds.Round() - 1;
        lines.RoundStarted(rounds.Depth());
        for (auto& pairs : thisRound)
            for (Weighed& w : pairs) w = {};
        int f = 0;
        for (; f < n && rounds.Next(); f++) {
            weighPair(f, 0, rounds);
            tellAnswer();
        }
        for (int k = 1; k < REPLIES && f == n; k++) {
            // The first stones whose reply before lies nearest the target, where that reply does
            // not lose: their next replies, those before left out.
            int order[BALANCE_TWO_FIRSTS], eligible = 0;
            for (int i = 0; i < n; i++)
                if (thisRound[i][k - 1].weighed && thisRound[i][k - 1].value < SCORE_DECISIVE)
                    order[eligible++] = i;
            std::stable_sort(order, order + eligible, [&](int a, int b) {
                return Gap(thisRound[a][k - 1].value, target) <
                       Gap(thisRound[b][k - 1].value, target);
            });
            int planned = std::min(eligible, further);
            rounds.Plan(2 * (planned - further));
            for (int i = 0; i < planned && rounds.Next(); i++) {
                int g = order[i];
                ClearExcluded(ctx);
                for (int j = 0; j < k; j++) ctx.excluded[replies[g][j].x] |= 1u << replies[g][j].y;
                weighPair(g, k, rounds);
                tellAnswer();
            }
        }
        ClearExcluded(ctx);
    } while (rounds.Deeper());
    ClearExcluded(ctx);
    if (rounds.Timed()) counted = rounds.Round() - (rounds.Cut() ? 1 : 0);

    int bestF = 0, bestK = 0;
    bool any = false;
    for (int f = 0; f < n; f++)
        for (int k = 0; k < REPLIES; k++) {
            if (!counts(f, k)) continue;
            WriteLine("MESSAGE balance %d,%d %d,%d value %d", firsts[f].x, firsts[f].y,
                      replies[f][k].x, replies[f][k].y, values[f][k].value);
            if (!any || Gap(values[f][k].value, target) < Gap(values[bestF][bestK].value, target)) {
                bestF = f;
                bestK = k;
                any = true;
            }
        }
    Square first = firsts[bestF], reply;
    if (any) {
        reply = replies[bestF][bestK];
    } else {
        // Nothing weighed, or no reply the search found: the square nearest the centre.
        board.Place(first, Player::ENGINE);
        bool onlyForbidden;
        reply = FallbackSquare(board, Player::OPPONENT, onlyForbidden);
        bool free = board.OnBoard(reply) && board.IsEmpty(reply);
        board.TakeBack(first);
        if (!free) {
            WriteLine("ERROR no two squares to play");
            return;
        }
    }
    PlayAnswer(game, first, reply);
}
