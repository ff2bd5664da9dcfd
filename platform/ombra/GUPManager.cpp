// Layout of the kGUPChunk block (SaveBlock), little-endian, field by field:
//   u32 number of entries
//   per entry: u32 class id part A, u32 part B, u32 n, n bytes of data
#include "Ombra.h"

#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/SceneFile.h>

#include <orvane/ChunkIO.h>

#include <baskel/DebugPrint.h>

#include <new>

namespace {

// Appends the low byte first, whatever the byte order of the machine: 0x21A0 becomes A0 21 00 00.
void PutU32(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Reads one little-endian number and moves `p` and `left` on together; with fewer than 4 bytes
// left it changes nothing. The top byte is widened to DWORD before its shift, since a value of
// 0x80 or more would not fit in a signed int.
bool GetU32(const BYTE*& p, size_t& left, DWORD* v)
{
    if (left < 4)
        return false;
    *v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
    p += 4;
    left -= 4;
    return true;
}

struct Block {
    Class_ID id;
    std::vector<BYTE> data;
};

// Succeeds only when the entries use up the input exactly. On failure `blocks` may already hold
// the entries read before the damage, so the caller must discard it.
bool ParseBlocks(const BYTE* p, size_t left, std::vector<Block>* blocks)
{
    DWORD count = 0;
    if (!p || !GetU32(p, left, &count))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        DWORD a, b, n;
        // The length is checked against what is left before the data is copied, so a wrong length
        // cannot make the copy run past the end.
        if (!GetU32(p, left, &a) || !GetU32(p, left, &b) || !GetU32(p, left, &n) || n > left)
            return false;
        blocks->push_back(Block{Class_ID(a, b), std::vector<BYTE>(p, p + n)});
        p += n;
        left -= n;
    }
    return left == 0;
}

} // namespace

GUPManager* gupManager = nullptr;

void OpenGUP(GUPInterface* gupInterface)
{
    // A second open keeps the existing manager, with its first interface and its running plug-ins.
    if (gupManager)
        return;
    gupManager = new (std::nothrow) GUPManager(gupInterface);
}

void CloseGUP()
{
    delete gupManager;
    gupManager = nullptr;
}

GUPManager::~GUPManager()
{
    for (Running& r : m_running) {
        r.plugin->Stop();
        r.plugin->DeleteThis();
    }
}

// Takes over `instance`, which must have been a GUP pointer when it became void, as it is cast
// straight back. kGUPKeep puts it in m_running; with other answers it is deleted without a Stop,
// and only kGUPNoKeep among those counts as success. A null instance is a failure.
bool GUPManager::StartClass(Class_ID id, void* instance)
{
    GUP* plugin = static_cast<GUP*>(instance);
    if (!plugin)
        return false;
    DWORD result = plugin->Start();
    if (result == kGUPKeep) {
        m_running.push_back(Running{id, plugin});
        return true;
    }
    plugin->DeleteThis();
    return result == kGUPNoKeep;
}

bool GUPManager::Init()
{
    if (m_initDone)
        return m_initResult;
    // Both members are set before any plug-in starts, so a plug-in that calls Init from its Start
    // gets an answer at once instead of starting the classes again.
    m_initDone = true;
    m_initResult = true;
    DllDir* dir = m_interface ? m_interface->AppDllDir() : nullptr;
    SubClassList* list = dir ? dir->ClassDir().GetClassList(kGUPSuperClassId) : nullptr;
    if (!list)
        return m_initResult;
    for (int i = 0; i < list->Count(ACC_ALL); ++i) {
        ClassDesc* cd = (*list)[i].FullCD();
        if (!cd)
            continue;
        if (!StartClass(cd->ClassID(), cd->Create(FALSE))) {
            DebugPrint("Ombra: global utility \"%s\" refused to start\n", cd->ClassName());
            m_initResult = false;
            // Later classes are not tried. Plug-ins already kept go on running until the manager
            // is deleted.
            break;
        }
    }
    return m_initResult;
}

GUP* GUPManager::Find(Class_ID id) const
{
    for (const Running& r : m_running) {
        if (r.id == id)
            return r.plugin;
    }
    return nullptr;
}

int GUPManager::IndexOf(Class_ID id) const
{
    for (size_t i = 0; i < m_running.size(); ++i) {
        if (m_running[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

int GUPManager::Count() const
{
    return static_cast<int>(m_running.size());
}

GUP* GUPManager::Get(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_running[i].plugin;
}

// A plug-in whose SaveData answers false gets no entry, while one that answers true with no data
// gets an entry of length 0. Kept blocks follow the running plug-ins. One plug-in with 11 bytes of
// data makes 4 + 12 + 11 = 27 bytes.
std::vector<BYTE> GUPManager::SaveBlock()
{
    std::vector<Block> blocks;
    for (const Running& r : m_running) {
        Block b{r.id, {}};
        if (r.plugin->SaveData(b.data))
            blocks.push_back(std::move(b));
    }
    for (const Kept& k : m_kept)
        blocks.push_back(Block{k.id, k.data});
    std::vector<BYTE> out;
    PutU32(out, static_cast<DWORD>(blocks.size()));
    for (const Block& b : blocks) {
        PutU32(out, b.id.PartA());
        PutU32(out, b.id.PartB());
        PutU32(out, static_cast<DWORD>(b.data.size()));
        out.insert(out.end(), b.data.begin(), b.data.end());
    }
    return out;
}

bool GUPManager::LoadBlock(const BYTE* data, size_t size)
{
    std::vector<Block> blocks;
    // The whole input is parsed into a local list first, so damage near its end is found before a
    // plug-in or m_kept is touched.
    if (!ParseBlocks(data, size, &blocks))
        return false;
    // Blocks kept from an earlier load are replaced, not added to; otherwise loading twice would
    // save them twice.
    m_kept.clear();
    for (Block& b : blocks) {
        GUP* plugin = Find(b.id);
        if (plugin)
            plugin->LoadData(b.data.data(), b.data.size());
        else
            m_kept.push_back(Kept{b.id, std::move(b.data)});
    }
    return true;
}

int GUPManager::Save(ISave* isave)
{
    if (!isave)
        return IO_ERROR;
    return WriteBytesChunk(isave, kGUPChunk, SaveBlock());
}

int GUPManager::Load(ILoad* iload)
{
    if (!iload)
        return IO_ERROR;
    return ReadBytesChunks(iload, kGUPChunk,
                           [this](const std::vector<BYTE>& body) { return LoadBlock(body.data(), body.size()); });
}
