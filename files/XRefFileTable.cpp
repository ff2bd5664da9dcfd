// The xref object file table.
//
// Class data layout (the content of the xref object class's class data
// chunk), one container per record in table order:
//   0x0100 record
//     0x0110 flags, u32 (every bit as it is, the mark bit included)
//     0x0120 path, UTF-16 without terminator
// An empty table writes nothing.
#include <files/XRefFiles.h>

#include <files/XRefDialogs.h>
#include <files/intern/XRefIntern.h>
#include <files/XRefObject.h>
#include <files/intern/FileStrings.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/SceneFile.h>

#include <algorithm>
#include <cctype>

namespace xref {

namespace {

constexpr DWORD kSearchBufferSize = 1024;
constexpr int kSceneFolder = 1;

// Null counts as empty text. The unsigned char parameter matters: tolower is undefined for the
// negative values a plain char can hold for non-ASCII bytes.
std::string Lower(const char* text)
{
    std::string out = text ? text : "";
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// SearchPathA in one folder (null: the default order); empty when absent.
std::string SearchIn(const char* folder, const char* name)
{
    char found[kSearchBufferSize] = {};
    const DWORD length = SearchPathA(folder, name, nullptr, kSearchBufferSize, found, nullptr);
    // SearchPathA returns 0 when it finds nothing and the needed size when the buffer is too
    // small, so a path that does not fit is treated as absent.
    if (length == 0 || length >= kSearchBufferSize)
        return std::string();
    return found;
}

} // namespace

// Compares the text only, without case. Two spellings of one file, say with a relative and a full
// path, count as different.
bool IsSameFileName(const char* a, const char* b)
{
    return Lower(a) == Lower(b);
}

// The first hit wins: the configured xref folders in their order, then the scene folder, then the
// default order of SearchPathA. The same name can thus resolve to another file when the path list
// changes.
std::string SearchXRefFile(const char* name)
{
    if (!name || !*name)
        return std::string();
    const int paths = GetSearchPathCount(kXRefPathList);
    for (int i = 0; i < paths; ++i) {
        const char* folder = GetAppShellServices().GetSearchPathAt(i, kXRefPathList);
        if (!folder || !*folder)
            continue;
        std::string found = SearchIn(folder, name);
        if (!found.empty())
            return found;
    }
    Interface* ip = GetCOREInterface();
    const char* sceneFolder = ip ? ip->GetDir(kSceneFolder) : nullptr;
    if (sceneFolder && *sceneFolder) {
        std::string found = SearchIn(sceneFolder, name);
        if (!found.empty())
            return found;
    }
    return SearchIn(nullptr, name);
}

XRefFileTable::~XRefFileTable()
{
    ClearXRefFiles();
}

// Null for an index outside 0 to Count() - 1. The table owns the record, so the pointer goes stale
// once the record is erased.
XRefFileRecord* XRefFileTable::Record(int i) const
{
    return i >= 0 && i < Count() ? m_files[static_cast<size_t>(i)].get() : nullptr;
}

int XRefFileTable::IndexOf(const XRefFileRecord* record) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_files[static_cast<size_t>(i)].get() == record)
            return i;
    }
    return -1;
}

// Needs the file to exist on disk. A record matches either by the name as given or by the full
// path found for it, so a bare "part.x" finds a record stored under its full path.
int XRefFileTable::FindXRefFile(const char* name) const
{
    const std::string found = SearchXRefFile(name);
    if (found.empty())
        return -1;
    for (int i = 0; i < Count(); ++i) {
        const char* path = m_files[static_cast<size_t>(i)]->path.c_str();
        if (IsSameFileName(name, path) || IsSameFileName(found.c_str(), path))
            return i;
    }
    return -1;
}

// Compares with the stored paths alone and never touches the disk, so it also finds records whose
// file is gone.
int XRefFileTable::FindRecordByPath(const char* path) const
{
    for (int i = 0; i < Count(); ++i) {
        if (IsSameFileName(path, m_files[static_cast<size_t>(i)]->path.c_str()))
            return i;
    }
    return -1;
}

