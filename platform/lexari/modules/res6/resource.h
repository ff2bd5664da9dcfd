// Resource ids of resource module 6 (LumoRes6.dll): tool texts.
#pragma once

#define IDS_SPACING_TOOL 61001
#define IDS_SPACING_PICK_PATH 61075
#define IDS_SPACING_PICK_POINTS 61076
// The status panel's labels of the X, Y and Z type-in fields.
#define IDS_TYPEIN_X_LABEL 61081
#define IDS_TYPEIN_Y_LABEL 61082
#define IDS_TYPEIN_Z_LABEL 61083
