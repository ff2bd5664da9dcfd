// The Time Configuration dialog (frame rate, time display, playback, range
// and key steps, one undo step for what it changed) and its Re-scale Time
// dialog, with the undo record and the table of legal frame rates behind
// them.  The settings live with their owners: this reads and writes them
// through the core's time units and the mode services.
#pragma once

#include <orvane/Hold.h>

#include <windows.h>

#include <vector>

// The program's own dialogs (TimeConfigDialogs.rc, in the executable's own
// resources).
constexpr int kTimeConfigDialog = 216;
constexpr int kRescaleTimeDialog = 227;
// The undo step's name, as users and scripts know it.
constexpr const char kTimeParamUndoName[] = "Time Paramters";

// The settings the record keeps, by bit.
enum TimeParamBit {
    kTimeParamFrameRate = 0,
    kTimeParamDisplayMode,
    kTimeParamDirection,
    kTimeParamStart,
    kTimeParamEnd,
    kTimeParamTime,
    kTimeParamRealTime,
    kTimeParamActiveOnly,
    kTimeParamLoop,
    kTimeParamSpeed,
    kTimeParamKeySteps, // the six key-step switches follow in their order
    kTimeParamCount = kTimeParamKeySteps + 6
};

// The distinct legal frame rates in rising order, built on first use.
const std::vector<int>& LegalFrameRateTable();
// The index of a rate in the table; 0 when it is not there.
int LegalFrameRateIndex(int rate);

// Undo record of the dialog: for each setting whose bit is set, its value
// before (undo) and after (redo) the dialog.
class TimeParamRestore : public RestoreObj {
  public:
    // Stores the setting's current value as its undo value unless its bit
    // is already set; answers whether it stored.  The bit is the caller's.
    bool Capture(int bit);
    void SetBit(int bit) { m_mask |= 1u << bit; }
    void ClearBit(int bit) { m_mask &= ~(1u << bit); }
    bool HasBit(int bit) const { return (m_mask & (1u << bit)) != 0; }
    bool Empty() const { return m_mask == 0; }
    int UndoValue(int bit) const { return m_undo[bit]; }
    // Takes the current values as the redo values; a setting back at its
    // undo value loses its bit, and with `cancel` every other one is set
    // back to its undo value.
    void Finish(bool cancel);
    // Takes a setting out of the record: it stays as it is, but no undo
    // brings it back.
    void Forget(int bit);

    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;

  private:
    void Write(const int* values);

    unsigned m_mask = 0;
    int m_undo[kTimeParamCount] = {};
    int m_redo[kTimeParamCount] = {};
};

// Stops playback, then asks the Time Configuration dialog over the owner;
// answers 1 for OK, 0 for Cancel.
INT_PTR ShowTimeConfiguration(HWND owner);
// Asks the Re-scale Time dialog; on OK the scene's keys, the range and the
// time move to the new range.  Answers 1 for OK, 0 for Cancel.
INT_PTR ShowRescaleTime(HWND owner);
