// The edit-time mode's stretch of time: copied into the program-wide time
// clipboard, cut, pasted into the selected tracks in turn; and the key
// reduction of the selected controllers inside it.
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/ParamDimension.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>

#include <string>
#include <vector>

namespace {

constexpr int kPasteTimeDialog = 190;
constexpr DWORD kPasteTimeHelp = 11010;
constexpr int kPasteAbsolute = 1491;
constexpr int kPasteRelative = 1492;
constexpr DWORD kPasteRelativeFlag = 0x100000;
constexpr int kReduceKeysDialog = 164;
constexpr DWORD kReduceKeysHelp = 11030;
constexpr int kThresholdEdit = 1239;
constexpr int kThresholdSpinner = 1240;
constexpr float kThresholdLimit = 999999999.0f;
constexpr float kThresholdStep = 0.01f;
constexpr int kPasteTimeLabel = 30074;
constexpr int kCutTimeLabel = 30077;
constexpr int kReduceKeysLabel = 30258;
constexpr int kReducingTitle = 30353;
// A stop keeps the keys of the tracks reduced before it.
constexpr int kStopCaptionKind = 2;
constexpr DWORD kTimeClipRedraw = 2;

// The time clipboard: the clips of the last copy, for the program's run.
std::vector<TrackClipObject*>& TimeClipboard()
{
    static std::vector<TrackClipObject*> clips;
    return clips;
}

void ClearTimeClipboard()
{
    for (TrackClipObject* clip : TimeClipboard())
        clip->DeleteThis();
    TimeClipboard().clear();
}

// Remembered for the run: the paste mode (1 absolute, 2 relative) and the
// reduction threshold.
int g_pasteTimeMode = 1;
float g_reduceThreshold = 0.5f;
bool g_reducing = false;

bool EscapeWentDownSinceLastCheck()
{
    return (GetAsyncKeyState(VK_ESCAPE) & 1) != 0;
}

KeyReduceEscapeReader g_escapeReader = EscapeWentDownSinceLastCheck;

// KeyReduceStatus over the status panel's progress: the track's name in
// the title, Cancel and Escape stop it, and so does a quit the pump meets.
class KeyReductionProgress : public KeyReduceStatus {
  public:
    ~KeyReductionProgress()
    {
        if (m_started)
            StatusProgressEnd();
    }
    void SetTrackName(const CStr& name) { m_name = name; }
    void Init(int total) override
    {
        m_total = total;
        const std::string title =
            std::string(getResMgr()->getString(kReducingTitle, kTrackViewResourceModule)) + m_name.data();
        if (!m_started)
            StatusProgressStart(title.c_str(), TRUE, nullptr, nullptr);
        else
            StatusSetProgressTitle(title.c_str());
        m_started = true;
        StatusSetProgressPercent(0, TRUE);
        StatusSetCancelButtonText(kStopCaptionKind);
    }
    int Progress(int done) override
    {
        // No keys to look at is all of them.
        const float percent = m_total > 0 ? static_cast<float>(done) * 100.0f / static_cast<float>(m_total) : 100.0f;
        const int pumped = StatusProgressUpdate(percent, TRUE, nullptr);
        if (StatusGetCancelFlag()) {
            StatusSetCancelFlag(FALSE);
            return KEYREDUCE_STOPPED;
        }
        if (g_escapeReader && g_escapeReader())
            return KEYREDUCE_STOPPED;
        return pumped ? KEYREDUCE_CONTINUE : KEYREDUCE_STOPPED;
    }

