// The browser's list: which materials and maps the source in force lists,
// in which order, at which depth and under which name; the by-object view;
// the users suffix; the selection and the type-ahead find.
#include <zirod/MtlBrowser.h>

#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/SceneOps.h>
#include <zirod/intern/MtlBrowserIds.h>

#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <services/FileServices.h>
#include <services/SelectServices.h>

#include <baskel/PathUtil.h>
#include <baskel/StrUtil.h>
#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

constexpr int kIdsSceneObjectsName = 10233;
constexpr int kIdsNoneSelected = 30137;
constexpr int kIdsTitleWithLibrary = 32016;
constexpr int kIdsTitle = 32017;
constexpr UINT kPreviewDelayMs = 200;
// The users suffix stops adding names past this many characters.
constexpr size_t kUsersTextLimit = 2000;

bool IsMtlOrMap(ReferenceMaker* maker)
{
    const SClass_ID sc = maker->SuperClassID();
    return sc == MATERIAL_CLASS_ID || sc == TEXMAP_CLASS_ID;
}

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

// The scene-wide object at a scene reference, null without a scene.
ReferenceTarget* BrowserSceneRef(int ref)
{
    Scene* scene = GetScene();
    return scene ? scene->GetReference(ref) : nullptr;
}

// Passes each node of the scene to the browser's own Walk, so nodes are listed by the same rules
// as the environment and the effects.
class BrowserNodeWalk : public ITreeEnumProc {
  public:
    explicit BrowserNodeWalk(MtlBrowser* browser) : m_browser(browser) {}
    int callback(INode* node) override
    {
        m_browser->Walk(node, 0);
        return 0;
    }

  private:
    MtlBrowser* m_browser;
};

// The users of a listed material: nodes by name, the render environment
// by string 10233, each user's own users after it, depth first.
class UsersCollector {
  public:
    UsersCollector(int source) : m_source(source) {}

    void Collect(ReferenceTarget* target)
    {
        // Each target is expanded once, which ends the recursion when dependents form a cycle.
        if (!m_seen.insert(target).second)
            return;
        ReferenceTarget* environment = BrowserSceneRef(SCENE_REF_RENDER_ENVIRONMENT);
        const bool wholeScene = m_source == kBrowseScene || m_source == kBrowseSceneObjects;
        for (int i = 0; i < target->NumDependents(); ++i) {
            ReferenceMaker* dependent = target->GetDependent(i);
            if (!dependent)
                continue;
            if (dependent->SuperClassID() == NODE_CLASS_ID) {
                INode* node = static_cast<INode*>(dependent);
                // For the selected source a node counts only while it is selected; users found on
                // other nodes are passed over, though their own dependents are still followed.
                if (wholeScene || (m_source == kBrowseSelected && node->Selected()))
                    names.push_back(node->GetNodeName());
            } else if (wholeScene && environment && dependent == environment) {
                names.push_back(ResString(kIdsSceneObjectsName));
            }
            // Only a reference target has dependents of its own, so this test must come before the
            // cast.
            if (dependent->IsRefTarget())
                Collect(static_cast<ReferenceTarget*>(dependent));
        }
    }

    std::vector<std::string> names;

  private:
    int m_source;
    std::unordered_set<ReferenceTarget*> m_seen;
};

} // namespace

// ---- building ----

void MtlBrowser::Clear()
{
    // The vectors with one element per row are indexed together, so they are emptied together. An
    // object index of -1 means that no object name is in force yet.
    m_names.clear();
    m_objectNames.clear();
    m_entryObjects.clear();
    m_entries.clear();
    m_depths.clear();
    m_rects.clear();
    m_belowMap.clear();
    m_listedDepths.clear();
    m_objectIndex = -1;
    m_selected = -1;
}

// The new name becomes the current one, and AddEntry marks the rows that follow with its index. It
// must therefore be called before the object's materials are walked. A null name is kept as an
// empty string.
void MtlBrowser::AddObjectName(const char* name)
{
    m_objectNames.push_back(name ? name : "");
    m_objectIndex = static_cast<int>(m_objectNames.size()) - 1;
}

