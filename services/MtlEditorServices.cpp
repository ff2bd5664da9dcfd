#include <services/MtlEditorServices.h>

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
