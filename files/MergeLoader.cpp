/*
 * Reads a scene file's object directory without creating objects, then loads a selected part of
 * it. ReadObjectDirectory fills two parallel vectors, the base loader's records and m_merge, whose
 * common index is also the id that references use. Chosen records are turned into needed flags,
 * and LoadNeeded seeks back to the stored positions to load what is needed. Merging settles name
 * clashes before loading and deletes replaced nodes after it; replacing loads objects and
 * materials and hands them to existing nodes. Backpatches are resolved once loading is over.
 */
#include <files/MergeLoader.h>

#include <files/intern/FileStrings.h>
#include <files/intern/NameClashDialog.h>
#include <files/intern/SceneChunkIds.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/AnimChunks.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/Object.h>
#include <orvane/ids.h>

#include <algorithm>
#include <climits>
#include <cstring>

using namespace scenechunks;

namespace merge {
namespace {

// Node chunks the directory reads: parent id and flag word, name, type, and
// the wire colour, which ends the reading.
constexpr USHORT kMergeParentChunk = 0x0960;
constexpr USHORT kMergeNameChunk = 0x0962;
constexpr USHORT kMergeTypeChunk = 0x0963;
constexpr USHORT kMergeWireColourChunk = 0x0974;
// The scene object's units: u32 unit type, f32 unit scale.
constexpr USHORT kMergeUnitsChunk = 0x8520;
const Class_ID kMergeSceneObjectClass(0x2222, 0);
constexpr SClass_ID kMergeSceneObjectSuperClass = 0x100;
constexpr SClass_ID kMergeNodeSuperClass = 1;
// The scene's root node is never one of the file's nodes.
const Class_ID kMergeRootNodeClass(2, 0);
// The duplicate-name dialog of resource module 1, its controls and texts.
constexpr int kDuplicateNameDialog = 112;
constexpr int kDuplicateText = 1188;
constexpr int kDuplicateSkip = 1184;
constexpr int kDuplicateDeleteOld = 1185;
constexpr int IDS_NAME_IN_USE = 10216;
constexpr int IDS_TARGET_SUFFIX = 20607;
// Sent to the new object of a replace, in this order.
constexpr RefMessage kReplacedMessages[] = {0x200, 0x102, 0x50};
constexpr PartID kReplacedPart = 0x800037FF;
constexpr size_t kNameLimit = 256;
// Where a render item keeps its name.
constexpr USHORT kItemBaseChunk = 0x39BF;
constexpr USHORT kItemNameChunk = 0x0100;

// A short read counts as failure, so part of a word is not taken for a value.
bool ReadMergeWord(ILoad* iload, DWORD* value)
{
    ULONG got = 0;
    return iload->Read(value, sizeof *value, &got) == IO_OK && got == sizeof *value;
}

BaseNode* Base(INode* node)
{
    return node ? AsBaseNode(node) : nullptr;
}

// Every node under `root` (not the root itself), parents first.
void CollectTree(BaseNode* root, std::vector<BaseNode*>& out)
{
    std::vector<BaseNode*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        if (node != root)
            out.push_back(node);
        // Children are pushed last to first so that the first is popped first. A root with
        // children A and B, where A has a child C, gives A, C, B.
        for (int i = node->m_children.Count() - 1; i >= 0; --i)
            if (node->m_children[i])
                pending.push_back(node->m_children[i]);
    }
}

// Geometry and shape count as one kind here: a shape record matches a geometry node of the same
// name, while a light matches only a light.
bool TypesMatch(DWORD a, DWORD b)
{
    const bool aMesh = a == kGeometryType || a == kShapeType;
    const bool bMesh = b == kGeometryType || b == kShapeType;
    return a == b || (aMesh && bMesh);
}

// The type a save writes for the node: its object's, through modifiers.
DWORD TypeOfNode(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    return base ? static_cast<DWORD>(base->GetNodeObjectSuperClass()) : 0;
}

bool InNodeSystem(INode* node)
{
    Control* tm = node ? node->GetTMController() : nullptr;
    return tm && tm->GetInterface(I_MASTER) != nullptr;
}

// Only the offered name can be taken for every clash; "Delete Old" is off
// for a node of a node system.
SceneFiles::NameClashQuestion DuplicateNameQuestion(const std::string& name, bool nodeSystem)
{
    char text[kNameLimit + 64] = {};
    // A very long name is cut in the message text; question.name below keeps it whole.
    snprintf(text, sizeof text, FileString(IDS_NAME_IN_USE), name.c_str());
    SceneFiles::NameClashQuestion question;
    question.dialog = kDuplicateNameDialog;
    question.buttons = {
        {IDOK, kMergeDuplicate}, {kDuplicateSkip, kSkipDuplicate}, {kDuplicateDeleteOld, kDeleteOldDuplicate}};
    question.messageControl = kDuplicateText;
    question.message = text;
    question.name = name;
    if (nodeSystem)
        question.disabledAtStart = {kDuplicateDeleteOld};
    // The name is captured by copy because the callback outlives the parameter.
    question.followEdit = [name](HWND dialog, const std::string& typed) {
        SceneFiles::BlockWhileTyped(dialog, typed != name, SceneFiles::kClashApplyAllBox);
    };
    return question;
}

} // namespace