void MtlBrowser::Build()
{
    Clear();
    m_listValid = true;
    m_entriesTrusted = true;
    switch (m_source) {
    case kBrowseLibrary: {
        MtlBaseLib* library = GetTheMaterialLibrary();
        // The library itself is put in order, not just the list, so its entries can be added as
        // they come and need no GroupSort.
        library->Sort(KivAlphaNumCompI);
        for (int i = 0; i < library->Count(); ++i) {
            if (MtlBase* entry = (*library)[i])
                AddEntry(entry, 0, nullptr, 0, 0);
        }
        ShowList(true);
        break;
    }
    case kBrowseSelected: {
        NodeSelection* selection = GetSelectionSet();
        const int count = selection ? NodeSelGetCount(selection) : 0;
        for (int i = 0; i < count; ++i) {
            INode* node = NodeSelGetNode(selection, i);
            if (!node)
                continue;
            if (m_byObject)
                AddObjectName(node->GetNodeName());
            // A node without a material adds no rows, as Walk returns on null; its object name
            // then simply has no entries.
            Walk(node->GetNodeMaterial(), 0);
        }
        // GroupSort does not move m_entryObjects, so it is kept for the plain list; the by-object
        // list is ordered by ByObjectSort further down.
        if (!m_byObject)
            GroupSort();
        ShowList(true);
        break;
    }
    case kBrowseScene:
    case kBrowseSceneObjects: {
        // The scene's own material list comes first and the walk below then adds what is not
        // listed yet. In the by-object view no object name is set at this point, so these rows get
        // index -1 and end up at the top.
        if (m_source == kBrowseScene) {
            ShowList(true);
            SceneMaterials* materials = GetTheSceneMaterials();
            m_sceneMtlCount = materials->Count();
            for (int i = 0; i < materials->Count(); ++i) {
                if (MtlBase* entry = (*materials)[i])
                    AddEntry(entry, 0, nullptr, 0, 0);
            }
        } else if (m_byObject) {
            AddObjectName(ResString(kIdsSceneObjectsName));
        }
        // Both are walked before the nodes, while the scene-objects name set above is still the
        // current one; the first node callback would replace it.
        Walk(BrowserSceneRef(SCENE_REF_RENDER_ENVIRONMENT), 0);
        Walk(BrowserSceneRef(SCENE_REF_RENDER_EFFECTS), 0);
        if (Scene* scene = GetScene()) {
            BrowserNodeWalk walk(this);
            EnumSceneNodes(scene, &walk, 1, 0);
        }
        if (!m_byObject)
            GroupSort();
        if (m_source == kBrowseSceneObjects)
            ShowList(true);
        break;
    }
    case kBrowseHostedView:
        ShowList(false);
        break;
    default:
        break;
    }
    // Sorting has to be finished before LayoutEntries, because the sorts reorder entries, depths
    // and names but leave m_rects alone.
    if (m_byObject)
        ByObjectSort();
    if (m_dialog)
        SetWindowTextA(m_dialog, Title().c_str());
    LayoutEntries();
    RebuildTooltips();
    // A rebuild drops the selection. Clear has already reset the index; this call brings the name
    // field and the apply button into line with it.
    Select(-1);
    UpdateScrollRanges();
    if (m_dialog) {
        RECT client = {};
        GetClientRect(m_dialog, &client);
        LayoutControls(client.right, client.bottom);
    }
}

