#include <services/MtlEditorServices.h>

namespace {

MtlEditorServices s_neutral;
MtlEditorServices* s_installed = nullptr;

} // namespace

MtlEditorServices& GetMtlEditorServices()
{
    return s_installed ? *s_installed : s_neutral;
}

void InstallMtlEditorServices(MtlEditorServices* services)
{
    s_installed = services;
}

void MtlEditorSetAnimateFlag(int animate)
{
    GetMtlEditorServices().MtlEditorSetAnimateFlag(animate);
}

void MtlEditorLoadIni()
{
    GetMtlEditorServices().MtlEditorLoadIni();
}

void MtlEditorReset(int flags)
{
    GetMtlEditorServices().MtlEditorReset(flags);
}

// ---- node materials ----

BOOL FindSubMtlIndex(INode* node, Object* obj, int& id)
{
    return GetMtlEditorServices().FindSubMtlIndex(node, obj, id);
}

void NameUnnamedMtls(Mtl* mtl)
{
    GetMtlEditorServices().NameUnnamedMtls(mtl);
}

void FixActiveMapFlags(Mtl* mtl)
{
    GetMtlEditorServices().FixActiveMapFlags(mtl);
}

ReferenceTarget* GetMtlEditor()
{
    return GetMtlEditorServices().GetMtlEditor();
}

ReferenceTarget* GetSceneMaterials()
{
    return GetMtlEditorServices().GetSceneMaterials();
}

ClassDesc* GetMtlEditorClassDesc()
{
    return GetMtlEditorServices().GetMtlEditorClassDesc();
}

ClassDesc* GetMtlLibCD()
{
    return GetMtlEditorServices().GetMtlLibCD();
}
