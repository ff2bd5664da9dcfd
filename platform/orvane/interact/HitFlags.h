// Flags handed to hit tests.  The core, the program's node walk and object
// plug-ins share these meanings, so they are defined here once and never
// renumbered.
#pragma once

// Kinds of hit test an object is asked for.
// Callers combine them: 17 = abort on the first solid hit, 25 adds
// unselected only, 0x24 and 44 are solid hits on selected / unselected.
const int HIT_NONE = 0;
const int HIT_ANYSOLID = 1;
const int HIT_SELONLY = 4;
const int HIT_UNSELONLY = 8;
const int HIT_ABORTONHIT = 0x10;
const int HIT_SELSOLID = 0x20;
const int HIT_HOVER = 0x40; // a free move asks what lies under the cursor
const int HIT_PRESS = 0x80; // a button press asks what it picks
const int HIT_MANIP_TABLES = 256;

// Select-filter bits added to the hit flags by the node walk.
const int HIT_FILTER_GEOM = 0x400;    // filters -1 (all) and 0
const int HIT_FILTER_SHAPE = 0x800;   // filter 1
const int HIT_FILTER_LIGHT = 0x10000; // filter 2
const int HIT_FILTER_CAMERA = 0x2000; // filter 3
const int HIT_FILTER_HELPER = 0x1000; // filter 4
const int HIT_FILTER_WARP = 0x4000;   // filter 5

// The hit-flag bits a select filter index adds; 0 for an unknown index.
inline int HitFlagsForSelectFilter(int filter)
{
    switch (filter) {
    case -1:
    case 0:
        return HIT_FILTER_GEOM;
    case 1:
        return HIT_FILTER_SHAPE;
    case 2:
        return HIT_FILTER_LIGHT;
    case 3:
        return HIT_FILTER_CAMERA;
    case 4:
        return HIT_FILTER_HELPER;
    case 5:
        return HIT_FILTER_WARP;
    }
    return 0;
}

// Region kinds of a region selection.
const int HITTYPE_POINT = 1;
const int HITTYPE_BOX = 2;
const int HITTYPE_CIRCLE = 3;
const int HITTYPE_FENCE = 5;
