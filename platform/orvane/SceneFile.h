// The scene-file interfaces: the chunk writer (ISave) and reader (ILoad)
// that every class's Save and Load receive.  Orvane declares them; the
// scene-files subsystem implements them.  Both orders are fixed: the three
// base slots, the destructor, then the operations below.
#pragma once

#include <orvane/BaseTypes.h>

class ReferenceTarget;
class Animatable;
class ClassDesc;
class INode;
class ILoad;

typedef int IOResult;
const IOResult IO_OK = 0;
const IOResult IO_END = 1;
const IOResult IO_ERROR = 2;

// Chunk kinds answered by ILoad::CurrentChunkKind.
const int CONTAINER_CHUNK = 1;
const int DATA_CHUNK = 2;

// Versions answered by GetSavingVersion: 0 the current format, 2000 the
// previous one.
const int SAVE_VERSION_PREVIOUS = 2000;

class ORVANE_API ISave : public ThreeSlotBase {
  public:
    virtual ~ISave() = default;
    // The reference id other chunks store for the object; -1 for none.
    virtual int RefIdOf(ReferenceTarget* target) = 0;
    virtual void BeginChunk(USHORT id) = 0;
    virtual void EndChunk() = 0;
    virtual int ChunkDepth() = 0;
    virtual IOResult Write(const void* buf, ULONG nbytes, ULONG* nwritten) = 0;
    virtual IOResult WriteWideString(const wchar_t* str) = 0;
    virtual IOResult WriteWideFromNarrow(const char* str) = 0;
    virtual IOResult WriteNarrowFromWide(const wchar_t* str) = 0;
    virtual IOResult WriteNarrowString(const char* str) = 0;
    virtual int FileKind() = 0;
    virtual int TargetVersion() = 0;
    virtual USHORT ClassIndexOf(ReferenceTarget* target) = 0;
    virtual int SaveLastOp() { return 0; }
};

// Runs after the whole file is read; deletes itself after running.
class PostLoadCallback {
  public:
    virtual void proc(ILoad* iload) = 0;
    // 0 runs first, 10 last; 5 is the usual.
    virtual int Priority() { return 5; }

  protected:
    ~PostLoadCallback() = default;
};

class ORVANE_API ILoad : public ThreeSlotBase {
  public:
    virtual ~ILoad() = default;
    // The object of a reference id once it has been read; null otherwise
    // (also for ids out of range).
    virtual ReferenceTarget* ObjectById(int refId) = 0;
    // Fills *patchThis with the object of the id once it exists.
    virtual IOResult BackpatchPointer(int refId, void** patchThis, DWORD flags = 0) = 0;
    virtual void SetLoadValue(int value) = 0;
    virtual int LoadValue() = 0;
    virtual IOResult OpenChunk() = 0;
    virtual USHORT CurrentChunkId() = 0;
    virtual int CurrentChunkKind() = 0;
    virtual ULONG CurrentChunkLength() = 0;
    virtual int ChunkDepth() = 0;
    virtual IOResult CloseChunk() = 0;
    virtual USHORT NextChunkId() = 0;
    virtual IOResult Read(void* buf, ULONG nbytes, ULONG* nread) = 0;
    // The string pointers receive the loader's buffer, valid until the next
    // string read.
    virtual IOResult ReadWideString(wchar_t** buf) = 0;
    virtual IOResult ReadWideAsNarrow(char** buf) = 0;
    virtual IOResult ReadNarrowAsWide(wchar_t** buf) = 0;
    virtual IOResult ReadNarrowString(char** buf) = 0;
    virtual void MarkObsoleteFile() = 0;
    // The loader does not own the callback.
    virtual void AddPostLoadCallback(PostLoadCallback* cb) = 0;
    virtual const char* GetDir(int which) = 0;
    virtual int FileKind() = 0;
    virtual INode* LoadRootNode() = 0;
    virtual ClassDesc* ClassOfIndex(USHORT classIndex) = 0;
    virtual int LoadReturnZero() { return 0; }
    virtual DWORD FileVersion() = 0;
};

// The format the next save writes (0 current, SAVE_VERSION_PREVIOUS).
ORVANE_API int GetSavingVersion();
// Answers the previous value.
ORVANE_API int SetSavingVersion(int version);
