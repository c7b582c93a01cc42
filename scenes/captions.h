// Captions drawn into the frames: the title at the top left, the description at the bottom right.
#pragma once

#include <windows.h>

struct Scene;

void scene_draw_title(Scene* scene, HDC dc);
void scene_draw_description(Scene* scene, HDC dc);
