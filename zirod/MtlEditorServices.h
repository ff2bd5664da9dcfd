// What other folders call in the material editor.  Until this folder has
// its own code, every call goes to a replaceable service set: the installed
// one when there is one, else a neutral set that does nothing.  Tests
// install recording doubles.
#pragma once

#include <windows.h>

class MtlEditorServices {
  public:
    virtual ~MtlEditorServices() = default;

    // Tells the editor whether animate mode is on.
    virtual void MtlEditorSetAnimateFlag(int) {}
    // Reads the editor's options from the ini file.
    virtual void MtlEditorLoadIni() {}
    // Resets the sample slots (flags as the editor defines them).
    virtual void MtlEditorReset(int) {}
};

// The installed set, or the neutral one.
MtlEditorServices& GetMtlEditorServices();
// Installs a set (not owned); null restores the neutral set.
void InstallMtlEditorServices(MtlEditorServices* services);

void MtlEditorSetAnimateFlag(int animate);
void MtlEditorLoadIni();
void MtlEditorReset(int flags);
