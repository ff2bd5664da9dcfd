/*
 * Moves the editor up, down and sideways through a material tree and jumps to levels named by
 * track view rows or reference chains. Each slot keeps a path of sub-index and target pairs from
 * below its top material down to the level shown. A move changes that path first, then sets the
 * edited material from it, and redraws the slot only if its shown material differs from the one
 * noted before the change.
 */
#include <zirod/Navigation.h>

#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/intern/EditorParts.h>

#include <orvane/services/TrackView.h>

#include <algorithm>

void ZirodGoUpLevels(int count)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    ZirodPath& path = editor->Slot(active).navPath;
    if (path.empty() || count <= 0)
        return;
    MtlBase* shown = editor->ZirodShownMtl(active);
    // A count beyond the path's length stops at the slot's top: 5 levels up on a path of 2 entries
    // pops both.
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
    // The remainder takes the sign of a in C++, so -1 % 4 is -1 and is lifted to 3.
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
    // A material's siblings can only be sub-materials, so its parent must be one as well. The cast
    // below is used only in that case.
    if (materials && parent->SuperClassID() != MATERIAL_CLASS_ID)
        return;
    auto* parentMtl = static_cast<Mtl*>(parent);
    const int count = materials ? parentMtl->NumSubMtls() : NumSubTexmapsCA(parent);
    if (count < 2)
        return;
    const int step = backward ? -1 : 1;
    const int index = ZirodPathLastSubIndex(path);
    // Tries each other place once, wrapping around and skipping empty ones. Going backward from 0
    // among 4 tries 3, 2 and 1; if all are empty, nothing moves.
    for (int k = 1; k < count; ++k) {
        const int at = PositiveModulo(index + k * step, count);
        MtlBase* sibling = materials ? static_cast<MtlBase*>(parentMtl->GetSubMtl(at))
                                     : static_cast<MtlBase*>(GetSubTexmapCA(parent, at));
        if (!sibling)
            continue;
        // The current entry is taken off before the sibling's is pushed, so the path keeps its
        // length.
        ZirodPathPop(path);
        ZirodGoToSubMtl(sibling, at);
        return;
    }
}

namespace {

MtlBase* AsMtlOrMap(Animatable* level)
{
    if (!level)
        return nullptr;
    const SClass_ID s = level->SuperClassID();
    return s == MATERIAL_CLASS_ID || s == TEXMAP_CLASS_ID ? static_cast<MtlBase*>(level) : nullptr;
}

// Where `child` sits under the nearest level above it that holds it: among
// a material's sub-materials for a material, among the sub-maps for a map.
int SubIndexAbove(const std::vector<Animatable*>& levels, size_t at)
{
    // The caller has checked that levels[at] is a material or map. Levels in between that are
    // neither are passed over, and a parent that does not hold the child lets the search go on
    // upward; 0 is returned if none holds it.
    MtlBase* child = AsMtlOrMap(levels[at]);
    const bool isMaterial = child->SuperClassID() == MATERIAL_CLASS_ID;
    for (size_t k = at + 1; k < levels.size(); ++k) {
        MtlBase* parent = AsMtlOrMap(levels[k]);
        if (!parent)
            continue;
        if (isMaterial) {
            if (parent->SuperClassID() != MATERIAL_CLASS_ID)
                continue;
            auto* mtl = static_cast<Mtl*>(parent);
            for (int i = 0; i < mtl->NumSubMtls(); ++i) {
                if (mtl->GetSubMtl(i) == child)
                    return i;
            }
        } else {
            const int count = NumSubTexmapsCA(parent);
            for (int i = 0; i < count; ++i) {
                if (GetSubTexmapCA(parent, i) == child)
                    return i;
            }
        }
    }
    return 0;
}

} // namespace

// Takes the levels from the target upward and stops at the first one found in a slot. Those below
// it form the path, so for map, sub-material and slot top it holds two entries. They are gathered
// from the bottom up and reversed, as a path starts at the top. In a reference chain a level that
// is no material or map ends the search; otherwise it is skipped.
void ZirodGoToLevels(const std::vector<Animatable*>& levels, bool refChain)
{
    MtlEditor* editor = GetTheMtlEditor();
    if (!editor->MtlEditorIsOpen() || levels.empty() || !AsMtlOrMap(levels[0]))
        return;
    int slot = -1;
    ZirodPath path;
    for (size_t at = 0; at < levels.size() && slot < 0; ++at) {
        MtlBase* level = AsMtlOrMap(levels[at]);
        if (!level) {
            if (refChain)
                break;
            continue;
        }
        slot = editor->FindSlotOf(level);
        if (slot < 0)
            ZirodPathPush(path, refChain ? 0 : SubIndexAbove(levels, at), level);
    }
    // No slot holds any of the levels, so the editor stays as it is.
    if (slot < 0)
        return;
    std::reverse(path.begin(), path.end());
    MtlBase* shown = editor->ZirodShownMtl(slot);
    editor->Slot(slot).navPath = path;
    // Activating validates the path; the active slot is validated here.
    if (slot != editor->ActiveSlot())
        editor->ZirodActivateSlot(slot, 0);
    else if (editor->ZirodValidatePath(slot))
        editor->ZirodSetEditedMtl(editor->ZirodCurrentSlotMtl(slot), 1, refChain ? 1 : 0, 0);
    if (editor->ZirodShownMtl(slot) != shown)
        ZirodRedrawSlot(slot);
    ZirodRedrawBrowsers();
}

void ZirodGoToSubAnimPath(ITrackView* view, int row)
{
    if (!view || row < 0 || row >= view->GetNumTracks())
        return;
    std::vector<Animatable*> levels;
    // Climbs from the row to its parents until the row number turns negative. The size check ends
    // the climb after at most one entry more than there are tracks.
    for (int at = row; at >= 0 && levels.size() <= static_cast<size_t>(view->GetNumTracks());
         at = view->GetParentRow(at))
        levels.push_back(view->GetTrack(at));
    ZirodGoToLevels(levels, false);
}

void ZirodGoToRefChain(const ZirodRefChain* chain)
{
    std::vector<Animatable*> levels;
    for (const ZirodRefChain* link = chain; link; link = link->Next())
        levels.push_back(link->target);
    ZirodGoToLevels(levels, true);
}

void MtlEditor::SetActiveSlotPath(MtlBase* top, const ZirodPath& path)
{
    const int slot = FindSlotOf(top);
    if (slot < 0 || (slot == m_activeSlot && ZirodPathEqual(m_slots[slot].navPath, path)))
        return;
    // Noted before activation and the path change, so the comparison at the end covers both.
    MtlBase* shown = ZirodShownMtl(slot);
    if (slot != m_activeSlot)
        ZirodActivateSlot(slot, 0);
    m_slots[slot].navPath = path;
    ZirodSetEditedMtl(ZirodCurrentSlotMtl(slot), 1, 1, 1);
    if (ZirodShownMtl(slot) != shown)
        ZirodRedrawSlot(slot);
}

void MtlEditor::CopyActiveSlotPath(ZirodPath& destination) const
{
    // The caller gets its own copy, which later moves in the slot do not alter.
    destination = m_slots[m_activeSlot].navPath;
}
