// Scores are seen from the player to move; wins and losses are coded by their distance.
#pragma once

#include <cstdint>

constexpr int32_t SCORE_WIN = 1000000;
constexpr int32_t SCORE_DECISIVE = 900000;
constexpr int32_t SCORE_NONE = -2000000;

constexpr int MAX_SEARCH_DEPTH = 100;