// Follows references until it meets a material or map and lists that at depth 0, however deep it
// was found; `depth` only counts the steps. What lies below a material is left to AddEntry.
void MtlBrowser::Walk(ReferenceMaker* maker, int depth)
{
    if (!maker)
        return;
    // In the by-object view each node starts a new object, so a material used by two nodes is
    // listed under both.
    if (maker->SuperClassID() == NODE_CLASS_ID && m_byObject)
        AddObjectName(static_cast<INode*>(maker)->GetNodeName());
    if (IsMtlOrMap(maker)) {
        MtlBase* entry = static_cast<MtlBase*>(maker);
        // In the plain list an item that already has a row at depth 0 is not listed again.
        if (!m_byObject && ListedAtDepth(entry, 0))
            return;
        AddEntry(entry, 0, nullptr, 0, 0);
        return;
    }
    for (int i = 0; i < maker->NumRefs(); ++i)
        Walk(maker->GetReference(i), depth + 1);
}

// `forced` is 0 until an ancestor has been listed, and from then on it switches the duplicate test
// off, so that a listed parent shows its complete subtree. If materials M1 and M2 share a map, the
// map gets a row under each. With only maps shown the materials get no row, `forced` stays 0 and
// the shared map is listed once at depth 1.
void MtlBrowser::AddEntry(MtlBase* entry, int depth, const char* displayName, int forced, int belowMap)
{
    if (!m_byObject && forced == 0 && ListedAtDepth(entry, depth))
        return;
    const SClass_ID sc = entry->SuperClassID();
    // An entry of a kind that is not shown gets no row, but its children are still visited and
    // their depth still counts it.
    const bool qualifies = (sc == MATERIAL_CLASS_ID && (m_kindMask & kBrowseKindMtls)) ||
                           (sc == TEXMAP_CLASS_ID && (m_kindMask & kBrowseKindMaps));
    if (qualifies) {
        m_entries.push_back(entry);
        m_depths.push_back(depth);
        // Children carry the name of the slot they sit in; a top entry has no display name and
        // shows its own.
        m_names.push_back(displayName ? displayName : entry->GetName().data());
        if (m_byObject)
            m_entryObjects.push_back(m_objectIndex);
        m_belowMap.push_back(belowMap);
        m_listedDepths[entry].push_back(depth);
        ++forced;
    }
    if (m_hierarchy != 1)
        return;
    if (sc == MATERIAL_CLASS_ID) {
        Mtl* mtl = static_cast<Mtl*>(entry);
        for (int i = 0; i < mtl->NumSubMtls(); ++i) {
            if (Mtl* sub = mtl->GetSubMtl(i))
                AddEntry(sub, depth + 1, mtl->GetSubMtlTVName(i).data(), forced, 0);
        }
    }
    // Once set, the flag stays set for all maps further down, so a 0 marks a map that hangs
    // directly on a material or was found on its own. GroupSort relies on this when only maps are
    // listed.
    const int subBelowMap = sc == TEXMAP_CLASS_ID || belowMap ? 1 : 0;
    for (int i = 0; i < NumSubTexmapsCA(entry); ++i) {
        if (Texmap* sub = GetSubTexmapCA(entry, i))
            AddEntry(sub, depth + 1, SubTexmapSlotNameCA(entry, i).data(), forced, subBelowMap);
    }
}

