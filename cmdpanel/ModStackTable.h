// The table behind the Modify task's modifier stack: the edited nodes'
// object pipelines walked down in step, one level per position, down to
// where the nodes stop sharing their stack.
//
// Level 0 is the node level; level 1 the top of the stack; higher indexes
// go down the pipeline.  Only levels 1 .. shown - 1 are offered to the
// user; the table may hold one level past them (the first level where the
// nodes differ, or an empty end level).  The current level lies in
// 1 .. shown - 1 while anything is shown, else it is 0.
//
// The table also owns what changes with the current level: the parameter
// editing of the current level's object (at most one object is edited at a
// time), the Show End Result state and the topology warning.  What these
// need of the task that shows the table comes through ModStackHost.
#pragma once

#include <baskel/CStr.h>
#include <baskel/Tab.h>
#include <orvane/BaseTypes.h>

#include <windows.h>

#include <vector>

class Animatable;
class BaseObject;
class ClassEntry;
class DerivedObject;
class INode;
class INodeTab;
class Interface;
class IRollupWindow;
class ModApp;
class Object;

// One node's position in one level.
struct ModStackEntry {
    // The derived object the position lies in; null for a base object
    // outside any derived object and on the node level.
    DerivedObject* derived;
    // 0 .. modifiers - 1: a modifier application; the modifier count: the
    // derived object's own end.
    int index;
    // What stands there: the application's modifier, the derived object
    // itself at its end, or the base object.  Null on the node level and
    // past the end of the pipeline.
    BaseObject* object;
    // Null past the end of the pipeline.
    INode* node;
    // 1 when no other entry of the level has the same derived object (or,
    // without one, the same object).
    int unique;
};

class ModStackLevel {
  public:
    // One per edited node, in node order.
    Tab<ModStackEntry> entries;
    // The level value the stack list stores; -1 until it does.
    int value = -1;
    CStr name;
    // Some entry of this level, or of a level above it, is shared.
    BYTE shared = 0;

    int Count() const { return entries.Count(); }
    ModStackEntry& Entry(int i) { return entries[i]; }
    const ModStackEntry& Entry(int i) const { return entries[i]; }
    void Add(const ModStackEntry& entry) { entries.Append(1, &entry); }
};

// What the table asks of the task that shows it.
class ModStackHost {
  public:
    // The application interface object handed to the objects that begin
    // and end editing their parameters.
    virtual Interface* StackEditInterface() = 0;
    // The task's rollup area, which the edited objects fill.
    virtual IRollupWindow* StackRollups() = 0;
    // The stack's task is the command panel's current task.
    virtual BOOL StackTaskIsCurrent() = 0;
    // The edit-notify switch.
    virtual BOOL StackEditNotify() = 0;
    // Makes (object) or drops (null) the task's reference to the edited
    // object; the table calls it with the hold suspended.
    virtual void StackReferenceEditedObject(BaseObject* object) = 0;
    // The object the task's redraw callback watches (its flag cleared);
    // null forgets it.
    virtual void StackSetRedrawObject(BaseObject* object) = 0;
    // Back to object level, without force and without redraw; before the
    // edited object ends editing.
    virtual void StackLeaveSubObjectLevel() = 0;
    // The current level changed: the modifier buttons and the stack list
    // follow it.
    virtual void StackLevelChanged() = 0;
    // Holds the rollup area's redraw while an edit ends (true), then
    // redraws and lays it out again (false).
    virtual void StackHoldRollupRedraw(bool hold) = 0;
    // The edited object's pages are in place.
    virtual void StackUpdateTaskWindow() = 0;
    // The Show End Result button: checked state, and whether it is the
    // push button that shows the end result only while held down.
    virtual void StackShowEndResultButton(BOOL checked, BOOL pushButton) = 0;
    virtual void StackRedrawViews() = 0;

  protected:
    ~ModStackHost() = default;
};

class ModStackTable {
  public:
    // Levels of the modifier state of a modifier level.
    static constexpr int kModifierOn = 0;
    static constexpr int kModifierOff = 1;
    static constexpr int kModifierOffInViewport = 2;
    static constexpr int kModifierOffInRenderer = 3;

    // Page of the task's rollup area where the edited object's pages start
    // (the name and stack rollups come first).
    static constexpr int kFirstObjectPage = 2;
    // A class entry's page word when nothing is stored.
    static constexpr DWORD kNoPageStates = 0x7FFFFFFF;

    explicit ModStackTable(ModStackHost* host = nullptr) : m_host(host) {}
    ~ModStackTable();
    ModStackTable(const ModStackTable&) = delete;
    ModStackTable& operator=(const ModStackTable&) = delete;

    void SetHost(ModStackHost* host) { m_host = host; }

    // ---- the levels ----
    int NumLevels() const { return static_cast<int>(m_levels.size()); }
    ModStackLevel* Level(int i) const;
    int CurrentLevel() const { return m_current; }
    int ShownLevels() const { return m_shown; }
    // The first entry's object of level i; null when there is none.
    BaseObject* LevelObject(int i) const;
    // Removes and destroys every level; shown 0, current 0.
    void Clear();

