// Extensions of the user part of the layer.
#pragma once
#include "../windows.h"
