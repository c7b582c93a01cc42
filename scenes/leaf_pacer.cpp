// How many leaves start, and how often: a rate that ramps toward its target.
#include "leaf_fall.h"

void leaf_set_rate(LeafAnimator* la, int ramp_interval, int rate)
{
    SpawnPacer& p = la->pacer;
    p.ramp_interval = ramp_interval;
    p.rate = rate;
    if (rate < ramp_interval) {
        p.target_period = rate > 0 ? ramp_interval / rate : 0;
        p.target_burst = rate > 0 ? 1 : 0;
    } else {
        p.target_period = 1;
        p.target_burst = ramp_interval > 0 ? rate / ramp_interval : rate;
    }
}

void leaf_set_motion(LeafAnimator* la, int dx_min, int dx_max, int dy_min, int dy_max)
{
    la->dx_min = dx_min;
    la->dx_max = dx_max;
    la->dy_min = dy_min;
    la->dy_max = dy_max;
}

// One ramp step toward target: 1, or 2 once the value passes 100, or 3 once it passes 500.
static LONG ramp_toward(LONG value, LONG target)
{
    if (value == target) return value;
    const LONG dir = target > value ? 1 : -1;
    LONG next = value + dir;
    if (next > 100) next = value + 2 * dir;
    if (next > 500) next = value + 3 * dir;
    if ((dir > 0 && next > target) || (dir < 0 && next < target)) next = target;
    return next;
}

int leaf_pace(LeafAnimator* la)
{
    SpawnPacer& p = la->pacer;
    if (--p.ramp_countdown <= 0) {
        p.ramp_countdown = p.ramp_interval;
        p.period = ramp_toward(p.period, p.target_period);
        p.burst = ramp_toward(p.burst, p.target_burst);
    }
    if (--p.countdown > 0) return 0;
    p.countdown = p.period;
    return 1;
}
