// The IK sub-panel of the Hierarchy task: its three pages (or the IK pages
// of a transform controller that brings its own), the transform
// controller it shows, the kept Apply IK range and options and their
// chunks, and the interactive IK switch.  HierarchyIKCommands.cpp holds
// the pages' commands, HierarchyIKBind.cpp the Bind mode.
#include <cmdpanel/intern/HierarchyTask.h>

#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/HierarchyIKBind.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>

#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ChunkIO.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

namespace {

// Shows IK settings for the transform controller common to the selection, on the panel's own three
// pages or on those the controller brings. Begin and Update choose between the two, create or
// destroy the pages, and then hand the edit over to the controller; End undoes this in reverse.
// The Apply IK range and options live in m_settings: they fill the controls when the pages are
// made and are read back before the pages go and before a save. The controls exist only as long as
// the pages, so code that uses them tests for null.
constexpr int kIKPanelName = 10029;
constexpr int kEmptyPanelName = 10030;
constexpr int kIKPageTitle = 30166;
constexpr int kParamsPageTitle = 30153;
constexpr int kTerminationPageTitle = 30921;
constexpr USHORT kIKStartChunk = 0x100;
constexpr USHORT kIKEndChunk = 0x200;
constexpr ULONG kOwnIKQueryA = 0x1002;
constexpr ULONG kOwnIKQueryB = 0x1003;
constexpr int kInteractivePressedColor = 38;
constexpr int kBindPressedColor = 4;
constexpr int kTimeLimit = 100000000;
constexpr float kWeightLimit = 100000000.0f;
constexpr int kLinksUpMax = 9999;

// The check and push buttons the panel holds, by slot.
struct IKButtonRow {
    int page; // 0: page 214, 1: page 212
    int id;
    bool check;
    int pressedColor; // 0: none
};
// The row number is the slot in m_buttons. Slot 0 is addressed directly as the interactive button,
// so that row must stay first.
const IKButtonRow kIKButtonRows[12] = {
    {0, ik_ids::kInteractiveButton, true, kInteractivePressedColor},
    {0, ik_ids::kApplyButton, false, 0},
    {1, ik_ids::kPositionRelative, true, 0},
    {1, ik_ids::kOrientationRelative, true, 0},
    {1, ik_ids::kBindButton, true, kBindPressedColor},
    {1, ik_ids::kUnbindButton, false, 0},
    {1, ik_ids::kChildToParent, false, 0},
    {1, ik_ids::kParentToChild, false, 0},
    {1, ik_ids::kCopySliding, false, 0},
    {1, ik_ids::kPasteSliding, false, 0},
    {1, ik_ids::kCopyRotational, false, 0},
    {1, ik_ids::kPasteRotational, false, 0},
};

// The spinners the panel holds, by slot.
struct IKSpinnerRow {
    int page; // 0: page 214, 1: page 212, 2: page 350
    int spinner;
    int edit;
    int type;
    float scale;
};
// The row number is the slot in m_spinners; the three slot constants below name rows 0, 1 and 5
// and must change with any reordering.
const IKSpinnerRow kIKSpinnerRows[6] = {
    {0, ik_ids::kStartSpinner, ik_ids::kStartEdit, EDITTYPE_TIME, 10.0f},
    {0, ik_ids::kEndSpinner, ik_ids::kEndEdit, EDITTYPE_TIME, 10.0f},
    {1, ik_ids::kPositionWeightSpinner, ik_ids::kPositionWeightEdit, EDITTYPE_FLOAT, 0.01f},
    {1, ik_ids::kOrientationWeightSpinner, ik_ids::kOrientationWeightEdit, EDITTYPE_FLOAT, 0.01f},
    {1, ik_ids::kPrecedenceSpinner, ik_ids::kPrecedenceEdit, EDITTYPE_INT, 0.1f},
    {2, ik_ids::kLinksUpSpinner, ik_ids::kLinksUpEdit, EDITTYPE_INT, 0.01f},
};
constexpr int kStartSlot = 0;
constexpr int kEndSlot = 1;
constexpr int kLinksUpSlot = 5;

RollupStateMemory& IKRollupMemory()
{
    // One memory serves every panel object and outlives the pages, which is how rollup states
    // carry over from one controller to the next.
    static RollupStateMemory memory;
    return memory;
}

IOResult WriteTimeChunk(ISave* isave, USHORT id, TimeValue t)
{
    std::vector<BYTE> bytes;
    // Stored as four bytes, low byte first: 4800 is 0x12C0 and is written as C0 12 00 00. Negative
    // times survive the casts to DWORD here and back in LoadIKRange.
    AppendU32LE(bytes, static_cast<DWORD>(t));
    return WriteBytesChunk(isave, id, bytes);
}

bool BringsOwnIKPages(Control* controller)
{
    // Answering either query is enough. No controller counts as bringing no pages, so the panel
    // then shows its own.
    return controller && (controller->GetInterface(kOwnIKQueryA) || controller->GetInterface(kOwnIKQueryB));
}

} // namespace

