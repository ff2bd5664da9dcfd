// Calls of start-up and shutdown into the scene core's registrations and the
// shape and font globals.  Every call goes through a replaceable set, so tests
// can record the order; the default set calls the core itself.
#pragma once

#include <orvane/builtin/BezFont.h>

class CoreCallHooks {
  public:
    virtual ~CoreCallHooks() = default;

    virtual void InitObjectDataReaders();
    virtual void DestroyObjectDataReaders();
    virtual void UnregisterObjectConverters();
    virtual void RegisterNamedSelClipsForReset();
    virtual void UnRegisterNamedSelClipsForReset();
    // The Bezier font manager: its interface object is installed at
    // initialisation and released at shutdown.
    virtual void InstallBezFontManagerInterface(const BezFontInterface& info);
    virtual void UninitBezFontManager();
    virtual void ShapeObjectInit();
    virtual void ShapeObjectUninit();
};

// The installed set, or the default one that calls the core.
CoreCallHooks& GetCoreCallHooks();
// Installs a set (not owned); null restores the default set.
void InstallCoreCallHooks(CoreCallHooks* hooks);
