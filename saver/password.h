// The system's screen-saver password: its switch in the registry, and the system dialogs that check and
// change it. The saver never sees the password itself.
#pragma once

#include <windows.h>

#define PASSWORD_KEY "Control Panel\\Desktop"
#define PASSWORD_SWITCH "ScreenSaveUsePassword"

// Sets SF_PASSWORD of g_saver.flags when the system asks for a password.
void password_load_flag();
// Non-zero when the saver may close: no password wanted, or the system's check accepted.
int saver_verify_password(HWND hwnd);
// Runs the system's password-change dialog for `owner` (the foreground window when NULL).
void saver_change_password(HWND owner);
