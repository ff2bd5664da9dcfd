/*
 * Walks the nested chunks of a compound file's stream and hands out their bytes, unscrambling
 * those of scene files on the way. OpenChunk pushes a checked node, Read stops at the end of the
 * innermost one, and CloseChunk moves to that end and pops it. m_position mirrors the chunk
 * stream's own position, so code that moves one must move the other or put it back. References and
 * pointers to objects not yet read are queued until ResolveBackpatches fills them, and post-load
 * callbacks are queued and run by priority. Unwanted objects wait in a list that holds references
 * to them until it is emptied.
 */
#include <files/SceneLoader.h>

#include <files/FileFormats.h>
#include <files/intern/SceneChunkIds.h>

#include <baskel/Assert.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Reference.h>
#include <orvane/ids.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Two id bytes and four length bytes. A chunk's stored length counts them too, so 6 is the length
// of an empty chunk.
constexpr ULONG kHeaderSize = 6;
constexpr const char* kUnbalancedCloseChunk = "Unbalanced CloseChunk";
// The string buffers' size at the start; they grow on demand.
constexpr size_t kInitialStringBuffer = 200;
// Bit 0 of BackpatchPointer's flags: the merge marks the object needed.
constexpr DWORD kBackpatchMarkNeeded = 0x1;

} // namespace

// Holds a reference to every object of the deletion list: none of them is
// deleted behind the loader's back when the last object that used it lets
// go, and one that another party deletes (a scene reset after a failed
// read) drops out of the list instead of being deleted twice.
class LoadDeletionList : public ReferenceMaker {
  public:
    LoadDeletionList() = default;
    ~LoadDeletionList() override { DeleteAllRefsFromMe(); }
    LoadDeletionList(const LoadDeletionList&) = delete;
    LoadDeletionList& operator=(const LoadDeletionList&) = delete;

    // Ignores an object that is already held, so none is deleted twice. Null is not filtered here;
    // AddToDeletionList does that.
    void Add(ReferenceTarget* object)
    {
        if (Holds(object))
            return;
        // The slot must exist before the reference is made, because SetReference writes straight
        // into m_objects by index.
        m_objects.push_back(nullptr);
        ReplaceReference(static_cast<int>(m_objects.size()) - 1, object);
    }
    bool Holds(ReferenceTarget* object) const
    {
        return object && std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
    }
    int Count() const
    {
        // Slots emptied through SetReference stay in the vector, so its size may exceed the number
        // of objects held.
        int count = 0;
        for (ReferenceTarget* held : m_objects)
            count += held ? 1 : 0;
        return count;
    }
    // Deletes the objects in the order they came.  Each leaves the list
    // while locked, so that letting go of it does not delete it first; it
    // is then told apart from its dependents, drops its own references and
    // is deleted.  The later ones stay held meanwhile, whatever an earlier
    // one let go of.
    void DeleteAll()
    {
        // Slots are emptied, not erased, while the loop runs: the index of a reference is its
        // place in the vector and must not shift.
        for (size_t i = 0; i < m_objects.size(); ++i) {
            ReferenceTarget* object = m_objects[i];
            if (!object)
                continue;
            // The former state is kept so that a lock somebody else had set is still there
            // afterwards.
            const bool locked = object->TestAFlag(A_LOCK_TARGET);
            object->SetAFlag(A_LOCK_TARGET);
            DeleteReference(static_cast<int>(i));
            if (!locked)
                object->ClearAFlag(A_LOCK_TARGET);
            object->DeleteMe();
        }
        m_objects.clear();
    }

    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return static_cast<int>(m_objects.size()); }
    RefTargetHandle GetReference(int i) override { return m_objects[static_cast<size_t>(i)]; }
    void SetReference(int i, RefTargetHandle target) override { m_objects[static_cast<size_t>(i)] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    std::vector<ReferenceTarget*> m_objects;
};

// The storage and root node are kept as plain pointers with no reference taken, so the caller must
// keep the storage alive for as long as streams are opened.
SceneLoader::SceneLoader(IStorage* storage, int fileKind, INode* rootNode)
    : m_storage(storage), m_fileKind(fileKind), m_rootNode(rootNode)
{
    m_wide.reserve(kInitialStringBuffer);
    m_narrow.reserve(kInitialStringBuffer);
}

