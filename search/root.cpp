#include "search/root.h"

#include <climits>

#include "platform/platform.h"
#include "position/forbidden.h"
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

SearchReporter& ReporterOf(SearchContext& ctx) {
    static SearchReporter silent;  // tells nothing, holds nothing
    return ctx.reporter ? *ctx.reporter : silent;
}

// Keeps the list sorted by score, highest first; a new entry goes after all equal scores so
// that equal moves keep the order in which they were searched.
void InsertNext(SearchContext& ctx, Square move, Value score) {
    if (ctx.nextCount >= NEXT_LIST_CAPACITY) return;
    int at = ctx.nextCount;
    while (at > 0 && ctx.next[at - 1].score < score) {
        ctx.next[at] = ctx.next[at - 1];
        at--;
    }
    ctx.next[at] = {move, score};
    ctx.nextCount++;
}

// A new best root move: its line, through the node below it where the search keeps lines.
void TellLine(SearchContext& ctx, const Position& pos, Square move) {
    if (ctx.keepLines)
        ctx.line.SetThrough(move, ctx.lines[0]);
    else
        ctx.line.SetMove(move);
    ReporterOf(ctx).BestLine(ctx.line.moves, ctx.line.length, pos.Width(), pos.Height());
}

// The move chosen: the line last told, unless it was chosen otherwise (a forced answer, a single
// move, a time out), when the move alone is told.
void FinishLine(SearchContext& ctx, const Position& pos, Square move) {
    if (ctx.line.length > 0 && ctx.line.moves[0] == move) return;
    ctx.line.SetMove(move);
    ReporterOf(ctx).BestLine(ctx.line.moves, ctx.line.length, pos.Width(), pos.Height());
}

int SpeedFigure(const SearchContext& ctx) {
    uint64_t elapsed = TickMs() - ctx.stats.startTick;
    // Within the first millisecond the rate is taken over one millisecond.
    double speed = ctx.stats.nodeCount * 1000.0 / static_cast<double>(elapsed ? elapsed : 1);
    return speed >= INT_MAX ? INT_MAX : static_cast<int>(speed);
}

// Where the deepening stands: the move and score to return if it ends now.
struct Deepening {
    SearchContext& ctx;
    Position& pos;
    Player side;  // who the search is for, to move at the root
    Square& move;
    ThreatAnswer answer;        // the root's threat checks, which left the moves open
    Value result = SCORE_NONE;  // the best score of the last completed iteration
    int moves = 0;
};

// Searches every root move at `depth`. Returns true when the iteration completed without
// deciding the search, so that a deeper one may follow.
bool SearchIteration(Deepening& run, int depth) {
    SearchContext& ctx = run.ctx;
    SearchReporter& reporter = ReporterOf(ctx);
    MoveLists& lists = ctx.root;
    int childDepth = depth - 1;
    ctx.nextCount = 0;
    Value best = SCORE_NONE;
    Square bestMove = NO_SQUARE;
    for (int i = 0; i < run.moves && (i < ROOT_MOVES || best < -SCORE_DECISIVE); i++) {
        Square move = lists.moves[i];
        reporter.MoveStarted(move);
        run.pos.Place(move, run.side);
        Value r = AlphaBeta(ctx, run.pos, ~run.side, childDepth, SCORE_NONE, -best,
                            ChildStones(run.answer, NO_SQUARE, move));
        run.pos.TakeBack(move);
        Value s = BackUpScore(r);
        reporter.MoveSearched(move, s);
        if (SearchTimeUp(ctx)) {
            ctx.stop.store(1, std::memory_order_relaxed);
            reporter.TimedOut();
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
            reporter.NewBest(move, s);
            TellLine(ctx, run.pos, move);
        }
        if (s > SCORE_DECISIVE && FasterWinDepth(s) < childDepth) childDepth = FasterWinDepth(s);
        if (s > -SCORE_DECISIVE) InsertNext(ctx, move, s);
        if (childDepth < 0) {
            // A win near enough to cut the depth: no other move can beat it.
            run.move = bestMove;
            run.result = best;
            ctx.depthReached = depth;
            return false;
        }
    }
    // A completed iteration: its best move stands, and a forced win needs no deeper look.
    run.result = best;
    run.move = bestMove;
    ctx.depthReached = depth;
    return best <= SCORE_DECISIVE;
}