HierarchyIKPanel::HierarchyIKPanel(HierarchyTask* task)
    : HierarchySubPanel(task), m_mirrorButton(ik_ids::kMirrorNone), m_bindMode(new IKBindMode(this))
{
}

HierarchyIKPanel::~HierarchyIKPanel()
{
    ReleaseIKControls();
    // The panel owns the copied joint parameters and frees them here with DeleteThis.
    for (JointParams*& joints : m_joints) {
        if (joints)
            joints->DeleteThis();
        joints = nullptr;
    }
    delete m_bindMode;
}

const char* HierarchyIKPanel::Name()
{
    return getResMgr()->getString(kIKPanelName);
}

const char* HierarchyEmptyPanel::Name()
{
    return getResMgr()->getString(kEmptyPanelName);
}

JointParams* HierarchyIKPanel::CopiedJoints(int kind) const
{
    // Slot 0 holds the sliding copy and slot 1 the rotational one; any other kind gives null. The
    // panel still owns what it returns, so callers must not free it.
    return kind == JOINT_PARAMS_SLIDING ? m_joints[0] : kind == JOINT_PARAMS_ROTATIONAL ? m_joints[1] : nullptr;
}

// ---- opening and closing ----

void HierarchyIKPanel::Begin()
{
    m_open = true;
    Control* controller = GetCommonTMController();
    // True when the panel's pages are to be shown, that is, when the controller does not bring its
    // own.
    m_ownPages = !BringsOwnIKPages(controller);
    if (m_ownPages)
        CreateIKPages();
    // Comes after the pages are made, because it enables buttons on the parameter page and
    // restores the rollup states.
    BeginIKController(controller, nullptr);
}

void HierarchyIKPanel::End()
{
    m_open = false;
    // The controller is ended while the pages still stand, so their rollup states can be saved
    // before DestroyIKPages removes them.
    EndIKController(nullptr);
    if (m_ownPages)
        DestroyIKPages();
    m_ownPages = false;
}

void HierarchyIKPanel::Update()
{
    if (m_ownPages)
        UpdateIKObjectParams();
    if (!m_open)
        return;
    Control* next = GetCommonTMController();
    // Kept now because EndIKController clears m_controller. The old controller is told which one
    // follows, and the new one which came before.
    Control* previous = m_controller;
    EndIKController(next);
    const bool own = !BringsOwnIKPages(next);
    // Pages are made or removed only when the kind changes. Going from a controller without IK
    // pages to one with them makes own FALSE while m_ownPages is still TRUE, so the panel's pages
    // are destroyed.
    if (own != m_ownPages) {
        m_ownPages = own;
        if (own) {
            CreateIKPages();
            if (RollupContainer* rollups = m_task->Rollups())
                rollups->Layout(false);
        } else {
            DestroyIKPages();
        }
    }
    BeginIKController(next, previous);
}

