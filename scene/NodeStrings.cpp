/*
 * Answers a node's text from the resource module when it holds a non-empty one, and otherwise from
 * a fixed English table searched by id.
 */
#include "NodeStrings.h"

#include <lexari/ResourceManager.h>

namespace {

struct NodeText {
    int id;
    const char* text;
};

const NodeText kTexts[] = {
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
};

const char* BuiltInText(int id)
{
    for (const NodeText& entry : kTexts) {
        if (entry.id == id)
            return entry.text;
    }
    return "";
}

} // namespace

const char* GetNodeString(int id)
{
    const char* text = getResMgr()->getString(id);
    // A null and an empty resource string are treated alike; an id found in neither place ends as
    // an empty string, not null.
    return text && *text ? text : BuiltInText(id);
}
