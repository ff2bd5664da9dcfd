// Create Key: the selected nodes' transform controllers copy their values at
// one time into keys at another, for the channels the user checks.  The
// dialog's three check boxes are remembered for the run.
#include <animation/TimeSlider.h>

#include <modal/ModalQuestion.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>

namespace {

constexpr int kResourceModule = 3;
constexpr int kCreateKeyDialog = 143;
constexpr int kSourceEdit = 1143;
constexpr int kSourceSpinner = 1144;
constexpr int kDestinationEdit = 1035;
constexpr int kDestinationSpinner = 1036;
// The check boxes in channel order: position, rotation, scale.
constexpr int kChannelChecks[3] = {1139, 1140, 1141};
constexpr DWORD kChannelBits[3] = {KEY_CHANNEL_POS, KEY_CHANNEL_ROT, KEY_CHANNEL_SCALE};
constexpr int kCreateKeyHelp = 11070;
constexpr int kCreateKeyUndoLabel = 30064;
constexpr float kTimeSpinnerScale = 10.0f;
constexpr int kRedrawAll = 2;

// Written only when the dialog is accepted, and set back to all checked by ResetCreateKeyOptions.
BOOL s_channelChecked[3] = {TRUE, TRUE, TRUE};

// Carries values into the dialog and back out. The dialog procedure changes it on OK only, so
// after a cancel it still holds what it was given.
struct CreateKeyRecord {
    TimeValue source;
    TimeValue destination;
    BOOL checked[3];
};

void SetUpTimeSpinner(HWND dialog, int spinnerId, int editId, TimeValue t)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spinnerId));
    if (!spinner)
        return;
    // The limits go in before the value, so that times below zero are accepted as well.
    spinner->SetLimits(TIME_NegInfinity, TIME_PosInfinity, FALSE);
    spinner->SetScale(kTimeSpinnerScale);
    spinner->LinkToEdit(GetDlgItem(dialog, editId), EDITTYPE_TIME);
    spinner->SetValue(static_cast<int>(t), FALSE);
    // Each spinner obtained with GetISpinner has to be released again; the early return above has
    // none to release.
    ReleaseISpinner(spinner);
}

// The callers pass the time already in the record as fallback, so a missing spinner leaves that
// time unchanged.
TimeValue SpinnerTime(HWND dialog, int spinnerId, TimeValue fallback)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spinnerId));
    if (!spinner)
        return fallback;
    const TimeValue t = spinner->GetIVal();
    ReleaseISpinner(spinner);
    return t;
}

// lParam of WM_INITDIALOG points at the caller's CreateKeyRecord, which stays alive because the
// dialog is modal. The pointer is kept in DWLP_USER for the later OK.
INT_PTR CALLBACK CreateKeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<CreateKeyRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        record = reinterpret_cast<CreateKeyRecord*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetUpTimeSpinner(dialog, kSourceSpinner, kSourceEdit, record->source);
        SetUpTimeSpinner(dialog, kDestinationSpinner, kDestinationEdit, record->destination);
        for (int i = 0; i < 3; ++i)
            CheckDlgButton(dialog, kChannelChecks[i], record->checked[i] ? BST_CHECKED : BST_UNCHECKED);
        SetWindowContextHelpId(dialog, kCreateKeyHelp);
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_HELP: {
        // F1 over a control asks for its own topic; the caption's button
        // for the dialog's.
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        // A missing HELPINFO or a context id of 0 falls back to the dialog's own topic.
        const DWORD_PTR context = info && info->dwContextId ? info->dwContextId : kCreateKeyHelp;
        getHelpSys()->help(HELP_TYPE_CONTEXT, context);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The controls are read before EndDialog, while their windows still exist.
            for (int i = 0; i < 3; ++i)
                record->checked[i] = IsDlgButtonChecked(dialog, kChannelChecks[i]) == BST_CHECKED;
            record->source = SpinnerTime(dialog, kSourceSpinner, record->source);
            record->destination = SpinnerTime(dialog, kDestinationSpinner, record->destination);
            // ShowCreateKeyDialog goes on only for 1, so both the 0 of Cancel and the -1 of a
            // dialog that failed to open stop it.
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// A member of a closed group moves with its group: it gets no key of its own.
bool TakesKeys(INode* node)
{
    // Ungrouped nodes and members of an open group pass; a null node fails, so the caller need not
    // test for it.
    return node && (!node->IsInGroup() || node->IsInOpenGroup());
}

} // namespace

void TimeSlider::ResetCreateKeyOptions()
{
    for (BOOL& checked : s_channelChecked)
        checked = TRUE;
}

// Does nothing without a selection. The two times only prefill the dialog: the user can change
// both, and the copy uses the times from the record.
void TimeSlider::ShowCreateKeyDialog(TimeValue source, TimeValue destination)
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    if (count <= 0)
        return;
    CreateKeyRecord record = {source, destination, {s_channelChecked[0], s_channelChecked[1], s_channelChecked[2]}};
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(kCreateKeyDialog),
                                           m_owner, CreateKeyDialogProc, reinterpret_cast<LPARAM>(&record));
    if (answer != 1)
        return;
    DWORD channels = 0;
    for (int i = 0; i < 3; ++i) {
        // Remembered before the test for an empty choice, so accepting with all boxes clear is
        // kept for the next time although no key is made. With position and scale checked,
        // channels becomes KEY_CHANNEL_POS | KEY_CHANNEL_SCALE.
        s_channelChecked[i] = record.checked[i];
        if (record.checked[i])
            channels |= kChannelBits[i];
    }
    if (!channels)
        return;

    // One undo step covers all nodes. It opens after the last early return, so each Begin reaches
    // its Accept.
    theHold.Begin();
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        if (!TakesKeys(node))
            continue;
        // Nodes without a transform controller are passed over.
        if (Control* tm = node->GetTMController())
            tm->CopyKeysFromTime(record.source, record.destination, channels);
    }
    theHold.Accept(getResMgr()->getString(kCreateKeyUndoLabel));
    RedrawViews(CmdGetTime(), kRedrawAll);
}