// This runs while the records still exist, which DeleteDeletionList needs because it goes through
// them.
SceneLoader::~SceneLoader()
{
    DropPendingStacks();
    DeleteDeletionList();
    CloseReadStream();
}

void SceneLoader::AddToDeletionList(ReferenceTarget* object)
{
    if (!object)
        return;
    if (!m_deletions)
        m_deletions.reset(new LoadDeletionList);
    m_deletions->Add(object);
}

// The records are cleared before the objects are deleted: DeleteAll empties the list, after which
// Holds could no longer tell which records point at deleted objects.
void SceneLoader::DeleteDeletionList()
{
    if (!m_deletions)
        return;
    // Their records keep the reference ids of the others, but no longer
    // name an object.
    for (ObjectRecord& record : m_records) {
        if (m_deletions->Holds(record.object))
            record.object = nullptr;
    }
    m_deletions->DeleteAll();
}

int SceneLoader::DeletionListCount() const
{
    return m_deletions ? m_deletions->Count() : 0;
}

// Decides the header layout as well: a scrambled header has the length before the id, a plain one
// the id before the length.
bool SceneLoader::Scrambled() const
{
    return m_fileKind == kSceneFileKind && GetFileFormatTable().ProfileScrambles(FileFormatTable::kScrambleChunks);
}

HRESULT SceneLoader::OpenReadStream(const wchar_t* name)
{
    if (m_stream) {
        DbgAssert(!"a stream is already open for reading");
        return E_UNEXPECTED;
    }
    m_position = 0;
    m_open.clear();
    if (!m_storage)
        return E_POINTER;
    // Compound files require exclusive sharing for their streams, so a stream has to be released
    // before it can be opened again.
    HRESULT hr = m_storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &m_stream);
    if (FAILED(hr)) {
        m_stream = nullptr;
        return hr;
    }
    m_chunkStream.SetCapacity(ChunkStream::kChunkBufferSize);
    if (m_chunkStream.OpenForReading(m_stream, name) != 0) {
        m_stream->Release();
        m_stream = nullptr;
        // This is a positive HRESULT that FAILED() does not catch; callers must compare with S_OK.
        return 1;
    }
    return S_OK;
}

// Resets only the reading state. The records, queues and class tables stay, so one loader can read
// several streams in turn.
void SceneLoader::CloseReadStream()
{
    if (m_stream) {
        m_stream->Release();
        m_stream = nullptr;
    }
    m_position = 0;
    m_open.clear();
}

bool SceneLoader::SeekTo(ULONGLONG position)
{
    if (position > Limit() || m_chunkStream.Seek(static_cast<LONGLONG>(position), 0) != 0)
        return false;
    m_position = position;
    return true;
}

// A child's end was checked against its parent's when it was opened, so the innermost end is the
// tightest bound.
ULONGLONG SceneLoader::Limit() const
{
    return m_open.empty() ? m_chunkStream.ReadSize() : m_open.back().end;
}

// A short read still advances m_position by the bytes received, which keeps it in step with the
// stream.
bool SceneLoader::ReadRaw(void* buffer, DWORD count)
{
    DWORD got = 0;
    if (m_chunkStream.Read(buffer, count, &got) != 0)
        return false;
    m_position += got;
    return got == count;
}

