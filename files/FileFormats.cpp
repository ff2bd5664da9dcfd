/*
 * Picks the profile a scene file is read or written under and supplies what depends on it: format
 * ids, dialog filters, mapped chunk ids and the one-byte keys of the chunks. A load or save first
 * calls SelectProfileForFile, which clears what the previous file left; the per-file value and the
 * opaque-block and force flags set afterwards feed the key. ChunkDataKey and ChunkLengthKey answer
 * from remembered keys and otherwise go through SlotKey to DeriveKey. The table is a single object
 * for the process and holds one file's state at a time.
 */
#include <files/FileFormats.h>

#include <files/intern/FileStrings.h>

#include <ctime>
#include <cstring>

namespace {

// The profile numbers.
constexpr int kPlainProfile = 0;
constexpr int kSceneProfile = 1;
constexpr int kExchangeProfile = 2;

constexpr const char* kPlainPattern = "*.kiv";

// ---- the fixed constants of the file format: never change them ----
constexpr DWORD kPlainFormatId = 0x4B30;
// The order matters: the constructor copies these into slots 0 to 3, CurrentFormatId gives out
// slot 0, and SelectProfileById reports a match in a later slot as older.
constexpr DWORD kSceneFormatIds[] = {0x4C34, 0x4C33, 0x4C32, 0x4C31};
constexpr DWORD kExchangeFormatId = 0x4C58;
constexpr DWORD kSceneScramblerParameter = 0x6B2D;
constexpr DWORD kExchangeScramblerParameter = 0x93C5;
// Mode 1 stores id ^ kMode1IdMask; mode 2 swaps the id's bytes and applies
// kMode2IdMask, whose two bytes are equal, so both mappings are their own
// inverse.
constexpr USHORT kMode1IdMask = 0x5AC3;
constexpr USHORT kMode2IdMask = 0x3C3C;
// The mixing constants of the chunk key.
constexpr DWORD kMixParameter = 0x9E3779B1;
constexpr DWORD kMixPerFile = 0x85EBCA77;
constexpr DWORD kMixChunkId = 0xC2B2AE3D;
constexpr DWORD kMixOpaque = 0x27D4EB2F;
constexpr DWORD kMixRound1 = 0x2C1B3C6D;
constexpr DWORD kMixRound2 = 0x297A2D39;
// A key that would leave bytes unchanged is replaced by this one.
constexpr BYTE kNonZeroKey = 0xA5;
// ----

const WORD kAllRoles = FileFormatTable::kRoleLoad | FileFormatTable::kRoleSave | FileFormatTable::kRoleDefault;

// The extension of the path's file name, from its last ".", or "".
const char* PathExtension(const char* path)
{
    if (!path)
        return "";
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    // Searched from the file name on, so a dot in a folder does not count: "C:\v1.2\house" gives
    // "".
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : "";
}

// The pattern without its leading "*".
const char* PatternExtension(const CStr& pattern)
{
    const char* text = pattern.data();
    return *text == '*' ? text + 1 : text;
}

USHORT SwapBytes(USHORT id)
{
    return static_cast<USHORT>((id >> 8) | (id << 8));
}

} // namespace

FileFormatTable::FileFormatTable()
{
    Profile& plain = m_profiles[kPlainProfile];
    plain.formatIds[0] = kPlainFormatId;
    plain.description = FileString(IDS_PLAIN_SCENE_DESCRIPTION);
    plain.pattern = kPlainPattern;

    Profile& scene = m_profiles[kSceneProfile];
    scene.roles = kAllRoles;
    scene.scrambleMode = 1;
    for (int i = 0; i < static_cast<int>(sizeof kSceneFormatIds / sizeof kSceneFormatIds[0]); ++i)
        scene.formatIds[i] = kSceneFormatIds[i];
    scene.scramblerParameter = kSceneScramblerParameter;
    scene.description = FileString(IDS_SCENE_DESCRIPTION);
    scene.pattern = FileString(IDS_SCENE_PATTERN);

    Profile& exchange = m_profiles[kExchangeProfile];
    exchange.scrambleMode = 2;
    exchange.formatIds[0] = kExchangeFormatId;
    exchange.scramblerParameter = kExchangeScramblerParameter;
    exchange.description = FileString(IDS_EXCHANGE_DESCRIPTION);
    exchange.pattern = FileString(IDS_EXCHANGE_PATTERN);

    // With the roles set above only profile 1 counts, so loadable ends at 1, m_severalLoadable
    // stays false and m_default becomes 1.
    int loadable = 0;
    for (int i = 0; i < kProfileCount; ++i) {
        if (m_profiles[i].roles & kRoleLoad)
            ++loadable;
        if (m_default < 0 && (m_profiles[i].roles & kRoleDefault))
            m_default = i;
    }
    m_severalLoadable = loadable > 1;
    m_current = m_default;
    m_random.srand(static_cast<unsigned int>(time(nullptr)) ^ GetTickCount());
}

