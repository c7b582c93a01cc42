#include "password.h"

#include "registry_access.h"
#include "saver_state.h"

namespace {

// GetProcAddress answers with a generic function pointer; going through void (*)() states that the
// real type is known here.
template <typename Fn>
Fn library_function(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

typedef BOOL(WINAPI* VerifyScreenSavePwdFn)(HWND);
typedef DWORD(WINAPI* PwdChangePasswordFn)(LPCSTR, HWND, DWORD, LPVOID);

void show_cursor_times(BOOL show, int times) {
    for (int i = 0; i < times; ++i) {
        ShowCursor(show);
    }
}

}  // namespace

void password_load_flag() {
    g_saver.flags &= ~static_cast<DWORD>(SF_PASSWORD);
    // Only read access is needed: a user who may not change this key must still be asked for a password.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PASSWORD_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    if (reg_get_dword(key, PASSWORD_SWITCH, 0) != 0) {
        g_saver.flags |= SF_PASSWORD;
    }
    reg_close_key(key);
}

int saver_verify_password(HWND hwnd) {
    // Only the full-screen saver is guarded; the preview and the dialogs close freely.
    if (g_saver.mode != MODE_SAVER || (g_saver.flags & SF_PASSWORD) == 0) {
        return 1;
    }
    if ((g_saver.flags & SF_VERIFYING) != 0) {
        return 0;  // a check is already on the screen
    }
    g_saver.flags |= SF_VERIFYING;
    show_cursor_times(TRUE, 4);

    int result = 1;
    if (HMODULE library = LoadLibraryA("PASSWORD.CPL")) {
        auto verify = library_function<VerifyScreenSavePwdFn>(library, "VerifyScreenSavePwd");
        if (verify != nullptr) {
            result = verify(hwnd) != 0 ? 1 : 0;
        }
        FreeLibrary(library);
    }

    show_cursor_times(FALSE, 4);
    g_saver.flags &= ~static_cast<DWORD>(SF_VERIFYING);
    return result;
}

void saver_change_password(HWND owner) {
    if (owner == nullptr) {
        owner = GetForegroundWindow();
    }
    // Stays loaded until the process ends, as the system's dialog expects.
    if (HMODULE library = LoadLibraryA("MPR.DLL")) {
        auto change = library_function<PwdChangePasswordFn>(library, "PwdChangePasswordA");
        if (change != nullptr) {
            change("SCRSAVE", owner, 0, nullptr);
        }
    }
}
