// Arbitrary boards (5..22 a side, any cell values, both rules) through the threat finders, the
// threat-move finders, the square lists, the candidate functions and one shallow root search.
//
// Input: width, height, flags (bit 0: rule), anchor x, anchor y, candidate distance, then the
// cells two bits each, column by column; missing cells are empty.
//
// Every list the engine fills is allocated here at exactly its capacity on the heap, so a write
// past its end is seen by AddressSanitizer; the counts, the squares named in the records and the
// board after each call are checked as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/output.h"
#include "core/score.h"
#include "eval/candidates.h"
#include "platform/platform.h"
#include "position/forbidden.h"
#include "position/position.h"
#include "search/context.h"
#include "search/root.h"
#include "search/threat_lists.h"
#include "threats/finder.h"

namespace {

// Every clock reading advances one "millisecond", so the root search stops after a fixed amount
// of work, the same on every run of an input: several hundred finder and evaluation calls.
uint64_t ticks = 0;
uint64_t CountingClock() { return ticks++; }
constexpr int FUZZ_TIMEOUT_TURN = 100 + 1000;

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "fuzz_board: %s\n", why);
    std::abort();
}

void Check(bool condition, const char* why) {
    if (!condition) Fail(why);
}

// The position every call reads, and the search that runs on it.
Position pos;
SearchContext search;

bool FreeSquare(Square s) { return pos.OnBoard(s) && pos.IsEmpty(s); }

void CheckRecords(const ThreatList& list, int count, int kind, bool moves) {
    Check(count >= 0 && count <= THREAT_LIST_CAPACITY, "threat count outside the list");
    for (int i = 0; i < count; i++) {
        const ThreatRecord& record = list.records[i];
        Check(record.kind == kind, "record of the wrong kind");
        Check(FreeSquare(record.gain), "gain square not empty on the board");
        Check(record.replyCount >= 1 && record.replyCount <= MAX_REPLY_SQUARES,
              "reply count outside the record");
        for (int r = 0; r < record.replyCount; r++)
            Check(FreeSquare(record.replies[r]), "reply square not empty");
        if (moves)
            Check(FreeSquare(record.move), "move square not empty");
        else
            Check(record.move == NO_SQUARE, "threat with a move square");
    }
}

bool SameRecord(const ThreatRecord& a, const ThreatRecord& b) {
    if (a.move != b.move || a.gain != b.gain || a.replyCount != b.replyCount || a.kind != b.kind)
        return false;
    for (int r = 0; r < a.replyCount; r++)
        if (a.replies[r] != b.replies[r]) return false;
    return true;
}

// An anchored query looks at a subset of the whole-board windows.
void CheckSubset(const ThreatList& near, int nearCount, const ThreatList& all, int allCount) {
    if (allCount >= THREAT_LIST_CAPACITY) return;  // the whole-board list may have dropped some
    for (int i = 0; i < nearCount; i++) {
        bool found = false;
        for (int j = 0; j < allCount && !found; j++)
            found = SameRecord(near.records[i], all.records[j]);
        Check(found, "anchored threat missing from the whole-board list");
    }
}

void CheckSquares(const Square* squares, int count, int capacity) {
    Check(count >= 0 && count <= capacity, "square count outside the list");
    for (int i = 0; i < count; i++) Check(FreeSquare(squares[i]), "listed square not empty");
}

void CheckBoard(const Cell (&saved)[SQUARE_COUNT], WindowTotal total, const char* after) {
    if (std::memcmp(saved, pos.CellArray(), sizeof saved) != 0 || pos.Total() != total) Fail(after);
}

void IgnoreLine(const char*) {}

// The lists of one query round, each exactly at its capacity.
struct Lists {
    std::unique_ptr<ThreatList> threats{new ThreatList};
    std::unique_ptr<ThreatList> near{new ThreatList};
    std::unique_ptr<ThreatList> threatMoves{new ThreatList};
    std::unique_ptr<Square[]> squares{new Square[SQUARE_LIST_CAPACITY]};
    std::unique_ptr<Square[]> common{new Square[MAX_REPLY_SQUARES]};
    std::unique_ptr<Square[]> candidates{new Square[CANDIDATE_COUNT]};
    std::unique_ptr<Square[]> ranked{new Square[RANKED_COUNT]};
};

