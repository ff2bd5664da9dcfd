/*
 * Moves materials and maps between the library, the scene, the selection and the scripted editor.
 * A dropped item is added to the library under a name that does not clash, or takes the place of
 * its namesake. In the other direction, a walk of the environment and the nodes collects the
 * scene's items, a dialog offers the library entries that share a name with one of them, and
 * copies of the chosen entries replace them. Applying a map first wraps it in a new standard
 * material. For the scripted editor, the owner of a browser row is worked out from the rows around
 * it, put into the first slot, and then addressed by a script line.
 */
#include <zirod/MtlBrowserLibraryOps.h>

#include <zirod/MtlBrowser.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/SceneOps.h>
#include <zirod/ZirodScript.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/MtlEditorServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kLibraryClashDialog = 199;
constexpr int kUpdateModule = 1;
constexpr int kUpdateDialog = 202;
constexpr int kUpdateList = 1104;
constexpr int kUpdateAll = 1227;
constexpr int kUpdateNone = 1228;
constexpr int kUpdateHelpContext = 10007;
constexpr int kIdsNoLibraryNamesake = 10238;
constexpr int kIdsUpdateSceneCaption = 10239;
constexpr int kRedrawAfterUpdate = 2;
constexpr int kDiffuseSubMap = 1;

HWND LibraryOpsMainWindow()
{
    return GetAppShellServices().GetAppMainWindow();
}

// The target must not be null; WalkRefs tests for that before it asks.
bool IsMtlOrMapTarget(ReferenceTarget* target)
{
    const SClass_ID kind = target->SuperClassID();
    return kind == MATERIAL_CLASS_ID || kind == TEXMAP_CLASS_ID;
}

// The scene's materials and maps, each once, in the order the walk meets
// them: materials and maps are collected, not entered; anything else is
// walked through its references.
class SceneMtlCollector : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        WalkRefs(node);
        return 0;
    }
    void WalkRefs(ReferenceMaker* maker)
    {
        // A failed insert means this maker was walked before. That ends reference cycles, and as
        // the set lasts for the collector's whole life, an object shared by several nodes is
        // walked once.
        if (!maker || !m_walked.insert(maker).second)
            return;
        for (int i = 0; i < maker->NumRefs(); ++i) {
            ReferenceTarget* target = maker->GetReference(i);
            if (!target)
                continue;
            if (!IsMtlOrMapTarget(target)) {
                WalkRefs(target);
                continue;
            }
            auto* mtl = static_cast<MtlBase*>(target);
            // A vector with a linear search keeps the order of discovery, which decides later
            // which of several scene items with one name is replaced first.
            if (std::find(found.begin(), found.end(), mtl) == found.end())
                found.push_back(mtl);
        }
    }
    std::vector<MtlBase*> found;

  private:
    std::unordered_set<ReferenceMaker*> m_walked;
};

// The two vectors run in parallel. `chosen` must already have the size of `candidates` when the
// dialog opens, because IDOK writes into it by index.
struct UpdateRequest {
    std::vector<MtlBase*> candidates;
    std::vector<bool> chosen;
};

INT_PTR CALLBACK UpdateSceneDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This is null until WM_INITDIALOG has stored the pointer, so a message that can arrive
    // earlier must not touch `request`.
    auto* request = reinterpret_cast<UpdateRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        request = reinterpret_cast<UpdateRequest*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetWindowContextHelpId(dialog, kUpdateHelpContext);
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        // Row i of the list box has to stay candidate i, because IDOK reads the rows back by
        // index. The list box must therefore keep the order in which strings are added.
        for (MtlBase* candidate : request->candidates)
            SendDlgItemMessageA(dialog, kUpdateList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(candidate->GetName().data()));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kUpdateAll:
        case kUpdateNone:
            SendDlgItemMessageA(dialog, kUpdateList, LB_SELITEMRANGE, LOWORD(wParam) == kUpdateAll,
                                MAKELPARAM(0, request->candidates.size()));
            return TRUE;
        case IDOK:
            // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and a
            // negative one on error, so `> 0` counts an error as not chosen.
            for (size_t i = 0; i < request->candidates.size(); ++i)
                request->chosen[i] = SendDlgItemMessageA(dialog, kUpdateList, LB_GETSEL, i, 0) > 0;
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command's wParam itself, so they are masked
        // off before the compare.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kUpdateHelpContext);
        return TRUE;
    default:
        return FALSE;
    }
}

