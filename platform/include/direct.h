// The C run-time's directory functions. There is one drive here, C: (number 3), which holds the whole
// file system; _getdcwd names directories the drive way ("C:\home\..."), as its callers expect.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

char* _getcwd(char* buffer, int maxlen);
char* _getdcwd(int drive, char* buffer, int maxlen);
int _chdir(const char* dirname);
int _getdrive(void);
int _chdrive(int drive);
int _mkdir(const char* dirname);
int _rmdir(const char* dirname);

#ifdef __cplusplus
}
#endif