void HierarchyIKPanel::CreateIKPages()
{
    // The animation range is taken only at the first show after construction or Reset; later shows
    // keep the range last held in m_settings.
    if (!m_rangeTaken) {
        m_settings.start = CmdGetAnimStart();
        m_settings.end = CmdGetAnimEnd();
        m_rangeTaken = true;
    }
    m_ikPage = m_task->AddTaskRollupPage(ik_ids::kIKPage, kIKPageTitle, this);
    m_paramsPage = m_task->AddTaskRollupPage(ik_ids::kParamsPage, kParamsPageTitle, this);
    m_terminationPage = m_task->AddTaskRollupPage(ik_ids::kTerminationPage, kTerminationPageTitle, this);
    if (RollupContainer* rollups = m_task->Rollups()) {
        const int index = m_terminationPage ? rollups->GetPanelIndex(m_terminationPage) : -1;
        // The termination page starts closed. This runs before BeginIKController restores the
        // remembered rollup states.
        if (index >= 0)
            rollups->SetPanelOpen(index, FALSE);
    }
    // Needs the three page handles set above, as it finds each control through its page.
    SetUpIKControls();
    UpdateIKObjectParams();
}

void HierarchyIKPanel::SetUpIKControls()
{
    // The order must match the page numbers 0, 1 and 2 used in the two tables.
    HWND pages[3] = {m_ikPage, m_paramsPage, m_terminationPage};
    for (int i = 0; i < 12; ++i) {
        const IKButtonRow& row = kIKButtonRows[i];
        HWND control = pages[row.page] ? GetDlgItem(pages[row.page], row.id) : nullptr;
        // A control that is not found leaves a null slot, and the row's remaining setup is
        // skipped.
        m_buttons[i] = control ? GetICustButton(control) : nullptr;
        if (!m_buttons[i] || !row.check)
            continue;
        m_buttons[i]->SetType(CBT_CHECK);
        if (row.pressedColor)
            m_buttons[i]->SetHighlightColor(GetColorManager()->GetColor(ColorId(row.pressedColor)));
    }
    const IKPreferences& prefs = TheIKPreferences();
    for (int i = 0; i < 6; ++i) {
        const IKSpinnerRow& row = kIKSpinnerRows[i];
        HWND page = pages[row.page];
        ISpinnerControl* spinner = page ? GetISpinner(GetDlgItem(page, row.spinner)) : nullptr;
        m_spinners[i] = spinner;
        if (!spinner)
            continue;
        spinner->LinkToEdit(GetDlgItem(page, row.edit), row.type);
        spinner->SetScale(row.scale);
        // The limits follow the kind of value: weights run from 0 up, the links-up count from 1 to
        // 9999, and the times and the precedence share one wide range around zero.
        if (row.type == EDITTYPE_FLOAT) {
            spinner->SetLimits(0.0f, kWeightLimit, FALSE);
            spinner->SetValue(0.0f, FALSE);
        } else if (i == kLinksUpSlot) {
            spinner->SetLimits(1, kLinksUpMax, FALSE);
            spinner->SetValue(prefs.linksUp, FALSE);
        } else {
            spinner->SetLimits(-kTimeLimit, kTimeLimit, FALSE);
            // The start and end spinners show the kept range; the precedence spinner also comes
            // through here and begins at 0.
            spinner->SetValue(i == kStartSlot ? m_settings.start : i == kEndSlot ? m_settings.end : 0, FALSE);
        }
    }
    if (m_buttons[0])
        m_buttons[0]->SetCheck(m_interactive);
    if (m_ikPage) {
        CheckDlgButton(m_ikPage, ik_ids::kOnlyKeysBox, m_settings.onlyKeys ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m_ikPage, ik_ids::kUpdateViewportsBox, m_settings.updateViewports ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m_ikPage, ik_ids::kClearKeysBox, m_settings.clearKeys ? BST_CHECKED : BST_UNCHECKED);
    }
    if (m_paramsPage)
        CheckRadioButton(m_paramsPage, ik_ids::kMirrorX, ik_ids::kMirrorNone, m_mirrorButton);
    if (m_terminationPage)
        CheckDlgButton(m_terminationPage, ik_ids::kAutoTerminationBox,
                       prefs.autoTermination ? BST_CHECKED : BST_UNCHECKED);
}

