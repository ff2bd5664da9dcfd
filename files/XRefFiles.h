// The xref object file table: one record per scene file that xref objects
// of the open scene take their source objects from, in order of first
// registration (a record's index is the file's number everywhere: the
// watcher, the dialogs, scripts).  Each record keeps the path as the
// objects name it, the write time of its last load, its flag word and the
// (object, proxy flag) pairs it feeds.  The table is kept in the scene file
// as the class data of the xref object's class.
//
// Paths compare case-insensitively.  A record lives from its first pair
// (or from a load) until its last pair unregisters or a scene is opened.
// The watcher thread's checks reach the table on the main thread, through
// the watcher's message-only window, so nothing here needs a lock.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class ISave;
class ILoad;
class INode;

namespace xref {

class XRefObject;

// Record flags; the file stores them as they are.
constexpr DWORD kFileAutoUpdate = 0x1;
constexpr DWORD kFileDisabled = 0x2;
constexpr DWORD kFileUpdatePending = 0x4;
constexpr DWORD kFileUnresolved = 0x8;
// The record existed before a merge or replace began.
constexpr DWORD kFileMarked = 0x80000000;

// Chunks of the class data, one container per record.
constexpr unsigned short kRecordChunk = 0x0100;
constexpr unsigned short kRecordFlagsChunk = 0x0110;
constexpr unsigned short kRecordPathChunk = 0x0120;

// Timer 47 of the main window runs the pending updates 500 ms after a
// change was seen.
constexpr UINT_PTR kXRefFilesTimer = 47;
constexpr UINT kXRefFilesTimerDelay = 500;

struct XRefPair {
    XRefObject* object;
    int proxy; // 1: the object's proxy file, 0: its own file
    bool operator==(const XRefPair& other) const { return object == other.object && proxy == other.proxy; }
};

struct XRefFileRecord {
    std::string path;
    ULONGLONG writeTime = 0; // 0: unknown
    DWORD flags = 0;
    std::vector<XRefPair> objects; // not owned
};

// Paths are one file when their lower-case forms are equal.
bool IsSameFileName(const char* a, const char* b);

class XRefFileTable {
  public:
    ~XRefFileTable();

    int Count() const { return static_cast<int>(m_files.size()); }
    // Null out of range.
    XRefFileRecord* Record(int i) const;
    int IndexOf(const XRefFileRecord* record) const;

    // The record of a file found on disk (along the xref paths, in the
    // scene folder, then the default search) whose path, or found full
    // path, is the record's; -1 when the search fails or no record fits.
    int FindXRefFile(const char* name) const;
    // The record whose path is the name (case-insensitive), -1 for none.
    int FindRecordByPath(const char* path) const;
    // FindXRefFile for the lookups by name that scripts make: when the disk
    // search fails, the record whose path is the name, so a missing file
    // still answers for its record.
    int FindXRefFileOrRecord(const char* name) const;

    // -1 when the pair is listed already or its file name is empty; else
    // the record's index (a new record when none has the path).
    int RegisterXRefObject(XRefObject* object, int proxy, BOOL updateNow);
    // 1 when a record held the pair's file (the record goes with its last
    // pair), else 0.
    int UnregisterXRefObject(XRefObject* object, int proxy);
    // Every distinct object, records and pairs in order; answers the record
    // count.
    int CollectXRefObjects(std::vector<XRefObject*>& out) const;
    void PurgeEmptyXRefFiles();
    void ClearXRefFiles();
    void AppendXRefFileRecord(const XRefFileRecord& record);
    void MarkXRefFiles();

    // Whether the pair is the one its object uses in `mode` (0 viewports,
    // non-zero render).
    static bool IsXRefPairActive(const XRefPair& pair, int mode);
    bool IsPairActive(const XRefPair& pair) const { return IsXRefPairActive(pair, m_mode); }

    // Marks record i for update when the file's write time differs from
    // the stored one, and starts the main window's timer 47.
    void CheckXRefFileTime(int i);
    // Updates the records marked for update until none is left.
    void UpdatePendingXRefFiles();
    BOOL GetDeferXRefUpdates() const { return m_defer; }
    // Going from on to off runs the updates held back meanwhile.
    void SetDeferXRefUpdates(BOOL on);

    // Class data of the xref object class.
    int Save(ISave* isave) const;
    int Load(ILoad* iload);

    int Mode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool MaterialsChanged() const { return m_materialsChanged; }
    void SetMaterialsChanged(bool on) { m_materialsChanged = on; }

  private:
    std::vector<std::unique_ptr<XRefFileRecord>> m_files;
    int m_mode = 0;
    bool m_materialsChanged = false;
    BOOL m_defer = FALSE;
};

XRefFileTable& GetXRefFileTable();

// Finds a file on disk as the table does: the xref paths in order, the
// scene folder, the default search.  The full path, empty when not found.
std::string SearchXRefFile(const char* name);

// The open scene's root node, null without a scene.
INode* GetSceneRootNode();

// Raised while an xref update (or the xref scenes' loading) reads a file.
void SetXRefLoadingFlag(BOOL on);
BOOL GetXRefLoadingFlag();

// ---- updates from the files ----
// Loads record i's file into a temporary tree and binds the active pairs'
// objects to the sources of the same names.  True when loaded, or when no
// pair is active; false for a disabled record or a file found nowhere.
bool UpdateXRefFile(int i);
// Mode 1 before a render, 0 after: the objects whose viewport and render
// choices differ take the other pair's source.
void SwitchXRefProxies(int mode);
BOOL XRefsBeginRender();
void XRefsEndRender();
// Every record, the pending ones, then the report; its result.
int UpdateAllXRefFiles();
// 1 nothing to report, batch mode or OK; 0 Cancel; 2 retry after the xref
// paths were configured.  In merge mode the marked records are not
// reported.
int ReportMissingXRefs(int mergeMode);
void RetryUnresolvedXRefFiles(int mergeMode);
int ResolveMissingXRefs(int mergeMode);
// After File Merge or Replace: the records the merge brought or touched,
// then the report; how many were updated.
int UpdateUnmarkedXRefFiles();

} // namespace xref
