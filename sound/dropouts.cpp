// dropouts.cpp -- the dropout count
#include "sound/dropouts.h"

DropoutCounter dropout_counter_new(int rate, int threshold, int slack)
{
    return {rate, threshold, slack, -1, 0.0, 0.0, 0};
}

void dropout_note(DropoutCounter *counter, int64_t samples_before, int64_t now_ns)
{
    if (counter->first_ns < 0) {
        counter->first_ns = now_ns - static_cast<int64_t>(samples_before * 1e9 / counter->rate);
        return;
    }
    double wall = (now_ns - counter->first_ns) * 1e-9 * counter->rate;
    double late = wall - static_cast<double>(samples_before) - counter->baseline - counter->lost;
    if (late < 0)
        counter->baseline += late;   // fed earlier than ever: that is the new normal
    else if (late > counter->slack + counter->threshold) {
        counter->dropouts++;
        counter->lost += late - counter->slack;   // the queue covered the slack; the rest was silence
    }
}
