/*
 * Holds the one definition of the search counters, zero at program start.
 */
#include "core/stats.h"

SearchStatsRecord SearchStats;
