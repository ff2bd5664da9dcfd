/*
 * Turns the engine's attribute definitions and persistent globals into byte blocks and back, and
 * moves those blocks through the chunks of a scene file. The Save and Load functions deal with
 * chunks and I/O results; the block functions in namespace quenta deal with the layout and the
 * Engine singleton. Both kinds of block are a header followed by length-prefixed pairs, so Header
 * and PutText must stay in step with ReadPairs. Reading decodes a whole block before it touches
 * the engine, so a damaged one leaves the engine's data as it was.
 */
#include <quenta/SceneData.h>

#include <quenta/QuentaPrefs.h>

#include "intern/Engine.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using quenta::Engine;

constexpr char kAttribDefsMagic[] = "QCAD";
constexpr char kScriptDataMagic[] = "QPGL";
constexpr uint32_t kBlockVersion = 1;
constexpr size_t kMagicSize = 4;
// The one chunk of the "ScriptedCustAttribDefs" stream.
constexpr USHORT kAttribDefsChunk = 0x0010;
// Largest block read back; a longer chunk is damage, not data.
constexpr ULONG kMaxBlockBytes = 64u << 20;

IOResult WriteAll(ISave* isave, const std::string& block)
{
    ULONG written = 0;
    IOResult res = isave->Write(block.data(), ULONG(block.size()), &written);
    return (res == IO_OK && written == block.size()) ? IO_OK : IO_ERROR;
}

// Reads the data of the chunk the loader is in.
IOResult ReadCurrentChunk(ILoad* iload, std::string& block)
{
    ULONG length = iload->CurrentChunkLength();
    // The length comes from the file, so it is checked before the buffer is allocated.
    if (length > kMaxBlockBytes) {
        return IO_ERROR;
    }
    block.assign(length, '\0');
    ULONG read = 0;
    // An empty chunk succeeds here with an empty block, which ReadPairs then refuses because it
    // has no magic.
    if (length == 0) {
        return IO_OK;
    }
    IOResult res = iload->Read(&block[0], length, &read);
    return (res == IO_OK && read == length) ? IO_OK : IO_ERROR;
}

void PutU32(std::string& out, uint32_t v)
{
    // Shifting puts the lowest byte first whatever the machine's own byte order: 258 is written as
    // 02 01 00 00.
    for (int i = 0; i < 4; ++i) {
        out += char((v >> (8 * i)) & 0xFF);
    }
}

void PutText(std::string& out, const std::string& text)
{
    PutU32(out, uint32_t(text.size()));
    out += text;
}

class BlockReader {
  public:
    explicit BlockReader(const std::string& data) : m_data(data) {}

    bool Magic(const char* magic)
    {
        if (m_data.size() < kMagicSize || std::memcmp(m_data.data(), magic, kMagicSize) != 0) {
            return false;
        }
        m_pos = kMagicSize;
        return true;
    }
    bool U32(uint32_t& v)
    {
        // m_pos never passes the end of the data, so this unsigned difference cannot wrap.
        if (m_data.size() - m_pos < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            // Without the cast to unsigned char, a byte of 0x80 or more could sign-extend and set
            // the higher bits as well.
            v |= uint32_t(static_cast<unsigned char>(m_data[m_pos + size_t(i)])) << (8 * i);
        }
        m_pos += 4;
        return true;
    }
    bool Text(std::string& text)
    {
        uint32_t length = 0;
        // The length is compared with the bytes left instead of being added to m_pos, where a huge
        // value could overflow a 32-bit size_t.
        if (!U32(length) || m_data.size() - m_pos < length) {
            return false;
        }
        text = m_data.substr(m_pos, length);
        m_pos += length;
        return true;
    }
    bool AtEnd() const { return m_pos == m_data.size(); }

  private:
    // Held by reference, so the string must outlive the reader.
    const std::string& m_data;
    size_t m_pos = 0;
};

// Reads the header and the (name, text) pairs; false for any damage.
bool ReadPairs(const std::string& block, const char* magic, std::vector<std::pair<std::string, std::string>>& pairs)
{
    BlockReader reader(block);
    uint32_t version = 0;
    uint32_t count = 0;
    if (!reader.Magic(magic) || !reader.U32(version) || version != kBlockVersion || !reader.U32(count)) {
        return false;
    }
    // The count is not used to reserve memory; one too large for the data ends at the first read
    // that runs short.
    for (uint32_t i = 0; i < count; ++i) {
        std::pair<std::string, std::string> entry;
        if (!reader.Text(entry.first) || !reader.Text(entry.second) || entry.first.empty()) {
            return false;
        }
        pairs.push_back(std::move(entry));
    }
    return reader.AtEnd();
}

