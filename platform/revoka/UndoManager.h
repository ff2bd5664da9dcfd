// Undo lists.  The scene has one manager (getUndoMgr()); each viewport
// creates one more for its view changes.  A manager owns the steps handed to
// it and destroys a step when it falls off the level limit, when a new step
// clears the redo list, and on reset.
//
// Main thread only.  No re-entry: adding a step while a step is being
// undone or redone is refused with an assertion report (and the refused
// step is destroyed, since the manager owns it from the call on).
#pragma once

#include <revoka/RevokaExport.h>
#include <revoka/UndoObject.h>

#include <string>
#include <vector>

// Restores one copied block: `data` is the manager's copy, `arg` the value
// given to addOp.
typedef void (*UndoRestoreFn)(void* data, int arg);

// Called after every undo and redo (the program sets its save-required
// flag there).
typedef void (*UndoChangedFn)(void* context);

// Prefix of the text form of a step named by a resource string id.
#define UNDO_RESID_PREFIX "ResID:"

class REVOKA_API UndoManager {
  public:
    // Level limits (enumerators, so they never need an imported symbol).
    enum { kMinLevels = 1, kMaxLevels = 500, kDefaultLevels = 20 };

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Adds a step named by a resource string id (0 = unnamed).  The manager
    // owns op from now on.
    void addOp(UndoObject* op, int nameId);
    // Adds a step named by a text (the scene core's accepted holds).
    void addOp(UndoObject* op, const char* name);
    // Adds a step that copies two blocks: undo calls undoFn(before, arg),
    // redo redoFn(after, arg).  arg is also the step's name id.
    void addOp(UndoRestoreFn undoFn, int size, const void* before, UndoRestoreFn redoFn, int size2, const void* after,
               int arg);

    int canUndo() const;
    int canRedo() const;
    // One step each; 1 when a step ran.
    int undo();
    int redo();
    // Empties both lists, destroying the steps.  The arguments are kept for
    // callers that pass them ("reset(1, 0)"); every form empties both.
    void reset(int clearUndo = 1, int clearRedo = 1);

    // Operations since the last save.
    void resetOpCount() { m_opCount = 0; }
    int getOpCount() const { return m_opCount; }

    int getMaxLevels() const { return m_maxLevels; }
    // Clamped to 1..500; lowering the limit drops the oldest steps at once.
    void setMaxLevels(int n);

    // Name of the next undo / redo step: the resource string id (0 when
    // none or named by text) and the text ("" when none or named by id).
    int getUndoNameId() const;
    int getRedoNameId() const;
    const char* getUndoName() const;
    const char* getRedoName() const;
    // Name of entry i of the undo / redo list, newest first; null past the
    // end.  A step named by id reads "ResID:<id>".  Valid until the list
    // changes.
    const char* undoNameStr(int i) const;
    const char* redoNameStr(int i) const;
    int undoCount() const { return static_cast<int>(m_undo.size()); }
    int redoCount() const { return static_cast<int>(m_redo.size()); }

    void setChangedCallback(UndoChangedFn fn, void* context);

  private:
    struct Entry {
        UndoObject* op = nullptr;
        int nameId = 0;
        std::string name;
        std::string listName;
    };

    void Add(UndoObject* op, int nameId, const char* name);
    bool RunStep(Entry& entry, int redo);
    void DropOldest();
    static void Clear(std::vector<Entry>& list);
    static const char* NameAt(const std::vector<Entry>& list, int i);

    std::vector<Entry> m_undo; // newest at the back
    std::vector<Entry> m_redo; // next redo at the back
    int m_maxLevels = static_cast<int>(kDefaultLevels);
    int m_opCount = 0;
    bool m_busy = false;
    UndoChangedFn m_changed = nullptr;
    void* m_changedContext = nullptr;
};

// The scene's undo manager.
REVOKA_API UndoManager* getUndoMgr();
