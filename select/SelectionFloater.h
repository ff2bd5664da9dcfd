// The selection floater: the Select Objects dialog kept open as a modeless
// window that follows the selection.  There is at most one; its position is
// kept under "SelectionFloaterPos" of "WindowState", and its options become
// the shared ones when it closes.
#pragma once

#include <select/SelectByName.h>

#include <orvane/Reference.h>
#include <orvane/ids.h>

namespace SelectByName {

class SelectionFloater : public ReferenceMaker {
  public:
    SelectionFloater();
    ~SelectionFloater() override;
    SelectionFloater(const SelectionFloater&) = delete;
    SelectionFloater& operator=(const SelectionFloater&) = delete;

    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_selection; }
    void SetReference(int, RefTargetHandle target) override { m_selection = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) override;

    HWND Window() const { return m_window; }
    State& DialogState() { return m_state; }
    void SetWindow(HWND window) { m_window = window; }

  private:
    RefTargetHandle m_selection = nullptr;
    HWND m_window = nullptr;
    State m_state;
};

// The floater's window, or null.
HWND FloaterWindow();
void ShowSelectionFloater();
void UpdateSelectionFloater();
void CloseSelectionFloater();
// Forgets the last position of this run: the next floater opens at its
// first place.
void ResetLastFloaterPosition();

} // namespace SelectByName