std::string Header(const char* magic, size_t count)
{
    std::string out(magic, kMagicSize);
    PutU32(out, kBlockVersion);
    PutU32(out, uint32_t(count));
    return out;
}

} // namespace

BOOL HaveScriptedCustAttribDefs()
{
    return Engine::Get().AttributeDefs().empty() ? FALSE : TRUE;
}

IOResult SaveScriptedCustAttribDefs(ISave* isave)
{
    if (isave == nullptr) {
        return IO_ERROR;
    }
    isave->BeginChunk(kAttribDefsChunk);
    IOResult res = WriteAll(isave, quenta::WriteAttribDefsBlock());
    isave->EndChunk();
    return res;
}

IOResult LoadScriptedCustAttribDefs(ILoad* iload)
{
    if (iload == nullptr) {
        return IO_ERROR;
    }
    IOResult res = IO_OK;
    bool found = false;
    while (res == IO_OK && iload->OpenChunk() == IO_OK) {
        // Only the first chunk with this id is read; CloseChunk passes over the others. A stream
        // without one succeeds and leaves the definitions alone.
        if (iload->CurrentChunkId() == kAttribDefsChunk && !found) {
            std::string block;
            found = true;
            res = ReadCurrentChunk(iload, block);
            if (res == IO_OK && !quenta::ReadAttribDefsBlock(block)) {
                res = IO_ERROR;
            }
        }
        // Runs after a failed read too, so an opened chunk does not stay open.
        if (iload->CloseChunk() != IO_OK) {
            res = IO_ERROR;
        }
    }
    return res;
}

IOResult SaveKIVScriptData(ISave* isave)
{
    return isave == nullptr ? IO_ERROR : WriteAll(isave, quenta::WriteScriptDataBlock());
}

IOResult LoadKIVScriptData(ILoad* iload, int mode)
{
    std::string block;
    if (iload == nullptr || ReadCurrentChunk(iload, block) != IO_OK) {
        return IO_ERROR;
    }
    return quenta::ReadScriptDataBlock(block, mode) ? IO_OK : IO_ERROR;
}

namespace quenta {

std::string WriteAttribDefsBlock()
{
    const std::vector<AttributeDef>& defs = Engine::Get().AttributeDefs();
    std::string out = Header(kAttribDefsMagic, defs.size());
    for (const AttributeDef& def : defs) {
        PutText(out, def.name);
        PutText(out, def.text);
    }
    return out;
}

bool ReadAttribDefsBlock(const std::string& block)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!ReadPairs(block, kAttribDefsMagic, pairs)) {
        ReportScriptError("scene file", "damaged scripted attribute definitions");
        return false;
    }
    Engine& engine = Engine::Get();
    // Cleared only once the whole block has decoded. Names that differ only in case end as one
    // definition with the later text.
    engine.ClearAttributeDefs();
    for (const auto& entry : pairs) {
        engine.DefineAttributes(entry.first, entry.second);
    }
    return true;
}

std::string WriteScriptDataBlock()
{
    Engine& engine = Engine::Get();
    std::vector<std::pair<std::string, std::string>> entries;
    if (QuentaCurrentPrefs().loadSavePersistentGlobals != 0) {
        for (const auto& entry : engine.PersistentNames()) {
            const Value* value = engine.FindVariable(entry.first);
            // A persistent name without a variable is left out, so the entries are collected first
            // and the header takes its count from them. With the preference off, the block is just
            // the 12-byte header with count 0.
            if (value != nullptr) {
                entries.emplace_back(entry.second, ValueToText(*value));
            }
        }
    }
    std::string out = Header(kScriptDataMagic, entries.size());
    for (const auto& entry : entries) {
        PutText(out, entry.first);
        PutText(out, entry.second);
    }
    return out;
}

bool ReadScriptDataBlock(const std::string& block, int mode)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<Value> values;
    bool ok = ReadPairs(block, kScriptDataMagic, pairs);
    // All values are parsed before the first one is assigned, so one bad literal rejects the block
    // and values[i] belongs to pairs[i].
    for (size_t i = 0; ok && i < pairs.size(); ++i) {
        Value v;
        ok = ParseLiteral(pairs[i].second, v);
        values.push_back(v);
    }
    if (!ok) {
        ReportScriptError("scene file", "damaged script data");
        return false;
    }
    // Comes after the decoding, so a damaged block fails even when the preference is off.
    if (QuentaCurrentPrefs().loadSavePersistentGlobals == 0) {
        return true;
    }
    Engine& engine = Engine::Get();
    // Any other mode keeps the present globals, and SetVariable overwrites those whose names occur
    // in the block.
    if (mode == kScriptDataSceneLoad) {
        engine.ClearPersistent();
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        engine.SetVariable(pairs[i].first, values[i]);
        engine.MakePersistent(pairs[i].first);
    }
    return true;
}

} // namespace quenta