bool IsMaterialEntry(MtlBase* entry)
{
    return entry && entry->SuperClassID() == MATERIAL_CLASS_ID;
}

bool IsMultiEntry(MtlBase* entry)
{
    return IsMaterialEntry(entry) && static_cast<Mtl*>(entry)->IsMultiMtl();
}

// The scripted editor's name of a standard material's map channel.
std::string ScriptChannelName(int channel)
{
    // The index is the sub-map number of a standard material: 1 gives "Diffuse", in step with
    // kDiffuseSubMap, and 8 gives "Bump". Numbers outside the table, such as -1 or 9, give an
    // empty name.
    static const char* const kNames[] = {"Ambient",           "Diffuse", "Color", "Level", "Glossiness",
                                         "Self-Illumination", "Opacity", "",      "Bump"};
    return channel >= 0 && channel < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[channel] : "";
}

// The first match wins, so a map that sits in two channels of one owner is reported in the lower
// one. -1 means the owner does not hold the map directly.
int SubMapIndex(MtlBase* owner, MtlBase* map)
{
    for (int i = 0; i < owner->NumSubTexmaps(); ++i) {
        if (owner->GetSubTexmap(i) == map)
            return i;
    }
    return -1;
}

} // namespace

void AddMtlToLibrary(MtlBrowser* browser, MtlBase* mtl)
{
    if (!mtl || !ZirodEnsureMtlNamed(mtl, nullptr))
        return;
    MtlBaseLib* library = GetTheMaterialLibrary();
    if (!library)
        return;
    int choice = 0; // every add starts on replace
    // A renamed material goes round again, because the new name may clash too. Renaming "Wood" to
    // "Oak" when the library already has an "Oak" asks a second time, now starting from the last
    // choice.
    for (;;) {
        const int found = library->FindMtlByName(mtl->GetName().data());
        if (found < 0) {
            library->Add(mtl);
            const char* file = GetMatLibNameBuffer();
            // An empty path means the library has no file yet; the material is then added in
            // memory only. With a file, the stamp is made before the save.
            if (file && *file) {
                MakeMtlStamp(mtl, 0);
                SaveMatLibCommand(GetAppShellServices().GetAppMainWindow());
            }
            break;
        }
        std::string name = mtl->GetName().data();
        if (!ZirodAskNameClash(kLibraryClashDialog, choice, name)) {
            // The drop may be a slot's or the scene's own material, dragged
            // in as an instance: deleting it then would leave them dangling.
            if (!mtl->HasDependents()) {
                mtl->DeleteAllRefsFromMe();
                mtl->DeleteThis();
            }
            return;
        }
        // Nonzero means rename `mtl` and look again; zero means it takes the namesake's place.
        if (choice) {
            mtl->SetName(name.c_str());
            continue;
        }
        // The position that FindMtlByName returned also serves as the library's reference number.
        library->ReplaceReference(found, mtl);
        break;
    }
    if (browser && browser->Source() == kBrowseLibrary)
        browser->MarkStale();
}