// IO_END means that the enclosing chunk or stream has no bytes left. For example, a header at 100
// with length 26 leaves the position at 106, sets the end to 126 and gives 20 bytes of content. On
// an error no node is pushed.
IOResult SceneLoader::OpenChunk()
{
    if (!m_open.empty() && m_position >= m_open.back().end)
        return IO_END;
    if (m_open.empty() && m_position >= m_chunkStream.ReadSize())
        return IO_END;
    const bool scrambled = Scrambled();
    BYTE idBytes[2] = {};
    BYTE lengthBytes[4] = {};
    // Bytes are left in the list, so a header cut anywhere is damage, not
    // the list's end.
    if (scrambled) {
        if (!ReadRaw(lengthBytes, sizeof lengthBytes) || !ReadRaw(idBytes, sizeof idBytes))
            return IO_ERROR;
    } else {
        if (!ReadRaw(idBytes, sizeof idBytes) || !ReadRaw(lengthBytes, sizeof lengthBytes))
            return IO_ERROR;
    }
    USHORT id = static_cast<USHORT>(idBytes[0] | idBytes[1] << 8);
    if (m_fileKind == kSceneFileKind) {
        FileFormatTable& table = GetFileFormatTable();
        // The id must be mapped before the length is processed, because the scrambling call takes
        // the mapped id. `force` lives to the end of the block and so covers that call.
        id = table.MapChunkId(id);
        ForceScramble force;
        table.ScrambleChunkData(id, lengthBytes, sizeof lengthBytes);
    }
    // The lowest byte comes first. Each byte is widened to DWORD before its shift, since a top
    // byte of 0x80 or more shifted by 24 would not fit a signed int.
    const DWORD word =
        DWORD(lengthBytes[0]) | DWORD(lengthBytes[1]) << 8 | DWORD(lengthBytes[2]) << 16 | DWORD(lengthBytes[3]) << 24;
    const ULONG length = word & ~scenechunks::kContainerBit;
    // The header has been consumed by now, so its start lies 6 bytes back. The 64-bit type keeps
    // start + length from wrapping in the check below.
    const ULONGLONG start = m_position - kHeaderSize;
    // A damaged header: too short to hold itself, or reaching past the
    // enclosing chunk or the stream.
    if (length < kHeaderSize || start + length > Limit() || start + length > m_chunkStream.ReadSize())
        return IO_ERROR;
    OpenChunkNode node;
    node.kind = (word & scenechunks::kContainerBit) ? CONTAINER_CHUNK : DATA_CHUNK;
    node.length = length;
    node.end = start + length;
    node.id = id;
    m_open.push_back(node);
    return IO_OK;
}

USHORT SceneLoader::CurrentChunkId()
{
    return m_open.empty() ? 0 : m_open.back().id;
}

int SceneLoader::CurrentChunkKind()
{
    return m_open.empty() ? 0 : m_open.back().kind;
}

// Gives the whole content size without the header, not what remains unread: a chunk of length 26
// answers 20 even after some of it was read.
ULONG SceneLoader::CurrentChunkLength()
{
    if (m_open.empty()) {
        DbgAssert(!"chunk length asked with no chunk open");
        return 0;
    }
    return m_open.back().length - kHeaderSize;
}

// Content the caller did not read is skipped: closing at 110 a chunk that ends at 126 moves on 16
// bytes. If the seek fails, the chunk stays open.
IOResult SceneLoader::CloseChunk()
{
    if (m_open.empty()) {
        LogChunkError(kUnbalancedCloseChunk);
        return IO_ERROR;
    }
    const ULONGLONG end = m_open.back().end;
    // A child header cut at this chunk's end has read past it: go back to
    // the end as well as forward to it.
    if (m_position != end) {
        if (m_chunkStream.Seek(static_cast<LONGLONG>(end), 0) != 0)
            return IO_ERROR;
        m_position = end;
    }
    m_open.pop_back();
    return IO_OK;
}

// Looks ahead without moving: m_position is untouched and the stream is put back after the read.
// The id is mapped as in OpenChunk, so both give the same value.
USHORT SceneLoader::NextChunkId()
{
    if (m_position >= Limit())
        return 0;
    const ULONGLONG start = m_position;
    // In a scrambled header the four length bytes come first; the second argument 1 makes the seek
    // relative.
    if (Scrambled() && m_chunkStream.Seek(4, 1) != 0)
        return 0;
    BYTE idBytes[2] = {};
    DWORD got = 0;
    const int failed = m_chunkStream.Read(idBytes, sizeof idBytes, &got);
    m_chunkStream.Seek(static_cast<LONGLONG>(start), 0);
    if (failed)
        return IO_ERROR;
    if (got < sizeof idBytes)
        return 0;
    const USHORT id = static_cast<USHORT>(idBytes[0] | idBytes[1] << 8);
    return m_fileKind == kSceneFileKind ? GetFileFormatTable().MapChunkId(id) : id;
}