// The range and the three options of page 214, while it exists.
void HierarchyIKPanel::ReadKeptSettings()
{
    if (!m_ikPage)
        return;
    // A missing spinner leaves the kept time as it was.
    if (m_spinners[kStartSlot])
        m_settings.start = m_spinners[kStartSlot]->GetIVal();
    if (m_spinners[kEndSlot])
        m_settings.end = m_spinners[kEndSlot]->GetIVal();
    m_settings.onlyKeys = IsDlgButtonChecked(m_ikPage, ik_ids::kOnlyKeysBox) == BST_CHECKED;
    m_settings.updateViewports = IsDlgButtonChecked(m_ikPage, ik_ids::kUpdateViewportsBox) == BST_CHECKED;
    m_settings.clearKeys = IsDlgButtonChecked(m_ikPage, ik_ids::kClearKeysBox) == BST_CHECKED;
}

void HierarchyIKPanel::DestroyIKPages()
{
    // Must come first: once the pages and spinners are gone, the user's range and options can no
    // longer be read.
    ReadKeptSettings();
    for (HWND* page : {&m_terminationPage, &m_paramsPage, &m_ikPage}) {
        if (*page)
            m_task->DeleteTaskRollupPage(*page);
        *page = nullptr;
    }
    // Bind mode is left for the move mode when it is on top, since the page with its button has
    // just gone.
    if (ModeStackGetTop() == m_bindMode)
        ModeStackSetStd(MODE_ID_MOVE);
    ReleaseIKControls();
}

void HierarchyIKPanel::ReleaseIKControls()
{
    for (ICustButton*& button : m_buttons) {
        ReleaseICustButton(button);
        // The null slot tells Load, SetInteractiveIK and ReadKeptSettings that there is no control
        // to use.
        button = nullptr;
    }
    for (ISpinnerControl*& spinner : m_spinners) {
        ReleaseISpinner(spinner);
        spinner = nullptr;
    }
}

// ---- the controller shown ----

void HierarchyIKPanel::BeginIKController(Control* controller, Control* previous)
{
    // Set before EnableJointButtons, which decides by m_controller.
    m_controller = controller;
    if (controller)
        controller->BeginEditParams(m_task->EditInterface(), BEGIN_EDIT_IK, previous);
    if (m_ownPages)
        EnableJointButtons();
    if (controller) {
        // Restored after BeginEditParams, so rollups the controller adds there can be included.
        if (RollupContainer* rollups = m_task->Rollups())
            IKRollupMemory().RestoreRollupStates(rollups);
    }
}

void HierarchyIKPanel::EndIKController(Control* next)
{
    if (!m_controller)
        return;
    // Saved before EndEditParams, which is told to remove the controller's interface.
    if (RollupContainer* rollups = m_task->Rollups())
        IKRollupMemory().SaveRollupStates(rollups);
    Control* shown = m_controller;
    // Cleared before the call, so anything that reaches the panel during EndEditParams finds no
    // controller shown.
    m_controller = nullptr;
    shown->EndEditParams(m_task->EditInterface(), END_EDIT_REMOVEUI, next);
}

void HierarchyIKPanel::EnableJointButtons()
{
    if (!m_paramsPage)
        return;
    // Copying needs joint parameters of that kind on the controller. Pasting also needs a kept
    // copy that the controller accepts, and the null tests come first so that no call is made
    // without a controller.
    const struct {
        int id;
        bool on;
    } rows[] = {
        {ik_ids::kCopySliding, m_controller && m_controller->HasJointParams(JOINT_PARAMS_SLIDING)},
        {ik_ids::kCopyRotational, m_controller && m_controller->HasJointParams(JOINT_PARAMS_ROTATIONAL)},
        {ik_ids::kPasteSliding,
         m_controller && m_joints[0] && m_controller->CanPasteJointParams(JOINT_PARAMS_SLIDING, m_joints[0])},
        {ik_ids::kPasteRotational,
         m_controller && m_joints[1] && m_controller->CanPasteJointParams(JOINT_PARAMS_ROTATIONAL, m_joints[1])},
    };
    for (const auto& row : rows)
        EnableWindow(GetDlgItem(m_paramsPage, row.id), row.on);
}

