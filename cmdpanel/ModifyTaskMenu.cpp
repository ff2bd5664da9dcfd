// The stack list's right-click menu and the operations behind it: rename,
// delete, cut, copy and paste of modifiers, Make Unique, Collapse To and Collapse All, switching
// modifiers on and off, Make Reference, and showing or hiding every level's
// sub-object rows.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <cmdpanel/intern/StackEdits.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/services/InstanceQuery.h>
#include <scene/BaseNode.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace modify_ids;

namespace {

// The menu's commands, also the ids of their texts.
constexpr int kMenuRename = 63112;
constexpr int kMenuDelete = 63113;
constexpr int kMenuCut = 63114;
constexpr int kMenuCopy = 63115;
constexpr int kMenuPaste = 63116;
constexpr int kMenuPasteInstanced = 63117;
constexpr int kMenuMakeUnique = 63118;
constexpr int kMenuCollapseAll = 63119;
constexpr int kMenuCollapseTo = 63120;
constexpr int kMenuOn = 63121;
constexpr int kMenuOff = 63122;
constexpr int kMenuMakeReference = 63312;
constexpr int kMenuShowAllSubtrees = 63342;
constexpr int kMenuHideAllSubtrees = 63343;

// The undo steps: the default module's texts, and the program's own.
constexpr int kDeleteUndoText = 63355;
constexpr int kMakeUniqueUndoText = 63358;
// This id and those below are read with ProgramText from the executable's string table, while the
// two above go through ModuleText.
constexpr int kCutUndoText = 63356;
constexpr int kPasteUndoText = 63357;
constexpr int kMakeReferenceUndoText = 63361;
constexpr int kCollapseAllUndoText = 63360;
constexpr int kCollapseToUndoText = 63359;
constexpr char kStackOperationUndo[] = "Stack Operation";

// A derived object made by Make Reference.
constexpr DWORD kMadeReference = 0x200;

// A missing id gives an empty string, and a text longer than 255 characters is cut there.
std::string ProgramText(int id)
{
    char text[256] = {};
    LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    return text;
}

std::string ModuleText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// A derived object's entry can also stand for the derived object itself. Such an entry has no
// modifier and no context to copy, so the cast in CopyModifiers must not be reached for it.
bool PositionHoldsModifier(const ModStackEntry& entry)
{
    return entry.derived && entry.object && entry.object != static_cast<BaseObject*>(entry.derived);
}

// Without a target or without the query service the answer is no, which greys the commands that
// depend on it.
bool IsInstanced(ReferenceTarget* target)
{
    InstanceQuery* query = GetInstanceQuery();
    return target && query && query->IsInstanced(target);
}

// The first flag found decides, so the order matters: off altogether comes before off in the
// renderer, and that before off in the viewport. A modifier with both of the last two flags shows
// as off in the renderer. No modifier counts as on.
int ModifierState(BaseObject* modifier)
{
    if (!modifier)
        return kStackStateOn;
    if (modifier->TestAFlag(A_MOD_DISABLED))
        return kStackStateOff;
    if (modifier->TestAFlag(A_MOD_DISABLED_IN_RENDER))
        return kStackStateOffInRenderer;
    if (modifier->TestAFlag(A_MOD_DISABLED_IN_VIEWS))
        return kStackStateOffInViewport;
    return kStackStateOn;
}

// Each change of the modifier's flags is told to its dependents.
void ChangeModifierFlag(BaseObject* modifier, DWORD flag, bool on)
{
    if (on)
        modifier->SetAFlag(flag);
    else
        modifier->ClearAFlag(flag);
    modifier->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

} // namespace

// ---- the selection and what it allows ----

StackSelectionInfo ModifyTask::AnalyseStackSelection(const std::vector<StackListItem*>& items)
{
    StackSelectionInfo info;
    info.items = items;
    // Starts true for exactly one row, and the loop below can only take it away.
    info.canMakeUnique = items.size() == 1;
    for (StackListItem* item : items) {
        if (item->IsSubObjectRow()) {
            info.hasSubObject = true;
            info.canMakeUnique = false;
            continue;
        }
        const int level = item->LevelIndex();
        ModStackLevel* entries = m_table.Level(level);
        const bool shared = entries && entries->shared;
        if (!item->IsModifier()) {
            info.hasBaseObject = true;
            // A base object can be made unique only when its level is shared. A modifier also
            // qualifies when it is itself instanced.
            info.canMakeUnique = info.canMakeUnique && shared;
            continue;
        }
        info.hasModifier = true;
        info.canMakeUnique = info.canMakeUnique && (shared || IsInstanced(item->GetObject()));
        if (item->ObjectSuperClass() == OSM_CLASS_ID)
            info.hasObjectSpace = true;
        else
            info.hasOtherModifier = true;
        const int state = ModifierState(item->GetObject());
        // Here -1 stands for no modifier seen yet and 0 for mixed states. On, off, on gives On,
        // then 0, and stays 0, because no modifier state is 0.
        if (info.commonState == -1)
            info.commonState = state;
        else if (info.commonState != state)
            info.commonState = 0;
    }
    return info;
}

// Object-space modifiers may not be copied together with others, because pasting judges the whole
// clip by its first modifier and would send the rest to the wrong place.
bool ModifyTask::CanCopyStackSelection(const StackSelectionInfo& info)
{
    return info.hasModifier && !info.hasSubObject && !info.hasBaseObject &&
           !(info.hasObjectSpace && info.hasOtherModifier);
}

// Needs one selected row and a filled clip. A clip whose first modifier is not an object-space one
// may go on any row but a sub-object row. An object-space clip is also refused on a space warp's
// row, told by the class of the level's first derived object.
bool ModifyTask::CanPasteStackSelection(const StackSelectionInfo& info)
{
    if (info.items.size() != 1 || m_clip.NumEntries() == 0)
        return false;
    Modifier* first = m_clip.GetEntry(0).modifier;
    if (!first || first->SuperClassID() != OSM_CLASS_ID)
        return !info.hasSubObject;
    if (info.hasSubObject)
        return false;
    ModStackLevel* level = m_table.Level(info.items[0]->LevelIndex());
    const ModStackEntry* entry = level && level->Count() > 0 ? &level->Entry(0) : nullptr;
    return !(entry && entry->derived && entry->derived->ClassID() == WSMDerivObjClassID);
}

// ---- the menu ----

HMENU ModifyTask::BuildStackMenu(const StackSelectionInfo& info)
{
    // The caller destroys the menu. The selection has been judged beforehand, so this method only
    // turns the findings into greyed and ticked items.
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    const size_t count = info.items.size();
    auto item = [&](int id, bool disabled, bool checked = false) {
        AppendMenuA(menu, MF_STRING | (disabled ? MF_GRAYED : 0) | (checked ? MF_CHECKED : 0), id,
                    ProgramText(id).c_str());
    };
    auto separator = [&] { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); };
    const bool copyBlocked = count < 1 || info.hasSubObject || info.hasBaseObject || !CanCopyStackSelection(info);
    const bool pasteBlocked = count != 1 || info.hasSubObject || !CanPasteStackSelection(info);
    const bool stateBlocked = count < 1 || info.hasSubObject || info.hasBaseObject;
    const bool uniqueBlocked = count < 1 || info.hasSubObject || !info.canMakeUnique;
    // Nodes without modifiers whose objects can become another class get
    // the object layout: the conversion items in place of the modifier
    // operations.
    HMENU conversions = CreatePopupMenu();
    INodeTab nodes;
    // The result chooses the layout. m_convertClasses has to stay in step with the items, because
    // RunStackMenuChoice uses it to turn a conversion's command back into its class.
    const bool modifierLayout = AppendConvertToItems(conversions, m_convertClasses, nodes, false);
    if (modifierLayout) {
        item(kMenuRename, count != 1 || info.hasSubObject || info.hasBaseObject);
        item(kMenuDelete, count < 1 || info.hasBaseObject);
        separator();
        item(kMenuCut, copyBlocked);
        item(kMenuCopy, copyBlocked);
        item(kMenuPaste, pasteBlocked);
        item(kMenuPasteInstanced, pasteBlocked);
        item(kMenuMakeUnique, uniqueBlocked);
        separator();
        item(kMenuCollapseTo, count != 1 || info.hasSubObject || info.hasBaseObject);
        item(kMenuCollapseAll, info.hasSubObject);
        separator();
        // With mixed states commonState is 0, so neither On nor Off is ticked. A modifier off only
        // in the renderer or the viewport ticks neither as well.
        item(kMenuOn, stateBlocked, info.commonState == kStackStateOn);
        item(kMenuOff, stateBlocked, info.commonState == kStackStateOff);
    } else {
        item(kMenuPaste, pasteBlocked);
        item(kMenuPasteInstanced, pasteBlocked);
        item(kMenuMakeUnique, uniqueBlocked);
        separator();
        // The conversion items are copied over with their ids, text and grey state. The ids must
        // survive, as they are all that RunStackMenuChoice gets back.
        for (int i = 0; i < GetMenuItemCount(conversions); ++i) {
            char text[256] = {};
            GetMenuStringA(conversions, i, text, sizeof text, MF_BYPOSITION);
            const UINT state = GetMenuState(conversions, i, MF_BYPOSITION) & MF_GRAYED;
            AppendMenuA(menu, MF_STRING | state, GetMenuItemID(conversions, i), text);
        }
    }
    // This menu was never attached to the one returned, so destroying that one would not free it.
    DestroyMenu(conversions);
    separator();
    // Make Reference goes by the first entry of level 1: the derived object when a modifier is on
    // top, otherwise the object itself. With an empty table asked stays null and the item is grey.
    ModStackLevel* top = m_table.Level(1);
    ReferenceTarget* asked = nullptr;
    if (top && top->Count() > 0) {
        const ModStackEntry& entry = top->Entry(0);
        asked = m_table.IsModifierLevel(1) ? static_cast<ReferenceTarget*>(entry.derived) : entry.object;
    }
    item(kMenuMakeReference, !IsInstanced(asked));
    separator();
    item(kMenuShowAllSubtrees, false);
    item(kMenuHideAllSubtrees, false);
    return menu;
}