int XRefFileTable::FindXRefFileOrRecord(const char* name) const
{
    if (!name || !*name)
        return -1;
    const int found = FindXRefFile(name);
    // When the file exists, FindXRefFile has already compared the name itself with each record,
    // and a path lookup could add nothing. Only a name found nowhere on disk goes on to it.
    if (found >= 0 || !SearchXRefFile(name).empty())
        return found;
    return FindRecordByPath(name);
}

// Adds the object to the record of its file, creating the record if needed, and returns the
// record's index. Gives -1 for a null object, an empty file name or a pair that is already in the
// table. One object can be registered twice, once for its own file and once for its proxy file.
int XRefFileTable::RegisterXRefObject(XRefObject* object, int proxy, BOOL updateNow)
{
    if (!object)
        return -1;
    // Any non-zero proxy becomes 1, so that pairs compare equal however the caller wrote true: 5
    // and 1 give the same pair.
    const XRefPair pair{object, proxy ? 1 : 0};
    for (const auto& record : m_files) {
        if (std::find(record->objects.begin(), record->objects.end(), pair) != record->objects.end())
            return -1;
    }
    const std::string& name = object->GetFileName(pair.proxy);
    if (name.empty())
        return -1;
    int index = FindRecordByPath(name.c_str());
    if (index >= 0) {
        XRefFileRecord& record = *m_files[static_cast<size_t>(index)];
        record.objects.push_back(pair);
        // The file is in use again, so the mark set by MarkXRefFiles comes off.
        record.flags &= ~kFileMarked;
    } else {
        auto record = std::make_unique<XRefFileRecord>();
        record->path = name;
        record->objects.push_back(pair);
        m_files.push_back(std::move(record));
        index = Count() - 1;
    }
    if (updateNow)
        UpdateXRefFile(index);
    return index;
}

// Finds the record by the object's present file name, so it must run before that name is changed.
// Returns 0 only when there is no object or no record for the name; 1 does not prove that the pair
// was there.
int XRefFileTable::UnregisterXRefObject(XRefObject* object, int proxy)
{
    if (!object)
        return 0;
    const XRefPair pair{object, proxy ? 1 : 0};
    const int index = FindRecordByPath(object->GetFileName(pair.proxy).c_str());
    if (index < 0)
        return 0;
    std::vector<XRefPair>& pairs = m_files[static_cast<size_t>(index)]->objects;
    // A record that never held the pair stays: one just read from a scene
    // file has no pairs yet, and the objects of the scene it replaces go
    // after it was read.
    auto it = std::find(pairs.begin(), pairs.end(), pair);
    if (it == pairs.end())
        return 1;
    pairs.erase(it);
    // Removing the last pair removes the record too, and later records move down by one, so
    // indices held by callers are no longer valid.
    if (pairs.empty())
        m_files.erase(m_files.begin() + index);
    return 1;
}

// Adds each object once, even if it is registered for both its file and its proxy file. What is
// already in the vector stays, and the return value is the number of records, not of objects.
int XRefFileTable::CollectXRefObjects(std::vector<XRefObject*>& out) const
{
    for (const auto& record : m_files) {
        for (const XRefPair& pair : record->objects) {
            if (std::find(out.begin(), out.end(), pair.object) == out.end())
                out.push_back(pair.object);
        }
    }
    return Count();
}

void XRefFileTable::PurgeEmptyXRefFiles()
{
    // Runs backwards, so an erase shifts only records that were already looked at.
    for (int i = Count() - 1; i >= 0; --i) {
        if (m_files[static_cast<size_t>(i)]->objects.empty())
            m_files.erase(m_files.begin() + i);
    }
}

void XRefFileTable::ClearXRefFiles()
{
    m_files.clear();
}

// Stores a copy and does not look for a record with the same path.
void XRefFileTable::AppendXRefFileRecord(const XRefFileRecord& record)
{
    m_files.push_back(std::make_unique<XRefFileRecord>(record));
}

void XRefFileTable::MarkXRefFiles()
{
    for (const auto& record : m_files)
        record->flags |= kFileMarked;
}

// Mode 0 looks at the kUseProxy flag, any other mode at kRenderProxy. For each mode just one of an
// object's two pairs is active: with the flag set the proxy pair, otherwise the plain one.
bool XRefFileTable::IsXRefPairActive(const XRefPair& pair, int mode)
{
    const DWORD mask = mode ? kRenderProxy : kUseProxy;
    const bool proxyChosen = (pair.object->Flags() & mask) != 0;
    return pair.proxy ? proxyChosen : !proxyChosen;
}