void MtlBrowser::GroupSort()
{
    const bool mapsOnly = m_kindMask == kBrowseKindMaps;
    const int startDepth = (m_kindMask & kBrowseKindMtls) ? 0 : 1;
    // A group is a starting row with the rows up to the next start, so children move with their
    // parent. Depths 0, 1, 1, 0 make two groups, rows 0 to 2 and row 3. With only maps listed
    // depth is no guide, so a start is a map that is not below another map.
    auto starts = [&](int i) {
        if (mapsOnly)
            return m_entries[i]->SuperClassID() == TEXMAP_CLASS_ID && m_belowMap[i] == 0;
        return m_depths[i] == startDepth;
    };
    struct Group {
        int first;
        int end;
    };
    std::vector<Group> groups;
    for (int i = 0; i < Count(); ++i) {
        if (starts(i)) {
            if (!groups.empty())
                groups.back().end = i;
            // The end is provisional: the next start cuts it back, and the last group keeps the
            // end of the list.
            groups.push_back({i, Count()});
        }
    }
    // Only rows inside a group are copied below, so without this fallback a list with no starting
    // row would come out empty.
    if (groups.empty() && Count() > 0)
        groups.push_back({0, Count()});
    // Groups are compared by the entry's own name, not the displayed slot name. The stable sort
    // leaves groups of equal name in the order they were found.
    std::stable_sort(groups.begin(), groups.end(), [this](const Group& a, const Group& b) {
        return KivAlphaNumCompI(OwnName(a.first), OwnName(b.first)) < 0;
    });
    std::vector<MtlBase*> entries;
    std::vector<int> depths;
    std::vector<std::string> names;
    for (const Group& group : groups) {
        for (int i = group.first; i < group.end; ++i) {
            entries.push_back(m_entries[i]);
            depths.push_back(m_depths[i]);
            names.push_back(m_names[i]);
        }
    }
    m_entries.swap(entries);
    m_depths.swap(depths);
    m_names.swap(names);
    // These flags still follow the old row order, so they are dropped instead of being left to
    // describe the wrong rows.
    m_belowMap.clear();
}

void MtlBrowser::ByObjectSort()
{
    const std::string first = ResString(kIdsSceneObjectsName);
    // Entries without an object, then those of the scene-objects name, come
    // before every node.
    auto rank = [&](int object) { return object < 0 ? 0 : m_objectNames[object] == first ? 1 : 2; };
    // Row numbers are sorted first and the arrays rebuilt from them afterwards, so the compare can
    // read the unsorted arrays throughout.
    std::vector<int> order(Count());
    for (int i = 0; i < Count(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int oa = m_entryObjects[a];
        const int ob = m_entryObjects[b];
        if (rank(oa) != rank(ob))
            return rank(oa) < rank(ob);
        // Rows of rank 0 or 1 count as equal among themselves, and the stable sort keeps them as
        // they were found. Nodes, rank 2, go by name without regard to case.
        if (rank(oa) < 2)
            return false;
        return KivAlphaNumCompI(m_objectNames[oa].c_str(), m_objectNames[ob].c_str()) < 0;
    });
    std::vector<MtlBase*> entries;
    std::vector<int> depths;
    std::vector<std::string> names;
    std::vector<int> objects;
    for (int i : order) {
        entries.push_back(m_entries[i]);
        depths.push_back(m_depths[i]);
        names.push_back(m_names[i]);
        objects.push_back(m_entryObjects[i]);
    }
    m_entries.swap(entries);
    m_depths.swap(depths);
    m_names.swap(names);
    m_entryObjects.swap(objects);
}

// ---- look-ups ----

int MtlBrowser::FindEntry(MtlBase* entry) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[i] == entry)
            return i;
    }
    return -1;
}

// Answers from the depths recorded per entry, without scanning the rows. As the record is keyed by
// entry and not by row, sorting does not upset it.
bool MtlBrowser::ListedAtDepth(MtlBase* entry, int depth) const
{
    const auto found = m_listedDepths.find(entry);
    return found != m_listedDepths.end() &&
           std::find(found->second.begin(), found->second.end(), depth) != found->second.end();
}

int MtlBrowser::FindEntryAtDepth(MtlBase* entry, int depth) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[i] == entry && m_depths[i] == depth)
            return i;
    }
    return -1;
}

const char* MtlBrowser::OwnName(int i) const
{
    return m_entries[i]->GetName().data();
}

const std::string& MtlBrowser::ObjectName(int i) const
{
    // The function returns a reference, so the empty result has to outlive the call. It also
    // serves the plain list, where m_entryObjects is empty.
    static const std::string none;
    if (i < 0 || i >= static_cast<int>(m_entryObjects.size()))
        return none;
    const int object = m_entryObjects[i];
    return object >= 0 ? m_objectNames[object] : none;
}