// Takes a point in the list's client coordinates. The selection is read, perhaps replaced by the
// row under the pointer, judged, and handed to the menu and then to the chosen command.
void ModifyTask::ShowStackContextMenu(HWND list, POINT at)
{
    if (!list || SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0)
        return;
    std::vector<StackListItem*> items = SelectedStackItems(list);
    // The low word of the answer is the row nearest the point, even when the point lies outside
    // the list. The high word is then not zero.
    const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
    const int row = LOWORD(hit);
    auto* under = reinterpret_cast<StackListItem*>(SendMessageA(list, LB_GETITEMDATA, row, 0));
    if (under && reinterpret_cast<LRESULT>(under) != LB_ERR &&
        std::find(items.begin(), items.end(), under) == items.end()) {
        // A click on a row outside the selection acts on that row alone,
        // and only when the point lies on it.
        items.clear();
        // A click off the rows leaves the selection empty. The menu still opens, with Collapse All
        // and the two subtree commands available.
        if (!HIWORD(hit))
            items.push_back(under);
    }
    const StackSelectionInfo info = AnalyseStackSelection(items);
    HMENU menu = BuildStackMenu(info);
    if (!menu)
        return;
    POINT screen = at;
    ClientToScreen(list, &screen);
    // TPM_RETURNCMD gives back the chosen id, or 0 when the menu is dismissed, and TPM_NONOTIFY
    // keeps the list from getting a command message as well.
    const int choice = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, 0, list, nullptr));
    DestroyMenu(menu);
    if (choice)
        RunStackMenuChoice(choice, info);
}

