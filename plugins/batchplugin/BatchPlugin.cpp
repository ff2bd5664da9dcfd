// A plug-in library that switches the program into batch mode as soon as it
// is loaded, through the application interface, the way a batch-run
// plug-in does.  The real-program tests use it for what batch mode changes
// at start-up.
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/plugin.h>

namespace {

class BatchDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Batch Switch"; }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E57C002, 0); }
    const char* Category() override { return ""; }
};

BatchDesc g_batch;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Switches batch mode on";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    if (Interface* ip = GetCOREInterface())
        ip->SetBatchMode();
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_batch : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