MergeLoader::MergeLoader(IStorage* storage, INode* root, bool anyNodeClass)
    : SceneLoader(storage, kSceneFileKind, root), m_root(root), m_anyNodeClass(anyNodeClass)
{
}

MergeLoader::~MergeLoader()
{
    // The marks sit on the scene's own nodes, so the root passed to the constructor must still be
    // alive here. Without a root nothing is touched.
    ClearMergeMarks();
}

bool MergeLoader::IsNodeRecord(int index) const
{
    // The old node chunk id is recognised by itself and must be tested before the value is used as
    // an index into the class table.
    const USHORT classIndex = const_cast<MergeLoader*>(this)->Records()[index].classIndex;
    if (classIndex == kOldNodeChunk)
        return true;
    const std::vector<LoaderClassRecord>& classes = ClassRecords();
    if (classIndex >= classes.size())
        return false;
    const LoaderClassRecord& cls = classes[classIndex];
    if (Class_ID(cls.classIdA, cls.classIdB) == kMergeRootNodeClass)
        return false;
    // Unless the loader accepts any node class, the first half of the class id has to be 1.
    return cls.superClassId == kMergeNodeSuperClass && (m_anyNodeClass || cls.classIdA == 1);
}

bool MergeLoader::IsFileRootRecord(int index) const
{
    std::vector<ObjectRecord>& records = const_cast<MergeLoader*>(this)->Records();
    // ObjectById passes ids taken from the file, so the range is checked before indexing.
    if (index < 0 || index >= static_cast<int>(records.size()))
        return false;
    const std::vector<LoaderClassRecord>& classes = ClassRecords();
    const USHORT classIndex = records[index].classIndex;
    if (classIndex >= classes.size())
        return false;
    const LoaderClassRecord& cls = classes[classIndex];
    return cls.superClassId == kMergeNodeSuperClass && Class_ID(cls.classIdA, cls.classIdB) == kMergeRootNodeClass;
}

ReferenceTarget* MergeLoader::ObjectById(int refId)
{
    // A record that has its object wins. Otherwise the file's root record stands for the root
    // given to this loader, so references to the file's root lead to the scene's root.
    ReferenceTarget* object = SceneLoader::ObjectById(refId);
    if (object || !m_root || !IsFileRootRecord(refId))
        return object;
    return m_root;
}

