/*
 * Rereads the tuning data file at test time and compares it with the values compiled into the
 * program, so a build holding other numbers fails. Rows are looked up by their first word and must
 * match in length and order. The last step follows the numbers into the table of combined square
 * values.
 */
#include "plus/values.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plus/board.h"

namespace {

// The rows of the tuning tool's data file, by their first word.
std::vector<int> Row(const std::string& name) {
    std::ifstream file(KELO_PLUS_VALUES_FILE);
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word != name) continue;
        std::vector<int> numbers;
        for (int n; in >> n;) numbers.push_back(n);
        return numbers;
    }
    // A file that cannot be opened also ends here; an empty row equals none of the embedded
    // arrays, so the test fails instead of passing unread.
    return {};
}

TEST(PlusValues, TheBuildEmbedsTheDataFile) {
    const PlusValues& v = DefaultPlusValues();
    EXPECT_EQ(Row("line"), std::vector<int>(std::begin(v.line), std::end(v.line)));
    EXPECT_EQ(Row("class"), std::vector<int>(std::begin(v.bonus), std::end(v.bonus)));
    EXPECT_EQ(Row("own"), std::vector<int>{v.ownShare});
    for (int p = 0; p < 2; p++) {
        EXPECT_EQ(Row(p ? "otherline" : "ownline"),
                  std::vector<int>(std::begin(v.rankLine[p]), std::end(v.rankLine[p])));
        EXPECT_EQ(Row(p ? "otherclass" : "ownclass"),
                  std::vector<int>(std::begin(v.rankClass[p]), std::end(v.rankClass[p])));
    }
    // And a board sums them: the square values are made of the file's.
    PlusBoard board;
    uint8_t codes[4] = {L_OPEN_THREE, L_TWO, L_NONE, L_DEAD};
    int index = ComboIndex(codes);
    EXPECT_EQ(ComboValue[index], v.line[L_OPEN_THREE] + v.line[L_TWO] + v.line[L_NONE] +
                                     v.line[L_DEAD] + v.bonus[ComboClass[index]]);
}

}  // namespace