// ---- the kept range: chunks 0x100 and 0x200 ----

IOResult SaveIKRange(ISave* isave, const ApplyIKSettings& settings)
{
    const IOResult result = WriteTimeChunk(isave, kIKStartChunk, settings.start);
    // A failed start chunk is returned at once and the end chunk is not written.
    return result != IO_OK ? result : WriteTimeChunk(isave, kIKEndChunk, settings.end);
}

// Each time is four bytes; other chunks are passed over; a short read ends
// the load with its error.
IOResult LoadIKRange(ILoad* iload, ApplyIKSettings& settings)
{
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        const USHORT id = iload->CurrentChunkId();
        IOResult result = IO_OK;
        if (id == kIKStartChunk || id == kIKEndChunk) {
            BYTE bytes[4] = {};
            ULONG got = 0;
            result = iload->Read(bytes, sizeof bytes, &got);
            // The time is stored only after all four bytes arrived. A chunk with two bytes reads
            // without error but gives got = 2, which becomes IO_ERROR and leaves the setting
            // unchanged.
            if (result == IO_OK && got == sizeof bytes)
                (id == kIKStartChunk ? settings.start : settings.end) = static_cast<TimeValue>(ReadU32LE(bytes));
            else if (result == IO_OK)
                result = IO_ERROR;
        }
        // Closed before the result is looked at, so a failed read does not leave the chunk open.
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    // IO_END is the normal way out of the loop; any other code is a real error and goes to the
    // caller.
    return opened == IO_END ? IO_OK : opened;
}

IOResult HierarchyIKPanel::Save(ISave* isave)
{
    // Picks up edits still sitting in the controls. Only the range is written; the three options
    // are not saved.
    ReadKeptSettings();
    return SaveIKRange(isave, m_settings);
}

// A loaded range is not "taken": a scene that never showed the pages takes
// the animation range at their first show.
IOResult HierarchyIKPanel::Load(ILoad* iload)
{
    const IOResult result = LoadIKRange(iload, m_settings);
    // The spinners are refreshed even after an error, so they match whatever times were read
    // before it.
    if (m_spinners[kStartSlot])
        m_spinners[kStartSlot]->SetValue(m_settings.start, FALSE);
    if (m_spinners[kEndSlot])
        m_spinners[kEndSlot]->SetValue(m_settings.end, FALSE);
    return result;
}

void HierarchyIKPanel::KeepRange(const ApplyIKSettings& range)
{
    // Takes the two times and ignores the options in range. The spinners are not changed, so while
    // page 214 exists the next ReadKeptSettings replaces these values with theirs.
    m_settings.start = range.start;
    m_settings.end = range.end;
}

void HierarchyIKPanel::Reset()
{
    m_settings = ApplyIKSettings();
    // Makes the next CreateIKPages take the animation range afresh.
    m_rangeTaken = false;
    m_mirrorButton = ik_ids::kMirrorNone;
    SetInteractiveIK(FALSE);
    // These two live in the shared IK preferences, not in the panel, so other users of the
    // preferences see the reset too.
    TheIKPreferences().autoTermination = FALSE;
    TheIKPreferences().linksUp = 1;
}

void HierarchyIKPanel::SetInteractiveIK(BOOL on)
{
    // Any nonzero value is stored as TRUE. Without a button the state is still kept, and
    // SetUpIKControls shows it later.
    m_interactive = on ? TRUE : FALSE;
    if (m_buttons[0])
        m_buttons[0]->SetCheck(m_interactive);
}
