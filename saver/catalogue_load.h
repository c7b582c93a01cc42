// Loading the next enabled scene of the catalogue into the shell's scene.
#pragma once

#define WM_LOADNEXTSCENE (WM_USER + 0x200)

// 0 on success (the driver is then preparing the scene), non-zero when no scene could be loaded.
int catalogue_load_next();
