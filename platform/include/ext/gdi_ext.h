// Extensions of the gdi part of the layer.
#pragma once
#include "../windows.h"