// A request past the chunk's end is cut, not refused: 50 bytes asked at 106 in a chunk ending at
// 126 give 20 and IO_OK. At the end the result is IO_OK with 0 bytes, so callers must look at
// nread. IO_ERROR means the stream failed or gave less than the chunk promised.
IOResult SceneLoader::Read(void* buf, ULONG nbytes, ULONG* nread)
{
    if (nread)
        *nread = 0;
    if (nbytes == 0)
        return IO_OK;
    ULONG count = nbytes;
    const ULONGLONG limit = Limit();
    if (m_position >= limit)
        return IO_OK;
    if (m_position + count > limit)
        count = static_cast<ULONG>(limit - m_position);
    DWORD got = 0;
    const int failed = m_chunkStream.Read(buf, count, &got);
    if (failed)
        return IO_ERROR;
    if (m_fileKind == kSceneFileKind && !m_open.empty())
        GetFileFormatTable().ScrambleChunkData(m_open.back().id, static_cast<BYTE*>(buf), got);
    m_position += got;
    if (nread)
        *nread = got;
    return got < count ? IO_ERROR : IO_OK;
}

// Expects a chunk just opened, since it sizes the buffer by the whole content; if part was read
// before, the tail stays zero. OpenChunk refuses lengths past the stream, which bounds this
// allocation.
IOResult SceneLoader::ReadStringBytes(std::vector<char>* bytes)
{
    const ULONG length = m_open.empty() ? 0 : CurrentChunkLength();
    bytes->assign(length, 0);
    ULONG got = 0;
    if (length > 0) {
        IOResult result = Read(bytes->data(), length, &got);
        if (result != IO_OK)
            return result;
    }
    return IO_OK;
}

// The buffer belongs to the loader and is overwritten by the next wide read, so callers must copy
// what they keep. An empty chunk gives an empty string, not null, and on an error *buf is left
// alone.
IOResult SceneLoader::ReadWideString(wchar_t** buf)
{
    std::vector<char> bytes;
    IOResult result = ReadStringBytes(&bytes);
    if (result != IO_OK)
        return result;
    // The division drops an incomplete last character: with two-byte characters, 7 bytes give 3.
    const size_t count = bytes.size() / sizeof(wchar_t);
    m_wide.assign(count, L'\0');
    if (count)
        std::memcpy(&m_wide[0], bytes.data(), count * sizeof(wchar_t));
    *buf = &m_wide[0];
    return IO_OK;
}

IOResult SceneLoader::ReadWideAsNarrow(char** buf)
{
    wchar_t* wide = nullptr;
    IOResult result = ReadWideString(&wide);
    if (result != IO_OK)
        return result;
    // The first call only measures. Text the current locale cannot express yields -1 and becomes
    // an empty string, still with IO_OK.
    size_t length = std::wcstombs(nullptr, wide, 0);
    if (length == static_cast<size_t>(-1))
        length = 0;
    m_narrow.assign(length, '\0');
    if (length)
        std::wcstombs(&m_narrow[0], wide, length + 1);
    *buf = &m_narrow[0];
    return IO_OK;
}

IOResult SceneLoader::ReadNarrowString(char** buf)
{
    std::vector<char> bytes;
    IOResult result = ReadStringBytes(&bytes);
    if (result != IO_OK)
        return result;
    m_narrow.assign(bytes.begin(), bytes.end());
    *buf = &m_narrow[0];
    return IO_OK;
}

IOResult SceneLoader::ReadNarrowAsWide(wchar_t** buf)
{
    char* narrow = nullptr;
    IOResult result = ReadNarrowString(&narrow);
    if (result != IO_OK)
        return result;
    // Each wide character takes at least one byte, so n places are enough. The bytes "abc" with a
    // stored terminator give n = 4 and converted = 3, and the resize below cuts the spare place.
    const size_t n = m_narrow.size();
    m_wide.assign(n, L'\0');
    size_t converted = n ? std::mbstowcs(&m_wide[0], m_narrow.c_str(), n) : 0;
    if (converted == static_cast<size_t>(-1))
        converted = 0;
    m_wide.resize(converted);
    *buf = &m_wide[0];
    return IO_OK;
}

