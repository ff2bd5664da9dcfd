// The named button sets: loading from and saving to the ini, the button
// queries of the current set and the sets menu.
#include <cmdpanel/ModifierSets.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Texts of the default module: the key prefixes.
constexpr int kSetNameKeyText = 30273;
constexpr int kSetButtonsKeyText = 30274;
constexpr int kCurrentSetKeyText = 30275;
// Each button takes two ints, the two parts of its class id, so a full set of 32 buttons needs 64.
constexpr int kMaxStoredInts = 2 * kMaxSetButtons;
constexpr char kSpaceWarpPrefix[] = "* ";
constexpr char kCurrentSetMark[] = ">";

std::string SetKey(int text, int index)
{
    // Constructing a std::string from a null pointer is undefined, so a text that can't be found
    // falls back to an empty prefix.
    const char* prefix = getResMgr()->getString(text);
    return std::string(prefix ? prefix : "") + std::to_string(index);
}

std::string CurrentSetKey()
{
    const char* key = getResMgr()->getString(kCurrentSetKeyText);
    return key ? key : "";
}

bool IsSpaceWarpEntry(const ClassEntry* entry)
{
    // A null entry, or one without a descriptor, counts as no space warp, so callers can pass on
    // what GetButtonEntry returns without testing it.
    return entry && entry->CD() && entry->CD()->SuperClassID() == WSM_CLASS_ID;
}

} // namespace

const char* ModifierSets::GetSetName(int i) const
{
    // The pointer refers to the set's own storage; inserting, deleting or loading sets can leave
    // it dangling, so copy the name if it must last.
    return i >= 0 && i < NumSets() ? m_sets[i].name : "";
}

void ModifierSets::SetCurrentSet(int i)
{
    if (i >= 0 && i < NumSets())
        m_current = i;
}

void ModifierSets::InsertSet(int at, const ModifierSet& set)
{
    // With three sets, an `at` of 9 becomes 3 and the set is appended; a negative one becomes 0.
    at = std::max(0, std::min(at, NumSets()));
    m_sets.insert(m_sets.begin() + at, set);
    // Keeps the same set current after the shift: with set 2 current, an insertion at 1 makes it
    // 3. The unloaded state, -1, is below any clamped position and stays as it is.
    if (m_current >= at)
        ++m_current;
}

void ModifierSets::DeleteSet(int i)
{
    if (i <= 0 || i >= NumSets())
        return;
    m_sets.erase(m_sets.begin() + i);
    // The sets behind the erased one have moved down by one, so the old index could now name
    // another set or lie past the end.
    m_current = 0;
}

int ModifierSets::FindSet(const char* name) const
{
    for (int i = 0; i < NumSets(); ++i) {
        // The comparison is case-sensitive, and a null name matches nothing.
        if (name && std::strcmp(m_sets[i].name, name) == 0)
            return i;
    }
    return -1;
}

BOOL ModifierSets::IsEntryInAnySet(const ClassEntry* entry) const
{
    for (const ModifierSet& set : m_sets) {
        // The count is a public field that GetSet lets callers change, so the array bound is
        // tested beside it.
        for (int i = 0; i < set.count && i < kMaxSetButtons; ++i) {
            if (set.buttons[i] == entry)
                return TRUE;
        }
    }
    return FALSE;
}

const ModifierSet* ModifierSets::Current() const
{
    // Null while nothing is loaded. The button queries below all come through here, which is how
    // they answer "empty" or 0 without a current set.
    return m_current >= 0 && m_current < NumSets() ? &m_sets[m_current] : nullptr;
}

ClassEntry* ModifierSets::GetButtonEntry(int i) const
{
    const ModifierSet* set = Current();
    // The limit is the array size, not the set's count, so a slot past the count can still return
    // the entry it holds.
    return set && i >= 0 && i < kMaxSetButtons ? set->buttons[i] : nullptr;
}

BOOL ModifierSets::IsButtonEmpty(int i) const
{
    return GetButtonEntry(i) == nullptr;
}

std::string ModifierSets::GetButtonText(int i) const
{
    ClassEntry* entry = GetButtonEntry(i);
    if (!entry || !entry->CD())
        return "";
    const char* name = entry->CD()->ClassName();
    return std::string(IsSpaceWarpEntry(entry) ? kSpaceWarpPrefix : "") + (name ? name : "");
}

