/*
 * Moves the viewport display of a map within a material tree by rewriting flags, active-map
 * pointers and active counts. The entry points first work out the chain of levels above the map;
 * showing then retires the chain's old active map, marks the levels and counts the new map, while
 * hiding clears the marks and drops the count. Both end in one announcement that reaches the
 * editor, the dependents, the browsers and the viewports. A separate repair derives missing active
 * maps from the flags, and the button's state query runs it before reading those flags.
 */
#include <zirod/MapDisplay.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/intern/EditorParts.h>

#include <services/AppShellServices.h>

#include <orvane/Interval.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ids.h>

#include <vector>

namespace {

constexpr ULONG kShownFlags = MTL_TEX_DISPLAY_ENABLED | MTL_SUB_DISPLAY_ENABLED;
constexpr PartID kDisplayChangeParts = 0x800037ff;

// What the button last showed for the edited level.
bool s_editedShown = false;

Mtl* AsMaterial(MtlBase* m)
{
    return m && m->SuperClassID() == MATERIAL_CLASS_ID ? static_cast<Mtl*>(m) : nullptr;
}

Texmap* AsMap(MtlBase* m)
{
    return m && m->SuperClassID() == TEXMAP_CLASS_ID ? static_cast<Texmap*>(m) : nullptr;
}

// Where a search for a map starts: a multi-material's sub-material, else
// the material itself.
MtlBase* DisplayStart(MtlBase* mtl, int subIndex)
{
    Mtl* material = AsMaterial(mtl);
    if (!material || !material->IsMultiMtl())
        return mtl;
    if (subIndex < 0 || subIndex >= material->NumSubMtls())
        return nullptr;
    return material->GetSubMtl(subIndex);
}

// The chain from `from` down to `target`, both included, depth first
// through the sub-maps and then the sub-materials.
bool FindMtlPath(MtlBase* from, MtlBase* target, std::vector<MtlBase*>& path)
{
    if (!from)
        return false;
    if (from == target) {
        // The path is built from the bottom up: the target goes in first and each caller puts
        // itself in front as the recursion returns. For material M with map A holding map B it
        // grows as B, then A B, then M A B. A failed search leaves it unchanged, and a map used
        // twice is reported where it is met first.
        path.insert(path.begin(), target);
        return true;
    }
    for (int i = 0; i < NumSubTexmapsCA(from); ++i) {
        if (FindMtlPath(GetSubTexmapCA(from, i), target, path)) {
            path.insert(path.begin(), from);
            return true;
        }
    }
    if (Mtl* material = AsMaterial(from)) {
        for (int i = 0; i < material->NumSubMtls(); ++i) {
            if (FindMtlPath(material->GetSubMtl(i), target, path)) {
                path.insert(path.begin(), from);
                return true;
            }
        }
    }
    return false;
}

// Takes the display of `map` off the tree below `node`; whether something
// below is still shown.
bool ClearDisplayPath(MtlBase* map, MtlBase* node, int subIndex)
{
    if (!node)
        return false;
    bool shown = false;
    if (node == map) {
        if (!node->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
            return false;
        node->ClearMtlFlag(kShownFlags);
        shown = true;
    } else if (Mtl* material = AsMaterial(node)) {
        if (material->IsMultiMtl()) {
            // In a multi-material just the chosen sub-material gives up its active map. The parent
            // keeps its own flag while another sub-material still carries one: with 0 and 1 both
            // shown, hiding in 0 leaves the parent marked because of 1.
            Mtl* sub = subIndex >= 0 && subIndex < material->NumSubMtls() ? material->GetSubMtl(subIndex) : nullptr;
            if (!sub)
                return false;
            sub->SetActiveTexmap(nullptr);
            sub->ClearMtlFlag(kShownFlags);
            for (int i = 0; i < material->NumSubMtls(); ++i) {
                Mtl* other = material->GetSubMtl(i);
                shown = shown || (other && (other->GetMtlFlags() & kShownFlags) != 0);
            }
        } else {
            // The recursive call stands before the || so that it runs for each sub-material even
            // after one has reported true; the other order would leave later branches uncleared.
            for (int i = 0; i < material->NumSubMtls(); ++i)
                shown = ClearDisplayPath(map, material->GetSubMtl(i), subIndex) || shown;
        }
        material->SetMtlFlag(MTL_SUB_DISPLAY_ENABLED, shown ? TRUE : FALSE);
    }
    if (Mtl* material = AsMaterial(node)) {
        if (material->GetActiveTexmap() == map)
            material->SetActiveTexmap(nullptr);
    }
    return shown;
}

// The flags go when the last user is gone. A map counted by two displays falls from 2 to 1 here
// and keeps its flags; the second call takes them off.
void DropActiveCount(MtlBase* map)
{
    map->DecrActive();
    if (map->Active() == 0)
        map->ClearMtlFlag(kShownFlags);
}

// Steps 3 to 6 of showing: the old map of the chain gives up its display,
// the chain above `map` leads down to it and `map` is shown.
void ShowAlongChain(MtlBase* map, MtlBase* mtl, int subIndex, const std::vector<MtlBase*>& chain)
{
    // The old map is retired before the new one is counted. If both are the same map, its count
    // goes from 1 to 0 and back to 1, and the flags cleared on the way are set again at the end.
    for (MtlBase* entry : chain) {
        Mtl* material = AsMaterial(entry);
        Texmap* old = material ? material->GetActiveTexmap() : nullptr;
        if (!old)
            continue;
        ClearDisplayPath(old, mtl, subIndex);
        DropActiveCount(old);
        break;
    }
    bool ownerSet = false;
    for (MtlBase* entry : chain) {
        if (entry == map)
            continue;
        entry->ClearMtlFlag(MTL_TEX_DISPLAY_ENABLED);
        Mtl* material = AsMaterial(entry);
        // A material passes the display on when it is a multi-material or has a sub-material
        // chosen for the viewport. The first material in the chain that does not becomes the owner
        // of the active map; ownerSet keeps those below it from being given the map too.
        const bool passesOn =
            material && (material->IsMultiMtl() || (material->NumSubMtls() > 0 && material->VPDisplaySubMtl() >= 0));
        if (material && !passesOn && !ownerSet) {
            material->SetActiveTexmap(AsMap(map));
            ownerSet = true;
        }
        entry->SetMtlFlag(MTL_SUB_DISPLAY_ENABLED, TRUE);
    }
    map->IncrActive();
    map->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
}

// Step 6: the editor and the browsers hear of it, the tree's dependents
// redraw, without the editor taking the message for an edit.
void AnnounceDisplay(BOOL on, MtlBase* map, MtlBase* mtl, int subIndex)
{
    MtlEditor* editor = GetTheMtlEditor();
    editor->OnSlotMapDisplayChanged(on, map, mtl, subIndex);
    // Dependents get an ordinary change message, so the editor is muted and the browsers' reaction
    // suspended around it. Both switches must be undone, as the browsers' one is a nesting count;
    // the redraw that follows makes up for the messages they ignored.
    editor->MtlEditorSetMuteChanges(TRUE);
    ZirodSuppressBrowserNotifications(TRUE);
    mtl->NotifyDependents(FOREVER, kDisplayChangeParts, REFMSG_CHANGE);
    ZirodSuppressBrowserNotifications(FALSE);
    editor->MtlEditorSetMuteChanges(FALSE);
    ZirodRedrawBrowsers();
    // A map shown or hidden changes how nodes in the views' cached
    // backgrounds look: every view draws again from scratch.
    GetAppShellServices().RedrawAllViewports();
}

bool SupportsDisplay(MtlBase* map)
{
    return map && map->SupportTexDisplay();
}

// Whether the edited level of the active slot shows: its own flag, and the
// flag of everything above it on the slot's path.
bool EditedLevelShown(MtlEditor* editor)
{
    ZirodSlot& slot = editor->Slot(editor->ActiveSlot());
    MtlBase* edited = editor->ZirodCurrentSlotMtl(editor->ActiveSlot());
    if (!edited || !edited->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
        return false;
    if (slot.navPath.empty())
        return true;
    if (!slot.mtl || !slot.mtl->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED))
        return false;
    // The loop stops before the last path entry, which is the edited level itself and was tested
    // above by its own flag. With a path of three levels, entries 0 and 1 need the sub-display
    // flag.
    for (size_t i = 0; i + 1 < slot.navPath.size(); ++i) {
        auto* entry = static_cast<MtlBase*>(slot.navPath[i].target);
        if (!entry || !entry->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED))
            return false;
    }
    return true;
}

// The displayed map below `mtl` by its flags, counted active again; the
// last one found.
MtlBase* FindDisplayedMap(Mtl* mtl)
{
    MtlBase* found = nullptr;
    for (int i = 0; i < mtl->NumSubMtls(); ++i) {
        Mtl* sub = mtl->GetSubMtl(i);
        if (!sub)
            continue;
        if (sub->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED)) {
            // Looking has a side effect: a flagged entry is counted as active again even when a
            // later one replaces it as the result. The callers come here just where no active map
            // is set.
            sub->IncrActive();
            found = sub;
        } else if (sub->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED)) {
            if (MtlBase* below = FindDisplayedMap(sub))
                found = below;
        }
    }
    for (int i = 0; i < NumSubTexmapsCA(mtl); ++i) {
        Texmap* map = GetSubTexmapCA(mtl, i);
        if (map && map->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED)) {
            map->IncrActive();
            found = map;
        }
    }
    return found;
}

} // namespace

void ZirodShowMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex)
{
    if (!map || !mtl || !SupportsDisplay(map))
        return;
    MtlBase* start = DisplayStart(mtl, subIndex);
    std::vector<MtlBase*> path;
    if (!FindMtlPath(start, map, path))
        return;
    // The chain starts with the top material, so a path that already begins there loses its first
    // entry. For a multi-material the path begins at the sub-material and is kept whole, giving
    // top, sub-material and on down to the map.
    if (start == mtl)
        path.erase(path.begin());
    std::vector<MtlBase*> chain{mtl};
    chain.insert(chain.end(), path.begin(), path.end());
    ShowAlongChain(map, mtl, subIndex, chain);
    AnnounceDisplay(TRUE, map, mtl, subIndex);
}

void ZirodHideMapInViewport(MtlBase* map, MtlBase* mtl, int subIndex)
{
    if (!map || !mtl || !SupportsDisplay(map) || !map->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
        return;
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    const bool edited = editor->ZirodCurrentSlotMtl(active) == map && editor->Slot(active).mtl == mtl;
    if (!edited) {
        std::vector<MtlBase*> path;
        if (!FindMtlPath(DisplayStart(mtl, subIndex), map, path))
            return;
    }
    ClearDisplayPath(map, mtl, subIndex);
    DropActiveCount(map);
    AnnounceDisplay(FALSE, map, mtl, subIndex);
}

void ToggleShowMapInViewport(BOOL on)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    ZirodSlot& slot = editor->Slot(active);
    MtlBase* edited = editor->ZirodCurrentSlotMtl(active);
    if ((on != FALSE) == EditedLevelShown(editor) || !SupportsDisplay(edited) || !AsMaterial(slot.mtl))
        return;
    const int subIndex = slot.navPath.empty() ? -1 : slot.navPath.front().subIndex;
    if (on) {
        // The chain holds the levels above the edited one: for a path of A and then the edited map
        // it is the top material and A. ShowAlongChain flags and counts the edited map separately.
        std::vector<MtlBase*> chain{slot.mtl};
        for (size_t i = 0; i + 1 < slot.navPath.size(); ++i)
            chain.push_back(static_cast<MtlBase*>(slot.navPath[i].target));
        ShowAlongChain(edited, slot.mtl, subIndex, chain);
        AnnounceDisplay(TRUE, edited, slot.mtl, subIndex);
    } else {
        ZirodHideMapInViewport(edited, slot.mtl, subIndex);
    }
    ZirodRefreshButtons();
}

