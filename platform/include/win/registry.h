// Placeholder: filled in by the registry part of the layer.
#pragma once
#include "base_types.h"
