// The lines that answer a search, written and played as one: the engine's move, and for an answer
// of two stones the other side's reply after it. The main thread may withdraw the answer of a
// search whose question a board GUI has replaced; whichever comes first, the answer or the
// withdrawal, holds, so that an answer is written whole or not at all.
#pragma once

#include <functional>

#include "core/square.h"
#include "engine/game.h"

// Think thread: plays the engine's stone on `move`, and the other side's on `reply` when there is
// one, and writes their lines, unless the answer was withdrawn. A move on no free square is
// written after "ERROR my move [x,y]" and not played.
void PlayAnswer(Game& game, Square move, Square reply = NO_SQUARE);

// Think thread: an answer of lines alone that changes the game (a GUI's swap2 step): `write`
// changes the game and writes the lines as one with the record that the answer is written, so
// that the main thread shows the game as the search started or with the whole answer, never half
// of it. Nothing when the answer was withdrawn.
void WriteAnswer(const std::function<void()>& write);

// Main thread, before a search starts: its answer is wanted, and the record of the last
// two-stone answer is spent.
void OpenAnswer();
// Main thread: true when the running search has written its answer.
bool AnswerWritten();
// Main thread: the running search is to write and play nothing; false when it has answered.
bool WithdrawAnswer();

// A two-stone answer also answers the position after its first stone: the reply is the other
// side's move there. True, with that reply, when `listed` is that position as the other side
// lists it (its own stones the reply's side's); asked once, the record is spent either way.
bool TakeAnsweredReply(const Game& listed, Square& reply);
void ForgetAnsweredReply();