void QueryRound(Lists& lists, Player player, Square anchor, int distance) {
    Cell saved[SQUARE_COUNT];
    std::memcpy(saved, pos.CellArray(), sizeof saved);
    WindowTotal total = pos.Total();
    const Threats queries[2] = {Threats::FIVES, Threats::FOURS};
    const int kinds[2] = {THREAT_FIVE, THREAT_FOUR};

    for (int t = 0; t < 2; t++) {
        int all = 0, near = 0;
        FindThreats(pos, {queries[t], player}, *lists.threats, all);
        CheckRecords(*lists.threats, all, kinds[t], false);
        FindThreats(pos, {queries[t], player, anchor}, *lists.near, near);
        CheckRecords(*lists.near, near, kinds[t], false);
        CheckSubset(*lists.near, near, *lists.threats, all);

        int common = 0;
        if (FindCommonReplies(*lists.threats, all, lists.common.get(), common))
            CheckSquares(lists.common.get(), common, MAX_REPLY_SQUARES);

        // As a search node builds its candidates: threat moves first, then the replies.
        int moves = 0;
        FindThreats(pos, {Threats::MOVES, player, anchor}, *lists.threatMoves, moves);
        CheckRecords(*lists.threatMoves, moves, THREAT_FIVE, true);
        int squares = CollectMoveSquares(lists.squares.get(), *lists.threatMoves, moves);
        squares += CollectReplySquares(lists.squares.get() + squares, *lists.threats, all);
        CheckSquares(lists.squares.get(), squares, SQUARE_LIST_CAPACITY);

        int ranked = RankMoves(pos, player, lists.squares.get(), squares, lists.ranked.get());
        CheckSquares(lists.ranked.get(), ranked, RANKED_COUNT);
    }

    for (ListNeed need : {ListNeed::WHOLE, ListNeed::FIRST, ListNeed::BEST}) {
        int candidates =
            ListCandidates(pos, player, {distance, need}, search.hints, lists.candidates.get());
        CheckSquares(lists.candidates.get(),
                     need == ListNeed::BEST ? std::min(candidates, 1) : candidates,
                     CANDIDATE_COUNT);
    }
    // Off-board and taken squares among the inputs are skipped, never played.
    const Square odd[4] = {{-1, 0}, {pos.Width(), -1}, anchor, {0, 0}};
    int ranked = RankMoves(pos, player, odd, 4, lists.ranked.get());
    CheckSquares(lists.ranked.get(), ranked, RANKED_COUNT);

    CheckBoard(saved, total, "a query changed the board");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLineSink(IgnoreLine);  // the root search's DEBUG lines
    SetTestClock(CountingClock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return -1;
    int width = 5 + data[0] % (MAX_BOARD_SIDE - 4), height = 5 + data[1] % (MAX_BOARD_SIDE - 4);
    Rule rule = PlayedRule(int8_t(data[2]));  // any INFO rule value from -128 to 127
    pos.Resize(width, height);
    Square anchor = {data[3] % (width + 1) - 1, data[4] % (height + 1) - 1};
    int distance = data[5] % 6;
    size_t cell = 0;
    for (int x = 0; x < width; x++)
        for (int y = 0; y < height; y++, cell++) {
            size_t byte = 6 + cell / 4;
            if (byte >= size) break;
            pos.Set({x, y}, Cell((data[byte] >> (2 * (cell % 4))) & 3));
        }
    pos.SetBlack(BlackByCount(pos, Player::ENGINE));

    Lists lists;
    for (Rule r : {Rule::FREESTYLE, Rule::EXACT_FIVE, Rule::RENJU, Rule::CARO, Rule::CARO_EXACT}) {
        pos.SetRule(r);
        for (Player player : PLAYERS) QueryRound(lists, player, anchor, distance);
    }

    pos.SetRule(rule);
    search.limits.timeoutTurn.store(FUZZ_TIMEOUT_TURN, std::memory_order_relaxed);
    search.limits.timeLeft.store(1000000000, std::memory_order_relaxed);
    Cell saved[SQUARE_COUNT];
    std::memcpy(saved, pos.CellArray(), sizeof saved);
    WindowTotal total = pos.Total();
    search.stop.store(0, std::memory_order_relaxed);
    Square move = NO_SQUARE;
    int32_t score = SearchRoot(search, pos, Player::ENGINE, move, 6);
    CheckBoard(saved, total, "the root search changed the board");
    // A square is named whenever a score other than "no move" comes back, and it is playable.
    if (score != SCORE_NONE) Check(move.x >= 0, "a score without a square");
    if (move.x >= 0 || move.y >= 0) Check(FreeSquare(move), "root search named a taken square");
    return 0;
}