int MergeLoader::ReadObjectDirectory(USHORT topId, USHORT alternativeId)
{
    std::vector<ObjectRecord>& records = Records();
    records.clear();
    records.reserve(kInitialRecords);
    m_merge.clear();
    m_merge.reserve(kInitialRecords);
    // 2 reports that no scene chunk could be opened; the chunk may be left half open, hence the
    // conditional close.
    if (!OpenSceneTopChunk(topId, alternativeId)) {
        if (ChunkDepth() > 0)
            CloseChunk();
        return 2;
    }
    while (OpenChunk() == IO_OK) {
        MergeRecord merge;
        // Steps back over the header OpenChunk has just read, so that LoadRecord can seek here and
        // open the same chunk again.
        merge.position = Position() - 6;
        ObjectRecord record;
        IOResult result = IO_OK;
        // NextChunkId looks ahead without opening, so a chunk with another id stays in place for
        // the next step. Any number of note tracks, then at most one each of the two following
        // chunks, are passed over before the reference list.
        while (result == IO_OK && NextChunkId() == NOTETRACK_CHUNK && OpenChunk() == IO_OK)
            result = CloseChunk();
        for (USHORT once : {APPDATA_CHUNK, kSkippedObjectChunk}) {
            if (result == IO_OK && NextChunkId() == once && OpenChunk() == IO_OK)
                result = CloseChunk();
        }
        if (result == IO_OK)
            result = ReadReferenceList(record.references);
        // With the inner chunks closed, the current id is again the record's own, which doubles as
        // its index into the class table.
        record.classIndex = CurrentChunkId();
        // Both vectors grow even when reading failed, which keeps their indexes equal. This must
        // precede the calls below, since IsNodeRecord and IsItemRecord look the record up by
        // index.
        records.push_back(record);
        m_merge.push_back(merge);
        const int index = static_cast<int>(records.size()) - 1;
        if (result == IO_OK && IsNodeRecord(index))
            ReadNodeData(index);
        else if (result == IO_OK && IsItemRecord(index))
            ReadItemName(index);
        else if (result == IO_OK)
            ReadSceneUnits();
        // A damaged record ends the directory, but what was read up to it is kept and the result
        // is still 0.
        if (CloseChunk() != IO_OK || result != IO_OK)
            break;
    }
    CloseChunk();
    return 0;
}

void MergeLoader::ReadSceneUnits()
{
    const std::vector<LoaderClassRecord>& classes = ClassRecords();
    // Works on the record just added, so it has to be called before the next one is pushed.
    const USHORT classIndex = Records().back().classIndex;
    if (classIndex >= classes.size())
        return;
    const LoaderClassRecord& cls = classes[classIndex];
    if (cls.superClassId != kMergeSceneObjectSuperClass ||
        Class_ID(cls.classIdA, cls.classIdB) != kMergeSceneObjectClass)
        return;
    while (OpenChunk() == IO_OK) {
        DWORD type = 0;
        float scale = 1.0f;
        ULONG got = 0;
        // The order of the conditions is the order of the data: type first, then scale. Neither
        // member changes unless both were read in full.
        if (CurrentChunkId() == kMergeUnitsChunk && ReadMergeWord(this, &type) &&
            Read(&scale, sizeof scale, &got) == IO_OK && got == sizeof scale) {
            m_unitType = static_cast<int>(type);
            m_unitScale = scale;
        }
        CloseChunk();
    }
}

void MergeLoader::ReadNodeData(int index)
{
    MergeRecord& merge = m_merge[index];
    merge.listed = true;
    bool ended = false;
    // Stops after the wire colour, which spares reading the rest of the node. CloseChunk skips
    // whatever a case left unread.
    while (!ended && OpenChunk() == IO_OK) {
        DWORD word = 0;
        switch (CurrentChunkId()) {
        case kMergeParentChunk:
            if (ReadMergeWord(this, &word)) {
                merge.parent = static_cast<int>(word);
                ReadMergeWord(this, &merge.nodeFlags);
            }
            break;
        case kMergeNameChunk: {
            char* name = nullptr;
            if (ReadWideAsNarrow(&name) == IO_OK && name)
                merge.name = name;
            break;
        }
        case kMergeTypeChunk:
            if (ReadMergeWord(this, &word))
                merge.type = word;
            break;
        case kMergeWireColourChunk:
            ReadMergeWord(this, &merge.wireColour);
            ended = true;
            break;
        default:
            break;
        }
        CloseChunk();
    }
    // A target is left out of the list and of the depth count: a child of an unlisted record
    // starts again at depth 1.
    if (merge.nodeFlags & kLookAtTarget)
        merge.listed = false;
    // A parent's record comes before its children's; anything else (damage)
    // counts as a child of the root.
    const int parent = merge.parent;
    // A node under the file's root gets 1, its child 2 and a grandchild 3. CompleteGroups relies
    // on these numbers to tell where a subtree ends.
    merge.depth = parent >= 0 && parent < index && m_merge[parent].listed ? m_merge[parent].depth + 1 : 1;
}

