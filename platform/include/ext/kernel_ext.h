// Extensions of the kernel part of the layer.
#pragma once
#include "../windows.h"
