// The chunk reader of scene files and material libraries: the program's
// ILoad, and the meeting point of one load.
//
// It reads the chunk layout SceneSaver.h describes.  Chunk headers are
// checked: a length below the 6-byte header, or one that ends past the
// enclosing chunk or the stream, is a read error (2) that ends the list,
// so a damaged file can never make a reader walk outside its bytes.
//
// Besides reading it keeps the objects read so far by reference id, fills
// references and pointers to objects read later (ResolveBackpatches) and
// runs the post-load callbacks by priority 0 to 10 (RunPostLoadCallbacks).
#pragma once

#include <files/ChunkStream.h>
#include <files/SceneSaver.h>
#include <files/UnsupportedObjects.h>

#include <orvane/SceneFile.h>

#include <objidl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class DerivedObject;
class LoadDeletionList;
class ModContext;
class ReferenceMaker;

// One object read from the Scene stream.
struct ObjectRecord {
    ReferenceTarget* object = nullptr;
    // One reference id per slot (-1 empty); also the merge's marking.
    std::vector<int> references;
    USHORT classIndex = 0xFFFF;
    bool needed = false;
};

// One class of the file's class directory; index = class index.
struct LoaderClassRecord {
    int libraryIndex = -1;
    // The class was not found and `cd` is the stand-in class.
    bool standIn = false;
    DWORD classIdA = 0;
    DWORD classIdB = 0;
    DWORD superClassId = 0;
    ClassDesc* cd = nullptr;
    std::wstring name;
};

// One plug-in library of the file's library directory.
struct LoaderLibraryRecord {
    std::wstring fileName;
    std::wstring description;
    // 0 once a class of the library was not found.
    int found = -1;
};

// Integer keys with integer values; a key not yet present reads 0 (and is
// added).
class LoadIntegerMap {
  public:
    int Value(int key) { return m_values[key]; }
    bool IsSet(int key) { return m_values[key] != 0; }
    void Set(int key, int value) { m_values[key] = value; }

  private:
    std::map<int, int> m_values;
};

class SceneLoader : public ILoad {
  public:
    static constexpr int kPostLoadPriorities = 11;
    // Object records reserved at the start of each Scene stream.
    static constexpr size_t kInitialRecords = 500;

    SceneLoader(IStorage* storage, int fileKind, INode* rootNode);
    ~SceneLoader() override;

    // The storage's result when the stream cannot be opened; 1 when its
    // copy cannot be made.
    HRESULT OpenReadStream(const wchar_t* name);
    void CloseReadStream();

    // ---- what the stream readers keep ----
    std::vector<ObjectRecord>& Records() { return m_records; }
    void AddDeferredReference(ReferenceMaker* maker, int referenceIndex, int refId);
    void ResolveBackpatches();
    void RunPostLoadCallbacks();
    int PendingPostLoadCallbacks() const { return static_cast<int>(m_postLoad.size()); }
    bool Obsolete() const { return m_obsolete; }
    bool NeededFlag() const { return m_needed; }
    void SetFileVersion(DWORD version) { m_fileVersion = version; }
    void SetClassRecords(std::vector<ClassDesc*> classes) { m_classes = std::move(classes); }
    LoadIntegerMap& IntegerMap() { return m_integers; }
    ChunkStream& Stream() { return m_chunkStream; }
    ULONGLONG Position() const { return m_position; }

    // ---- the stream readers (SceneReaders.cpp) ----
    // 0 go on, 1 the user declined, 2 error.
    int ReadDirectories();
    IOResult ReadLibraryDirectory();
    IOResult ReadClassDirectory();
    IOResult ReadClassData();
    IOResult ReadSceneStream(const wchar_t* name, USHORT topId, USHORT alternativeId);
    IOResult CreateAndLoadObject(ObjectRecord& record, bool add);
    // The other subsystems' blocks of the Config stream; 0 or 2.
    IOResult ReadConfigStream();
    // Only the scripting data of the Config stream (a material library's).
    IOResult ReadConfigScriptData();
    // The unknown-library table index of the record's library, -1 none.
    int RegisterUnknownClass(const LoaderClassRecord& record);
    const std::vector<LoaderClassRecord>& ClassRecords() const { return m_classRecords; }
    const std::vector<LoaderLibraryRecord>& LibraryRecords() const { return m_libraryRecords; }
    bool MetUnknownClasses() const { return m_unknownClasses; }
    SceneFiles::UnsupportedClassList& UnsupportedClasses() { return m_unsupportedClasses; }
    // Objects the load read but must not keep (those of unsupported
    // classes).  The list holds them until it is emptied, when the loader
    // ends or a caller empties it earlier: each is then taken out of
    // whatever refers to it and deleted.  One deleted meanwhile by someone
    // else simply leaves the list.
    void AddToDeletionList(ReferenceTarget* object);
    void DeleteDeletionList();
    int DeletionListCount() const;

