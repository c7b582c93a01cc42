// Placeholder: filled in by the kernel part of the layer.
#pragma once
#include "base_types.h"
