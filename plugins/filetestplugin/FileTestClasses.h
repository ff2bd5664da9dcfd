// The class of the scene file test plug-in: a reference target with two
// reference slots that saves a label (chunk 0x0100) and a run of data
// words (chunk 0x0110).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/ids.h>

const Class_ID TEST_CRATE_CLASS(0x7E570010, 0);
const SClass_ID TEST_CRATE_SUPER_CLASS = REF_TARGET_CLASS_ID;
constexpr int kTestCrateSlots = 2;
constexpr USHORT kTestCrateLabelChunk = 0x0100;
constexpr USHORT kTestCrateDataChunk = 0x0110;
constexpr const char* kFileTestPluginName = "FileTestPlugin.dlo";
