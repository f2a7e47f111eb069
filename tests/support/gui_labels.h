// Square labels read back as Yixin-Board reads what a player types (its `putpos` command): a
// letter for the column, from a, then the row's number, 1 being the bottom row. The square comes
// out as the engine names it in GUI mode: x the GUI's row from the top, y its column.
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/square.h"

inline std::optional<Square> ReadGuiLabel(const std::string& label, int rows, int columns) {
    if (label.size() < 2 || label.size() > 3 || !std::islower(static_cast<unsigned char>(label[0])))
        return std::nullopt;
    int column = label[0] - 'a', number = 0;
    for (size_t i = 1; i < label.size(); i++) {
        if (!std::isdigit(static_cast<unsigned char>(label[i]))) return std::nullopt;
        number = number * 10 + (label[i] - '0');
    }
    int fromBottom = number - 1;
    if (column >= columns || fromBottom < 0 || fromBottom >= rows) return std::nullopt;
    return Square{rows - 1 - fromBottom, column};
}

// The labels of a line, each followed by a single blank but the last; nullopt unless every one
// reads as a square.
inline std::optional<std::vector<Square>> ReadGuiLine(const std::string& text, int rows,
                                                      int columns) {
    std::vector<Square> squares;
    for (size_t from = 0;;) {
        size_t blank = text.find(' ', from);
        std::optional<Square> s = ReadGuiLabel(text.substr(from, blank - from), rows, columns);
        if (!s) return std::nullopt;
        squares.push_back(*s);
        if (blank == std::string::npos) return squares;
        from = blank + 1;
    }
}
