/*
 * Applies the change in client size between two WM_SIZE messages to the registered controls, and
 * clamps a proposed window size before Windows uses it. Attach must come first, since the size
 * handlers work on the dialog it stores. OnSize keeps the last client size as the base for the
 * next difference, so controls are shifted from where they stand, not from a stored layout. The
 * limits apply to the whole window, frame included, while OnSize works in client pixels.
 */
#include <services/DialogResizer.h>

#include <cstdio>

void DialogResizer::Attach(HWND dialog)
{
    m_dialog = dialog;
    RECT window{};
    GetWindowRect(dialog, &window);
    m_width = window.right - window.left;
    m_height = window.bottom - window.top;
}

void DialogResizer::AddControl(int id, DWORD anchors)
{
    // Register an id once: a second entry would apply the same change again.
    if (!anchors)
        return;
    // Id 1001 (0x3E9) with anchors 0x5 packs to 0x000503E9; an id keeps only its low 16 bits.
    const DWORD entry = (anchors << 16) | (static_cast<DWORD>(id) & 0xFFFF);
    m_controls.Append(1, &entry);
}

void DialogResizer::SetLimits(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    m_minWidth = minWidth;
    m_maxWidth = maxWidth;
    m_minHeight = minHeight;
    m_maxHeight = maxHeight;
}

void DialogResizer::OnSize(WPARAM sizeType, int clientWidth, int clientHeight)
{
    // Leaving before the size is recorded makes the restore compare with the size from before
    // minimising, so the controls stay put.
    if (sizeType == SIZE_MINIMIZED)
        return;
    const int dx = clientWidth - m_lastWidth;
    const int dy = clientHeight - m_lastHeight;
    // Both zero means no size is recorded yet, so there is no difference to apply.
    if (m_lastWidth != 0 || m_lastHeight != 0) {
        m_moved = true;
        for (int i = 0; i < m_controls.Count(); ++i) {
            const int id = static_cast<int>(m_controls[i] & 0xFFFF);
            const DWORD anchors = m_controls[i] >> 16;
            HWND control = GetDlgItem(m_dialog, id);
            if (!control) {
                char line[48];
                std::snprintf(line, sizeof line, "Control ID - %d NOT FOUND!!\n", id);
                OutputDebugStringA(line);
                continue;
            }
            RECT r{};
            GetWindowRect(control, &r);
            // MoveWindow takes a child's position in the parent's client coordinates, so the
            // screen rectangle is converted as two points.
            MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
            // Growing wins over moving on the same axis. From 400 to 450 wide, dx is 50: a growing
            // control gains 50 pixels, a moving one shifts by 50.
            if (anchors & kResizeGrowWidth)
                r.right += dx;
            else if (anchors & kResizeMoveRight)
                OffsetRect(&r, dx, 0);
            if (anchors & kResizeGrowHeight)
                r.bottom += dy;
            else if (anchors & kResizeMoveDown)
                OffsetRect(&r, 0, dy);
            // Shrinking can carry the right edge past the left. Left 10 and right 50 with dx -60
            // give right -10, passed on as x -10 and width 20.
            const int width = r.right > r.left ? r.right - r.left : r.left - r.right;
            const int height = r.bottom > r.top ? r.bottom - r.top : r.top - r.bottom;
            MoveWindow(control, r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom, width, height,
                       TRUE);
        }
        InvalidateRect(m_dialog, nullptr, FALSE);
    }
    m_lastWidth = clientWidth;
    m_lastHeight = clientHeight;
}

bool DialogResizer::OnPosChanging(WINDOWPOS* position)
{
    if (!position || IsIconic(m_dialog))
        return false;
    // The structure is edited in place. The maximum is tested last, so it wins over a larger
    // minimum.
    if (m_minWidth > 0 && position->cx < m_minWidth)
        position->cx = m_minWidth;
    if (m_maxWidth > 0 && position->cx > m_maxWidth)
        position->cx = m_maxWidth;
    if (m_minHeight > 0 && position->cy < m_minHeight)
        position->cy = m_minHeight;
    if (m_maxHeight > 0 && position->cy > m_maxHeight)
        position->cy = m_maxHeight;
    return true;
}