// Must be called before ReadObjectDirectory, which asks IsItemRecord for each record as it is
// read. A null default name becomes an empty one.
void MergeLoader::SetItemFilter(SClass_ID superClass, const Class_ID& refused, const char* defaultName)
{
    m_itemFilter = true;
    m_itemSuperClass = superClass;
    m_refusedItemClass = refused;
    m_defaultItemName = defaultName ? defaultName : "";
}

bool MergeLoader::IsItemRecord(int index) const
{
    const USHORT classIndex = const_cast<MergeLoader*>(this)->Records()[index].classIndex;
    const std::vector<LoaderClassRecord>& classes = ClassRecords();
    if (!m_itemFilter || classIndex >= classes.size())
        return false;
    const LoaderClassRecord& cls = classes[classIndex];
    return cls.superClassId == m_itemSuperClass && Class_ID(cls.classIdA, cls.classIdB) != m_refusedItemClass;
}

void MergeLoader::ReadItemName(int index)
{
    MergeRecord& merge = m_merge[index];
    merge.item = true;
    // Stands until a name chunk is found inside the item's base chunk.
    merge.name = m_defaultItemName;
    while (OpenChunk() == IO_OK) {
        if (CurrentChunkId() == kItemBaseChunk) {
            while (OpenChunk() == IO_OK) {
                char* name = nullptr;
                if (CurrentChunkId() == kItemNameChunk && ReadWideAsNarrow(&name) == IO_OK && name)
                    merge.name = name;
                CloseChunk();
            }
        }
        CloseChunk();
    }
}

// An item needs what it reaches up to the nodes: a node's own closure is
// marked once its name clash is settled, and a look-at target comes with
// its owner.
void MergeLoader::MarkItem(int index)
{
    std::vector<ObjectRecord>& records = Records();
    // If item 7 refers to listed node 3 and to plain record 5, all three become needed, but only 7
    // and 5 have their references followed.
    std::vector<int> pending{index};
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        // The needed test ends cycles and handles records shared by several items; the range test
        // covers bad ids from the file.
        if (id < 0 || id >= static_cast<int>(records.size()) || records[id].needed)
            continue;
        if (IsNodeRecord(id) && (m_merge[id].nodeFlags & kLookAtTarget))
            continue;
        records[id].needed = true;
        if (m_merge[id].listed)
            continue;
        for (int next : records[id].references)
            pending.push_back(next);
    }
}

// False when the duplicate-name dialog was cancelled.
bool MergeLoader::SettleItemClashes()
{
    std::vector<ObjectRecord>& records = Records();
    // The nodes are gathered before any clash is settled, because SettleClash marks records and so
    // changes the flags this loop tests.
    std::vector<int> nodes;
    for (size_t i = 0; i < m_merge.size(); ++i) {
        if (records[i].needed && m_merge[i].listed)
            nodes.push_back(static_cast<int>(i));
    }
    bool applyToAll = false;
    int lastChoice = kMergeDuplicate;
    for (int i : nodes) {
        MergeRecord& record = m_merge[i];
        record.sceneMatch = FindSceneNodeForRecord(record.name.c_str(), record.type);
        if (!record.sceneMatch)
            continue;
        // The flag carries the answer back: SettleClash clears it when the user skips the
        // duplicate, and the node is then no longer needed.
        record.chosen = true;
        if (!SettleClash(i, kAskDuplicate, applyToAll, lastChoice)) {
            m_deleteList.clear();
            return false;
        }
        if (!record.chosen)
            records[i].needed = false;
    }
    // The nodes still needed bring their whole closure.
    for (int i : nodes) {
        if (records[i].needed) {
            // MarkItem flagged the node without following its references. Dropping the flag lets
            // MarkRecord start on it as on an unmarked record.
            records[i].needed = false;
            MarkRecord(i);
        }
    }
    return true;
}