BOOL ModifierSets::IsButtonSpaceWarp(int i) const
{
    return IsSpaceWarpEntry(GetButtonEntry(i));
}

ClassDesc* ModifierSets::GetButtonClassDesc(int i) const
{
    ClassEntry* entry = GetButtonEntry(i);
    return entry ? entry->CD() : nullptr;
}

ClassDesc* ModifierSets::GetButtonFullClassDesc(int i) const
{
    ClassEntry* entry = GetButtonEntry(i);
    return entry ? entry->FullCD() : nullptr;
}

int ModifierSets::GetButtonCount() const
{
    const ModifierSet* set = Current();
    return set ? set->count : 0;
}

void ModifierSets::SetButtonCount(int count)
{
    // Only the count changes. Entries past a smaller count stay in their slots and show again when
    // the count grows back.
    if (m_current >= 0 && m_current < NumSets())
        m_sets[m_current].count = std::max(0, std::min(count, kMaxSetButtons));
}

// ---- loading and saving ----

ClassEntry* ModifierSets::Lookup(Class_ID id) const
{
    // The order matters: the first list that knows the id decides, and the second is not tried
    // even when the entry found is unusable.
    for (SubClassList* list : {m_primary, m_secondary}) {
        if (!list)
            continue;
        const int index = list->FindClass(id);
        if (index < 0)
            continue;
        ClassEntry& entry = (*list)[index];
        return entry.IsUsable() ? &entry : nullptr;
    }
    return nullptr;
}

ModifierSet ModifierSets::MakeSet(const ModifierSetDefault& source) const
{
    ModifierSet set;
    // Slots past the count stay null. An id that Lookup can't resolve gives an empty button, so
    // the buttons after it keep their positions.
    set.count = source.count < kMaxSetButtons ? source.count : kMaxSetButtons;
    for (int i = 0; i < set.count; ++i)
        set.buttons[i] = Lookup(source.ids[i]);
    // lstrcpynA cuts a long name to 127 characters and still terminates it.
    if (source.name)
        lstrcpynA(set.name, source.name, kSetNameLength);
    return set;
}

// Sets 0, 1, ... while the name key of the next exists; true when any was
// read.
bool ModifierSets::ReadSavedSets(const char* section)
{
    ConfigManager* config = getCfgMgr();
    if (!config || !section || !config->sectionExists(section))
        return false;
    config->setSection(section);
    // Reading stops at the first missing name key, so a gap in the numbering hides the sets after
    // it; SaveSets therefore writes without gaps.
    for (int i = 0; config->keyExists(SetKey(kSetNameKeyText, i).c_str()); ++i) {
        ModifierSet set;
        config->getString(SetKey(kSetNameKeyText, i).c_str(), set.name, kSetNameLength);
        int values[kMaxStoredInts] = {};
        int stored = kMaxStoredInts;
        if (!config->getIntArray(SetKey(kSetButtonsKeyText, i).c_str(), values, &stored, kMaxStoredInts))
            stored = 0;
        // Two ints make one button: 6 stored ints give 3 buttons, and with 7 the odd last one is
        // dropped.
        set.count = (stored < kMaxStoredInts ? stored : kMaxStoredInts) / 2;
        for (int b = 0; b < set.count; ++b) {
            const Class_ID id(static_cast<ULONG>(values[2 * b]), static_cast<ULONG>(values[2 * b + 1]));
            set.buttons[b] = Lookup(id);
        }
        m_sets.push_back(set);
    }
    if (m_sets.empty())
        return false;
    // A stored index outside the loaded sets counts as missing.
    int current = 0;
    config->getInt(CurrentSetKey().c_str(), &current);
    m_current = current >= 0 && current < NumSets() ? current : 0;
    return true;
}

void ModifierSets::UseDefaults(const ModifierSetDefault* defaults, int defaultCount)
{
    for (int i = 0; i < defaultCount; ++i) {
        ModifierSet set = MakeSet(defaults[i]);
        if (i == 0) {
            ModifierSet working = set;
            working.name[0] = '\0';
            m_sets.push_back(working);
        }
        m_sets.push_back(set);
    }
    // Index 1 is the first named default, since index 0 holds its unnamed copy. Without defaults
    // there are no sets, and -1 says so.
    m_current = defaultCount > 0 ? 1 : -1;
}

