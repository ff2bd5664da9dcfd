// The panel's buttons by command id, its command routing and its
// tooltips.
#include <status/MainToolbar.h>
#include <status/StatusPanel.h>
#include <status/TimeTags.h>
#include <status/intern/StatusIntern.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/TabbedDialog.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/services/UnitChoices.h>

#include <dialma/Dialma.h>

namespace {

using namespace statusids;

// Finds the panel's buttons by id, decides what a click, right click or flyout choice does, and
// supplies the tooltips. The state setters and getters go through Button(), so an id that neither
// row has reads as an unchecked, disabled button. OnCommand deals with time tags, field
// notifications, settings dialogs and object snap choices itself and passes the rest through
// HandOn to the main window. OnNotify answers tooltip requests with the text TooltipText picks
// from the button's current state, and ties the temporary prompt to the life of the tip.
constexpr int kLastTimeTagCommand = 8999;
constexpr int kViewportConfigCommand = 40023;
constexpr int kPreferencesCommand = 60222;
// The preferences page that holds the spinner settings.
constexpr int kGeneralPreferencesPage = 0;
constexpr int kAxisSnapCommand = 40224;
constexpr int kRotateToolButton = 50002;
constexpr int kScaleToolButton = 50003;
constexpr int kDefaultSnapType = 3;
// WM_COMMAND carries 1 in its high word when an accelerator key sent it; commands sent from here
// take that form.
constexpr WORD kAsAccelerator = 1;

bool ObjectSnapActive()
{
    Interface* core = GetCOREInterface();
    OsnapManager* snaps = core ? core->GetOsnapManager() : nullptr;
    return snaps && snaps->getactive();
}

} // namespace

// The lower row is asked first, so its button wins if both rows hold the same id. Either toolbar
// may be null.
ICustButton* StatusPanel::Button(int id) const
{
    ICustButton* button = m_lower ? m_lower->GetICustButton(id) : nullptr;
    if (!button && m_upper)
        button = m_upper->GetICustButton(id);
    return button;
}

void StatusPanel::SetButtonCheck(int id, BOOL checked)
{
    if (ICustButton* button = Button(id))
        button->SetCheck(checked);
}

BOOL StatusPanel::IsButtonChecked(int id) const
{
    ICustButton* button = Button(id);
    return button ? button->IsChecked() : FALSE;
}

void StatusPanel::EnableButton(int id, BOOL enabled)
{
    if (ICustButton* button = Button(id))
        button->Enable(enabled);
}

BOOL StatusPanel::IsButtonEnabled(int id) const
{
    ICustButton* button = Button(id);
    return button ? button->IsEnabled() : FALSE;
}

BOOL StatusPanel::SetButtonFlyout(int id, int entry)
{
    ICustButton* button = Button(id);
    // FALSE covers both a missing button and a disabled one, whose flyout entry is left as it was.
    if (!button || !button->IsEnabled())
        return FALSE;
    button->SetCurFlyOff(entry);
    return TRUE;
}

int StatusPanel::GetButtonFlyout(int id) const
{
    ICustButton* button = Button(id);
    return button ? button->GetCurFlyOff() : 0;
}

// The snap toggle is off while an animation plays with rotate or scale on.
void StatusPanel::UpdateSnapToggle()
{
    // Without a main toolbar nothing counts as turning, and the snap button is enabled even while
    // an animation plays.
    MainToolbar* bar = MainToolbar::Get();
    const bool turning = bar && (bar->IsButtonChecked(kRotateToolButton) || bar->IsButtonChecked(kScaleToolButton));
    EnableButton(kSnapButton, !(Animating() && turning));
}

void StatusPanel::ResetSnapToggles()
{
    Interface* core = GetCOREInterface();
    if (OsnapManager* snaps = core ? core->GetOsnapManager() : nullptr)
        snaps->setactive(FALSE);
    // Angle and percent snap are changed here through toggles, so each is tested first; an
    // untested call would turn on a snap that was off.
    if (SnapIsAngleOn())
        SnapToggleAngle();
    if (SnapIsPercentOn())
        SnapTogglePercent();
    // Type 3 is the number OnCommand sets for flyout entry 2, the third one.
    SnapSetType(kDefaultSnapType);
    SetSnapSpinner(FALSE);
    SetButtonCheck(kSpinnerSnapButton, GetSnapSpinner());
    SetPollInterval(kDefaultPollInterval);
}

// ---- commands ----

