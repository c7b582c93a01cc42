// Placeholder: filled in by the gdi part of the layer.
#pragma once
#include "base_types.h"
