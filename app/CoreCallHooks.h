// Calls of start-up and shutdown into the scene core and the shape library
// that those libraries do not offer yet.  Every call goes to a replaceable
// set: the installed one when there is one, else a neutral set that does
// nothing.  When a library brings the call, its hook forwards to it.
#pragma once

class CoreCallHooks {
  public:
    virtual ~CoreCallHooks() = default;

    virtual void InitObjectDataReaders() {}
    virtual void DestroyObjectDataReaders() {}
    virtual void UnregisterObjectConverters() {}
    virtual void RegisterNamedSelClipsForReset() {}
    virtual void UnRegisterNamedSelClipsForReset() {}
    // The Bezier font manager: its interface object is installed at
    // initialisation and released at shutdown.
    virtual void InstallBezFontManagerInterface() {}
    virtual void UninitBezFontManager() {}
    virtual void ShapeObjectInit() {}
    virtual void ShapeObjectUninit() {}
};

// The installed set, or the neutral one.
CoreCallHooks& GetCoreCallHooks();
// Installs a set (not owned); null restores the neutral set.
void InstallCoreCallHooks(CoreCallHooks* hooks);
