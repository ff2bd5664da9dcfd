#include <modes/GridManager.h>

namespace {

struct GridManagerState {
    DWORD options = 0;
    int displaySwitch = 1;
};

GridManagerState s_gridState;

} // namespace

DWORD GridMgrOptions()
{
    return s_gridState.options;
}

void GridMgrClearOptions(DWORD bits)
{
    s_gridState.options &= ~bits;
}

BOOL GridMgrToggleFloating()
{
    s_gridState.options ^= kGridOptFloating;
    return (s_gridState.options & kGridOptFloating) ? TRUE : FALSE;
}

int GridMgrGetDisplaySwitch()
{
    return s_gridState.displaySwitch;
}

void GridMgrSetDisplaySwitch(int on)
{
    s_gridState.displaySwitch = on;
}
