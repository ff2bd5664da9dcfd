// Resource ids of resource module 8 (LumoRes8.dll): the radiosity plug-in's
// selector page.
#pragma once

#define IDD_PLUGIN_SELECTOR 101
#define IDC_PLUGIN_SELECTOR_CLASSES 1000
#define IDC_PLUGIN_SELECTOR_ACTIVE 1002
