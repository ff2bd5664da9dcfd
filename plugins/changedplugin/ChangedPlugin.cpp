// A plug-in library that marks the scene as changed as soon as it is
// loaded, so that closing the program asks whether to save.  The
// real-program tests of the save question put it in a plug-in directory.
#include <orvane/ClassDesc.h>
#include <orvane/plugin.h>
#include <orvane/services/SceneState.h>

namespace {

class ChangedDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Scene Marker"; }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E57C003, 0); }
    const char* Category() override { return ""; }
};

ChangedDesc g_changed;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Marks the scene changed";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    SetSaveRequiredFlag(TRUE);
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_changed : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
