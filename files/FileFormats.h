// The file-format profiles of scene files and the chunk scrambling they
// ask for.
//
// FileFormatTable holds three profiles (0 plain "*.kiv", 1 the scene
// format, 2 the exchange format) and the state of the profile chosen for
// the file in hand.  Every scene file load and save starts with
// SelectProfileForFile; the chunk writer and reader then map chunk ids and
// scramble chunk lengths and data through the table.  Material libraries
// never use it.
//
// The format ids, the id mappings, the scrambler and its parameters are
// part of the file format: files written by one build load in every later
// one, so none of them may ever change.
#pragma once

#include <baskel/CStr.h>
#include <baskel/Random.h>

#include <windows.h>

#include <vector>

// Chunks of the profile layer (the stream writers put them in place).
constexpr USHORT kPerFileValueChunk = 0x21D0;
constexpr USHORT kFormatIdChunk = 0x21E0;

class FileFormatTable {
  public:
    static constexpr int kProfileCount = 3;
    static constexpr int kFormatSlots = 5;
    static constexpr DWORD kEmptyFormat = 0xFFFFFFFF;

    // Role bits of a profile.
    static constexpr WORD kRoleLoad = 0x1;
    static constexpr WORD kRoleSave = 0x2;
    static constexpr WORD kRoleDefault = 0x4;

    // ProfileScrambles kinds.
    static constexpr int kScrambleFormatChunk = 0;
    static constexpr int kScrambleChunks = 1;
    static constexpr int kScrambleForSaver = 2;

    struct Profile {
        WORD roles = 0;
        WORD scrambleMode = 0;
        DWORD formatIds[kFormatSlots] = {kEmptyFormat, kEmptyFormat, kEmptyFormat, kEmptyFormat, kEmptyFormat};
        DWORD scramblerParameter = 0;
        CStr description;
        CStr pattern;
    };

    FileFormatTable();

    // Roles: none, all, none.
    void ResetProfileRoles();
    void SelectProfileForFile(bool saving, const char* path);
    bool IsSceneFileName(bool saving, const char* path);
    bool SelectProfileById(bool saving, DWORD formatId, bool* older);
    // Appends description and pattern pairs to `filters`.
    void AppendProfileFilters(bool saving, std::vector<CStr>* filters, bool withAllFormats);
    // From the "." of the current profile's pattern (profile 0's without one).
    CStr DefaultSceneExtension() const;
    DWORD CurrentFormatId();
    // Asked about every chunk a save writes, so it is answered inline.
    bool ProfileScrambles(int kind) const
    {
        return (kind == kScrambleFormatChunk || kind == kScrambleChunks || kind == kScrambleForSaver) && Scrambling();
    }
    USHORT MapChunkId(USHORT id) const;
    void ScrambleChunkData(USHORT id, BYTE* bytes, DWORD count);
    // The byte ScrambleChunkData combines each byte of the chunk with; 0
    // when the current profile does not scramble.  A save asks for it on
    // every write, so the common answers (no scrambling, or the key of the
    // chunk asked for last) come without a call.
    BYTE ChunkDataKey(USHORT id)
    {
        if (!Scrambling())
            return 0;
        if (m_stateValid && m_stateInputs == KeyInputs(id) && (m_scramblerState >> 8 & 1) == (KeyIsOpaque() ? 1u : 0u))
            return static_cast<BYTE>(m_scramblerState);
        return ChunkKey(id);
    }
    // The byte a chunk's length word is combined with: the chunk's key
    // without the opaque-block flag, as under the force flag; 0 when the
    // current profile does not scramble.  Leaves the key of the writes in
    // hand where it is.
    BYTE ChunkLengthKey(USHORT id)
    {
        if (!Scrambling())
            return 0;
        const KeySlot& slot = m_keySlots[SlotOf(id)];
        if (slot.profile == m_current && slot.inputs == KeyInputs(id) && !slot.opaque)
            return slot.key;
        return SlotKey(id, false);
    }

    int CurrentProfile() const { return m_current; }
    int DefaultProfile() const { return m_default; }
    DWORD CurrentFormatIdValue() const { return m_currentFormat; }
    const Profile& ProfileAt(int index) const { return m_profiles[index]; }

    void SetForce(bool on) { m_force = on; }
    bool Force() const { return m_force; }
    void SetOpaqueBlock(bool on) { m_opaqueBlock = on; }
    bool OpaqueBlock() const { return m_opaqueBlock; }
    USHORT PerFileValue() const { return m_perFileValue; }
    void SetPerFileValue(USHORT value) { m_perFileValue = value; }
    // A fresh random per-file value.
    USHORT NewPerFileValue();

    // While on, every file is read and written under the plain profile 0,
    // so that tests and tools can walk the chunks of a scene file.
    void SetPlainProfileSwitch(bool on) { m_plainSwitch = on; }
    bool PlainProfileSwitch() const { return m_plainSwitch; }

  private:
    bool Scrambling() const { return m_current >= 0 && m_profiles[m_current].scrambleMode != 0; }
    DWORD KeyInputs(USHORT id) const { return static_cast<DWORD>(id) | static_cast<DWORD>(m_perFileValue) << 16; }
    // Under the force flag the opaque-block flag stays out of the key.
    bool KeyIsOpaque() const { return m_opaqueBlock && !m_force; }
    BYTE ChunkKey(USHORT id);
    // The key of `id` from the recent keys, derived when missing.
    BYTE SlotKey(USHORT id, bool opaque);
    // The key of `id` under `profile` and the file's per-file value.
    BYTE DeriveKey(const Profile& profile, USHORT id, bool opaque) const;

    Profile m_profiles[kProfileCount];
    int m_current = -1;
    int m_default = -1;
    DWORD m_currentFormat = kEmptyFormat;
    bool m_severalLoadable = false;
    bool m_force = false;
    bool m_plainSwitch = false;
    bool m_opaqueBlock = false;
    USHORT m_perFileValue = 0;
    // The key of the last chunk id scrambled, kept with the inputs it came
    // from so that runs of writes into one chunk derive it once.
    DWORD m_scramblerState = 0;
    DWORD m_stateInputs = 0;
    bool m_stateValid = false;
    // The keys derived lately, by chunk id: a save goes round a few dozen
    // ids, and each chunk asks for its key when its data comes and again
    // for its length, after other ids have come between.
    struct KeySlot {
        DWORD inputs = 0;
        int profile = -1;
        bool opaque = false;
        BYTE key = 0;
    };
    // A node's save meets about thirty ids; with 64 slots a fourth of
    // them shared one, and each chunk of such a pair derived its key again.
    static constexpr int kKeySlots = 128;
    static int SlotOf(USHORT id) { return (id ^ id >> 7) % kKeySlots; }
    KeySlot m_keySlots[kKeySlots];
    Random m_random;
};

// The one table of the program.
FileFormatTable& GetFileFormatTable();

// Keeps the force flag set for a scope.
class ForceScramble {
  public:
    ForceScramble() : m_was(GetFileFormatTable().Force()) { GetFileFormatTable().SetForce(true); }
    ~ForceScramble() { GetFileFormatTable().SetForce(m_was); }
    ForceScramble(const ForceScramble&) = delete;
    ForceScramble& operator=(const ForceScramble&) = delete;

  private:
    bool m_was;
};
