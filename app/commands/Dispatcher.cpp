// Placeholder until the dispatcher lands.
#include <app/commands/CommandDispatch.h>

const CommandRow* FindCommandRow(int)
{
    return nullptr;
}

LRESULT DispatchMainCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
}