bool MergeLoader::LoadChosenItems(std::vector<ReferenceTarget*>& items)
{
    for (size_t i = 0; i < m_merge.size(); ++i) {
        if (m_merge[i].item && m_merge[i].chosen)
            MarkItem(static_cast<int>(i));
    }
    // Cancelling leaves before anything is loaded, with the list of old nodes already emptied.
    if (!SettleItemClashes()) {
        ResolveBackpatches();
        return false;
    }
    if (!SeekTo(0) || !OpenSceneTopChunk(kSceneChunk, kSceneChunk))
        return false;
    const bool loaded = LoadNeeded(true);
    CloseChunk();
    if (!loaded)
        ModalMessageBoxA(FilesMainWindow(), FileString(IDS_SCENE_LOAD_ERROR), FileString(IDS_CHUNK_ERROR_TITLE),
                         MB_OK | MB_ICONEXCLAMATION);
    DeleteOldNodes();
    ResolveBackpatches();
    std::vector<ObjectRecord>& records = Records();
    // Appends to the caller's vector, in file order; items that produced no object are left out.
    for (size_t i = 0; i < m_merge.size(); ++i) {
        if (m_merge[i].item && m_merge[i].loaded && records[i].object)
            items.push_back(records[i].object);
    }
    return loaded;
}

void MergeLoader::MarkRecord(int index)
{
    MarkNeeded(index);
}

INode* MergeLoader::FindSceneNodeForRecord(const char* name, DWORD type)
{
    std::vector<INode*> nodes;
    CollectSameNamedNodes(name, type, nodes);
    // With several matches the first in tree order, parents before children, is taken.
    return nodes.empty() ? nullptr : nodes.front();
}

void MergeLoader::CollectSameNamedNodes(const char* name, DWORD type, std::vector<INode*>& nodes)
{
    Scene* scene = GetScene();
    // Names are compared only when the loader's root is the current scene's root. For any other
    // root there are no matches, and so no clashes.
    if (!name || !scene || !m_root || Base(m_root) != scene->GetRootNode())
        return;
    // Leading tabs are indentation and not part of a name: two tabs followed by Box01 look for
    // Box01.
    while (*name == '\t')
        ++name;
    std::vector<BaseNode*> tree;
    CollectTree(Base(m_root), tree);
    for (BaseNode* node : tree) {
        if (std::strcmp(node->GetNodeName(), name) == 0 && TypesMatch(TypeOfNode(node), type))
            nodes.push_back(node);
    }
}

void MergeLoader::MarkExistingNodes()
{
    std::vector<BaseNode*> tree;
    CollectTree(Base(m_root), tree);
    // Sets one mark and removes the other in a single step, so afterwards the whole tree counts as
    // existing and none of it as merged.
    for (BaseNode* node : tree)
        node->m_flags2 = (node->m_flags2 | kExistingMark) & ~kMergedMark;
}

void MergeLoader::ClearMergeMarks()
{
    std::vector<BaseNode*> tree;
    CollectTree(Base(m_root), tree);
    for (BaseNode* node : tree)
        node->m_flags2 &= ~(kExistingMark | kMergedMark);
}

void MergeLoader::RenameTargets(const std::string& oldName, const std::string& newName)
{
    const std::string suffix = FileString(IDS_TARGET_SUFFIX);
    for (MergeRecord& record : m_merge) {
        // If a camera Cam01 is renamed to Cam02, the target called Cam01 plus the suffix becomes
        // Cam02 plus the suffix. Without this the pair would come in under names that no longer
        // belong together.
        if ((record.nodeFlags & kLookAtTarget) && record.name == oldName + suffix) {
            record.sourceName = record.name;
            record.name = newName + suffix;
            record.renamed = true;
        }
    }
}

