// The presentation driver: the state machine the frame timer advances through each scene.
#pragma once

#include <windows.h>

#include "leaf_fall.h"
#include "scene.h"

enum DriverState : LONG {
    DRIVER_IDLE = 0,
    DRIVER_PREPARING = 1,
    DRIVER_FIRST_SHOW = 2,
    DRIVER_SHOWING = 3,
    DRIVER_FINISHING = 4,
    DRIVER_HOLD = 5,
};

#define DRIVER_HOLD_TICKS 50
#define DRIVER_MAX_LEAVES 5000

extern LONG driver_state;
extern POINT origin;
extern LONG hold_ticks;

// The shell's one scene and leaf animator, for the life of the process.
extern Scene g_scene;
extern LeafAnimator g_leaf;

// Leaf rate passed with 10 ticks for Speed 1 to 5.
int driver_speed_rate(int speed);

void driver_reset();
void driver_tick();
void driver_repaint();
void driver_begin_leaves();
void driver_stop();