// Deepens from FIRST_DEPTH over the root moves in the context's root lists while the time allows.
Value Deepen(Deepening& run, int maxDepth) {
    SearchContext& ctx = run.ctx;
    SearchReporter& reporter = ReporterOf(ctx);
    MoveLists& lists = ctx.root;
    if (run.moves > 0) run.move = lists.moves[0];
    for (int depth = FIRST_DEPTH;; depth += DEPTH_STEP) {
        reporter.IterationStarted(depth);
        if (run.moves == 0) {
            reporter.NoMoves();
            return run.result;
        }
        if (run.moves == 1) {
            run.move = lists.moves[0];
            reporter.OneMove(run.move);
            return run.result;
        }
        if (!SearchIteration(run, depth)) return run.result;
        reporter.IterationCompleted(ctx.stats.nodeCount);
        reporter.Speed(SpeedFigure(ctx));
        double elapsed = static_cast<double>(TickMs() - ctx.stats.startTick);
        if (elapsed * NEXT_ITERATION_FACTOR >= SearchTimeLimit(ctx) ||
            ctx.stop.load(std::memory_order_relaxed)) {
            // No further iteration: too little time left, or a stop was requested.
            ctx.stop.store(1, std::memory_order_relaxed);
            reporter.NoTimeForNext();
            return run.result;
        }
        for (int i = 0; i < ctx.nextCount; i++) lists.moves[i] = ctx.next[i].move;
        run.moves = ctx.nextCount;
        // No further iteration: the depth limit is reached.
        if (depth + DEPTH_STEP > maxDepth) return run.result;
    }
}

}  // namespace

Value SearchRoot(SearchContext& ctx, Position& pos, Player side, Square& move, int maxDepth) {
    StartSearch(ctx);
    ctx.ply = 0;
    ctx.keepLines = ReporterOf(ctx).WantsLines();
    if (ctx.keepLines && !ctx.lines) ctx.lines.reset(new PrincipalLine[MAX_PLY + 1]);
    ctx.line.Clear();

    // Forced answers on the whole board decide the move without a search.
    ThreatScope scope = WholeBoardScope(ctx.anyExcluded ? ctx.excluded : nullptr);
    Asking at{ctx, pos, scope};
    ThreatAnswer answer = AnswerThreats(at, side, ctx.root);
    if (answer.verdict != THREATS_OPEN) {
        move = answer.square;
        FinishLine(ctx, pos, move);
        return answer.score;
    }

    Deepening run{ctx, pos, side, move, answer};
    run.moves = BuildMoveList(at, side, ctx.root, {ROOT_DISTANCE});
    if (run.moves < 0) {
        // Open-four threats with no common answer: block one and hope.
        move = ctx.root.threats.records[0].replies[0];
        FinishLine(ctx, pos, move);
        return SCORE_TWO_FOURS;
    }
    bool anyMove = run.moves > 0;
    Value score = Deepen(run, maxDepth);
    if (anyMove) FinishLine(ctx, pos, move);
    return score;
}

Square FallbackSquare(const Position& pos, Player p, bool& onlyForbidden) {
    Square move;
    onlyForbidden = false;
    if (NearestToCentre(pos, move, [&](Square s) { return !ForbiddenFor(pos, p, s); })) return move;
    // Renju: black has only forbidden squares left and loses whichever it plays.
    onlyForbidden = NearestToCentre(pos, move, [](Square) { return true; });
    return move;
}