void XRefFileTable::CheckXRefFileTime(int i)
{
    XRefFileRecord* record = Record(i);
    if (!record)
        return;
    // Tests for a different time, not a later one, so putting back an older copy of the file also
    // triggers an update.
    if (GetFileWriteTime(record->path.c_str()) == record->writeTime)
        return;
    // Once pending, the timer already runs: starting it again at every
    // change seen in the folder would put the update off for as long as
    // anything there keeps changing.
    if (record->flags & kFileUpdatePending)
        return;
    record->flags |= kFileUpdatePending;
    if (HWND window = FilesMainWindow())
        SetTimer(window, kXRefFilesTimer, kXRefFilesTimerDelay, nullptr);
}

// Passes repeat until one finds nothing pending, so a flag set during an update on a record
// already passed is still handled. Count and record are read anew at each step because an update
// may change the table.
void XRefFileTable::UpdatePendingXRefFiles()
{
    bool any = false;
    for (bool found = true; found;) {
        found = false;
        for (int i = 0; i < Count(); ++i) {
            XRefFileRecord* record = Record(i);
            if (!(record->flags & kFileUpdatePending))
                continue;
            found = any = true;
            // Cleared first: a file found nowhere must not be tried for ever.
            record->flags &= ~kFileUpdatePending;
            UpdateXRefFile(i);
        }
    }
    if (!any)
        return;
    // One redraw and one refill serve all the updated files, and none happens when nothing was
    // pending.
    RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
    RefillXRefFileList(true);
}

// Acts only when deferring goes from on to off. Calls are not counted: after two calls with TRUE,
// a single FALSE starts the updates. The flag is already off when they run.
void XRefFileTable::SetDeferXRefUpdates(BOOL on)
{
    const BOOL was = m_defer;
    m_defer = on;
    if (!was || on)
        return;
    if (INode* root = GetSceneRootNode())
        UpdateXRefScenes(AsBaseNode(root));
    UpdatePendingXRefFiles();
}

// Load tells the two inner chunks apart by position, so the flags must stay first and the path
// second.
int XRefFileTable::Save(ISave* isave) const
{
    for (const auto& record : m_files) {
        isave->BeginChunk(kRecordChunk);
        isave->BeginChunk(kRecordFlagsChunk);
        ULONG written = 0;
        isave->Write(&record->flags, sizeof(DWORD), &written);
        isave->EndChunk();
        isave->BeginChunk(kRecordPathChunk);
        isave->WriteWideFromNarrow(record->path.c_str());
        isave->EndChunk();
        isave->EndChunk();
    }
    return IO_OK;
}

// Appends to whatever the table holds and skips chunks with other ids. The records arrive without
// objects; RegisterXRefObject attaches those later by path.
int XRefFileTable::Load(ILoad* iload)
{
    while (iload->OpenChunk() == IO_OK) {
        IOResult pathResult = IO_OK;
        if (iload->CurrentChunkId() == kRecordChunk) {
            XRefFileRecord record;
            // The first child is the flags, the second the path, whatever
            // their ids.
            if (iload->OpenChunk() == IO_OK) {
                ULONG read = 0;
                DWORD flags = 0;
                // A failed or short read leaves the record's default flags and does not stop the
                // load.
                if (iload->Read(&flags, sizeof(DWORD), &read) == IO_OK && read == sizeof(DWORD))
                    record.flags = flags;
                iload->CloseChunk();
            }
            if (iload->OpenChunk() == IO_OK) {
                char* path = nullptr;
                pathResult = iload->ReadWideAsNarrow(&path);
                if (pathResult == IO_OK && path)
                    record.path = path;
                iload->CloseChunk();
            }
            if (pathResult == IO_OK)
                AppendXRefFileRecord(record);
        }
        // Closed before the error check, so that the outer chunk is not left open when a bad path
        // ends the load.
        iload->CloseChunk();
        if (pathResult != IO_OK)
            return pathResult;
    }
    return IO_OK;
}

INode* GetSceneRootNode()
{
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

XRefFileTable& GetXRefFileTable()
{
    // Built at the first call and shared by all callers from then on.
    static XRefFileTable s_table;
    return s_table;
}

} // namespace xref
