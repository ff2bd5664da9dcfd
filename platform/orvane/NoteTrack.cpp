/*
 * Keeps timed text notes in one vector sorted by time and moves them to and from chunks. New keys
 * enter through AddNote, whether from callers or from Load, so the order holds without a later
 * sort; the key search and the time range rely on it. Clone copies the vector whole, and Save
 * writes one chunk per key in the layout that Load checks.
 */
#include <orvane/ChunkIO.h>
#include <orvane/NoteTrack.h>
#include <orvane/Control.h>

#include <algorithm>
#include <string>

namespace {

// Fixed part of one saved key: i32 time, u32 flags, u32 text length.
const ULONG kNoteKeyHeader = 12;

} // namespace

Class_ID DefNoteTrack::ClassID()
{
    return Class_ID(DEFNOTETRACK_CLASS_A, 0);
}

void DefNoteTrack::AddNote(TimeValue t, const char* text, DWORD flags)
{
    NoteKey key;
    key.time = t;
    key.note = text ? text : "";
    key.flags = flags;
    // upper_bound finds the first later key, so equal times keep their order of arrival: 30 added
    // to 10, 30, 50 lands between 30 and 50.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                               [](TimeValue time, const NoteKey& k) { return time < k.time; });
    m_keys.insert(it, key);
}

const NoteKey* DefNoteTrack::GetNote(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_keys.size()))
        return nullptr;
    return &m_keys[i];
}

// nt is written just when TRUE is returned. With keys 10, 20, 30 and t = 20, a left search gives
// 10 and a right one 30; a key at t itself is skipped.
BOOL DefNoteTrack::GetNextKeyTime(TimeValue t, DWORD flags, TimeValue& nt)
{
    if (flags & NEXTKEY_LEFT) {
        for (auto it = m_keys.rbegin(); it != m_keys.rend(); ++it) {
            if (it->time < t)
                return nt = it->time, TRUE;
        }
        return FALSE;
    }
    for (const NoteKey& k : m_keys) {
        if (k.time > t)
            return nt = k.time, TRUE;
    }
    return FALSE;
}

Interval DefNoteTrack::GetTimeRange(DWORD)
{
    if (m_keys.empty())
        return NEVER;
    return Interval(m_keys.front().time, m_keys.back().time);
}

RefTargetHandle DefNoteTrack::Clone(RemapDir& remap)
{
    DefNoteTrack* copy = new DefNoteTrack;
    copy->m_keys = m_keys;
    BaseClone(this, copy, remap);
    return copy;
}

int DefNoteTrack::Save(ISave* isave)
{
    for (const NoteKey& k : m_keys) {
        std::vector<BYTE> bytes;
        AppendU32LE(bytes, static_cast<DWORD>(k.time));
        AppendU32LE(bytes, k.flags);
        DWORD length = static_cast<DWORD>(k.note.Length());
        AppendU32LE(bytes, length);
        bytes.insert(bytes.end(), k.note.data(), k.note.data() + length);
        if (WriteBytesChunk(isave, NOTEKEY_CHUNK, bytes) != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

int DefNoteTrack::Load(ILoad* iload)
{
    return ReadBytesChunks(iload, NOTEKEY_CHUNK, [this](const std::vector<BYTE>& body) {
        if (body.size() < kNoteKeyHeader)
            return false;
        DWORD length = ReadU32LE(body.data() + 8);
        // A 17-byte body must state 5 text bytes, 17 - 12; the size test above keeps this
        // subtraction from wrapping.
        if (length > MAX_NOTE_TEXT || length != body.size() - kNoteKeyHeader)
            return false;
        std::string text(reinterpret_cast<const char*>(body.data()) + kNoteKeyHeader, length);
        AddNote(static_cast<TimeValue>(ReadU32LE(body.data())), text.c_str(), ReadU32LE(body.data() + 4));
        return true;
    });
}

NoteTrack* NewDefaultNoteTrack()
{
    return new DefNoteTrack;
}