void ZirodShowMapButtonState(bool& enabled, bool& checked)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    if (Mtl* top = AsMaterial(editor->Slot(active).mtl))
        ZirodFixActiveMapFlags(top);
    enabled = SupportsDisplay(editor->ZirodCurrentSlotMtl(active));
    checked = EditedLevelShown(editor);
    s_editedShown = checked;
}

void ZirodSlotMapDisplayChanged(BOOL on, MtlBase* map, MtlBase* mtl, int)
{
    MtlEditor* editor = GetTheMtlEditor();
    const int active = editor->ActiveSlot();
    if (map && map == editor->ZirodCurrentSlotMtl(active) && mtl == editor->Slot(active).mtl) {
        s_editedShown = on != FALSE;
        if (SupportsDisplay(map))
            ZirodCheckButton(kZirodShowMapButton, s_editedShown);
    }
    ZirodRedrawBrowsers();
}

void ZirodFixActiveMapFlags(Mtl* mtl)
{
    if (!mtl || !mtl->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED))
        return;
    Mtl* current = mtl;
    // Go down through the sub-materials chosen for the viewport until one holds an active map, has
    // no sub-materials or is a multi-material. A missing choice ends the walk at the level reached
    // so far.
    while (!current->GetActiveTexmap() && current->NumSubMtls() > 0 && !current->IsMultiMtl()) {
        const int shown = current->VPDisplaySubMtl();
        Mtl* sub = shown >= 0 && shown < current->NumSubMtls() ? current->GetSubMtl(shown) : nullptr;
        if (!sub)
            break;
        current = sub;
    }
    if (Texmap* active = current->GetActiveTexmap()) {
        active->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
        return;
    }
    if (current->IsMultiMtl()) {
        for (int i = 0; i < current->NumSubMtls(); ++i) {
            Mtl* sub = current->GetSubMtl(i);
            if (sub && sub->TestMtlFlag(MTL_SUB_DISPLAY_ENABLED) && !sub->GetActiveTexmap())
                sub->SetActiveTexmap(AsMap(FindDisplayedMap(sub)));
        }
    } else {
        current->SetActiveTexmap(AsMap(FindDisplayedMap(current)));
    }
}
