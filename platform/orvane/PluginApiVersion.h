// The plug-in API version on its own, for the class-list resources of the
// plug-ins (resource scripts read only preprocessor lines).  Raised whenever
// a declaration shared with plug-ins changes its virtual order or layout:
// tools/slot-layout.py records the slot layout of the positional interfaces
// under each version, and a test fails when the compiled layout is not the
// one recorded for this one.
#pragma once

#define ORVANE_PLUGIN_API_VERSION 31

// The version as a 32-bit number of a resource script ("7L"): a plain
// number there is 16 bits.
#define ORVANE_PLUGIN_PASTE_(a, b) a##b
#define ORVANE_PLUGIN_PASTE(a, b) ORVANE_PLUGIN_PASTE_(a, b)
#define ORVANE_PLUGIN_API_VERSION_RC ORVANE_PLUGIN_PASTE(ORVANE_PLUGIN_API_VERSION, L)