// False when the user cancelled.
bool MergeLoader::SettleClash(int index, int duplicateAction, bool& applyToAll, int& lastChoice)
{
    MergeRecord& record = m_merge[index];
    // Makes LoadRecord write the name held in the record to the node, including one typed in the
    // dialog.
    record.renamed = true;
    int choice = lastChoice;
    // Once an answer applies to all, lastChoice is used and no question follows. Otherwise an
    // action from kMergeDuplicate to kDeleteOldDuplicate decides silently, and any other value,
    // such as kAskDuplicate, opens the dialog.
    if (!applyToAll) {
        if (duplicateAction >= kMergeDuplicate && duplicateAction <= kDeleteOldDuplicate) {
            choice = duplicateAction;
        } else {
            record.sourceName = record.name;
            SceneFiles::NameClashAnswer answer;
            if (!SceneFiles::AskNameClash(DuplicateNameQuestion(record.name, InNodeSystem(record.sceneMatch)), &answer))
                return false;
            // Tests the old name, so it must run before the record takes the typed one.
            if (answer.typed != record.name && (record.type == kCameraType || record.type == kLightType))
                RenameTargets(record.name, answer.typed);
            record.name = answer.typed;
            applyToAll = answer.applyToAll;
            choice = answer.choice;
        }
    }
    lastChoice = choice;
    if (choice == kSkipDuplicate) {
        record.chosen = false;
        return true;
    }
    // For a node of a node system this choice deletes nothing; the record is merged beside it.
    if (choice == kDeleteOldDuplicate && !InNodeSystem(record.sceneMatch)) {
        // Starts with the head because CollectTree leaves out its root; for a group the rest of
        // the subtree follows.
        std::vector<BaseNode*> group{Base(record.sceneMatch)};
        if (group.front()->m_flags & kGroupHead)
            CollectTree(group.front(), group);
        // Two records can match the same scene node, so a node already on the list is not added
        // again.
        for (BaseNode* node : group)
            if (std::find(m_deleteList.begin(), m_deleteList.end(), node) == m_deleteList.end())
                m_deleteList.push_back(node);
    }
    MarkRecord(index);
    return true;
}

MergeResult MergeLoader::MergeMarkedRecords(bool noGroupCompletion, int duplicateAction)
{
    // Both live across the loop so that one answer can serve the clashes that follow.
    bool applyToAll = false;
    int lastChoice = kMergeDuplicate;
    for (size_t i = 0; i < m_merge.size(); ++i) {
        MergeRecord& record = m_merge[i];
        if (!record.chosen)
            continue;
        // BuildMergeList stores matches in replace mode only, so the lookup is made here.
        record.sceneMatch = FindSceneNodeForRecord(record.name.c_str(), record.type);
        if (!record.sceneMatch) {
            MarkRecord(static_cast<int>(i));
        } else if (!SettleClash(static_cast<int>(i), duplicateAction, applyToAll, lastChoice)) {
            // A cancel drops the whole choice, including records settled earlier in the loop, and
            // returns before loading.
            for (MergeRecord& each : m_merge)
                each.chosen = false;
            m_deleteList.clear();
            return kMergeCancelled;
        }
    }
    // Has to come after the clashes, which decide which group heads are needed, and before
    // loading.
    if (!noGroupCompletion)
        CompleteGroups();
    if (!SeekTo(0) || !OpenSceneTopChunk(kSceneChunk, kSceneChunk))
        return kMergeFailed;
    const bool loaded = LoadNeeded(true);
    CloseChunk();
    DeleteOldNodes();
    FillIntoObjectTable();
    ResolveBackpatches();
    return loaded ? kMerged : kMergeFailed;
}

// The ids come from the directory, which the file may have damaged: an id
// outside it, or a record that was not loaded, adds nothing.
void MergeLoader::FillIntoObjectTable()
{
    if (!m_intoTable)
        return;
    const std::vector<ObjectRecord>& records = Records();
    for (const ObjectRecord& record : records) {
        if (!record.needed || !record.object)
            continue;
        for (size_t slot = 0; slot < record.references.size(); ++slot) {
            const int id = record.references[slot];
            if (id < 0 || static_cast<size_t>(id) >= std::min(records.size(), m_merge.size()) || !m_merge[id].listed ||
                !records[id].object)
                continue;
            // An entry holds the referring object, the slot and the node. A loaded record with
            // references 4, -1 and 9, where only 9 is a listed and loaded node, adds one entry
            // with slot 2.
            m_intoTable->push_back({record.object, static_cast<int>(slot), records[id].object});
        }
    }
}

