/*
 * Looks up a scene text by its id, first in the resource module and then in a table of English
 * texts. An id found in neither gives an empty string, so callers of GetSceneString never get
 * null.
 */
#include <scene/SceneStrings.h>

#include <lexari/ResourceManager.h>

namespace {

struct SceneText {
    int id;
    const char* text;
};

// An id added to the header needs an entry here too, or it has no text when the resource module
// lacks it.
const SceneText kTexts[] = {
    {IDS_NODE_MATERIAL_NONE, "Material"},
    {IDS_NODE_FLOAT_TRACK, "Float Track"},
    {IDS_NODE_ONOFF_TRACK, "On/Off"},
    {IDS_NODE_TARGET_SUFFIX, ".Target"},
    {IDS_NODE_TRANSFORM, "Transform"},
    {IDS_NODE_OBJECT, "Object"},
    {IDS_NODE_MODIFIED_OBJECT, "Modified Object"},
    {IDS_NODE_SPACE_WARPS, "Space Warp Bindings"},
    {IDS_ROOT_NODE_NAME, "Root"},
    {IDS_NODE_VISIBILITY, "Visibility"},
    {IDS_NODE_LOAD_ERROR, "Error loading"},
    {IDS_LAYER_NOT_DELETED,
     "This layer cannot be deleted: it is the first or the current layer, or objects are on it."},
    {IDS_NEW_LAYER_PREFIX, "Layer"},
    {IDS_DEFAULT_LAYER_NAME, "0"},
    {IDS_PERFORMANCE_SECTION, "Performance"},
    {IDS_ZBUFFER_WIREFRAME_KEY, "ZBufferWireframe"},
    {IDS_SCENE_ROOT_NAME, "Scene Root"},
    {IDS_SCENE_SOUND, "Sound"},
    {IDS_SCENE_OBJECTS, "Objects"},
    {IDS_SCENE_ENVIRONMENT, "Environment"},
    {IDS_SCENE_DEFAULT_SHADOW, "Default Shadow Type"},
    {IDS_SCENE_MATERIALS, "Scene Materials"},
    {IDS_SCENE_EDITOR_MATERIALS, "Editor Materials"},
    {IDS_SCENE_CLASS_NAME, "Scene"},
    {IDS_PARTICLE_VIEW, "Particle View"},
    {IDS_PARTICLE_EVENTS, "Particle Events"},
    {IDS_PARTICLE_OPERATORS, "Particle Operators"},
    {IDS_PARTICLE_TESTS, "Particle Tests"},
    {IDS_PARTICLE_BIRTHS, "Particle Births"},
    {IDS_PARTICLE_DISPLAYS, "Particle Displays"},
    {IDS_PARTICLE_SYSTEMS, "Particle Systems"},
};

const char* BuiltInText(int id)
{
    // A plain search in table order; the first entry with the id answers.
    for (const SceneText& entry : kTexts) {
        if (entry.id == id)
            return entry.text;
    }
    return "";
}

} // namespace

const char* GetSceneString(int id)
{
    const char* text = getResMgr()->getString(id);
    // A resource with no characters counts as absent, just like null: for 20607 either one gives
    // ".Target" from the table. A translation therefore cannot blank out a text.
    return text && *text ? text : BuiltInText(id);
}
