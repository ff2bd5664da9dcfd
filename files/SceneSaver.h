// The chunk writer of scene files and material libraries: the program's
// ISave.
//
// Layout of a chunk (little-endian): a u16 id and a u32 length counting
// the 6-byte header, bit 31 of the length set for a container, then the
// data or the child chunks.  Under a scrambling profile (FileFormats.h) a
// scene file's header is the length, then the mapped id, and the length
// word and the data pass through the profile's scrambler.  Strings are the
// whole data of a chunk: UTF-16 code units or system code page bytes,
// without terminator.
//
// One SceneSaver writes one file over an open storage, a stream at a time.
// Errors are sticky: 1 a write came up short, 2 the stream failed.
// Unbalanced EndChunk calls go to the system log and do not stop a save.
#pragma once

#include <files/ChunkStream.h>
#include <files/FileFormats.h>
#include <files/ObjectTable.h>

#include <orvane/SceneFile.h>

#include <objidl.h>

#include <string>
#include <vector>

class Class_ID;
struct UnknownLibrary;

// File kinds.
constexpr int kSceneFileKind = 0;
constexpr int kMaterialLibraryKind = 1;

class SceneSaver : public ISave {
  public:
    // Error states.
    static constexpr int kWriteOk = 0;
    static constexpr int kShortWrite = 1;
    static constexpr int kStreamError = 2;

    SceneSaver(IStorage* storage, int fileKind, bool compress);
    ~SceneSaver() override;

    // Non-zero when the stream could not be made (the save gives up).
    HRESULT OpenWriteStream(const wchar_t* name);
    // 2 when the last flush (the compressed copy) failed, else 0.
    int CloseWriteStream();
    int ErrorState() const { return m_error; }
    void SetTargetVersion(int version) { m_targetVersion = version; }
    // Writes a per-file value chunk (a fresh value, 0 when closing) and makes
    // it the table's per-file value.  Material libraries write nothing.
    void WritePerFileValue(bool closing);

    ObjectTable& Objects() { return m_objects; }
    ChunkStream& Stream() { return m_chunkStream; }

    // ---- the streams of a scene file (SceneStreams.cpp) ----
    // One record per class written; index = class index.
    struct ClassRecord {
        int dllIndex = -1;
        std::wstring name;
        DWORD classIdA = 0;
        DWORD classIdB = 0;
        DWORD superClassId = 0;
    };
    // One record per plug-in library the classes come from.
    struct DllRecord {
        std::wstring fileName;
        std::wstring description;
        int directoryIndex = -1;
    };
    // The objects the walk from `root` reaches, each once, with their
    // references, in the container `topId`.
    IOResult WriteSceneStream(ReferenceTarget* root, const wchar_t* name, USHORT topId, int targetVersion);
    IOResult WriteLibraryDirectory();
    IOResult WriteClassDirectory();
    IOResult WriteClassData();
    // The scene-wide settings of the other subsystems, each in its block.
    IOResult WriteConfigStream();
    int AddClassRecord(SClass_ID superClassId, Class_ID classId);
    // The class record of an object the walk listed in the table.
    void AddObjectClass(ReferenceTarget* object);
    int AddDllRecord(int libraryIndex);
    const std::vector<ClassRecord>& ClassRecords() const { return m_classes; }
    const std::vector<DllRecord>& DllRecords() const { return m_dlls; }

    // ---- ISave ----
    int RefIdOf(ReferenceTarget* target) override;
    void BeginChunk(USHORT id) override;
    void EndChunk() override;
    int ChunkDepth() override { return static_cast<int>(m_open.size()); }
    IOResult Write(const void* buf, ULONG nbytes, ULONG* nwritten) override;
    IOResult WriteWideString(const wchar_t* str) override;
    IOResult WriteWideFromNarrow(const char* str) override;
    IOResult WriteNarrowFromWide(const wchar_t* str) override;
    IOResult WriteNarrowString(const char* str) override;
    int FileKind() override { return m_fileKind; }
    int TargetVersion() override { return m_targetVersion; }
    USHORT ClassIndexOf(ReferenceTarget* target) override;

  private:
    enum class ChunkKind { Undecided, Container, Data };
    struct OpenChunk {
        ULONGLONG position = 0;
        ChunkKind kind = ChunkKind::Undecided;
        USHORT id = 0;
    };

    bool Scrambling() const
    {
        return m_fileKind == kSceneFileKind && m_formats.ProfileScrambles(FileFormatTable::kScrambleChunks);
    }
    IOResult WriteObjects(USHORT topId);
    void WriteObject(ReferenceTarget* object);
    void WriteReferences(ReferenceTarget* object);
    // The record of a class a stand-in stands for, added when missing.
    int StandInClassIndex(SClass_ID superClassId, Class_ID classId);
    // The record of a library only a stand-in names (no directory index).
    int AddUnknownDllRecord(const UnknownLibrary& library);
    // A header write: a short one sets the error state to 1.
    void WriteHeaderBytes(const void* bytes, DWORD count);

    IStorage* m_storage;
    // The program's one table, asked about every chunk.
    FileFormatTable& m_formats;
    IStream* m_stream = nullptr;
    ChunkStream m_chunkStream;
    std::vector<OpenChunk> m_open;
    int m_error = kWriteOk;
    int m_fileKind;
    bool m_compress;
    int m_targetVersion = 0;
    ObjectTable m_objects;
    // The table index of the object being written, -1 between objects.
    int m_writing = -1;
    std::vector<ClassRecord> m_classes;
    std::vector<DllRecord> m_dlls;
    std::vector<wchar_t> m_wide;
    // The reference slots of the object being written.
    std::vector<ReferenceTarget*> m_references;
};

// Writes `root` with its objects, the library and the class directory to a
// new compound file at `path` (a material library: file kind 1, "MatLib",
// 0x2005).  The file is made under a temporary name in the same folder and
// replaces `path` only when every stream was written, so a failed save
// leaves the file that was there.  0, or 2 after ReportFileWriteFailure.
IOResult SaveStreamToFile(ReferenceTarget* root, const char* path, const wchar_t* streamName, USHORT topId,
                          int fileKind);
// The system log entry of a file that could not be written.
void ReportFileWriteFailure();

// The system log entry of the chunk writer and reader (type error, with a
// box), titled with resource string `titleId` (the scene files' error
// title unless given).
void LogChunkError(const char* text, int titleId = 0);