// Conversions are sorted out first and leave at once. Every other command runs inside a hold and
// is followed by a redraw and the rebuild that its table entry asks for.
void ModifyTask::RunStackMenuChoice(int choice, const StackSelectionInfo& info)
{
    struct Choice {
        int command;
        std::string undo;
        // True ends in BuildStackList, false in RebuildStackList. It is not looked at when
        // rebuilds is set.
        bool fullRebuild;
        // The operation rebuilds the stack itself.
        bool rebuilds = false;
    };
    const Choice choices[] = {
        {kMenuRename, kStackOperationUndo, true},
        {kMenuDelete, ModuleText(kDeleteUndoText), true},
        {kMenuCut, ProgramText(kCutUndoText), true},
        {kMenuCopy, kStackOperationUndo, false},
        {kMenuPaste, ProgramText(kPasteUndoText), true},
        {kMenuPasteInstanced, ProgramText(kPasteUndoText), true},
        {kMenuMakeUnique, ModuleText(kMakeUniqueUndoText), true},
        {kMenuCollapseTo, ProgramText(kCollapseToUndoText), false, true},
        {kMenuCollapseAll, ProgramText(kCollapseAllUndoText), false, true},
        {kMenuOn, kStackOperationUndo, false},
        {kMenuOff, kStackOperationUndo, false},
        {kMenuMakeReference, ProgramText(kMakeReferenceUndoText), true},
        {kMenuShowAllSubtrees, kStackOperationUndo, true},
        {kMenuHideAllSubtrees, kStackOperationUndo, true},
    };
    const Choice* chosen = nullptr;
    for (const Choice& c : choices)
        if (c.command == choice)
            chosen = &c;
    // Conversion commands are numbered from kConvertToFirstCommand, so that id itself means entry
    // 0 of m_convertClasses. They return before a hold is opened here.
    const int conversion = choice - kConvertToFirstCommand;
    if (conversion >= 0 && conversion < static_cast<int>(m_convertClasses.size())) {
        RunConvertToChoice(m_convertClasses[conversion]);
        return;
    }
    if (!chosen)
        return;
    // A hold already open belongs to whoever opened it.
    const bool ownHold = !theHold.Holding();
    // The answer is kept in ownHold because Holding() would be true after Begin. Accept must run
    // only for the hold begun here, and within somebody else's hold the undo text goes unused.
    if (ownHold)
        theHold.Begin();
    switch (choice) {
    case kMenuRename:
        RenameStackEntry(info.items);
        break;
    case kMenuDelete:
        DeleteModifierLevels(LevelsOf(info.items), FALSE);
        break;
    case kMenuCut:
        // Copying has to come first, as it reads the modifiers and contexts from the very levels
        // that are then deleted.
        CopyModifiers(info.items);
        DeleteModifierLevels(LevelsOf(info.items), FALSE);
        break;
    case kMenuCopy:
        CopyModifiers(info.items);
        break;
    case kMenuPaste:
    case kMenuPasteInstanced:
        PasteModifiers(info.items, choice == kMenuPasteInstanced);
        break;
    case kMenuMakeUnique:
        MakeUniqueEntries(info.items);
        break;
    case kMenuOn:
    case kMenuOff:
        SetModifierEntriesState(info.items, choice == kMenuOn ? kStackStateOn : kStackStateOff);
        break;
    case kMenuMakeReference:
        MakeStackReference();
        break;
    case kMenuCollapseTo:
        // Only the first row counts. The menu offers this command for a single row.
        if (!info.items.empty())
            CollapseSelectionStackTo(info.items[0]->LevelIndex());
        break;
    case kMenuCollapseAll:
        CollapseSelectionStack();
        break;
    case kMenuShowAllSubtrees:
    case kMenuHideAllSubtrees:
        ShowAllSubtrees(choice == kMenuShowAllSubtrees);
        break;
    default:
        break;
    }
    if (ownHold)
        theHold.Accept(chosen->undo.c_str());
    if (HWND list = StackListWindow())
        InvalidateRect(list, nullptr, TRUE);
    RedrawViews();
    // The collapse commands leave here, so their stack is not built a second time.
    if (chosen->rebuilds)
        return;
    if (chosen->fullRebuild)
        BuildStackList();
    else
        RebuildStackList(FALSE, FALSE);
}

