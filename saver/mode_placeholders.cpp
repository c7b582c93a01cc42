// Stand-in for the configuration dialog until it is built: the mode ends at once. Weak, so that the
// real saver_run_config wins where both are linked; remove this file when the dialog lands.
#include <windows.h>

#include <commctrl.h>

#include "saver_entry.h"

__attribute__((weak)) void saver_run_config()
{
    InitCommonControls();
}