    // ---- ILoad ----
    ReferenceTarget* ObjectById(int refId) override;
    IOResult BackpatchPointer(int refId, void** patchThis, DWORD flags = 0) override;
    void SetLoadValue(int value) override { m_loadValue = value; }
    int LoadValue() override { return m_loadValue; }
    IOResult OpenChunk() override;
    USHORT CurrentChunkId() override;
    int CurrentChunkKind() override;
    ULONG CurrentChunkLength() override;
    int ChunkDepth() override { return static_cast<int>(m_open.size()); }
    IOResult CloseChunk() override;
    USHORT NextChunkId() override;
    IOResult Read(void* buf, ULONG nbytes, ULONG* nread) override;
    IOResult ReadWideString(wchar_t** buf) override;
    IOResult ReadWideAsNarrow(char** buf) override;
    IOResult ReadNarrowAsWide(wchar_t** buf) override;
    IOResult ReadNarrowString(char** buf) override;
    void MarkObsoleteFile() override { m_obsolete = true; }
    void AddPostLoadCallback(PostLoadCallback* cb) override;
    const char* GetDir(int which) override;
    int FileKind() override { return m_fileKind; }
    INode* LoadRootNode() override { return m_rootNode; }
    ClassDesc* ClassOfIndex(USHORT classIndex) override;
    DWORD FileVersion() override { return m_fileVersion; }

  protected:
    // Reads the object chunk that is open (its note tracks, app data,
    // reference list and body) into `record` and creates its object; `add`
    // appends the record to the records, else the record is one of them.
    IOResult LoadObjectChunk(ObjectRecord& record, bool add);
    // Opens the stream's top chunk and checks it: its id (the older ids of
    // the scene chunk count as it) and the file's format id against the
    // profiles.  False when it is not the stream asked for.
    bool OpenSceneTopChunk(USHORT topId, USHORT alternativeId);
    // Reads a dense or sparse reference list chunk when one comes next.
    IOResult ReadReferenceList(std::vector<int>& references);
    // Marks a record and every record it reaches as needed.
    void MarkNeeded(int refId);
    void ClearNeededFlag() { m_needed = false; }
    // Moves to a chunk header at `position` of the open stream, inside the
    // chunks open now; false when the stream cannot go there.
    bool SeekTo(ULONGLONG position);

  private:
    struct OpenChunkNode {
        ULONGLONG end = 0;
        ULONG length = 0;
        USHORT id = 0;
        int kind = 0;
    };
    struct DeferredReference {
        ReferenceMaker* maker;
        int referenceIndex;
        int refId;
    };
    struct Backpatch {
        int refId;
        void** address;
    };
    // A derived object read before the object and modifiers it refers to,
    // with the contexts read with it (owned here until its stack is set).
    struct PendingStack {
        DerivedObject* derived;
        std::vector<int> references;
        std::vector<ModContext*> contexts;
    };

    bool Scrambled() const;
    IOResult ReadLibraryChunk();
    IOResult ReadPerFileValue();
    IOResult ReadClassChunk(LoaderClassRecord* record);
    IOResult ReadObjectChunk();
    ReferenceTarget* CreateObject(USHORT classIndex);
    void SetReferences(ReferenceTarget* object, const std::vector<int>& references);
    void PlaceReference(ReferenceMaker* maker, int index, ReferenceTarget* target);
    void LogRefusedReference(ReferenceMaker* maker, int index, ReferenceTarget* target);
    IOResult LoadDerivedObject(DerivedObject* derived, const std::vector<int>& references);
    void SetStack(PendingStack& pending);
    void DropPendingStacks();
    // Drops an object whose load failed, with its record and its deferred
    // references; the object itself is deleted with the deletion list,
    // after the post-load callbacks.
    void Discard(ReferenceTarget* object, bool added);
    // Reads header bytes: no unscrambling.  False on a short or failed read.
    bool ReadRaw(void* buffer, DWORD count);
    ULONGLONG Limit() const;
    IOResult ReadStringBytes(std::vector<char>* bytes);

    IStorage* m_storage;
    IStream* m_stream = nullptr;
    ChunkStream m_chunkStream;
    ULONGLONG m_position = 0;
    std::vector<OpenChunkNode> m_open;
    std::vector<ObjectRecord> m_records;
    std::vector<DeferredReference> m_deferred;
    std::vector<Backpatch> m_backpatches;
    std::vector<PendingStack> m_pendingStacks;
    std::vector<PostLoadCallback*> m_postLoad;
    std::vector<ClassDesc*> m_classes;
    SceneFiles::UnsupportedClassList m_unsupportedClasses;
    std::unique_ptr<LoadDeletionList> m_deletions;
    std::vector<LoaderClassRecord> m_classRecords;
    std::vector<LoaderLibraryRecord> m_libraryRecords;
    bool m_unknownClasses = false;
    bool m_obsolete = false;
    bool m_needed = false;
    int m_fileKind;
    DWORD m_fileVersion = 0;
    INode* m_rootNode;
    int m_loadValue = 0;
    std::wstring m_wide;
    std::string m_narrow;
    LoadIntegerMap m_integers;
};

// Reads the directories and the stream `streamName` (top chunk `topId`) of
// the compound file at `path` (a material library: "MatLib", 0x2005, file
// kind 1).  True when the directories were read; the objects read are
// then where their loads put them, and `root` (when given) receives the
// stream's first object (null when none was read).
bool LoadStreamFromFile(const char* path, const wchar_t* streamName, USHORT topId, int fileKind,
                        ReferenceTarget** root = nullptr);