// ---- the operations ----

std::vector<int> ModifyTask::LevelsOf(const std::vector<StackListItem*>& items)
{
    // Drops levels below 1 and a level that repeats the one just before it: rows at levels 0, 2,
    // 2, 3 give 2, 3. Repeats that are not neighbours would stay, so rows of one level must stand
    // together.
    std::vector<int> levels;
    for (StackListItem* item : items) {
        const int level = item->LevelIndex();
        if (level >= 1 && (levels.empty() || levels.back() != level))
            levels.push_back(level);
    }
    return levels;
}

// Expects the levels in rising order. For 2 and 4, level 4 goes first and 2 keeps its number. The
// other way round, the old level 4 would have become 3 and the wrong modifier would go.
void ModifyTask::DeleteModifierLevels(const std::vector<int>& levels, BOOL buildList)
{
    // Kept as a number, not as an object, so after the deletion it may name a different modifier.
    const int remembered = m_table.CurrentLevel();
    EndStackEditing();
    // Bottom rows first: a deletion never moves the levels above it.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        // The selection may include levels such as the base object, which are passed over.
        if (!m_table.IsModifierLevel(*it))
            continue;
        // DeleteCurrentModifier takes no level, so each one has to be made current before the
        // call.
        m_table.SetCurrentStackLevel(*it, false, true);
        DeleteCurrentModifier(FALSE, buildList);
    }
    // The list must be built before the remembered level is set, so that the number is applied to
    // the new stack.
    BuildStackList();
    m_table.SetCurrentStackLevel(remembered, false, true);
}