// Gives the roles of the constructor again but does not recompute m_default or m_severalLoadable,
// so a change of roles has to be made in both places.
void FileFormatTable::ResetProfileRoles()
{
    m_profiles[kPlainProfile].roles = 0;
    m_profiles[kSceneProfile].roles = kAllRoles;
    m_profiles[kExchangeProfile].roles = 0;
}

// Chooses by extension, ignoring case, and keeps the default profile when the path is null, has no
// extension or matches no pattern. The force flag is not reset here, as ForceScramble restores it
// itself.
void FileFormatTable::SelectProfileForFile(bool saving, const char* path)
{
    ResetProfileRoles();
    m_currentFormat = kEmptyFormat;
    // The remembered key is compared by chunk id, per-file value and opaque flag but not by
    // profile, so it must be dropped whenever the profile may change.
    m_stateValid = false;
    m_scramblerState = 0;
    m_opaqueBlock = false;
    m_perFileValue = 0;
    // Profile 0 has no roles after the reset, so the search below could not choose it; the switch
    // has to decide first.
    if (m_plainSwitch) {
        m_current = kPlainProfile;
        return;
    }
    const WORD role = saving ? kRoleSave : kRoleLoad;
    const char* extension = PathExtension(path);
    m_current = m_default;
    for (int i = 0; i < kProfileCount; ++i) {
        if ((m_profiles[i].roles & role) && *extension &&
            _stricmp(PatternExtension(m_profiles[i].pattern), extension) == 0) {
            m_current = i;
            return;
        }
    }
}

bool FileFormatTable::IsSceneFileName(bool saving, const char* path)
{
    ResetProfileRoles();
    const WORD role = saving ? kRoleSave : kRoleLoad;
    const char* extension = PathExtension(path);
    if (!*extension)
        return false;
    for (const Profile& profile : m_profiles) {
        if ((profile.roles & role) && _stricmp(PatternExtension(profile.pattern), extension) == 0)
            return true;
    }
    return false;
}

// Looks the id up among the profiles with the wanted role and records it in m_currentFormat;
// m_current is not touched. For 0x4C33, slot 1 of the scene profile, `older` becomes true, for
// 0x4C34 in slot 0 false. Without a match nothing is written, `older` included.
bool FileFormatTable::SelectProfileById(bool saving, DWORD formatId, bool* older)
{
    const WORD role = saving ? kRoleSave : kRoleLoad;
    for (const Profile& profile : m_profiles) {
        for (int slot = 0; slot < kFormatSlots; ++slot) {
            // The test for an empty slot keeps a request for kEmptyFormat itself from matching.
            if (profile.formatIds[slot] == kEmptyFormat || profile.formatIds[slot] != formatId)
                continue;
            if (!(profile.roles & role))
                break;
            m_currentFormat = formatId;
            if (older)
                *older = slot != 0;
            return true;
        }
    }
    return false;
}

void FileFormatTable::AppendProfileFilters(bool saving, std::vector<CStr>* filters, bool withAllFormats)
{
    if (!saving && m_severalLoadable && withAllFormats) {
        filters->push_back(FileString(IDS_ALL_SCENES_DESCRIPTION));
        filters->push_back(FileString(IDS_ALL_SCENES_PATTERN));
    }
    // The current profile heads the single formats whatever its roles, and the loop below leaves
    // it out so that it is not listed twice.
    if (m_current >= 0) {
        filters->push_back(m_profiles[m_current].description);
        filters->push_back(m_profiles[m_current].pattern);
    }
    const WORD role = saving ? kRoleSave : kRoleLoad;
    for (int i = 0; i < kProfileCount; ++i) {
        if (i != m_current && (m_profiles[i].roles & role)) {
            filters->push_back(m_profiles[i].description);
            filters->push_back(m_profiles[i].pattern);
        }
    }
}

CStr FileFormatTable::DefaultSceneExtension() const
{
    const Profile& profile = m_profiles[m_current >= 0 ? m_current : kPlainProfile];
    const char* dot = std::strchr(profile.pattern.data(), '.');
    return CStr(dot ? dot : "");
}

