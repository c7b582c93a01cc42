// Placeholder: filled in by the resources part of the layer.
#pragma once
#include "base_types.h"
