// Controllers of the test plug-ins, made through the library's class
// descriptors as the program makes them, so that the tests see the classes
// a user's scene holds.  The library stays loaded for the test program's
// life.
#pragma once

#include <orvane/Control.h>
#include <orvane/DllDir.h>

#include <testsupport/LumoTest.h>

// Float tracks that leave their range bar to the view or their painting
// and curve hit test to their client.
constexpr ULONG kRangeFloatClassA = 0x7E570060;
constexpr ULONG kClientFloatClassA = 0x7E570061;
// A position of three float tracks that names its X, Y and Z tracks.
constexpr ULONG kAxisPositionClassA = 0x7E570062;

// Null when the library or the class is missing.
inline Control* NewTestPluginControl(SClass_ID superClass, ULONG classA)
{
    static DllDir* library = [] {
        auto* dir = new DllDir;
        dir->LoadADll((lumotest::Narrow(lumotest::BinDir()) + "\\TestPlugins.dlo").c_str());
        return dir;
    }();
    ClassDesc* desc = library->ClassDir().FindClass(superClass, Class_ID(classA, 0));
    return desc ? static_cast<Control*>(static_cast<ReferenceTarget*>(desc->Create(FALSE))) : nullptr;
}