// A right click on a button that opens a settings dialog; false for the
// others.
bool StatusPanel::RightClick(int id)
{
    switch (id) {
    case kDualPlaneButton:
    case kDegradeButton:
        SendMessageA(m_main, WM_COMMAND, MAKEWPARAM(kViewportConfigCommand, kAsAccelerator), 0);
        return true;
    case kSpinnerSnapButton:
        SetPrefsStartPage(kGeneralPreferencesPage);
        SendMessageA(m_main, WM_COMMAND, MAKEWPARAM(kPreferencesCommand, kAsAccelerator), 0);
        return true;
    case kSnapButton:
    case kAngleSnapButton:
    case kPercentSnapButton:
    case kAxisSnapCommand:
        ShowGridAndSnapSettings(m_main, GetModuleHandleA(nullptr), id == kSnapButton ? 0 : 1);
        return true;
    case kPluginKeysButton:
        DoUICustomization(0);
        return true;
    default:
        return false;
    }
}

// Keeps the command id and lParam but replaces the notification code, so the main window cannot
// tell a click from a flyout choice.
void StatusPanel::HandOn(WPARAM wParam, LPARAM lParam)
{
    SendMessageA(m_main, WM_COMMAND, MAKEWPARAM(LOWORD(wParam), kAsAccelerator), lParam);
}

LRESULT StatusPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Both ends of the range count as time tags. They are tested first and never reach the main
    // window.
    if ((id >= kFirstTimeTagCommand && id <= kLastTimeTagCommand) || id == kAddTimeTagCommand ||
        id == kEditTimeTagCommand) {
        TimeTagMenuCommand(id);
        return 0;
    }
    // Notifications from the edits and the grid field stop here; handed on, their control ids
    // would arrive at the main window as commands.
    if (id == kTypeInEdits[0] || id == kTypeInEdits[1] || id == kTypeInEdits[2] || id == kGridField)
        return 1;
    if (code == BN_RIGHTCLICK && RightClick(id))
        return 0;
    // The button's check is read as the new state: checked means offset, so absolute is its
    // opposite. There is no return, so the main window gets the command too.
    if (id == kTypeInModeButton && code != BN_RIGHTCLICK)
        SetTypeInAbsolute(!IsButtonChecked(kTypeInModeButton));
    // Flyout entries count from 0 and snap types from 1, so entry 1 sets type 2. With object snaps
    // off, the choice goes to the main window instead.
    if (code == BN_FLYOFF && id == kSnapButton && ObjectSnapActive()) {
        SnapSetType(GetButtonFlyout(kSnapButton) + 1);
        return 0;
    }
    HandOn(wParam, lParam);
    return 0;
}

// ---- tooltips ----

std::string StatusPanel::TooltipText(int id) const
{
    switch (id) {
    case kCrossingButton:
        return StatusText(IsButtonChecked(id) ? kWindowSelectionText : kCrossingSelectionText);
    case kSnapButton:
        // The snap tooltips need consecutive string ids in the order of the flyout entries.
        return StatusText(kFirstSnapTooltipText + GetButtonFlyout(id));
    case kTypeInModeButton:
        return StatusText(IsButtonChecked(id) ? kOffsetTypeInText : kTypeInModeButton);
    case kLockButton:
        return StatusText(kLockTooltipText);
    default:
        return StatusText(id);
    }
}

// "Lock|Lock the selection" gives the tip "Lock" and the prompt "Lock the selection". Without a
// bar, find returns npos and both are the whole text.
std::string SplitTipText(const std::string& text, std::string& prompt)
{
    const size_t bar = text.find('|');
    prompt = bar == std::string::npos ? text : text.substr(bar + 1);
    return text.substr(0, bar);
}

// The part before '|' is the tip; the part after it (or the whole text)
// shows as a temporary prompt while the tip shows.
LRESULT StatusPanel::OnNotify(LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return 0;
    if (header->code == kTipShow) {
        m_tipShowing = true;
        return 0;
    }
    if (header->code == kTipPop) {
        m_tipShowing = false;
        RemoveTempPrompt();
        return 0;
    }
    if (header->code != kTipGetText)
        return 0;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // The tooltip's idFrom is used as the button's window handle, from which the control id is
    // taken.
    const std::string text = TooltipText(GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    if (text.empty())
        return 0;
    std::string prompt;
    const std::string tip = SplitTipText(text, prompt);
    DisplayTempPrompt(prompt.c_str(), 0);
    // The tip is copied into the structure's own buffer, cut to fit, because the local string is
    // gone once this returns.
    lstrcpynA(info->szText, tip.c_str(), sizeof info->szText);
    info->lpszText = info->szText;
    return 1;
}
