// Placeholder: filled in by the user part of the layer.
#pragma once
#include "base_types.h"
