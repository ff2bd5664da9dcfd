// The Display task's class.  DisplayTask.cpp makes its windows and pages,
// lays them out and shows the header; DisplayTaskControls.cpp keeps the
// selection summary and brings every control up to date;
// DisplayTaskCommands.cpp turns the pages' clicks into commands;
// DisplayColorUndo.cpp keeps the scene's display-colour bits and the
// "Hide Frozen Objects" switch.
#pragma once

#include <cmdpanel/DisplayTask.h>

#include <orvane/Reference.h>

#include <baskel/Tab.h>

#include <windows.h>

#include <map>
#include <utility>

class ICustButton;
class ICustEdit;
class INode;

namespace display_ids {
// Dialogs: the header (program resources), the display colour page (module
// 1) and the five pages of the program's own resources.
constexpr int kHeader = 125;
constexpr int kColorPage = 190;
constexpr int kCategoryPage = 440;
constexpr int kHidePage = 207;
constexpr int kFreezePage = 210;
constexpr int kPropertiesPage = 211;
constexpr int kLinkPage = 252;
constexpr int kPageCount = 6;
// Header controls.
constexpr int kNameEdit = 1054;
constexpr int kSwatch = 1109;
// Display colour radio pairs.
constexpr int kWireObject = 10060;
constexpr int kWireMaterial = 10061;
constexpr int kShadedObject = 10062;
constexpr int kShadedMaterial = 10063;
// Category page.
constexpr int kGeometry = 1015;
constexpr int kShapes = 1016;
constexpr int kLights = 1018;
constexpr int kCameras = 1019;
constexpr int kHelpers = 1020;
constexpr int kLastCategoryBox = 1021;
constexpr int kOtherCategoryBox = 1610;
constexpr int kCategoryAll = 1201;
constexpr int kCategoryNone = 1202;
constexpr int kCategoryInvert = 1203;
constexpr int kFilterList = 1104;
constexpr int kFilterAdd = 1216;
constexpr int kFilterRemove = 1217;
constexpr int kFilterNone = 1218;
// Hide page.
constexpr int kHideSelected = 1200;
constexpr int kHideUnselected = 999;
constexpr int kHideByName = 1232;
constexpr int kHideByHit = 1376;
constexpr int kUnhideAll = 1204;
constexpr int kUnhideByName = 1205;
constexpr int kHideFrozen = 1629;
// Freeze page.
constexpr int kFreezeSelected = 1206;
constexpr int kFreezeUnselected = 1210;
constexpr int kFreezeByName = 1211;
constexpr int kFreezeByHit = 1212;
constexpr int kUnfreezeAll = 1207;
constexpr int kUnfreezeByName = 1208;
constexpr int kUnfreezeByHit = 1209;
// Display properties and link display.
constexpr int kDisplayAsBox = 1023;
constexpr int kBackfaceCull = 1002;
constexpr int kEdgesOnly = 1000;
constexpr int kVertexTicks = 1375;
constexpr int kTrajectory = 1001;
constexpr int kSeeThrough = 1627;
constexpr int kIgnoreExtents = 1650;
constexpr int kFrozenInGray = 1674;
constexpr int kVertexColors = 1409;
constexpr int kShaded = 1004;
constexpr int kDisplayLinks = 1014;
constexpr int kLinkReplaces = 1003;
// Texts.
constexpr int kMultipleSelected = 30022;
constexpr int kColorUndoLabel = 10057;
} // namespace display_ids

// The twelve properties the summary keeps, in its order.
enum class SummaryProperty {
    kTrajectory,
    kBox,
    kBackfaceCull,
    kAllEdges,
    kVertexTicks,
    kVertexColors,
    kShadedVertexColors,
    kDisplayLinks,
    kLinkReplacesObject,
    kSeeThrough,
    kIgnoreExtents,
    kFrozenNotGray,
    kCount,
};
constexpr int kSummaryCount = static_cast<int>(SummaryProperty::kCount);

// For each property whether every selected node has it and whether none has.
struct DisplaySummary {
    BOOL allHave[kSummaryCount] = {};
    BOOL noneHave[kSummaryCount] = {};

