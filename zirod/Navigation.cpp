#include <zirod/Navigation.h>

#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/intern/LaterParts.h>

void ZirodGoUpLevels(int count)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    ZirodPath& path = editor->Slot(active).navPath;
    if (path.empty() || count <= 0)
        return;
    MtlBase* shown = editor->ZirodShownMtl(active);
    for (int i = 0; i < count && !path.empty(); ++i)
        ZirodPathPop(path);
    editor->ZirodSetEditedMtl(editor->ZirodCurrentSlotMtl(active), 1, 1, 0);
    if (editor->ZirodShownMtl(active) != shown)
        ZirodRedrawSlot(active);
    ZirodRedrawBrowsers();
}

void ZirodGoToSubMtl(MtlBase* target, int subIndex)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    if (!target)
        return;
    MtlBase* shown = editor->ZirodShownMtl(active);
    ZirodPathPush(editor->Slot(active).navPath, subIndex, target);
    editor->ZirodSetEditedMtl(target, 1, 1, 0);
    if (editor->ZirodShownMtl(active) != shown)
        ZirodRedrawSlot(active);
    ZirodRedrawBrowsers();
}

int PositiveModulo(int a, int n)
{
    if (n <= 0)
        return 0;
    const int r = a % n;
    return r < 0 ? r + n : r;
}

void ZirodGoToSibling(bool backward)
{
    MtlEditor* editor = GetTheMtlEditor();
    MtlBase* parent = editor->ZirodPathParent();
    MtlBase* edited = editor->EditedMtl();
    ZirodPath& path = editor->Slot(editor->ActiveSlot()).navPath;
    if (!parent || !edited || path.empty())
        return;
    const bool materials = edited->SuperClassID() == MATERIAL_CLASS_ID;
    if (materials && parent->SuperClassID() != MATERIAL_CLASS_ID)
        return;
    auto* parentMtl = static_cast<Mtl*>(parent);
    const int count = materials ? parentMtl->NumSubMtls() : NumSubTexmapsCA(parent);
    if (count < 2)
        return;
    const int step = backward ? -1 : 1;
    const int index = ZirodPathLastSubIndex(path);
    for (int k = 1; k < count; ++k) {
        const int at = PositiveModulo(index + k * step, count);
        MtlBase* sibling = materials ? static_cast<MtlBase*>(parentMtl->GetSubMtl(at))
                                     : static_cast<MtlBase*>(GetSubTexmapCA(parent, at));
        if (!sibling)
            continue;
        ZirodPathPop(path);
        ZirodGoToSubMtl(sibling, at);
        return;
    }
}
