// The program's one pseudo-random generator, shared by the scene engine.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

void scene_random_seed(DWORD seed);
// The next raw value, 0 to 32767.
int scene_random_next(void);
// next value modulo n; 0 when n is 0 or less.
int scene_random(int n);

#ifdef __cplusplus
}
#endif
