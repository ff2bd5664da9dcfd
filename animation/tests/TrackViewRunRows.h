// Reading and opening a real program's track view rows from another
// process: the row scroll bar's range counts the rows, and a click on a
// row's open box, found by its depth, opens it.
#pragma once

#include <windows.h>

namespace tvrows {

constexpr int kRowHeight = 16;
constexpr int kIndent = 16;
constexpr int kDeepest = 6;

// The last row the view's row scroll bar reaches: one less than its rows;
// -1 when the bar does not answer.
inline int LastRow(HWND rowBar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    DWORD_PTR answered = 0;
    if (!SendMessageTimeoutA(rowBar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info), SMTO_ABORTIFHUNG, 5000,
                             &answered))
        return -1;
    return info.nMax;
}

// Clicks the open box of the label row at `row` from the top at each depth
// in turn, from `fromDepth`, until the rows grow; answers the depth, or -1.
inline int OpenRow(HWND labels, HWND rowBar, int row, int fromDepth)
{
    for (int depth = fromDepth; depth <= kDeepest; ++depth) {
        const int before = LastRow(rowBar);
        const LPARAM at = MAKELPARAM(depth * kIndent + 4 + 4, row * kRowHeight + kRowHeight / 2);
        SendMessageA(labels, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(labels, WM_LBUTTONUP, 0, at);
        if (LastRow(rowBar) > before)
            return depth;
    }
    return -1;
}

} // namespace tvrows