std::string MtlBrowser::UsersSuffix(int i) const
{
    if (m_depths[i] != 0 || m_byObject)
        return std::string();
    if (m_source != kBrowseSelected && m_source != kBrowseScene && m_source != kBrowseSceneObjects)
        return std::string();
    UsersCollector users(m_source);
    users.Collect(m_entries[i]);
    std::sort(users.names.begin(), users.names.end(),
              [](const std::string& a, const std::string& b) { return KivAlphaNumCompI(a.c_str(), b.c_str()) < 0; });
    std::string joined;
    size_t total = 0;
    size_t taken = 0;
    for (const std::string& name : users.names) {
        // Every name is charged two extra characters for its separator. With names of 8
        // characters, 200 of them come to exactly 2000 and fit; the next one breaks off the list,
        // and the dots are added.
        total += name.size() + 2;
        if (total > kUsersTextLimit)
            break;
        if (taken++)
            joined += ", ";
        joined += name;
    }
    if (taken < users.names.size())
        joined += ", ...";
    // A material without any users still gets a suffix, with empty brackets.
    return "  [" + joined + "]";
}

std::string MtlBrowser::Title() const
{
    if (m_source == kBrowseLibrary) {
        const char* path = GetMatLibNameBuffer();
        if (path && *path) {
            CStr file;
            SplitPathFile(CStr(path), nullptr, &file);
            return std::string(ResString(kIdsTitleWithLibrary)) + file.data();
        }
    }
    return ResString(kIdsTitle);
}

// ---- selection ----

void MtlBrowser::Select(int index)
{
    // An index past the end, for instance one kept from a longer list, is treated as no selection.
    if (index >= Count())
        index = -1;
    m_selected = index;
    if (m_list)
        InvalidateRect(m_list, nullptr, FALSE);
    if (m_dialog) {
        SetDlgItemTextA(m_dialog, kBrowserNameControl,
                        index >= 0 ? m_names[index].c_str() : ResString(kIdsNoneSelected));
    }
    UpdateApplyButton();
    // Setting a timer under the same id restarts it, so stepping quickly through the list triggers
    // one preview, 200 ms after the last change.
    if (m_dialog && m_preview)
        SetTimer(m_dialog, kBrowserPreviewTimer, kPreviewDelayMs, nullptr);
}

void MtlBrowser::UpdateApplyButton()
{
    if (!m_toolbar)
        return;
    ICustButton* button = m_toolbar->GetICustButton(kBrowserApplyButton);
    if (!button)
        return;
    // The button starts out disabled and is enabled only when an entry is selected and the scene
    // selection holds something that can take a material.
    button->Disable();
    if (m_selected >= 0 && CountSelectedMtlTargets() > 0)
        button->Enable();
    InvalidateRect(button->GetHwnd(), nullptr, FALSE);
    // Every button obtained from the toolbar has to be released, and only after its last use, so
    // the redraw above comes first.
    ReleaseICustButton(button);
}

void MtlBrowser::FindByTyping(const char* text, bool sameText)
{
    const size_t n = text ? std::strlen(text) : 0;
    if (n == 0)
        return;
    auto matches = [&](int i) {
        const char* name = OwnName(i);
        // The length test comes first because the compare is told to read n characters of the
        // name, which a shorter name does not have. The match is on the start of the entry's own
        // name, ignoring case.
        return std::strlen(name) >= n && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name, static_cast<int>(n),
                                                        text, static_cast<int>(n)) == CSTR_EQUAL;
    };
    int start = 0;
    // Typing the same text again moves on to the next match; new text searches from the top. With
    // "Wood" in row 2 and "Wool" in row 5, "wo" selects 2 and then 5. A third time finds nothing
    // further down, and row 5 stays selected.
    if (m_selected >= 0 && sameText && matches(m_selected))
        start = m_selected + 1;
    for (int i = start; i < Count(); ++i) {
        if (matches(i)) {
            Select(i);
            ScrollSelectionIntoView();
            return;
        }
    }
}
