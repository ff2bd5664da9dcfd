// The named button sets of the Modify and Utilities tasks: each set an
// ordered list of up to 32 buttons, each a plug-in class or empty, kept in
// an ini section the owner names.  Set 0 is the working set: unnamed, it
// holds the buttons while they are edited or when no named set fits them.
//
// Ini layout, in the owner's section, for sets 0, 1, 2, ... without gaps
// (the key prefixes are texts 30273-30275 of the default module):
//   <SetName><i>     the set's name (at most 127 characters are kept)
//   <SetButtons><i>  per button its class id, part A then part B; (0, 0)
//                    for an empty button; 2 x count ints
//   <CurrentSet>     the current set index
#pragma once

#include <orvane/BaseTypes.h>

#include <windows.h>

#include <string>
#include <vector>

class ClassDesc;
class ClassEntry;
class SubClassList;

constexpr int kMaxSetButtons = 32;
constexpr int kSetNameLength = 128;
// The sets menu's command of set i is kFirstSetCommand + i.
constexpr int kFirstSetCommand = 25104;
// A new record's button count (the working set made from nothing).
constexpr int kNewSetButtonCount = 2;

// One set, a plain record copied by value.  The entries point into the
// class directory, which is complete before any task is made.
struct ModifierSet {
    ClassEntry* buttons[kMaxSetButtons] = {};
    char name[kSetNameLength] = {};
    int count = kNewSetButtonCount;
};

// A default set the owner gives: its class ids and its name.
struct ModifierSetDefault {
    const char* name;
    int count;
    const Class_ID* ids;
};

class ModifierSets {
  public:
    // Utilities: one column of buttons (8 visible) in place of two (16).
    void SetSingleColumn() { m_singleColumn = 1; }
    int IsSingleColumn() const { return m_singleColumn; }

    int NumSets() const { return static_cast<int>(m_sets.size()); }
    ModifierSet& GetSet(int i) { return m_sets[i]; }
    const char* GetSetName(int i) const;
    // -1 before anything is loaded; 0 the working set.
    int GetCurrentSet() const { return m_current; }
    // An index outside the table is ignored.
    void SetCurrentSet(int i);
    // A set put in before index `at` (clamped to the table).
    void InsertSet(int at, const ModifierSet& set);
    // Removes set i (never the working set 0); the working set becomes
    // current.
    void DeleteSet(int i);
    // The index of the first set of that name, or -1.
    int FindSet(const char* name) const;
    // Whether a button of any set, within that set's count, holds `entry`.
    BOOL IsEntryInAnySet(const ClassEntry* entry) const;

    // Button i of the current set.
    BOOL IsButtonEmpty(int i) const;
    // The class name, with "* " before a space-warp modifier's.
    std::string GetButtonText(int i) const;
    BOOL IsButtonSpaceWarp(int i) const;
    ClassDesc* GetButtonClassDesc(int i) const;
    // The real descriptor (a deferred plug-in is loaded).
    ClassDesc* GetButtonFullClassDesc(int i) const;
    ClassEntry* GetButtonEntry(int i) const;
    // 0 when no set is current.
    int GetButtonCount() const;
    // Clamped to 0 .. kMaxSetButtons.
    void SetButtonCount(int count);

    // The Modify form: ids looked up in `primary`, then in `secondary`
    // (may be null).  Without a section holding a set, the defaults are
    // used: an unnamed copy of the first as set 0, then each named, current
    // set 1.
    void LoadSets(SubClassList* primary, SubClassList* secondary, const char* section,
                  const ModifierSetDefault* defaults, int defaultCount);
    // The Utilities form: one class list and one default set.
    void LoadSets(SubClassList* classes, const char* section, const ModifierSetDefault& defaultSet);
    // Writes every set and the current index, and removes the keys of sets
    // a longer earlier save left behind.
    void SaveSets(const char* section);
    // Writes only the current index.
    void SaveCurrentSet(const char* section);

    // Appends one item per named set (set 0 is never offered): command
    // kFirstSetCommand + i, the current set's text prefixed ">".
    void AppendSetsMenu(HMENU menu) const;
    // The popup menu of sets, tracked with the right button at `point`, or
    // without one below the anchor's client area; `owner` gets the
    // command.  A given menu gets the items and is left to its maker.
    void ShowSetsMenu(HWND owner, HWND anchor, const POINT* point, HMENU menu) const;

  private:
    const ModifierSet* Current() const;
    ClassEntry* Lookup(Class_ID id) const;
    ModifierSet MakeSet(const ModifierSetDefault& source) const;
    bool ReadSavedSets(const char* section);
    void UseDefaults(const ModifierSetDefault* defaults, int defaultCount);

    std::vector<ModifierSet> m_sets;
    int m_current = -1;
    int m_singleColumn = 0;
    // The lists of the load under way.
    SubClassList* m_primary = nullptr;
    SubClassList* m_secondary = nullptr;
};
