#include <zirod/ZirodServices.h>

#include <zirod/DefaultNames.h>
#include <zirod/MtlEditor.h>

ReferenceTarget* ZirodServices::GetMtlEditor()
{
    return GetTheMtlEditor();
}

ClassDesc* ZirodServices::GetMtlEditorClassDesc()
{
    return GetTheMtlEditorClassDesc();
}

void ZirodServices::MtlEditorLoadIni()
{
    GetTheMtlEditor()->MtlEditorLoadIni();
}

void ZirodServices::MtlEditorReset(int flags)
{
    GetTheMtlEditor()->MtlEditorReset(flags);
}

void ZirodServices::NameUnnamedMtls(Mtl* mtl)
{
    ZirodNameUnnamedTree(mtl);
}

HWND ZirodServices::GetMtlEditorWindow()
{
    MtlEditor* editor = GetTheMtlEditor();
    return editor->MtlEditorIsOpen() ? editor->MtlEditorGetWindow() : nullptr;
}

void ZirodServices::ZirodSetTime(TimeValue t, int)
{
    // FIXME: the open parameter dialogs and the slots hear of the new time
    // once the editor window exists.
    GetTheMtlEditor()->SetCurrentTime(t);
}

void ZirodServices::MtlEditorBeginLoad()
{
    GetTheMtlEditor()->MtlEditorSetLoadingFlag();
}

void ZirodServices::MtlEditorEndLoad()
{
    GetTheMtlEditor()->MtlEditorClearLoadingFlag();
}

void InstallMtlEditorSubsystem()
{
    static ZirodServices s_services;
    InstallMtlEditorServices(&s_services);
}
