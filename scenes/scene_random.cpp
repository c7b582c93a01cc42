#include "scene_random.h"

// Only the window thread draws from the generator, so a plain static is enough.
static DWORD random_state = 1;

void scene_random_seed(DWORD seed)
{
    random_state = seed;
}

int scene_random_next(void)
{
    random_state = random_state * 22695477u + 1u;
    return static_cast<int>((random_state >> 16) & 0x7fff);
}

int scene_random(int n)
{
    int r = scene_random_next();
    return n > 0 ? r % n : 0;
}
