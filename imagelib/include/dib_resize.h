/* Changing the pixel dimensions of a picture: scaling and placing on a larger canvas. */
#pragma once

#include <windows.h>

#include "img_dib.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DIB_FILTER_POINT 0
#define DIB_FILTER_SMOOTH 1

int dib_resize_image(Dib* dib, LONG new_width, LONG new_height, WORD filter, ImgCancelFn cancel,
                     void* cancel_data);
int dib_enlarge_image(Dib* dib, LONG new_width, LONG new_height, COLORREF fill_color, BOOL centre,
                      ImgCancelFn cancel, void* cancel_data);

#ifdef __cplusplus
}
#endif
