/*
 * Keeps an animatable's property records and, as one of them, its application data entries, both
 * in plain vectors searched from the front. The property list holds owned pointers and deletes
 * them on removal or destruction, while the application data holds its entries by value. Save
 * turns each entry into a little-endian header and its bytes, and Load checks such a body before
 * passing it to Add, so loaded entries follow the same replacement rule as those set in memory.
 */
#include <orvane/AnimProperty.h>
#include <orvane/ChunkIO.h>

#include <algorithm>
#include <cstring>

namespace {

// Fixed part of one saved application data entry: five u32.
const ULONG kAppDataHeader = 20;

} // namespace

AnimPropertyList::~AnimPropertyList()
{
    for (AnimProperty* p : m_props)
        delete p;
}

AnimProperty* AnimPropertyList::FindProperty(DWORD id) const
{
    for (AnimProperty* p : m_props) {
        if (p->ID() == id)
            return p;
    }
    return nullptr;
}

// Null is ignored, but ids are not checked for duplicates: a second record with the same id stays
// hidden from FindProperty until the first is removed.
void AnimPropertyList::Append(AnimProperty* prop)
{
    if (prop)
        m_props.push_back(prop);
}

bool AnimPropertyList::Remove(DWORD id)
{
    for (size_t i = 0; i < m_props.size(); ++i) {
        if (m_props[i]->ID() == id) {
            delete m_props[i];
            m_props.erase(m_props.begin() + i);
            return true;
        }
    }
    return false;
}

AnimProperty* AnimPropertyList::Get(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_props[i];
}

// Null data with a nonzero length stores an empty entry.
void AnimAppData::Add(Class_ID cid, SClass_ID sid, DWORD subID, DWORD length, const void* data)
{
    AppDataChunk chunk;
    chunk.classID = cid;
    chunk.superClassID = sid;
    chunk.subID = subID;
    if (data && length > 0) {
        const BYTE* p = static_cast<const BYTE*>(data);
        chunk.data.assign(p, p + length);
    }
    // The bytes were copied above, before the old entry is overwritten, so `data` may point into
    // that very entry. Replacing in place also keeps the entry's position.
    if (AppDataChunk* old = Get(cid, sid, subID)) {
        *old = std::move(chunk);
        return;
    }
    m_chunks.push_back(std::move(chunk));
}

// The pointer is good only until entries are added or removed, since either can move the vector's
// elements.
AppDataChunk* AnimAppData::Get(Class_ID cid, SClass_ID sid, DWORD subID)
{
    for (AppDataChunk& c : m_chunks) {
        if (c.classID == cid && c.superClassID == sid && c.subID == subID)
            return &c;
    }
    return nullptr;
}

bool AnimAppData::Remove(Class_ID cid, SClass_ID sid, DWORD subID)
{
    auto it = std::find_if(m_chunks.begin(), m_chunks.end(), [&](const AppDataChunk& c) {
        return c.classID == cid && c.superClassID == sid && c.subID == subID;
    });
    if (it == m_chunks.end())
        return false;
    m_chunks.erase(it);
    return true;
}

IOResult AnimAppData::Save(ISave* isave)
{
    for (const AppDataChunk& c : m_chunks) {
        std::vector<BYTE> bytes;
        AppendU32LE(bytes, c.classID.PartA());
        AppendU32LE(bytes, c.classID.PartB());
        AppendU32LE(bytes, c.superClassID);
        AppendU32LE(bytes, c.subID);
        AppendU32LE(bytes, c.Length());
        bytes.insert(bytes.end(), c.data.begin(), c.data.end());
        if (WriteBytesChunk(isave, APPDATA_ENTRY_CHUNK, bytes) != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

IOResult AnimAppData::Load(ILoad* iload)
{
    return ReadBytesChunks(iload, APPDATA_ENTRY_CHUNK, [this](const std::vector<BYTE>& body) {
        // Must come before the length test: a shorter body would make the unsigned subtraction
        // there wrap, and the header reads would run past its end.
        if (body.size() < kAppDataHeader)
            return false;
        const BYTE* p = body.data();
        DWORD length = ReadU32LE(p + 16);
        // The match is exact: a 23-byte body must state a length of 3.
        if (length != body.size() - kAppDataHeader)
            return false;
        Add(Class_ID(ReadU32LE(p), ReadU32LE(p + 4)), ReadU32LE(p + 8), ReadU32LE(p + 12), length, p + kAppDataHeader);
        return true;
    });
}