  private:
    int m_total = 0;
    CStr m_name;
    bool m_started = false;
};

INT_PTR CALLBACK PasteTimeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, kPasteAbsolute, kPasteRelative,
                         g_pasteTimeMode == 2 ? kPasteRelative : kPasteAbsolute);
        SetWindowContextHelpId(dialog, kPasteTimeHelp);
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kPasteTimeHelp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            g_pasteTimeMode = IsDlgButtonChecked(dialog, kPasteRelative) == BST_CHECKED ? 2 : 1;
            EndDialog(dialog, g_pasteTimeMode);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ReduceKeysDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kThresholdSpinner))) {
            spinner->SetLimits(0.0f, kThresholdLimit, FALSE);
            spinner->SetScale(kThresholdStep);
            spinner->LinkToEdit(GetDlgItem(dialog, kThresholdEdit), EDITTYPE_FLOAT);
            spinner->SetValue(g_reduceThreshold, FALSE);
            ReleaseISpinner(spinner);
        }
        SetWindowContextHelpId(dialog, kReduceKeysHelp);
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kReduceKeysHelp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kThresholdSpinner))) {
                g_reduceThreshold = spinner->GetFVal();
                ReleaseISpinner(spinner);
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

Control* ControlOfRow(const TrackItem& row)
{
    return row.anim ? static_cast<Control*>(row.anim->GetInterface(I_CONTROL)) : nullptr;
}

// The whole interface is greyed while it lives.
class UIGreyed {
  public:
    UIGreyed() { SetAllUIEnabled(FALSE); }
    ~UIGreyed() { SetAllUIEnabled(TRUE); }
    UIGreyed(const UIGreyed&) = delete;
    UIGreyed& operator=(const UIGreyed&) = delete;
};

// Whatever way a reduction ends, the program is left usable: the parent
// window and the progress come back and the viewports show the result.
class ReductionScope {
  public:
    explicit ReductionScope(HWND parent) : m_parent(parent)
    {
        g_reducing = true;
        if (m_parent)
            EnableWindow(m_parent, FALSE);
    }
    ~ReductionScope()
    {
        if (m_parent)
            EnableWindow(m_parent, TRUE);
        RedrawViews(CmdGetTime(), kTimeClipRedraw);
        g_reducing = false;
    }
    ReductionScope(const ReductionScope&) = delete;
    ReductionScope& operator=(const ReductionScope&) = delete;

  private:
    HWND m_parent;
};

} // namespace

KeyReduceEscapeReader SetKeyReduceEscapeReader(KeyReduceEscapeReader reader)
{
    const KeyReduceEscapeReader before = g_escapeReader;
    g_escapeReader = reader;
    return before;
}

int TimeClipboardCount()
{
    return static_cast<int>(TimeClipboard().size());
}

void ResetTimeClipboard()
{
    ClearTimeClipboard();
    g_pasteTimeMode = 1;
    g_reduceThreshold = 0.5f;
}

Interval TVWindow::EditTimeInterval() const
{
    return Interval(timeRange[0], timeRange[1]);
}

bool TVWindow::CanCopyTime()
{
    TrackList& list = GetTrackList();
    const Interval range = EditTimeInterval();
    const DWORD flags = GetKeyCopyFlags();
    auto copies = [range, flags](Animatable* anim, Animatable* client, int subNum) {
        return (anim && anim->CanCopyTrack(range, flags)) || (client && client->CanCopySubTrack(subNum, range, flags));
    };
    if (InSubtreeMode()) {
        bool any = false;
        list.ForEachInRowTrees(true, [&](Animatable* anim, Animatable* client, int subNum) {
            any = copies(anim, client, subNum);
            return !any;
        });
        return any;
    }
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (row.IsSelected() && copies(row.anim, row.client, row.subNum))
            return true;
    }
    return false;
}

bool TVWindow::CanPasteTime()
{
    return PasteTimeClips(false, 0);
}

bool TVWindow::CanReduceKeys()
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        Control* control = ControlOfRow(row);
        // A controller that does not count its keys (-1) may have some.
        if (row.IsSelected() && control && control->NumKeys() != 0)
            return true;
    }
    return false;
}

void TVWindow::CopyTime()
{
    ClearTimeClipboard();
    TrackList& list = GetTrackList();
    const Interval range = EditTimeInterval();
    const DWORD flags = GetKeyCopyFlags();
    // A track copies itself; one that cannot may still be copied by the
    // client that holds it.
    auto copy = [range, flags](Animatable* anim, Animatable* client, int subNum) {
        TrackClipObject* clip = nullptr;
        if (anim && anim->CanCopyTrack(range, flags))
            clip = anim->CopyTrack(range, flags);
        else if (client && client->CanCopySubTrack(subNum, range, flags))
            clip = client->CopySubTrack(subNum, range, flags);
        if (clip)
            TimeClipboard().push_back(clip);
        return true;
    };
    if (InSubtreeMode()) {
        list.ForEachInRowTrees(true, copy);
    } else {
        for (int i = 0; i < list.Count(); ++i) {
            const TrackItem& row = list.GetTrackItem(i);
            if (row.IsSelected())
                copy(row.anim, row.client, row.subNum);
        }
    }
    TimeClipboard().shrink_to_fit();
    UpdateTimeRangeButtons();
}

