// A material editor services double that answers the scene's material
// library with one of its own and gives default names "Material #N" from
// a counter; installed while it lives.
#pragma once

#include <services/MtlEditorServices.h>

#include <orvane/builtin/MtlLib.h>

#include <string>

class NamingMtlEditorServices : public MtlEditorServices {
  public:
    NamingMtlEditorServices() { InstallMtlEditorServices(this); }
    ~NamingMtlEditorServices() override { InstallMtlEditorServices(nullptr); }

    ReferenceTarget* GetSceneMaterials() override { return &library; }
    void ZirodNameDefaultMtl(MtlBase* mtl) override
    {
        if (mtl)
            mtl->SetName(("Material #" + std::to_string(next++)).c_str());
    }

    MtlBaseLib library;
    int next = 1;
};