// Empties the clip even when no row qualifies. Rows are taken from the last to the first: with A
// above B the clip holds B, then A, the order PasteModifiers relies on.
void ModifyTask::CopyModifiers(const std::vector<StackListItem*>& items)
{
    m_clip.ClearClip();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        StackListItem* item = *it;
        if (item->IsSubObjectRow() || !item->IsModifier())
            continue;
        ModStackLevel* level = m_table.Level(item->LevelIndex());
        // Each entry of the level hands in its own context, so nodes sharing a modifier keep their
        // separate data. PasteModifiers later picks among them by entry number.
        for (int i = 0; level && i < level->Count(); ++i) {
            const ModStackEntry& entry = level->Entry(i);
            ModContext* context = PositionHoldsModifier(entry) ? entry.derived->GetModContext(entry.index) : nullptr;
            if (context)
                m_clip.AddToClip(static_cast<Modifier*>(entry.object), *context);
        }
    }
}

// The first modifier in the clip decides for all whether they go to the world-space or
// object-space side. With one row that is not a sub-object row they go in at that row, otherwise
// to all nodes or to the selection. The table is rebuilt afterwards in each case.
void ModifyTask::PasteModifiers(const std::vector<StackListItem*>& items, BOOL instance, BOOL rebuildAll, BOOL goToTop)
{
    if (m_clip.NumEntries() == 0 || !m_clip.GetEntry(0).modifier)
        return;
    const bool worldSpace = m_clip.GetEntry(0).modifier->SuperClassID() == WSM_CLASS_ID;
    // Null when instancing, so modifierOf must test instance before it touches remap. When
    // copying, one map serves the whole paste and is released after the last clone.
    RemapDir* remap = instance ? nullptr : NewRemapDir(FALSE);
    auto modifierOf = [&](const ModStackClip::Entry& pair) {
        if (instance)
            return pair.modifier;
        // The hold is suspended only around the cloning, so making the copy leaves nothing in the
        // undo record.
        theHold.Suspend();
        auto* copy = dynamic_cast<Modifier*>(remap->CloneRef(pair.modifier));
        theHold.Resume();
        return copy;
    };
    // Returns a new context on each call. The entry number is held to the last context: with two
    // in the clip, entry 5 gets min(5, 1) = 1. A pair without contexts gets a fresh one.
    auto contextOf = [](const ModStackClip::Entry& pair, int node) {
        if (pair.contexts.empty())
            return new ModContext;
        return pair.contexts[std::min<size_t>(node, pair.contexts.size() - 1)]->Clone();
    };
    // In order at one place: the clip's last pair ends up on top, as it
    // was copied.
    auto insertClip = [&](DerivedObject* derived, int index, int node) {
        // The index stays the same for each pair. With B, A in the clip and index 2, B goes in at
        // 2, then A at 2 pushes it to 3.
        for (int p = 0; p < m_clip.NumEntries(); ++p)
            if (Modifier* modifier = modifierOf(m_clip.GetEntry(p)))
                AddStackModifier(derived, modifier, contextOf(m_clip.GetEntry(p), node), index);
    };
    // World-space modifiers go to the bottom of the node's space warps,
    // binding the node when it has none yet.
    auto bindClip = [&](INode* target, int node) {
        auto* bound = dynamic_cast<BaseNode*>(target);
        for (int p = 0; bound && p < m_clip.NumEntries(); ++p) {
            Modifier* modifier = modifierOf(m_clip.GetEntry(p));
            if (!modifier)
                continue;
            // Looked up again for each pair, because binding the first one may have created it.
            // The place allows for pairs already added: with three warps the first goes in at 3,
            // and the second at 4 - 1 = 3, just above it.
            if (auto* warps = static_cast<DerivedObject*>(bound->GetWSMDerivedObject()))
                AddStackModifier(warps, modifier, contextOf(m_clip.GetEntry(p), node),
                                 std::max(0, warps->NumModifiers() - p));
            else
                BindWorldSpaceModifier(bound, modifier);
        }
    };
    if (items.size() == 1 && !items[0]->IsSubObjectRow()) {
        EndStackEditing();
        // A copy of the level, not a reference, so the loop does not depend on the table while
        // modifiers are being inserted.
        const ModStackLevel level = *m_table.Level(items[0]->LevelIndex());
        for (int j = 0; j < level.Count(); ++j) {
            const ModStackEntry& entry = level.Entry(j);
            DerivedObject* derived = entry.derived;
            int index = entry.index;
            const bool warpRow = derived && derived->ClassID() == WSMDerivObjClassID;
            // World-space modifiers go in at a space warp's row directly. From any other row they
            // go to the warps of the entry's node.
            if (worldSpace) {
                if (warpRow)
                    insertClip(derived, index, j);
                else
                    bindClip(entry.node, j);
                continue;
            }
            auto* object = dynamic_cast<Object*>(entry.object);
            if (warpRow) {
                // Object-space modifiers stay under the space warps, on
                // top of the node's own stack.
                object = derived->GetObjRef();
                // A bare object under the space warps leaves derived null, which sends it on to
                // the part below that creates a derived object.
                derived =
                    object && object->ClassID() == derivObjClassID ? static_cast<DerivedObject*>(object) : nullptr;
                index = 0;
            }
            if (derived) {
                insertClip(derived, index, j);
                continue;
            }
            if (!object)
                continue;
            derived = CreateDerivedObject();
            // References to the object move to the new derived object before that one refers to
            // it. In the other order its own reference would be among those moved.
            TransferReferences(object, derived, FALSE);
            derived->ReferenceObject(object);
            // Each modifier is appended at the end here, so the clip is walked backwards: from B,
            // A first A gets index 0, then B index 1. That matches the order insertClip gives.
            for (int p = m_clip.NumEntries() - 1; p >= 0; --p)
                if (Modifier* modifier = modifierOf(m_clip.GetEntry(p)))
                    AddStackModifier(derived, modifier, contextOf(m_clip.GetEntry(p), j), derived->NumModifiers());
        }
    } else if (worldSpace) {
        // Level 0 holds the nodes, and each one gets the world-space modifiers.
        const ModStackLevel* nodes = m_table.Level(0);
        for (int j = 0; nodes && j < nodes->Count(); ++j)
            bindClip(nodes->Entry(j).node, j);
    } else {
        for (int p = m_clip.NumEntries() - 1; p >= 0; --p)
            if (Modifier* modifier = modifierOf(m_clip.GetEntry(p)))
                AddModifierToSelection(modifier);
    }
    if (remap)
        remap->DeleteThis();
    RebuildTableKeepingLevel(0);
    if (rebuildAll)
        BuildStackList();
    if (goToTop)
        m_table.SetCurrentStackLevel(1, false, true);
}

