// Faulty plug-in libraries for the loader's tests, one fault per build:
// BAD_VERSION answers another API version, OLD_VERSION the version before
// the key and track operations of the animatable base (whose slots it
// would call wrongly), BAD_NULL_CLASS answers a null descriptor,
// BAD_NO_LIST carries no class list, BAD_NO_EXPORT lacks the class export.
#include "TestClasses.h"

#include <orvane/ClassDesc.h>
#include <orvane/plugin.h>

namespace {

class BoxDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Test Box"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return TEST_BOX_CLASS; }
    const char* Category() override { return "Test Objects"; }
};

BoxDesc g_box;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "faulty test library";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

#ifndef BAD_NO_EXPORT
__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int)
{
#ifdef BAD_NULL_CLASS
    return nullptr;
#else
    return &g_box;
#endif
}
#endif

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
#if defined(BAD_VERSION)
    return ORVANE_PLUGIN_API_VERSION + 1;
#elif defined(OLD_VERSION)
    return 4;
#else
    return ORVANE_PLUGIN_API_VERSION;
#endif
}
}