void UpdateSceneMtlsFromLibrary()
{
    SceneMtlCollector collector;
    Scene* scene = GetScene();
    if (scene) {
        // The environment goes first, so its items come ahead of those found on nodes when names
        // repeat. WalkRefs accepts a null reference.
        collector.WalkRefs(scene->GetReference(SCENE_REF_RENDER_ENVIRONMENT));
        EnumSceneNodes(scene, &collector, 1, 0);
    }
    std::vector<MtlBase*>& collected = collector.found;
    MtlBaseLib* library = GetTheMaterialLibrary();
    UpdateRequest request;
    // With no library the loop does not run, the candidate list stays empty and the user gets the
    // same message as when no name matches.
    for (int i = 0; library && i < library->Count(); ++i) {
        MtlBase* entry = (*library)[i];
        if (!entry)
            continue;
        const char* name = entry->GetName().data();
        const bool namesake = std::any_of(collected.begin(), collected.end(), [name](MtlBase* mtl) {
            // Names must match exactly, including case: "wood" in the library is no namesake of
            // "Wood" in the scene.
            return std::strcmp(mtl->GetName().data(), name) == 0;
        });
        if (namesake)
            request.candidates.push_back(entry);
    }
    if (request.candidates.empty()) {
        ModalMessageBoxA(LibraryOpsMainWindow(), getResMgr()->getString(kIdsNoLibraryNamesake),
                         getResMgr()->getString(kIdsUpdateSceneCaption), MB_OK | MB_TASKMODAL);
        return;
    }
    request.chosen.assign(request.candidates.size(), false);
    if (ModalDialogBoxA(getResMgr()->getHInst(kUpdateModule), MAKEINTRESOURCEA(kUpdateDialog), LibraryOpsMainWindow(),
                        UpdateSceneDlgProc, reinterpret_cast<LPARAM>(&request)) != IDOK)
        return;
    bool replaced = false;
    for (size_t i = 0; i < request.candidates.size(); ++i) {
        if (!request.chosen[i])
            continue;
        MtlBase* candidate = request.candidates[i];
        const char* name = candidate->GetName().data();
        // Each candidate takes the next scene item of its name.
        auto old = std::find_if(collected.begin(), collected.end(),
                                [name](MtlBase* mtl) { return std::strcmp(mtl->GetName().data(), name) == 0; });
        if (old == collected.end())
            continue;
        MtlBase* previous = *old;
        // Taking the item out lets the next candidate of this name find the next one. With two
        // library and two scene items called "Wood", the first pair up and then the second; a
        // third "Wood" candidate would find nothing and be skipped. `previous` is read first
        // because the erase invalidates `old`.
        collected.erase(old);
        // The scene gets a clone, so the library keeps its own entry and the two can be edited
        // apart.
        auto* copy = static_cast<MtlBase*>(CloneRefHierarchy(candidate));
        if (!copy)
            continue;
        ReplaceMtlInScene(previous, copy, true, nullptr);
        replaced = true;
    }
    if (replaced)
        RedrawViews(GetTheMtlEditor()->CurrentTime(), kRedrawAfterUpdate);
}

Mtl* WrapMapInStdMtl(Texmap* map)
{
    Mtl* mtl = NewDefaultStdMat();
    map->IncrActive();
    mtl->SetSubTexmap(kDiffuseSubMap, map);
    Interval valid = FOREVER;
    // Update narrows `valid` from FOREVER, but the interval is not used afterwards; the call is
    // there to bring the map up to date for the current time before it is displayed.
    map->Update(GetTheMtlEditor()->CurrentTime(), valid);
    mtl->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
    mtl->SetActiveTexmap(map);
    mtl->ActivateTexDisplay(TRUE);
    return mtl;
}

void ApplyBrowsedMtlToSelection(MtlBase* entry)
{
    if (!entry)
        return;
    Mtl* mtl = nullptr;
    if (entry->SuperClassID() == MATERIAL_CLASS_ID) {
        mtl = static_cast<Mtl*>(entry);
    } else if (entry->SuperClassID() == TEXMAP_CLASS_ID) {
        mtl = WrapMapInStdMtl(static_cast<Texmap*>(entry));
        // The wrapper joins the scene list before it is assigned, so it stays listed even if
        // ZirodSetSelectionMtl returns false. Each apply of a map makes another wrapper.
        GetTheSceneMaterials()->Add(mtl);
    } else {
        return;
    }
    if (ZirodSetSelectionMtl(mtl, "MtlApply1", "MtlApply2"))
        RedrawViews(GetTheMtlEditor()->CurrentTime(), kRedrawAfterUpdate);
}

