/*
 * Tallies stone counts and square weights for both sides in one pass, then values the window.
 */
#include "position/window.h"

int32_t WindowValue(const Holder (&squares)[WINDOW_LENGTH]) noexcept {
    int own = 0, other = 0;
    int32_t ownWeight = 0, otherWeight = 0;
    for (int i = 0; i < WINDOW_LENGTH; i++) {
        if (squares[i] == HOLDER_OWN) {
            own++;
            ownWeight += POSITION_WEIGHT[i];
        } else if (squares[i] == HOLDER_OTHER) {
            other++;
            otherWeight += POSITION_WEIGHT[i];
        }
    }
    // An empty window also ends here as 0 * 0; own stones on the middle three squares give 9 * 17
    // = 153.
    if (other == 0) return COUNT_WEIGHT[own] * ownWeight;
    if (own == 0) return -COUNT_WEIGHT[other] * otherWeight;
    return 0;
}
