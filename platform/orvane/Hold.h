// theHold: gathers restore records while a user action runs and hands them
// to the undo manager as one step.
//
// Conventions: Restore(1) is called by undo and by Cancel; Restore(0) only
// by theHold.Restore() (a drag that re-applies from the press state, once
// per mouse move: the owners that record their whole state record once per
// level, PutOncePerLevel, so a move replays as much late in a drag as early
// on).  Undo
// runs the records of a step last to first, redo first to last.  Every
// record gets its end-of-hold call once, when it leaves the open hold
// (accepted into a step, or cancelled).
#pragma once

#include <orvane/BaseTypes.h>

#include <string>

class CStr;

// A restore record.  The order of its virtual operations is fixed: three
// base slots, destructor, Restore, Redo, Size, EndHold, Description, and a
// last operation answering -1.
class ORVANE_API RestoreObj : public ThreeSlotBase {
  public:
    RestoreObj() = default;
    RestoreObj(const RestoreObj&) = delete;
    RestoreObj& operator=(const RestoreObj&) = delete;
    virtual ~RestoreObj() = default;
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual int Size() { return 1; }
    virtual void EndHold() {}
    virtual void Description(CStr&) {}
    virtual int RestoreLastOp() { return -1; }
};

// The records of one accepted action, as handed to the undo manager.
class ORVANE_API HoldStep {
  public:
    explicit HoldStep(std::vector<RestoreObj*> records);
    ~HoldStep();
    HoldStep(const HoldStep&) = delete;
    HoldStep& operator=(const HoldStep&) = delete;

    void Undo();
    void Redo();
    int NumRecords() const { return static_cast<int>(m_records.size()); }

  private:
    std::vector<RestoreObj*> m_records;
};

// Receives each finished step with its name and takes ownership of it, in
// place of the scene's undo manager (which gets every step while no sink
// is set).
typedef void (*HoldStepSink)(HoldStep* step, const char* name, void* context);

class ORVANE_API Hold {
  public:
    Hold() = default;
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void Begin();
    void Accept(const char* name);
    void Accept(int resourceId);
    void Cancel();
    void Restore();
    // Takes ownership; deletes the record at once when not holding.
    void Put(RestoreObj* record);
    // The innermost open level's id, new at every Begin and never reused;
    // 0 when no level is open.
    DWORD CurrentHoldId() const { return m_holdIds.empty() ? 0 : m_holdIds.back(); }
    // Whether `heldIn` (an owner's note of the level it last recorded in)
    // names the innermost open level.  An owner whose record keeps its whole
    // state from before the level's first change puts one record per level,
    // so a drag that restores once per mouse move replays one record per
    // owner however long it lasts.
    BOOL HeldInCurrentLevel(DWORD heldIn) const { return heldIn != 0 && heldIn == CurrentHoldId(); }
    // Put, noting the level in `heldIn` when the record was kept.  The
    // record clears the note in its EndHold when it still names that level.
    void PutOncePerLevel(RestoreObj* record, DWORD& heldIn);
    BOOL Holding() const;
    int HoldLevel() const { return static_cast<int>(m_marks.size()); }

    void Suspend() { ++m_suspendCount; }
    void Resume();
    BOOL IsSuspended() const { return m_suspendCount > 0; }

    // Groups several accepted holds into one undo step.
    void SuperBegin();
    void SuperAccept(const char* name);
    void SuperCancel();

    void EnableUndo() { m_undoDisabled = false; }
    void DisableUndo() { m_undoDisabled = true; }
    BOOL Restoring() const { return m_restoring; }
    BOOL Redoing() const { return m_redoing; }
    DWORD GetGlobalPutCount() const { return m_putCount; }

    void SetStepSink(HoldStepSink sink, void* context);
    // Used by HoldStep so records restored by undo record nothing.
    void SetRestoring(bool on) { m_restoring = on; }
    void SetRedoing(bool on) { m_redoing = on; }

  private:
    void RestoreSince(size_t mark, int isUndo);
    void EndHoldSince(size_t mark);
    void DeleteSince(size_t mark);
    void AcceptLevel(const char* name, int nameId);
    void HandOver(size_t mark, const char* name, int nameId);

    std::vector<RestoreObj*> m_records;
    std::vector<size_t> m_marks;
    std::vector<DWORD> m_holdIds;
    DWORD m_lastHoldId = 0;
    std::vector<size_t> m_superMarks;
    int m_suspendCount = 0;
    bool m_undoDisabled = false;
    bool m_restoring = false;
    bool m_redoing = false;
    DWORD m_putCount = 0;
    HoldStepSink m_sink = nullptr;
    void* m_sinkContext = nullptr;
};

extern ORVANE_API Hold theHold;
