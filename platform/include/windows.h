// The Win32 API as this platform layer provides it.
#pragma once

#include "win/base_types.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/resources.h"
#include "win/gdi.h"
#include "win/user.h"
