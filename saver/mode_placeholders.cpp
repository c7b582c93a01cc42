// Stand-ins for the run modes whose dialogs are not built yet. Weak, so that the real configuration
// dialog and password change replace them as soon as they are linked in.
#include <commctrl.h>

#include "saver_entry.h"

__attribute__((weak)) void saver_run_config()
{
    InitCommonControls();
}

__attribute__((weak)) void saver_change_password(HWND parent)
{
    (void)parent;
}
