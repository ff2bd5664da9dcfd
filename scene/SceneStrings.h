// The texts of the scene model (track names of the scene object and of
// nodes, the look-at target suffix, the root's name), by their ids in the
// resource module, so a translated module shows its own; when the module
// lacks one, the English text built in here answers.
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
constexpr int IDS_NODE_LOAD_ERROR = 10154;
// The default layer's name, the new layers' prefix and the refusal to
// delete a layer.
constexpr int IDS_LAYER_NOT_DELETED = 61047;
constexpr int IDS_NEW_LAYER_PREFIX = 61049;
constexpr int IDS_DEFAULT_LAYER_NAME = 61052;
// The configuration section and key of the Z-buffered wireframe switch.
constexpr int IDS_PERFORMANCE_SECTION = 20167;
constexpr int IDS_ZBUFFER_WIREFRAME_KEY = 20334;

constexpr int IDS_SCENE_ROOT_NAME = 20899;
constexpr int IDS_SCENE_SOUND = 30170;
constexpr int IDS_SCENE_OBJECTS = 30171;
constexpr int IDS_SCENE_ENVIRONMENT = 30291;
constexpr int IDS_SCENE_DEFAULT_SHADOW = 10368;
constexpr int IDS_SCENE_MATERIALS = 10050;
constexpr int IDS_SCENE_EDITOR_MATERIALS = 10056;
constexpr int IDS_SCENE_CLASS_NAME = 30897;
constexpr int IDS_PARTICLE_VIEW = 30898;
constexpr int IDS_PARTICLE_EVENTS = 30899;
constexpr int IDS_PARTICLE_OPERATORS = 30900;
constexpr int IDS_PARTICLE_TESTS = 30901;
constexpr int IDS_PARTICLE_BIRTHS = 30902;
constexpr int IDS_PARTICLE_DISPLAYS = 30903;
constexpr int IDS_PARTICLE_SYSTEMS = 61063;

// The text of one id; "" for an id the scene model does not know.  The answer
// lives until the program ends.
const char* GetSceneString(int id);
