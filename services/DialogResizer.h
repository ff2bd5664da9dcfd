// Keeps a resizable dialog's controls anchored to its right and bottom
// edges as it is sized, and holds the dialog's size within limits.  The
// dialog's procedure hands its WM_SIZE and WM_WINDOWPOSCHANGING to the
// resizer.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

// Anchor bits of a control.
constexpr DWORD kResizeMoveRight = 0x1;
constexpr DWORD kResizeMoveDown = 0x2;
constexpr DWORD kResizeGrowWidth = 0x4;
constexpr DWORD kResizeGrowHeight = 0x8;

class DialogResizer {
  public:
    // Records the dialog and its window size.
    void Attach(HWND dialog);
    // Registers a control with its anchor bits; a control without bits is
    // left where it is and not registered.
    void AddControl(int id, DWORD anchors);
    // Limits of the window size; 0 or less is no limit.
    void SetLimits(int minWidth, int maxWidth, int minHeight, int maxHeight);

    // WM_SIZE: moves and grows the controls by the change of client size
    // since the last call (the first call only records the size); nothing
    // while minimised.
    void OnSize(WPARAM sizeType, int clientWidth, int clientHeight);
    // WM_WINDOWPOSCHANGING: holds the new size within the limits; false
    // while the dialog is minimised.
    bool OnPosChanging(WINDOWPOS* position);

    bool Moved() const { return m_moved; }
    int AttachedWidth() const { return m_width; }
    int AttachedHeight() const { return m_height; }

  private:
    HWND m_dialog = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    bool m_moved = false;
    int m_minWidth = -1;
    int m_maxWidth = -1;
    int m_minHeight = -1;
    int m_maxHeight = -1;
    // The anchor bits in the high 16 bits, the control id in the low 16.
    Tab<DWORD> m_controls;
};