void TVWindow::CutTime()
{
    CopyTime();
    theHold.Begin();
    GetTrackList().DeleteTrackTime(timeRange[0], timeRange[1], GetKeyCopyFlags());
    theHold.Accept(getResMgr()->getString(kCutTimeLabel, kTrackViewResourceModule));
    CollapseEditTime();
}

// The clips go to the selected rows in turn, starting again with the first
// when there are more rows than clips; a row that takes none does not use
// one up.  In subtree mode every animatable under those rows takes its
// turn, and the mode's flag goes with the questions too.  Without `paste`
// only asks, of every row's tree in subtree mode; true when some track
// would take a clip.
bool TVWindow::PasteTimeClips(bool paste, DWORD pasteFlags)
{
    const std::vector<TrackClipObject*>& clips = TimeClipboard();
    if (clips.empty())
        return false;
    TrackList& list = GetTrackList();
    const Interval range = EditTimeInterval();
    const DWORD flags = GetKeyCopyFlags();
    const bool subtree = InSubtreeMode();
    const DWORD askFlags = subtree ? flags | pasteFlags : flags;
    size_t next = 0;
    bool any = false;
    auto offer = [&](Animatable* anim, Animatable* client, int subNum) {
        TrackClipObject* clip = clips[next];
        if (anim && anim->CanPasteTrack(clip, range, askFlags)) {
            if (paste)
                anim->PasteTrack(clip, range, flags | pasteFlags);
        } else if (client && client->CanPasteSubTrack(subNum, clip, range, askFlags)) {
            if (paste)
                client->PasteSubTrack(subNum, clip, range, flags | pasteFlags);
        } else {
            return true;
        }
        any = true;
        next = (next + 1) % clips.size();
        // A question needs only one yes.
        return paste;
    };
    if (subtree) {
        list.ForEachInRowTrees(paste, offer);
        return any;
    }
    for (int i = 0; i < list.Count() && (paste || !any); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (row.IsSelected())
            offer(row.anim, row.client, row.subNum);
    }
    return any;
}

void TVWindow::PasteTime()
{
    SetAllUIEnabled(FALSE);
    const INT_PTR mode = ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule),
                                         MAKEINTRESOURCEA(kPasteTimeDialog), m_window, PasteTimeDialogProc, 0);
    SetAllUIEnabled(TRUE);
    if (mode != 1 && mode != 2)
        return;
    // A paste into many tracks repaints once, as a drag step does.
    HoldKeyRepaints();
    theHold.Begin();
    PasteTimeClips(true, mode == 2 ? kPasteRelativeFlag : 0);
    theHold.Accept(getResMgr()->getString(kPasteTimeLabel, kTrackViewResourceModule));
    ReleaseKeyRepaints();
    CollapseEditTime();
}

void TVWindow::CollapseEditTime()
{
    SetTimeRange(timeRange[0], timeRange[0]);
    InvalidateTrackViewPanes(kAllPanes, true);
    RedrawViewsFromTrackView(CmdGetTime(), kTimeClipRedraw);
}

// A nested message pump runs while keys are reduced: a second request
// meanwhile is refused.
void TVWindow::ReduceSelectedKeys()
{
    if (g_reducing)
        return;
    const Interval range = EditTimeInterval();
    UIGreyed greyed;
    if (ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kReduceKeysDialog), m_window,
                        ReduceKeysDialogProc, 0) != IDOK)
        return;
    std::vector<TrackItem> rows;
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (row.IsSelected() && ControlOfRow(row))
            rows.push_back(row);
    }
    const char* label = getResMgr()->getString(kReduceKeysLabel, kTrackViewResourceModule);
    ReductionScope scope(GetParent(m_window));
    KeyReductionProgress progress;
    theHold.SuperBegin();
    for (const TrackItem& row : rows) {
        float threshold = g_reduceThreshold;
        if (row.client) {
            if (ParamDimension* dim = row.client->GetParamDimension(row.subNum))
                threshold = dim->UnConvert(threshold);
        }
        progress.SetTrackName(row.Name(false));
        theHold.Begin();
        const int result = ApplyKeyReduction(ControlOfRow(row), range, threshold, GetTicksPerFrame(), &progress);
        theHold.Accept(label);
        if (result == KEYREDUCE_CANCELLED) {
            theHold.SuperCancel();
            return;
        }
        if (result != KEYREDUCE_CONTINUE)
            break;
    }
    theHold.SuperAccept(label);
}
