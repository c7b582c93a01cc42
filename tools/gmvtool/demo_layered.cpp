#include "demo_layered.h"

void LayeredView::paint(Canvas& out, float season, float colour_season) const {
    out = background;
    for (const SeasonTree& t : trees) ground_paint(out, t.fallen, t.ramp, season);
    for (const SeasonTree& t : trees) foliage_paint(out, t.foliage, t.ramp, season, colour_season);
    if (front) front(out);
}
