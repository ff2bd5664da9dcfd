// The root node's chunks in the scene file.
//
// Save writes, only when the root has xref scene entries (and the save is
// not of marked nodes only): 0x100 the entry count n (int32); n chunks 0x110,
// each an entry's path (wide string); n chunks 0x150, each an entry's offset
// (a 52-byte matrix); 0x140 the n flag words (uint32).  Then always 0x120,
// the root's name (wide string).  The entries' parents are the root's
// references 8 to 8 + n - 1, which the scene file writes itself.
//
// Load reads these in any order.  Paths and offsets count only after a
// 0x100 and only up to its count; a negative or huge count is refused, and
// entries without a path are dropped; each problem is logged.
#include <scene/RootNode.h>

#include <services/FileServices.h>

#include <orvane/ChunkIO.h>
#include <orvane/Log.h>
#include <orvane/services/MatrixIO.h>

#include <string>
#include <vector>

namespace {

constexpr USHORT kRootXRefCountChunk = 0x100;
constexpr USHORT kRootXRefPathChunk = 0x110;
constexpr USHORT kRootNameChunk = 0x120;
constexpr USHORT kRootXRefFlagsChunk = 0x140;
constexpr USHORT kRootXRefOffsetChunk = 0x150;
// More entries than this is a damaged file.
constexpr int kMaxXRefSceneEntries = 4096;
constexpr char kRootLoadLogTitle[] = "Scene file: root node";

// The entries read from the chunks, before they join the tables.
struct LoadedXRefEntries {
    int count = -1; // no 0x100 read yet
    std::vector<std::string> paths;
    std::vector<Matrix3> offsets;
    std::vector<DWORD> flags;
    size_t pathsRead = 0;
    size_t offsetsRead = 0;
    bool problem = false;
};

class RootNodePostLoad final : public PostLoadCallback {
  public:
    explicit RootNodePostLoad(RootNode* root) : m_root(root) {}
    void proc(ILoad*) override
    {
        m_root->ApplyLoadedParents();
        delete this;
    }

  private:
    RootNode* m_root;
};

IOResult Sticky(IOResult sofar, IOResult now)
{
    return sofar != IO_OK ? sofar : now;
}

IOResult WriteWordsChunk(ISave* isave, USHORT id, const std::vector<DWORD>& words)
{
    std::vector<BYTE> bytes;
    for (DWORD word : words)
        AppendU32LE(bytes, word);
    return WriteBytesChunk(isave, id, bytes);
}

IOResult WriteTextChunk(ISave* isave, USHORT id, const char* text)
{
    isave->BeginChunk(id);
    const IOResult result = isave->WriteWideFromNarrow(text ? text : "");
    isave->EndChunk();
    return result;
}

void ReadCount(ILoad* iload, LoadedXRefEntries& in)
{
    std::vector<BYTE> body;
    if (ReadChunkBody(iload, &body) != IO_OK || body.size() < 4) {
        in.problem = true;
        return;
    }
    const int count = static_cast<int>(ReadU32LE(body.data()));
    if (count < 0 || count > kMaxXRefSceneEntries || in.count >= 0) {
        in.problem = true;
        return;
    }
    in.count = count;
    in.paths.assign(static_cast<size_t>(count), std::string());
    in.offsets.assign(static_cast<size_t>(count), Matrix3());
    in.flags.assign(static_cast<size_t>(count), 0);
}

void ReadPath(ILoad* iload, LoadedXRefEntries& in)
{
    char* text = nullptr;
    if (in.pathsRead >= in.paths.size() || iload->ReadWideAsNarrow(&text) != IO_OK || !text) {
        in.problem = true;
        return;
    }
    in.paths[in.pathsRead++] = text;
}

void ReadOffset(ILoad* iload, LoadedXRefEntries& in)
{
    if (in.offsetsRead >= in.offsets.size() || LoadMatrix3(iload, in.offsets[in.offsetsRead]) != IO_OK) {
        in.problem = true;
        return;
    }
    ++in.offsetsRead;
}

void ReadFlags(ILoad* iload, LoadedXRefEntries& in)
{
    std::vector<BYTE> body;
    if (in.count < 0 || ReadChunkBody(iload, &body) != IO_OK) {
        in.problem = true;
        return;
    }
    const size_t words = body.size() / 4 < in.flags.size() ? body.size() / 4 : in.flags.size();
    for (size_t i = 0; i < words; ++i)
        in.flags[i] = ReadU32LE(body.data() + 4 * i);
    in.problem = in.problem || words < in.flags.size();
}

} // namespace

int RootNode::Save(ISave* isave)
{
    const int n = IsSaveMarkedOnly() ? 0 : xrefFiles.Count();
    IOResult result = IO_OK;
    if (n > 0) {
        result = WriteWordsChunk(isave, kRootXRefCountChunk, {static_cast<DWORD>(n)});
        for (int i = 0; i < n; ++i)
            result = Sticky(result, WriteTextChunk(isave, kRootXRefPathChunk, xrefFiles[i]->data()));
        for (int i = 0; i < n; ++i) {
            isave->BeginChunk(kRootXRefOffsetChunk);
            result = Sticky(result, SaveMatrix3(isave, xrefOffsets[i]));
            isave->EndChunk();
        }
        std::vector<DWORD> flags(xrefFlags.Addr(0), xrefFlags.Addr(0) + n);
        result = Sticky(result, WriteWordsChunk(isave, kRootXRefFlagsChunk, flags));
    }
    return Sticky(result, WriteTextChunk(isave, kRootNameChunk, GetNodeName()));
}

int RootNode::Load(ILoad* iload)
{
    LoadedXRefEntries in;
    while (iload->OpenChunk() == IO_OK) {
        switch (iload->CurrentChunkId()) {
        case kRootXRefCountChunk:
            ReadCount(iload, in);
            break;
        case kRootXRefPathChunk:
            ReadPath(iload, in);
            break;
        case kRootXRefOffsetChunk:
            ReadOffset(iload, in);
            break;
        case kRootXRefFlagsChunk:
            ReadFlags(iload, in);
            break;
        case kRootNameChunk: {
            char* text = nullptr;
            if (iload->ReadWideAsNarrow(&text) == IO_OK && text)
                SetNodeNameRaw(text);
            break;
        }
        default:
            break;
        }
        iload->CloseChunk();
    }
    if (in.problem || in.pathsRead < in.paths.size())
        CoreLogEntry(SYSLOG_WARN, kRootLoadLogTitle, "Damaged xref scene entries: kept those with a path.");
    m_loadBase = xrefFiles.Count();
    if (in.pathsRead == 0)
        return IO_OK;
    iload->AddPostLoadCallback(new RootNodePostLoad(this));
    for (size_t i = 0; i < in.pathsRead; ++i)
        AppendEntry(in.paths[i].c_str(), nullptr, in.flags[i], 0, in.offsets[i]);
    for (int i = m_loadBase; i < xrefFiles.Count(); ++i)
        ReloadXRefScene(i);
    RestartXRefAutoUpdate();
    return IO_OK;
}

int RootNode::RemapRefOnLoad(int savedIndex)
{
    return savedIndex < ROOT_REF_XREF_PARENTS ? savedIndex : savedIndex + m_loadBase;
}

void RootNode::ApplyLoadedParents()
{
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        RootNode* root = xrefRoots[i];
        if (!root)
            continue;
        root->parentNode = xrefParents[i];
        root->offsetTM = xrefOffsets[i];
        root->InvalidateRootTM();
    }
}
