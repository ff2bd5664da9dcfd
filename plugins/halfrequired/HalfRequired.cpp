// A plug-in library with only the first of the two classes start-up
// requires, (0x100, 0) of superclass 0xC20: the program must refuse to start
// with it alone.
#include <orvane/ClassDesc.h>
#include <orvane/plugin.h>

namespace {

class FirstRequiredDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Required Material Service"; }
    SClass_ID SuperClassID() override { return 0xC20; }
    Class_ID ClassID() override { return Class_ID(0x100, 0); }
    const char* Category() override { return ""; }
};

FirstRequiredDesc g_first;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "The first required class only";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_first : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
