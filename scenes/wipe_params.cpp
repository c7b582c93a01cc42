// The wipe library's parameter table and abort state.
#include "wipe.h"

namespace {

WipeParams params_table[WIPE_PARAM_COUNT];

constexpr WipeParams kDefaults[WIPE_PARAM_COUNT] = {
    {400, 0, 5, 0}, {300, 0, 120, 12}, {400, 0, 0, 20}, {600, 0, 0, 0}, {400, 0, 0, 0},
    {400, 0, 10, 0}, {400, 0, 0, 0},   {0, 0, 100, 2},  {400, 0, 8, 16},
};

struct AbortState {
    bool flag = false;
    WipeAbortFn callback = nullptr;
    DWORD value = 0;
} abort_state;

// The table holds the defaults from program start.
struct DefaultsAtStart {
    DefaultsAtStart() { wipe_reset_params(); }
} defaults_at_start;

}  // namespace

void wipe_reset_params(void)
{
    for (int i = 0; i < WIPE_PARAM_COUNT; i++) params_table[i] = kDefaults[i];
}

void wipe_get_params(int n, WipeParams* out)
{
    if (n >= 0 && n < WIPE_PARAM_COUNT && out) *out = params_table[n];
}

void wipe_set_params(int n, const WipeParams* in)
{
    if (n >= 0 && n < WIPE_PARAM_COUNT && in) params_table[n] = *in;
}

void wipe_set_abort_hook(WipeAbortFn callback, DWORD value)
{
    abort_state.callback = callback;
    abort_state.value = value;
}

int wipe_should_abort(void)
{
    if (abort_state.flag) return 1;
    if (abort_state.callback && abort_state.callback(abort_state.value)) {
        abort_state.flag = true;
        return 1;
    }
    return 0;
}

void wipe_clear_abort(void)
{
    abort_state.flag = false;
}
