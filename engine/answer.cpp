/*
 * One mutex guards a three-way state: OPEN turns to WRITTEN or WITHDRAWN, and whichever comes
 * first shuts the other out until OpenAnswer resets it. Lines are written and stones played with
 * the lock held, so a withdrawal waits for the end of an answer under way. The same lock covers
 * the position and reply kept from a two-stone answer, which TakeAnsweredReply compares with a
 * listing.
 */
#include "engine/answer.h"

#include <mutex>

#include "core/output.h"

namespace {

enum class AnswerState { OPEN, WRITTEN, WITHDRAWN };

// Guards everything below: the think thread writes an answer while holding it, the main thread
// withdraws one or reads the record.
std::mutex gate;
AnswerState state = AnswerState::OPEN;
bool replyRecorded = false;
Game beforeReply;  // after the first stone, the colours as the reply's side sees them
Square recordedReply = NO_SQUARE;

}  // namespace

void PlayAnswer(Game& game, Square move, Square reply) {
    std::lock_guard<std::mutex> lock(gate);
    if (state == AnswerState::WITHDRAWN) return;
    // Set before the move is checked, so an answer that ends in the ERROR line also counts as
    // written and can't be withdrawn.
    state = AnswerState::WRITTEN;
    if (!game.OnBoard(move) || !game.IsEmpty(move)) {
        WriteLine("ERROR my move [%d,%d]", move.x, move.y);
        WriteLine("%d,%d", move.x, move.y);
        return;
    }
    game.Play(move, Player::ENGINE);
    WriteLine("%d,%d", move.x, move.y);
    if (reply == NO_SQUARE) return;
    beforeReply = game;
    beforeReply.SwapColours();
    recordedReply = reply;
    replyRecorded = true;
    game.Play(reply, Player::OPPONENT);
    WriteLine("%d,%d", reply.x, reply.y);
}

void WriteAnswer(const std::function<void()>& write) {
    std::lock_guard<std::mutex> lock(gate);
    if (state == AnswerState::WITHDRAWN) return;
    state = AnswerState::WRITTEN;
    // Runs with the gate held, and std::mutex is not recursive: the callback must not call a
    // function that locks it, such as PlayAnswer or AnswerWritten.
    write();
}

void OpenAnswer() {
    std::lock_guard<std::mutex> lock(gate);
    state = AnswerState::OPEN;
    replyRecorded = false;
}

bool AnswerWritten() {
    std::lock_guard<std::mutex> lock(gate);
    return state == AnswerState::WRITTEN;
}

bool WithdrawAnswer() {
    std::lock_guard<std::mutex> lock(gate);
    if (state == AnswerState::WRITTEN) return false;
    state = AnswerState::WITHDRAWN;
    return true;
}

bool TakeAnsweredReply(const Game& listed, Square& reply) {
    std::lock_guard<std::mutex> lock(gate);
    bool answered = replyRecorded && listed.SameStones(beforeReply);
    replyRecorded = false;
    // Assigned whatever the result, so it means something to the caller only when true is
    // returned.
    reply = recordedReply;
    return answered;
}

void ForgetAnsweredReply() {
    std::lock_guard<std::mutex> lock(gate);
    replyRecorded = false;
}
