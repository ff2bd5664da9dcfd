#include "NodeStrings.h"

#include <windows.h>

#include <map>
#include <string>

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

constexpr int kMaxStringLength = 256;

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
    // Main thread only, like the rest of the scene model.
    static std::map<int, std::string> s_loaded;
    auto found = s_loaded.find(id);
    if (found != s_loaded.end())
        return found->second.c_str();
    char buffer[kMaxStringLength] = {};
    int length = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, kMaxStringLength);
    std::string& text = s_loaded[id];
    text = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string(BuiltInText(id));
    return text.c_str();
}
