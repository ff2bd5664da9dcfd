// The Object Color dialog's colour picker: editing the free colour through
// the "Color" button, and adding custom colours.
#include <select/ObjectColorDialogState.h>

#include <lexari/ResourceManager.h>

#include <algorithm>

namespace ObjectColors {

namespace {

using namespace ColorDialog;

constexpr int IDS_FREE_COLOR_TITLE = 20531;
constexpr int IDS_ADD_COLOR_TITLE = 20532;
// The picker's size, for keeping it on the desktop.
constexpr int kPickerWidth = 462;
constexpr int kPickerHeight = 237;

// Below the dialog at its left, or above it when less than half the
// desktop's height remains below.
IPoint2 PickerPosition(HWND dialog)
{
    RECT dialogRect = {};
    RECT desktop = {};
    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int x =
        std::max(0, std::min(static_cast<int>(dialogRect.left), static_cast<int>(desktop.right) - kPickerWidth));
    const int height = desktop.bottom - desktop.top;
    const int y = desktop.bottom - dialogRect.bottom < height / 2 ? dialogRect.top - kPickerHeight : dialogRect.bottom;
    return IPoint2(x, y);
}

} // namespace

void ColorDialogState::ColorChanged(DWORD colour, BOOL)
{
    if (!liveWindow)
        return;
    SetFreeColor(colour);
    InvalidateRect(liveWindow, nullptr, FALSE);
}

void ColorDialogState::BeingDestroyed(IPoint2)
{
    picker = nullptr;
    liveWindow = nullptr;
    if (dialog && IsWindow(dialog))
        EnableWindow(GetDlgItem(dialog, kAddCustom), TRUE);
}

void OpenColorPicker(ColorDialogState& state, bool addCustom)
{
    COLORREF start = GetActiveObjectColor();
    int title = IDS_ADD_COLOR_TITLE;
    if (addCustom) {
        if (state.current < ColorIndex::kCustomFirst ||
            state.current >= ColorIndex::kCustomFirst + ColorIndex::kCustomCount) {
            const int previous = state.current;
            state.current = ColorIndex::kCustomFirst;
            RepaintSwatch(state.dialog, previous);
            RepaintSwatch(state.dialog, state.current);
        }
        state.nextCustom = state.current;
        state.liveWindow = nullptr;
    } else {
        start = GetPaletteColor(state.current);
        RepaintSwatch(state.dialog, state.current);
        state.current = ColorIndex::kFree;
        SetFreeColor(start);
        state.liveWindow = GetDlgItem(state.dialog, kColorButton);
        title = IDS_FREE_COLOR_TITLE;
    }
    IPoint2 position = PickerPosition(state.dialog);
    state.picker = CreateColorPicker(state.dialog, start, &position, &state, getResMgr()->getString(title),
                                     addCustom ? TRUE : FALSE);
    if (state.picker)
        EnableWindow(GetDlgItem(state.dialog, kAddCustom), FALSE);
}

// A colour the picker adds goes to the next custom slot, which advances and
// wraps round the sixteen.
void AddPickedColor(ColorDialogState& state, COLORREF colour)
{
    const int slot = state.nextCustom;
    if (slot < ColorIndex::kCustomFirst || slot >= ColorIndex::kCustomFirst + ColorIndex::kCustomCount)
        return;
    SetCustomColor(slot - ColorIndex::kCustomFirst, colour);
    SetFreeColor(colour);
    state.nextCustom =
        slot + 1 == ColorIndex::kCustomFirst + ColorIndex::kCustomCount ? ColorIndex::kCustomFirst : slot + 1;
    RepaintSwatch(state.dialog, slot);
    RepaintSwatch(state.dialog, state.nextCustom);
    RepaintSwatch(state.dialog, kColorButton);
}

} // namespace ObjectColors
