// The searches of one answer (the swap2 answers, the analyses) share the time of one turn: each
// may use what is left divided by the searches still planned, so that time one leaves unused
// goes to the rest.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/match.h"
#include "platform/platform.h"
#include "search/context.h"
#include "search/time_limit.h"

class TimeShare {
public:
    explicit TimeShare(SearchContext& ctx) : ctx(ctx), start(TickMs()) {}
    ~TimeShare() { ctx.timeCap = SEARCH_UNCAPPED; }
    TimeShare(const TimeShare&) = delete;
    TimeShare& operator=(const TimeShare&) = delete;

    void Plan(int searches) { planned += searches; }

    // Before each search: false when the searches so far must decide, because the main thread
    // asked to stop or the time is used up. The first search always runs: it names the square
    // of a legal answer.
    bool Next() {
        if (searched > 0) {
            // A search that ran out of time left the stop flag set; a stop request keeps it.
            ctx.stop.store(0);
            if (StopRequested.load() != 0) return false;
        }
        double left = TurnTimeLimit(ctx.limits) - static_cast<double>(TickMs() - start);
        if (searched > 0 && left <= 0) return false;
        double share = left / std::max(planned, 1);
        ctx.timeCap = static_cast<int32_t>(std::clamp(share, -1.0, SEARCH_UNCAPPED - 1.0));
        return true;
    }

    void Done() {
        planned--;
        searched++;
    }

    SearchContext& ctx;

private:
    uint64_t start;
    int planned = 0;
    int searched = 0;
};