// A chosen group head brings the group members of its subtree.
void MergeLoader::CompleteGroups()
{
    std::vector<ObjectRecord>& records = Records();
    for (size_t head = 0; head < m_merge.size(); ++head) {
        if (!records[head].needed || !m_merge[head].listed || !(m_merge[head].nodeFlags & kGroupHead))
            continue;
        // Depth of the last non-member passed; deeper records lie below it and are skipped. Under
        // a head at depth 1, a non-member at 2 sets the limit to 2, so a member at 3 is passed
        // over. A following member at 2 is marked and lifts the limit, and a member at 3 below it
        // is then marked too.
        int limit = INT_MAX;
        for (size_t i = head + 1; i < m_merge.size(); ++i) {
            const MergeRecord& record = m_merge[i];
            if (!record.listed)
                continue;
            // Records at the head's depth or above end its subtree, which relies on children
            // following their parents in the file.
            if (record.depth <= m_merge[head].depth)
                break;
            if (record.depth <= limit) {
                limit = record.depth;
                if (record.nodeFlags & kGroupMember) {
                    // A marked member that is itself a group head lies further on, so the outer
                    // loop reaches it and completes its group as well.
                    MarkRecord(static_cast<int>(i));
                    limit = INT_MAX;
                }
            }
        }
    }
}

// Loads the needed records in file order, again while loading marks more.
bool MergeLoader::LoadNeeded(bool mergeData)
{
    std::vector<ObjectRecord>& records = Records();
    bool again = true;
    while (again) {
        // Cleared before the pass, so that it afterwards tells whether loading marked anything.
        // Such a record may lie before the current position, and then only another pass reaches
        // it.
        ClearNeededFlag();
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].needed && !m_merge[i].loaded && !LoadRecord(static_cast<int>(i), mergeData))
                return false;
        }
        again = NeededFlag();
    }
    return true;
}

bool MergeLoader::LoadMarkedRecords()
{
    if (!SeekTo(0) || !OpenSceneTopChunk(kSceneChunk, kSceneChunk))
        return false;
    // Without merge data the nodes keep the names, marks and handles the file gave them.
    const bool loaded = LoadNeeded(false);
    CloseChunk();
    ResolveBackpatches();
    return loaded;
}

bool MergeLoader::LoadRecord(int index, bool mergeData)
{
    MergeRecord& merge = m_merge[index];
    ObjectRecord& record = Records()[index];
    // Set before reading, so a record that fails is not tried again and LoadNeeded cannot repeat
    // it without end.
    merge.loaded = true;
    if (!SeekTo(merge.position) || OpenChunk() != IO_OK)
        return false;
    const IOResult result = LoadObjectChunk(record, false);
    CloseChunk();
    if (result != IO_OK)
        return false;
    // A chunk that was read well but produced no object is not an error; loading goes on.
    if (!record.object)
        return true;
    if (UnsupportedClasses().IsUnsupportedObject(record.object))
        AddToDeletionList(record.object);
    BaseNode* node = mergeData ? Base(dynamic_cast<INode*>(record.object)) : nullptr;
    if (!node)
        return true;
    const bool target = (merge.nodeFlags & kLookAtTarget) != 0;
    // Targets get their record's name in any case, listed nodes only when SettleClash has dealt
    // with them.
    if (target || (merge.listed && merge.renamed))
        node->SetNodeName(merge.name.c_str());
    // The file's flag word may carry marks of the run that saved it.
    node->m_flags2 &= ~(kExistingMark | kMergedMark);
    if (merge.listed)
        node->m_flags2 |= kMergedMark;
    // A handle from the file could already be in use in this scene, so the node takes the scene's
    // next count.
    if (Scene* scene = GetScene())
        node->m_handle = static_cast<ULONG>(scene->TakeNextCount());
    return true;
}

void MergeLoader::DeleteOldNodes()
{
    for (INode* node : m_deleteList) {
        if (INode* target = node->GetTarget())
            target->Delete(0, TRUE);
        node->Delete(0, TRUE);
    }
    // The pointers no longer name live nodes, so the list must not outlast the deletion.
    m_deleteList.clear();
}