// Also sets m_currentFormat to the id in slot 0, replacing an older one recorded by
// SelectProfileById; CurrentFormatIdValue reads it without a change.
DWORD FileFormatTable::CurrentFormatId()
{
    m_currentFormat = m_profiles[m_current >= 0 ? m_current : kPlainProfile].formatIds[0];
    return m_currentFormat;
}

USHORT FileFormatTable::MapChunkId(USHORT id) const
{
    if (!Scrambling())
        return id;
    // 0x21D0 becomes 0x7B13 here; in mode 2 it is swapped to 0xD021 and becomes 0xEC1D. Mapping
    // either result again gives 0x21D0.
    if (m_profiles[m_current].scrambleMode == 1)
        return static_cast<USHORT>(id ^ kMode1IdMask);
    return static_cast<USHORT>(SwapBytes(id) ^ kMode2IdMask);
}

// Every byte of a chunk is combined with one key derived from the chunk id
// and the file's state, so a byte's scrambled form does not depend on its
// place: the reader may skip, seek and read in pieces of any size.  Every
// chunk is scrambled.  Under the force flag (chunk lengths, directory
// records) the opaque-block flag stays out of the key: a reader opens a
// chunk before it knows that the chunk is an opaque block.
BYTE FileFormatTable::ChunkKey(USHORT id)
{
    const bool opaque = KeyIsOpaque();
    const DWORD inputs = KeyInputs(id);
    // Bit 8 of the state tells whether the key in the low byte was made with the opaque flag,
    // which the inputs word does not hold.
    if (m_stateValid && m_stateInputs == inputs && (m_scramblerState >> 8 & 1) == (opaque ? 1u : 0u))
        return static_cast<BYTE>(m_scramblerState);
    const BYTE key = SlotKey(id, opaque);
    m_stateInputs = inputs;
    m_scramblerState = key | (opaque ? 0x100u : 0u);
    m_stateValid = true;
    return key;
}

// An id has one slot for both its opaque and its other key, and may share it with other ids; a
// mismatch derives the key again and overwrites the slot. Slots outlive a file, which is why
// profile and per-file value are compared too. Needs m_current >= 0, which the inline callers
// check through Scrambling().
BYTE FileFormatTable::SlotKey(USHORT id, bool opaque)
{
    const DWORD inputs = KeyInputs(id);
    KeySlot& slot = m_keySlots[SlotOf(id)];
    if (slot.profile != m_current || slot.inputs != inputs || slot.opaque != opaque) {
        slot.key = DeriveKey(m_profiles[m_current], id, opaque);
        slot.profile = m_current;
        slot.inputs = inputs;
        slot.opaque = opaque;
    }
    return slot.key;
}

BYTE FileFormatTable::DeriveKey(const Profile& profile, USHORT id, bool opaque) const
{
    // The mode lands in the top two bits: 1 gives 0x40000000, 2 gives 0x80000000. The steps below
    // rely on wrapping at 32 bits; a wider type would change the keys.
    DWORD h = static_cast<DWORD>(profile.scrambleMode) << 30;
    h ^= (profile.scramblerParameter & 0xFFFF) * kMixParameter;
    h ^= static_cast<DWORD>(m_perFileValue) * kMixPerFile;
    h ^= static_cast<DWORD>(id) * kMixChunkId;
    if (opaque)
        h ^= kMixOpaque;
    h ^= h >> 15;
    h *= kMixRound1;
    h ^= h >> 12;
    h *= kMixRound2;
    h ^= h >> 15;
    const BYTE key = static_cast<BYTE>(h >> 24);
    // To ChunkDataKey's callers 0 means no scrambling, so a derived key must not be 0.
    return key ? key : kNonZeroKey;
}

// Works in place, and XOR with the same byte undoes itself: a second call with the same id,
// per-file value and flags restores the data.
void FileFormatTable::ScrambleChunkData(USHORT id, BYTE* bytes, DWORD count)
{
    const BYTE key = ChunkDataKey(id);
    if (key == 0 || count == 0)
        return;
    for (DWORD i = 0; i < count; ++i)
        bytes[i] ^= key;
}

USHORT FileFormatTable::NewPerFileValue()
{
    const unsigned int high = static_cast<unsigned int>(m_random.rand());
    const unsigned int low = static_cast<unsigned int>(m_random.rand());
    USHORT value = static_cast<USHORT>((high << 8) ^ low);
    // Never 0, the value SelectProfileForFile resets to. The result counts in keys only after
    // SetPerFileValue stores it.
    return value ? value : 1;
}

FileFormatTable& GetFileFormatTable()
{
    static FileFormatTable s_table;
    return s_table;
}