void ModifierSets::LoadSets(SubClassList* primary, SubClassList* secondary, const char* section,
                            const ModifierSetDefault* defaults, int defaultCount)
{
    // ReadSavedSets and UseDefaults both append, so the table has to start empty.
    m_sets.clear();
    m_current = -1;
    m_primary = primary;
    m_secondary = secondary;
    if (!ReadSavedSets(section))
        UseDefaults(defaults, defaultCount);
    // The lists serve Lookup during the load only; clearing them keeps no pointer to them
    // afterwards.
    m_primary = nullptr;
    m_secondary = nullptr;
}

void ModifierSets::LoadSets(SubClassList* classes, const char* section, const ModifierSetDefault& defaultSet)
{
    LoadSets(classes, nullptr, section, &defaultSet, 1);
}

void ModifierSets::SaveSets(const char* section)
{
    ConfigManager* config = getCfgMgr();
    if (!config || !section)
        return;
    ConfigBatch batch(*config);
    config->setSection(section);
    for (int i = 0; i < NumSets(); ++i) {
        const ModifierSet& set = m_sets[i];
        const int count = set.count < kMaxSetButtons ? set.count : kMaxSetButtons;
        // Starting from zeros is what stores an empty button, or one without a descriptor, as (0,
        // 0) when the loop skips it.
        int values[kMaxStoredInts] = {};
        for (int b = 0; b < count; ++b) {
            ClassDesc* cd = set.buttons[b] ? set.buttons[b]->CD() : nullptr;
            if (!cd)
                continue;
            // The casts carry the bits of an unsigned id part through an int; ReadSavedSets casts
            // them back to ULONG.
            values[2 * b] = static_cast<int>(cd->ClassID().PartA());
            values[2 * b + 1] = static_cast<int>(cd->ClassID().PartB());
        }
        config->putString(SetKey(kSetNameKeyText, i).c_str(), set.name);
        config->putIntArray(SetKey(kSetButtonsKeyText, i).c_str(), values, 2 * count);
    }
    // What a longer earlier save left.
    for (int i = NumSets();; ++i) {
        // If five sets were saved before and three now, this removes sets 3 and 4 and stops at 5.
        // Left in place, they would be read back as sets at the next load.
        const std::string name = SetKey(kSetNameKeyText, i);
        if (!config->keyExists(name.c_str()))
            break;
        config->deleteKey(name.c_str());
        const std::string buttons = SetKey(kSetButtonsKeyText, i);
        if (!config->keyExists(buttons.c_str()))
            break;
        config->deleteKey(buttons.c_str());
    }
    config->putInt(CurrentSetKey().c_str(), m_current);
}

void ModifierSets::SaveCurrentSet(const char* section)
{
    ConfigManager* config = getCfgMgr();
    if (!config || !section)
        return;
    config->setSection(section);
    // The index fits the stored sets only while they match those in memory; after an insertion or
    // deletion SaveSets has to run instead.
    config->putInt(CurrentSetKey().c_str(), m_current);
}

// ---- the sets menu ----

void ModifierSets::AppendSetsMenu(HMENU menu) const
{
    for (int i = 1; i < NumSets(); ++i) {
        const std::string text = (i == m_current ? kCurrentSetMark : "") + std::string(m_sets[i].name);
        AppendMenuA(menu, MF_STRING, kFirstSetCommand + i, text.c_str());
    }
}

void ModifierSets::ShowSetsMenu(HWND owner, HWND anchor, const POINT* point, HMENU menu) const
{
    HMENU popup = menu ? menu : CreatePopupMenu();
    if (!popup)
        return;
    AppendSetsMenu(popup);
    // With neither a point nor an anchor the menu opens at the screen's origin.
    POINT at = {};
    if (point) {
        at = *point;
    } else if (anchor) {
        RECT client = {};
        GetClientRect(anchor, &client);
        at.x = client.left;
        at.y = client.bottom;
        // TrackPopupMenu expects screen coordinates, so the corner below the client area is
        // converted.
        ClientToScreen(anchor, &at);
    }
    // Without TPM_RETURNCMD the choice reaches `owner` as a WM_COMMAND message. The call returns
    // once the menu has closed, so a menu made here can be destroyed next.
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    if (!menu)
        DestroyMenu(popup);
}