int MergeLoader::ReplaceMarkedRecords(bool materials)
{
    std::vector<ObjectRecord>& records = Records();
    MarkExistingNodes();
    for (size_t i = 0; i < m_merge.size(); ++i) {
        MergeRecord& record = m_merge[i];
        BaseNode* match = Base(record.sceneMatch);
        // The existing mark works as a claim. The first chosen record that matches a scene node
        // removes it below, and a second record with the same match is skipped.
        if (!record.chosen || !match || !(match->m_flags2 & kExistingMark))
            continue;
        const std::vector<int>& refs = records[i].references;
        // Slot 1 of a node's references is its object and slot 3 its material. References 5, 12,
        // -1, 20 give object 12 and material 20; a shorter list gives -1.
        int object = refs.size() > 1 ? refs[1] : -1;
        // A space warp derived object is replaced by the last of its references: if record 12 is
        // one with references 30, 31 and 9, the object becomes 9.
        if (object >= 0 && object < static_cast<int>(records.size()) &&
            records[object].classIndex == kSpaceWarpDerivedObjectChunk && !records[object].references.empty())
            object = records[object].references.back();
        if (object < 0 || object >= static_cast<int>(records.size()))
            continue;
        record.objectIndex = object;
        match->m_flags2 &= ~kExistingMark;
        // Marks the object and not the node, so the file's node is not itself requested.
        MarkRecord(object);
        const int material = refs.size() > 3 ? refs[3] : -1;
        if (materials && material >= 0 && material < static_cast<int>(records.size())) {
            record.materialIndex = material;
            MarkRecord(material);
        }
    }
    if (!SeekTo(0) || !OpenSceneTopChunk(kSceneChunk, kSceneChunk))
        return 2;
    const bool loaded = LoadNeeded(false);
    CloseChunk();
    if (!loaded)
        return 2;
    ResolveBackpatches();
    RunPostLoadCallbacks();
    for (MergeRecord& record : m_merge) {
        // An object index below 0 means the first loop passed the record over.
        if (!record.chosen || !record.sceneMatch || record.objectIndex < 0 || (record.nodeFlags & kGroupHead))
            continue;
        auto* object = dynamic_cast<Object*>(records[record.objectIndex].object);
        Mtl* material = record.materialIndex >= 0 ? dynamic_cast<Mtl*>(records[record.materialIndex].object) : nullptr;
        if (!object)
            continue;
        std::vector<INode*> nodes;
        // All scene nodes with the name and a matching type receive the object, not just the
        // stored match.
        CollectSameNamedNodes(record.name.c_str(), record.type, nodes);
        for (INode* node : nodes) {
            if (!(Base(node)->m_flags & kGroupHead))
                ReplaceNodeObject(node, node->GetObjectRef(), object, material);
        }
    }
    return 0;
}

void ReplaceNodeObject(INode* node, Object* oldObject, Object* newObject, Mtl* material)
{
    // Equal objects occur when two same-named nodes shared the old object: the first call has
    // moved both, and the second ends here.
    if (!node || !newObject || oldObject == newObject)
        return;
    std::vector<INode*> given;
    if (oldObject) {
        // The slots are collected before any is changed, because ReplaceReference alters the list
        // of dependents the iterator walks.
        std::vector<std::pair<ReferenceMaker*, int>> slots;
        DependentIterator it(oldObject);
        for (ReferenceMaker* maker = it.Next(); maker; maker = it.Next()) {
            for (int i = 0; i < maker->NumRefs(); ++i)
                if (maker->GetReference(i) == oldObject)
                    slots.push_back({maker, i});
        }
        for (const auto& slot : slots) {
            // All dependents receive the new object, but the material goes to the given node and
            // to those whose present material has the same name as the new one.
            INode* dependent = dynamic_cast<INode*>(slot.first);
            if (dependent && (dependent == node || (material && dependent->GetNodeMaterial() &&
                                                    std::strcmp(dependent->GetNodeMaterial()->GetName().data(),
                                                                material->GetName().data()) == 0)))
                given.push_back(dependent);
            slot.first->ReplaceReference(slot.second, newObject);
        }
    } else {
        // Without an old object there are no dependents to move, so the node alone is given the
        // new object.
        node->SetObjectRef(newObject);
        given.push_back(node);
    }
    newObject->NotifyDependents(FOREVER, 0, kReplacedMessages[0], NOTIFY_ALL, FALSE);
    newObject->NotifyDependents(FOREVER, PART_ALL, kReplacedMessages[1]);
    newObject->NotifyDependents(FOREVER, kReplacedPart, kReplacedMessages[2]);
    if (material)
        for (INode* each : given)
            each->SetNodeMaterial(material);
}

} // namespace merge
