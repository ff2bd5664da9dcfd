// Resource ids of resource module 6 (LumoRes6.dll): tool texts.
#pragma once

#define IDS_SPACING_TOOL 61001
#define IDS_SPACING_PICK_PATH 61075
#define IDS_SPACING_PICK_POINTS 61076
#define IDS_SPACING_FOLLOW 61081
#define IDS_SPACING_EDGES 61082
#define IDS_SPACING_CENTERS 61083