void SendEntryToScriptedEditor(MtlBrowser& browser, int index)
{
    MtlBase* entry = browser.Entry(index);
    if (!entry)
        return;
    MtlBase* owner = nullptr;
    // Material names do not go into the line, only numbers and the short names from
    // ScriptChannelName, so its length stays far below 300.
    char line[300] = {};
    if (IsMaterialEntry(entry)) {
        if (browser.Depth(index) == 0) {
            owner = entry;
            wsprintfA(line, "vMaterialED.fSetMaterialBySlot 1");
        } else {
            // The sub-material's number is found by counting material rows upward to the nearest
            // multi-material, with that row counted too. For rows multi, A, B and the entry B, A
            // makes 1 and the multi makes 2, so B is number 2. Map rows in between are skipped.
            int number = 0;
            for (int i = index - 1; i >= 0 && !owner; --i) {
                MtlBase* above = browser.Entry(i);
                if (!IsMaterialEntry(above))
                    continue;
                ++number;
                if (IsMultiEntry(above))
                    owner = above;
            }
            if (!owner)
                return;
            wsprintfA(line, "vMaterialED.fSetMultiMaterialBySlot 1 %d", number);
        }
    } else if (entry->SuperClassID() == TEXMAP_CLASS_ID) {
        // The nearest material row above a map is taken as the material it belongs to. At depth 1
        // that material is itself a sub-material, and the line needs both its number and the
        // channel.
        int material = index - 1;
        while (material >= 0 && !IsMaterialEntry(browser.Entry(material)))
            --material;
        if (material >= 0 && browser.Depth(material) == 1) {
            MtlBase* sub = browser.Entry(material);
            for (int i = index; i >= 0 && !owner; --i) {
                if (IsMultiEntry(browser.Entry(i)))
                    owner = browser.Entry(i);
            }
            if (!owner)
                return;
            auto* multi = static_cast<Mtl*>(owner);
            int number = 0;
            // Numbers in the script line start at 1, so a sub-material found at index 2 becomes 3.
            // Zero doubles as "not found yet" and keeps the loop going.
            for (int i = 0; i < multi->NumSubMtls() && !number; ++i) {
                if (multi->GetSubMtl(i) == sub)
                    number = i + 1;
            }
            const std::string channel = ScriptChannelName(SubMapIndex(sub, entry));
            wsprintfA(line, "vMaterialED.fSetMultiMaterialTabBySlot 1 %d \"%s\"", number, channel.c_str());
        } else {
            int channelIndex = -1;
            // Here the whole list is searched from the top for the first row that holds the map
            // directly. If that row is a map and not a material, the function returns without
            // sending anything.
            for (int i = 0; i < browser.Count() && !owner; ++i) {
                MtlBase* holder = browser.Entry(i);
                channelIndex = holder ? SubMapIndex(holder, entry) : -1;
                if (channelIndex >= 0)
                    owner = holder;
            }
            if (!IsMaterialEntry(owner))
                return;
            wsprintfA(line, "vMaterialED.fSetMaterialTabBySlot 1 \"%s\"", ScriptChannelName(channelIndex).c_str());
        }
    }
    // Also stops an entry that is neither material nor map, for which `owner` is still null and
    // `line` empty.
    if (!IsMaterialEntry(owner))
        return;
    // The script's slot 1 is slot 0 here, so the owner has to be in place before the line runs.
    ZirodPutMtlToMtlEditor(owner, 0);
    GetMtlEditorServices().RunScriptText(line);
}