// Goes by the first row only. A modifier that is itself instanced is made unique at its own level,
// otherwise the search below picks the level.
void ModifyTask::MakeUniqueEntries(const std::vector<StackListItem*>& items)
{
    const int remembered = m_table.CurrentLevel();
    EndStackEditing();
    if (items.empty() || items[0]->IsSubObjectRow())
        return;
    const int first = items[0]->LevelIndex();
    if (m_table.IsModifierLevel(first) && IsInstanced(m_table.LevelObject(first))) {
        m_table.SetCurrentStackLevel(first, false, true);
        MakeUniqueCurrentLevel(FALSE);
    } else {
        // Finds the topmost shared level with a derived object, which need not be the selected
        // row's. If there is none, the current level stays as it was for the call that follows.
        for (int level = 1; level < m_table.ShownLevels(); ++level)
            if (m_table.Level(level)->shared && m_table.IsDerivedObjectLevel(level)) {
                m_table.SetCurrentStackLevel(level, false, true);
                break;
            }
        MakeUniqueCurrentLevel(FALSE);
    }
    m_table.SetCurrentStackLevel(remembered, false, true);
}

// A state other than On is treated as off altogether. The two partial flags are cleared in both
// cases, so ModifierState reads back a plain On or Off.
void ModifyTask::SetModifierEntriesState(const std::vector<StackListItem*>& items, int state)
{
    for (StackListItem* item : items) {
        BaseObject* modifier = item->IsSubObjectRow() || !item->IsModifier() ? nullptr : item->GetObject();
        if (!modifier)
            continue;
        // The row's icon is set here directly, apart from the flags on the modifier itself.
        item->SetStateIcon(state);
        if (state == kStackStateOn) {
            ChangeModifierFlag(modifier, A_MOD_DISABLED, false);
            ChangeModifierFlag(modifier, A_MOD_DISABLED_IN_VIEWS, false);
            ChangeModifierFlag(modifier, A_MOD_DISABLED_IN_RENDER, false);
        } else {
            ChangeModifierFlag(modifier, A_MOD_DISABLED_IN_VIEWS, false);
            ChangeModifierFlag(modifier, A_MOD_DISABLED_IN_RENDER, false);
            ChangeModifierFlag(modifier, A_MOD_DISABLED, true);
        }
    }
}

// Works on the nodes of level 0, whichever rows are selected. Nodes without an object are passed
// over.
void ModifyTask::MakeStackReference()
{
    ModStackLevel* nodes = m_table.Level(0);
    for (int i = 0; nodes && i < nodes->Count(); ++i) {
        INode* node = nodes->Entry(i).node;
        Object* object = node ? node->GetObjectRef() : nullptr;
        if (!object)
            continue;
        DerivedObject* derived = MakeObjectDerivedObject(object);
        derived->SetAFlag(kMadeReference);
        // MakeObjectDerivedObject can return the object it was given, and then the node already
        // refers to it.
        if (derived != object)
            node->SetNodeObjectRef(derived);
    }
    // The record that rebuilds the stack on undo can only be put into an open hold.
    if (theHold.Holding())
        theHold.Put(new StackRebuildRestore(this, "---", false));
    TaskRebuildStack();
    EndStackEditing();
}
