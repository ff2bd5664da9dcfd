// theHold: gathers restore records while a user action runs and hands them
// to the undo manager as one step.
//
// Conventions: Restore(1) is called by undo and by Cancel; Restore(0) only
// by theHold.Restore() (a drag that re-applies from the press state).  Undo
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
