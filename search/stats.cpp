/*
 * Defines the one shared counter record, zeroed at program start.
 */
#include "search/stats.h"

SearchStatsRecord SearchStats;