    // Rebuilds levels 0 and 1 from the nodes (group heads left out).
    // Answers 1, or 0 when no node qualifies (the table is then empty).
    int BuildStackTable(INodeTab& nodes);
    // Drops the levels below the current one and appends levels downward
    // while the nodes share their stack.
    void ExpandStackTable();
    ModStackEntry NextPipelinePosition(const ModStackEntry& entry) const;
    static BaseObject* ObjectAtPosition(DerivedObject* derived, int index);
    static void MarkUniqueEntries(ModStackLevel& level);
    static bool IsUniformLevel(const ModStackLevel& level);
    static bool LevelHasSpaceWarp(const ModStackLevel& level);
    // A new level with, for each node of level 0, the node's object
    // reference; the caller owns it.
    ModStackLevel* NodeObjectLevel() const;
    void CollectLevelNodes(int level, INodeTab& nodes) const;
    // A modifier's own name, else the object's name; the class
    // directory's class name when the object gives none.
    CStr LevelDisplayName(int level) const;

    // ---- kinds of levels (all false for level 0 and out of range) ----
    bool IsModifierLevel(int level) const;
    bool IsDerivedObjectLevel(int level) const;
    bool IsSpaceWarpDerivedLevel(int level) const;
    // A derived-object level whose derived object's object reference is
    // shared: a reference clone's boundary, listed.
    bool IsRefObjLevel(int level) const;
    bool IsObjectLevel(int level) const;
    // kModifierOn .. kModifierOffInRenderer; kModifierOn for other levels.
    int ModifierLevelState(int level) const;
    // What the stack list shows of a level.  The value: 1 for an object
    // level; otherwise the last entry's (an application's answer, 1 for an
    // entry without one, 0 where a derived object lacks the application at
    // the entry's index); -1 without entries.  The flag: an object level,
    // or some application of the level takes part in the views.
    int LevelValue(int level) const;
    bool LevelFlag(int level) const;

    // The n-th listed level (from 0) among 1 .. shown - 1, skipping
    // derived-object levels that are not reference levels and space-warp
    // levels; -1 when there are fewer.
    int VisibleIndexToLevel(int n) const;
    // The first level from 1 without a space-warp derived object, with its
    // index in `index`; level 0 (and index 0) when every level has one.
    ModStackLevel* FirstNonSpaceWarpLevel(int& index) const;
    // The first shared derived-object or space-warp level, else -1.
    int FirstSharedDerivedLevel() const;
    void PropagateSharedMarks();

    // ---- the current level and its editing ----
    // Clamps to 1 .. shown - 1 and steps over boundary levels in the given
    // direction.  False when the level is re-entered while it is edited,
    // or the topology warning (with `confirm`) is refused; both leave
    // everything as it was.
    bool SetCurrentStackLevel(int level, bool confirm, bool downward);
    bool ConfirmTopologyChange(int level);
    void BeginEditCurrentLevel();
    void EndEditCurrentLevel();
    // Ends the open edit with the rollup area's redraw held.
    void EndStackEditing();
    // Forgets the open edit without a word to the object or the host: for
    // a task whose windows, and the edited object's pages with them, are
    // already gone.
    void ForgetEditing();
    bool EditingActive() const { return m_editingActive; }
    BaseObject* EditedObject() const { return m_edited; }
    // Enables the modifier applications at and below the current level
    // (all with Show End Result on, or with `all`) and disables those
    // above it, over levels first .. last.
    void UpdateModifierEnables(int first, int last, bool all);
    // Marks the current level's applications as being edited.
    void MarkLevelBeingEdited(bool on);

    // ---- Show End Result ----
    BOOL GetShowEndResult() const { return m_showEndResult; }
    void SetShowEndResult(BOOL on);
    BOOL ShowEndResultAvailable() const { return m_showEndResultAvailable; }
    void EnableShowEndResult(BOOL available);

    // The modifier application of an entry (null without one).
    static ModApp* EntryModApp(const ModStackEntry& entry);

  private:
    void DestroyLevels(int from);
    void NotifyLevelObject(int level, int part);
    void EndEditOpenLevel();

    ModStackHost* m_host;
    std::vector<ModStackLevel*> m_levels;
    int m_current = 0;
    int m_shown = 0;
    bool m_editingActive = false;
    BaseObject* m_edited = nullptr;
    BOOL m_showEndResult = TRUE;
    BOOL m_savedShowEndResult = TRUE;
    BOOL m_showEndResultAvailable = TRUE;
};

// ---- rollup state kept per class ----
// The class directory's entry of the object's class; null when none.
ClassEntry* FindObjectClassEntry(Animatable* object);
// Opens or closes pages firstPage.. by the entry's stored mask (bit
// (page - firstPage) mod 32 set: closed) and sets the stored scroll
// position; nothing when no mask is stored (0x7FFFFFFF).
void RestoreClassRollupState(Animatable* object, IRollupWindow* rollups, int firstPage);
// Writes the closed state of pages firstPage.. and the scroll position
// into the entry.
void StoreClassRollupState(Animatable* object, IRollupWindow* rollups, int firstPage);
