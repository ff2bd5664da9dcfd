// Resource ids of resource module 2 (LumoRes2.dll).  Its preference pages
// and tool dialogs come with the features that show them.
#pragma once

#define IDS_MODULE2_NAME 1
