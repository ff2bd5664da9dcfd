/*
 * Routes start-up and shutdown calls through virtual methods whose base versions forward to the
 * core, so a derived set can override some and inherit the rest.
 */
#include <app/CoreCallHooks.h>

#include <orvane/builtin/Shape.h>
#include <orvane/services/StartupHooks.h>

namespace {

CoreCallHooks s_default;
CoreCallHooks* s_installed = nullptr;

} // namespace

// The leading :: in the body selects the global function; without it the name would find this
// member, which would call itself without end.
void CoreCallHooks::InitObjectDataReaders()
{
    ::InitObjectDataReaders();
}

void CoreCallHooks::DestroyObjectDataReaders()
{
    ::DestroyObjectDataReaders();
}

void CoreCallHooks::UnregisterObjectConverters()
{
    ::UnregisterObjectConverters();
}

void CoreCallHooks::RegisterNamedSelClipsForReset()
{
    ::RegisterNamedSelClipsForReset();
}

void CoreCallHooks::UnRegisterNamedSelClipsForReset()
{
    ::UnRegisterNamedSelClipsForReset();
}

void CoreCallHooks::InstallBezFontManagerInterface(const BezFontInterface& info)
{
    theBezFontManager.Init(info);
}

void CoreCallHooks::UninitBezFontManager()
{
    theBezFontManager.Uninit();
}

void CoreCallHooks::ShapeObjectInit()
{
    ::ShapeObjectInit();
}

void CoreCallHooks::ShapeObjectUninit()
{
    ::ShapeObjectUninit();
}

CoreCallHooks& GetCoreCallHooks()
{
    return s_installed ? *s_installed : s_default;
}

void InstallCoreCallHooks(CoreCallHooks* hooks)
{
    s_installed = hooks;
}