ReferenceTarget* SceneLoader::ObjectById(int refId)
{
    if (refId < 0 || refId >= static_cast<int>(m_records.size()))
        return nullptr;
    return m_records[refId].object;
}

// An address that is queued must stay valid until ResolveBackpatches writes to it. What is stored
// is a ReferenceTarget pointer, so it has to be read back as that type.
IOResult SceneLoader::BackpatchPointer(int refId, void** patchThis, DWORD flags)
{
    if (ReferenceTarget* object = ObjectById(refId)) {
        *patchThis = object;
        return IO_OK;
    }
    m_backpatches.push_back({refId, patchThis});
    if ((flags & kBackpatchMarkNeeded) && refId >= 0 && refId < static_cast<int>(m_records.size())) {
        m_needed = true;
        MarkNeeded(refId);
    }
    return IO_OK;
}

void SceneLoader::MarkNeeded(int refId)
{
    // A worklist, not recursion: a long chain of references in a file must
    // not run the stack out, and a cycle is marked once.
    std::vector<int> pending{refId};
    // If record 3 refers to 5 and -1, and 5 refers back to 3, then 3 is marked, -1 is skipped, 5
    // is marked, and the second 3 ends the walk because it is already needed.
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        if (id < 0 || id >= static_cast<int>(m_records.size()) || m_records[id].needed)
            continue;
        m_records[id].needed = true;
        for (int next : m_records[id].references)
            pending.push_back(next);
    }
}

void SceneLoader::AddDeferredReference(ReferenceMaker* maker, int referenceIndex, int refId)
{
    m_deferred.push_back({maker, referenceIndex, refId});
}

void SceneLoader::ResolveBackpatches()
{
    // The stacks first: the references set below may be to their objects.
    std::vector<PendingStack> stacks;
    stacks.swap(m_pendingStacks);
    for (PendingStack& pending : stacks)
        SetStack(pending);
    // Each list is swapped into a local first, so an entry added while its loop runs cannot
    // invalidate the iteration; it waits for the next call.
    std::vector<DeferredReference> deferred;
    deferred.swap(m_deferred);
    for (const DeferredReference& entry : deferred) {
        if (ReferenceTarget* object = ObjectById(entry.refId))
            PlaceReference(entry.maker, entry.referenceIndex, object);
    }
    std::vector<Backpatch> backpatches;
    backpatches.swap(m_backpatches);
    // A pointer whose object was not read is set to null, whereas a deferred reference without an
    // object is simply not placed.
    for (const Backpatch& entry : backpatches)
        *entry.address = ObjectById(entry.refId);
}

void SceneLoader::AddPostLoadCallback(PostLoadCallback* cb)
{
    m_postLoad.push_back(cb);
}

void SceneLoader::RunPostLoadCallbacks()
{
    // The priorities in use are collected before any callback runs. One registered meanwhile runs
    // only if its priority is the current or a later one and was in use at the start. Callbacks
    // outside 0 to 10 are dropped by the final clear.
    bool hadPriority[kPostLoadPriorities] = {};
    for (PostLoadCallback* cb : m_postLoad) {
        const int priority = cb ? cb->Priority() : -1;
        if (priority >= 0 && priority < kPostLoadPriorities)
            hadPriority[priority] = true;
    }
    for (int priority = 0; priority < kPostLoadPriorities; ++priority) {
        if (!hadPriority[priority])
            continue;
        // By index: a callback may register another while it runs, which
        // grows the list.
        for (size_t i = 0; i < m_postLoad.size(); ++i) {
            PostLoadCallback* cb = m_postLoad[i];
            if (cb && cb->Priority() == priority) {
                // The slot is emptied before the call, so later passes do not touch the object
                // again even if proc deletes it.
                m_postLoad[i] = nullptr;
                cb->proc(this);
            }
        }
    }
    m_postLoad.clear();
}

const char* SceneLoader::GetDir(int which)
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetDir(which) : nullptr;
}

// An index outside the class table gives null, so callers must test the result before creating an
// object from it.
ClassDesc* SceneLoader::ClassOfIndex(USHORT classIndex)
{
    return classIndex < m_classes.size() ? m_classes[classIndex] : nullptr;
}
