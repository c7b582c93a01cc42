// The iris wipe: a picture opens inside a growing ellipse, or closes to black inside a shrinking one.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WipeParams {
    LONG duration_ms;  // time scale of the wipe
    LONG mode;         // iris: 0 opens from the centre, 1 closes from the edges
    LONG step;         // pixels the ellipse grows or shrinks per side and step
    LONG extra;        // not used by the iris
} WipeParams;

#define WIPE_PARAM_COUNT 9
#define WIPE_IRIS_PARAMS 5

void wipe_reset_params(void);
void wipe_get_params(int n, WipeParams* out);
void wipe_set_params(int n, const WipeParams* in);

typedef int (*WipeAbortFn)(DWORD value);
void wipe_set_abort_hook(WipeAbortFn callback, DWORD value);
int wipe_should_abort(void);

// Copies (x, y, width, height) of dest_dc from (src_x, src_y) of src_dc with rop, in paced steps.
// params NULL means record 5.
int wipe_iris(HDC dest_dc, int x, int y, int width, int height, HDC src_dc, int src_x, int src_y, DWORD rop,
              const WipeParams* params);

#ifdef __cplusplus
}
#endif
