#include "toolkit/application.h"

#include <windows.h>

namespace {
TApplication g_application;
}

TApplication* Application = &g_application;

void TApplication::ProcessMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void TApplication::Run()
{
    while (!terminated_) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            terminated_ = true;  // WM_QUIT, or no queue to read
            break;
        }
        try {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
}

void TApplication::Terminate()
{
    terminated_ = true;
    PostQuitMessage(0);
}

std::string TApplication::ExceptionText(const std::string& message)
{
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

void TApplication::HandleException(const std::exception& e)
{
    if (OnException.Assigned()) {
        OnException(this, e);
        return;
    }
    ShowException(e);
}

void TApplication::ShowException(const std::exception& e)
{
    MessageBoxA(nullptr, ExceptionText(e.what()).c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}
