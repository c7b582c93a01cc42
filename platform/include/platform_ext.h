// Extensions of the platform layer for tests, tools and backends. Product code never includes this.
#pragma once

#include "windows.h"
#include "ext/kernel_ext.h"
#include "ext/gdi_ext.h"
#include "ext/user_ext.h"
