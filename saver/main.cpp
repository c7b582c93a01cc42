// The glenmoor program. Its entry point is WinMain (entry.cpp, in the shell library), called by the
// platform's main; the window procedure is saver_wnd_proc (window_proc.cpp).
