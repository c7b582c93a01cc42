#include "saver_state.h"

SaverState g_saver;
