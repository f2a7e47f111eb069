/*
 * Reads a line of input, then lets callers walk it by pointer: a matched word or parsed number
 * yields the text where the next step continues, nullptr on failure.
 */
#include "protocol/reading.h"

#include <climits>
#include <istream>

bool ReadCommandLine(std::istream& input, char (&line)[COMMAND_LINE_SIZE]) {
    std::streambuf* buffer = input.rdbuf();
    int kept = 0;
    for (;;) {
        int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
        // On false the buffer has no terminator, so it must not be read.
        if (c == std::char_traits<char>::eof()) return false;
        // Characters past the 256th are consumed but dropped, or an overlong line's tail would be
        // read as another command.
        if (kept < COMMAND_LINE_SIZE) line[kept++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    // The last kept character gives way to the terminator: the line feed, or the 256th character.
    line[--kept] = 0;
    if (kept > 0 && line[kept - 1] == '\r') line[--kept] = 0;
    return true;
}

static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

const char* SkipSpace(const char* text) {
    while (IsSpace(*text)) ++text;
    return text;
}

const char* ParseInt(const char* text, int& value) {
    text = SkipSpace(text);
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return nullptr;
    long long magnitude = 0;
    // Growth stops past INT_MAX while digits are still consumed: 99999999999 stays at 9999999999,
    // then saturates.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*text - '0');
    if (negative)
        value =
            magnitude > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-magnitude);
    else
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    return text;
}

// No word boundary is required: "starting" matches "start" and yields "ing".
const char* MatchWord(const char* line, const char* word) {
    for (; *word; ++line, ++word)
        if (*line == 0 || Lower(*line) != *word) return nullptr;
    return SkipSpace(line);
}

bool EqualsIgnoringCase(const char* text, const char* word) {
    const char* rest = text;
    for (; *word; ++rest, ++word)
        if (*rest == 0 || Lower(*rest) != *word) return false;
    return *rest == 0;
}

// "7, 8" parses; "7 ,8" fails with x already set to 7. Ranges are not checked.
const char* ReadPair(const char* text, Square& square) {
    text = ParseInt(text, square.x);
    if (!text || *text != ',') return nullptr;
    return ParseInt(text + 1, square.y);
}