    BOOL All(SummaryProperty p) const { return allHave[static_cast<int>(p)]; }
    BOOL None(SummaryProperty p) const { return noneHave[static_cast<int>(p)]; }
};

// Whether the node has the property (the trajectory: either trajectory bit).
bool NodeHasSummaryProperty(INode* node, SummaryProperty property);
// The summary of a non-empty node table.
DisplaySummary SummarizeNodes(const Tab<INode*>& nodes);
// The check state a three-state box shows: unchecked when none have it,
// checked when all have it, else indeterminate; inverted boxes the other
// way round.
int SummaryCheckState(const DisplaySummary& summary, SummaryProperty property, bool inverted);

class DisplayTask : public DisplayTaskInterface, public ReferenceMaker {
  public:
    explicit DisplayTask(HWND parent);
    ~DisplayTask() override;

    // ---- task operations ----
    void TaskMove(int x, int y, int width, int height) override;
    void TaskShow() override;
    void TaskHide() override;
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    void TaskReset() override;
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override;
    void TaskRefresh() override;

    // ---- reference part: the two selection sets ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- controls ----
    void UpdateControls();
    void UpdateHeader();
    void RefreshIfActive();
    void SetPickButtonState(int id, BOOL pressed);
    void FillFilterList();
    // As if the control had been used (the display floater, menu commands).
    void SendCommand(int id, int code, HWND control);

    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // For tests and the services.
    bool IsActive() const { return m_active; }
    const DisplaySummary& Summary() const { return m_summary; }
    HWND Page(int index) const { return index >= 0 && index < display_ids::kPageCount ? m_pages[index] : nullptr; }
    HWND Header() const { return m_header; }
    // The page holding control `id`; null when no page has it.
    HWND PageOfControl(int id) const;

  private:
    void AppendPages();
    void SetUpPageControls();
    void ReleasePageControls();
    void Activate();
    void Deactivate();
    void UpdateSummaryBoxes();
    void UpdateEnabling(bool anySelected);
    void OnCommand(HWND dialog, int id, int code, HWND control);
    bool OnButton(int id, int code);
    bool OnPropertyBox(int id);
    bool OnCategoryControl(HWND dialog, int id);
    bool OnColorRadio(HWND dialog, int id);
    void OnNameChanged();
    void OnSwatchClick();
    void DrawSwatch(const DRAWITEMSTRUCT& item);
    void FocusMainWindow();

    HWND m_window = nullptr;
    HWND m_header = nullptr;
    HWND m_pages[display_ids::kPageCount] = {};
    ICustEdit* m_nameEdit = nullptr;
    ICustButton* m_hideByHit = nullptr;
    ICustButton* m_freezeByHit = nullptr;
    ICustButton* m_unfreezeByHit = nullptr;
    bool m_active = false;
    DisplaySummary m_summary;
    RefTargetHandle m_selection = nullptr;
    RefTargetHandle m_secondSelection = nullptr;
    // Control id -> the page and the control PageOfControl found.
    mutable std::map<int, std::pair<HWND, HWND>> m_controlPages;
};

INT_PTR CALLBACK DisplayTaskDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Display task of the current frame, made if it was not; null without
// a frame.
DisplayTask* TheDisplayTask();
// The Display task if the current frame made it already, else null.
DisplayTask* DisplayTaskIfMade();
// An update of the Display task's controls before the task is made: the
// floater's, and the selection's summary that the task's boxes show once
// it is made, if the selection is empty then.
void UpdateDisplayWithoutTask();
// That summary, for the task being made; it starts over afterwards.
DisplaySummary TakeSummaryWithoutTask();

// The scene's display-colour bits (1: wireframe in the material's colour,
// 2: shaded in the material's colour), changed as undo objects of the
// undo manager.
void SetDisplayColorBit(int bit, BOOL on);
BOOL GetDisplayColorBit(int bit);
// The "Hide Frozen Objects" switch: frozen nodes are drawn and hit as
// hidden while it is on.
void SetDisplayTaskHideFrozen(BOOL on);
BOOL GetDisplayTaskHideFrozen();
