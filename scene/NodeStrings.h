// The texts the node shows (track names, the look-at target suffix, the
// root's name), by their ids in the resource module, so a translated
// module shows its own; when the module lacks one, the English text built
// in here answers.
#pragma once

constexpr int IDS_NODE_MATERIAL_NONE = 10223;
constexpr int IDS_NODE_FLOAT_TRACK = 10308;
constexpr int IDS_NODE_ONOFF_TRACK = 10374;
constexpr int IDS_NODE_TARGET_SUFFIX = 20607;
constexpr int IDS_NODE_TRANSFORM = 30053;
constexpr int IDS_NODE_OBJECT = 30054;
constexpr int IDS_NODE_MODIFIED_OBJECT = 30062;
constexpr int IDS_NODE_SPACE_WARPS = 30063;
constexpr int IDS_ROOT_NODE_NAME = 30178;
constexpr int IDS_NODE_VISIBILITY = 30269;

// The text of one id; "" for an id the node does not know.  The answer
// lives until the program ends.
const char* GetNodeString(int id);
