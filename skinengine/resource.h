// Resource ids of KIVComponents.dll.
#pragma once

#define IDR_TYPELIB 1
#define IDS_PROJNAME 100
#define IDR_SKINENGINE 103
