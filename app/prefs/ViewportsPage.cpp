// The viewports page: view navigation steps, ghosting, the transform gizmo,
// display switches and the graphics driver.  Nearly every value belongs to
// the viewports, the command modes or the mesh display; the page keeps
// copies while it is open and hands them over at apply, writing the
// "Performance" keys their owners leave to it.
#include <app/prefs/PrefsPages.h>

#include <app/Application.h>
#include <app/Preferences.h>
#include <app/resource.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/TabbedDialog.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <scene/LightRefs.h>
#include <scene/LinkDisplay.h>

#include <modes/ClickProcs.h>
#include <modes/ViewNavigation.h>
#include <viewport/RenderRegionRects.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/services/UnitChoices.h>
#include <pravel/ConfigManager.h>
#include <vertane/MeshDisplay.h>

#include <string>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace viewportspage {
namespace {

enum ViewportsControl {
    kZoomOrthoCheck = 1000,
    kZoomPerspCheck = 1001,
    kVisEdgeCheck = 1022,
    kMoveType1Radio = 1023,
    kMoveType2Radio = 1024,
    kZBufferWireCheck = 1105,
    kSensitivityEdit = 1111,
    kRotationStepEdit = 1112,
    kSnapAngleEdit = 1113,
    kNudgeEdit = 1117,
    kNonScaleEdit = 1118,
    kGhostFramesEdit = 1119,
    kGhostIncrEdit = 1120,
    kChooseDriverButton = 1122,
    kBufferCachingCheck = 1130,
    kLightAttenCheck = 1140,
    kSensitivitySpinner = 1144,
    kRotationStepSpinner = 1145,
    kSnapAngleSpinner = 1146,
    kNudgeSpinner = 1150,
    kNonScaleSpinner = 1151,
    kGhostFramesSpinner = 1152,
    kGhostIncrSpinner = 1153,
    kBkgOnPlayCheck = 1154,
    kSafeFrameCheck = 1163,
    kAutoDPlanesCheck = 1164,
    kDriverName = 1187,
    // The three ghost radios must keep consecutive ids in this order: Show and OtherMessage turn
    // an id into a ghost type, and back, by its offset from this one.
    kGhostBeforeRadio = 1190,
    kGhostAfterRadio = 1191,
    kGhostBothRadio = 1192,
    kGhostWireCheck = 1193,
    kEnvFilterCheck = 1203,
    kEnvLowResCheck = 1214,
    kConfigureDriverButton = 1215,
    kGhostNumbersCheck = 1227,
    kBackcullCheck = 1229,
    kMiddlePanRadio = 1231,
    kMiddleStrokeRadio = 1232,
    kVertexDotsCheck = 1237,
    kGizmoOnCheck = 1240,
    kDotTicksRadio = 1243,
    kDotDotsRadio = 1244,
    kWorldAxisCheck = 1255,
    kGizmoSizeEdit = 1261,
    kGizmoSizeSpinner = 1262,
    kGizmoLabelsCheck = 1263,
    kGizmoCenterCheck = 1264,
    kGizmoPlanesCheck = 1265,
    kRightClickCheck = 1266,
};

constexpr int kPerformanceSectionString = 20167;
constexpr int kNudgeKeyString = 20438;
constexpr int kZoomAboutMouseKeyString = 20479;
constexpr int kDriverChangedString = 21079;
constexpr int kDriverSectionString = 20166;
constexpr int kColorBufferCapability = 3;
constexpr int kConfigureCapability = 7;
constexpr int kMiddlePan = 1;
constexpr int kMiddleStroke = 2;
constexpr int kDriverNameMax = 256;

// The page's working copy. ReadCurrent fills it from the owners at set-up, Show puts it into the
// controls, ReadBack takes the edits out again and Apply hands it to the owners.
struct ViewportsValues {
    float sensitivity = 0.0f; // shown positive; the mouse speed is its negative
    float nudge = 0.0f;
    float nonScaleSize = 0.0f;
    float rotationStep = 0.0f;
    float snapAngle = 0.0f;
    int ghostFrames = 1;
    int ghostIncrement = 1;
    // 1, 2 or 3, for the before, after and both radios; Show computes a control id from it, so a
    // value outside that range would name a control that is not one of the three.
    int ghostType = 1;
    BOOL ghostWire = FALSE;
    int gizmoSize = 1;
    BOOL gizmoOn = FALSE;
    BOOL gizmoLabels = FALSE;
    BOOL gizmoCenter = FALSE;
    BOOL gizmoPlanes = FALSE;
    BOOL ghostNumbers = FALSE;
    BOOL backcull = FALSE;
    BOOL worldAxis = FALSE;
    BOOL vertexDots = FALSE;
    // 0 for ticks, 1 for dots.
    int vertexDotType = 0;
    BOOL visEdge = TRUE;
    BOOL zoomOrtho = FALSE;
    BOOL zoomPersp = FALSE;
    // 1 or 2, for the first or second move type radio.
    int moveModeType = 1;
    int middleMouse = kMiddlePan;
    BOOL zbufferWire = FALSE;
    BOOL bufferCaching = FALSE;
    BOOL autoDPlanes = FALSE;
    BOOL safeFrame = FALSE;
    BOOL bkgOnPlay = FALSE;
    BOOL envFilter = FALSE;
    BOOL envLowRes = FALSE;
    BOOL rightClick = FALSE;
    BOOL lightAtten = FALSE;
};

// Static, so values outlive a run of the dialog. Set-up refreshes them each time, apart from the
// ghosting numbers when there is no view panel ghosting to ask.
ViewportsValues s_values;

struct CheckRow {
    int control;
    BOOL ViewportsValues::*value;
};

// Show and ReadBack walk this table, while ReadCurrent and Apply name each field by hand. A new
// check box therefore needs a row here and a line in each of those two.
const CheckRow kChecks[] = {
    {kGhostWireCheck, &ViewportsValues::ghostWire},     {kGizmoOnCheck, &ViewportsValues::gizmoOn},
    {kGizmoLabelsCheck, &ViewportsValues::gizmoLabels}, {kGizmoCenterCheck, &ViewportsValues::gizmoCenter},
    {kGizmoPlanesCheck, &ViewportsValues::gizmoPlanes}, {kGhostNumbersCheck, &ViewportsValues::ghostNumbers},
    {kBackcullCheck, &ViewportsValues::backcull},       {kWorldAxisCheck, &ViewportsValues::worldAxis},
    {kVertexDotsCheck, &ViewportsValues::vertexDots},   {kVisEdgeCheck, &ViewportsValues::visEdge},
    {kZoomOrthoCheck, &ViewportsValues::zoomOrtho},     {kZoomPerspCheck, &ViewportsValues::zoomPersp},
    {kZBufferWireCheck, &ViewportsValues::zbufferWire}, {kBufferCachingCheck, &ViewportsValues::bufferCaching},
    {kAutoDPlanesCheck, &ViewportsValues::autoDPlanes}, {kSafeFrameCheck, &ViewportsValues::safeFrame},
    {kBkgOnPlayCheck, &ViewportsValues::bkgOnPlay},     {kEnvFilterCheck, &ViewportsValues::envFilter},
    {kEnvLowResCheck, &ViewportsValues::envLowRes},     {kRightClickCheck, &ViewportsValues::rightClick},
    {kLightAttenCheck, &ViewportsValues::lightAtten},
};

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

// The graphics window of the first viewport stands for the driver: every
// viewport's window comes from the same one.
GraphicsWindow* DriverWindow()
{
    // Null while there are no viewports, or when the first has no graphics window; both callers
    // test for it.
    Viewport* vp = GetNumViewports() > 0 ? GetLayoutViewport(0) : nullptr;
    return vp ? vp->gw : nullptr;
}

int DriverSupports(int capability)
{
    GraphicsWindow* gw = DriverWindow();
    // Without a window the answer is 0, so ShowDriver greys out whatever depends on the
    // capability.
    return gw ? gw->querySupport(capability) : 0;
}

std::string DriverName()
{
    ConfigManager* config = getCfgMgr();
    // Moves the config manager's current section, which is shared state: code that writes keys
    // after calling this must select its own section again.
    config->setSection(ResString(kDriverSectionString));
    char name[kDriverNameMax] = "";
    config->getString("GFXType", name, sizeof name);
    return name;
}

// Copies every value from its owner into the working copy and touches no control; Show does that
// afterwards.
void ReadCurrent()
{
    ViewportsValues& v = s_values;
    // The mouse speed is kept negative and shown positive: a speed of -50 appears as 50, and Apply
    // negates it again on the way out.
    v.sensitivity = -GetPerspMouseSpeed();
    v.nudge = GetGridNudgeDistance();
    v.nonScaleSize = GetNonScaleObjSize();
    v.rotationStep = GetRotationIncrement();
    v.snapAngle = GetNavigationPreferences().vptSnapAngle;
    // With no ghosting object the three numbers keep what they held, at first the defaults of 1.
    if (const ViewPanelGhosting* ghosting = GetViewPanelGhosting()) {
        v.ghostFrames = ghosting->ghostFrames;
        v.ghostIncrement = ghosting->ghostStep;
        // Only the three kinds the radio buttons name.
        v.ghostType = ghosting->ghostBits >= 1 && ghosting->ghostBits <= 3 ? ghosting->ghostBits : 1;
    }
    v.ghostWire = GetGhostInWireframe();
    v.gizmoSize = GetTransformGizmoSize();
    v.gizmoOn = GetTransformGizmoPref();
    v.gizmoLabels = GetTransformGizmoLabels();
    v.gizmoCenter = GetTransformGizmoCenter();
    v.gizmoPlanes = GetTransformGizmoPlanes();
    v.ghostNumbers = GetPreference(Preference::GhostFrameNumbers);
    v.backcull = GetPreference(Preference::BackcullOnCreate);
    v.worldAxis = GetPreference(Preference::ShowWorldAxis);
    v.vertexDots = getUseVertexDots();
    v.vertexDotType = getVertexDotType();
    v.visEdge = getUseVisEdge();
    v.zoomOrtho = GetNavigationPreferences().zoomAboutMouse;
    v.zoomPersp = GetNavigationPreferences().zoomAboutMousePersp;
    v.moveModeType = GetMoveModeType();
    v.middleMouse = GetMiddleMouseMode();
    v.zbufferWire = GetZBufferWireframe();
    v.bufferCaching = GetViewportBufferCaching();
    v.autoDPlanes = GetAutoDPlanes();
    v.safeFrame = GetSafeFrameMask();
    v.bkgOnPlay = GetBkgUpdateOnPlay();
    v.envFilter = GetBkgEnvFilter();
    v.envLowRes = GetBkgEnvLowRes();
    v.rightClick = GetRightClickSelectedOnlySwitch();
    v.lightAtten = GetViewportLightAttenuation();
}

// Starts the spinner at its minimum merely to have a value within range; Show sets the real one.
// The edit field is linked here with the type the caller asks for, which is how the nudge and
// non-scaling size fields get EDITTYPE_UNIVERSE while the others stay plain floats.
void SetUpFloat(HWND page, int spinner, int edit, float min, float max, float scale, int editType)
{
    ISpinnerControl* control = SetupFloatSpinner(page, spinner, edit, min, max, min, scale);
    if (control)
        control->LinkToEdit(GetDlgItem(page, edit), editType);
    ReleaseISpinner(control);
}

// The name is read afresh from the configuration, but the capabilities come from the window the
// first viewport has now. Runs on every show and again after the driver choice.
void ShowDriver(HWND page)
{
    SetDlgItemTextA(page, kDriverName, DriverName().c_str());
    // Changes only whether the box can be clicked; its check mark stays, so ReadBack still picks
    // up the value while it is greyed.
    EnableWindow(GetDlgItem(page, kBufferCachingCheck), DriverSupports(kColorBufferCapability) != 0);
    EnableWindow(GetDlgItem(page, kConfigureDriverButton), DriverSupports(kConfigureCapability) != 0);
}

// Prepares the spinners with their limits and then loads the working copy. The controls show no
// real values until Show has run, which the page protocol does right after set-up.
void SetUp(HWND page)
{
    SetUpFloat(page, kSensitivitySpinner, kSensitivityEdit, 1.0f, 2000.0f, 1.0f, EDITTYPE_FLOAT);
    SetUpFloat(page, kNudgeSpinner, kNudgeEdit, 0.0f, 99999.0f, 1.0f, EDITTYPE_UNIVERSE);
    SetUpFloat(page, kNonScaleSpinner, kNonScaleEdit, 0.0f, 200.0f, 0.01f, EDITTYPE_UNIVERSE);
    SetUpFloat(page, kRotationStepSpinner, kRotationStepEdit, 0.001f, 1e9f, 0.0001f, EDITTYPE_FLOAT);
    SetUpFloat(page, kSnapAngleSpinner, kSnapAngleEdit, 0.001f, 180.0f, 0.1f, EDITTYPE_FLOAT);
    ReleaseISpinner(SetupIntSpinner(page, kGhostFramesSpinner, kGhostFramesEdit, 1, 2000, 1));
    ReleaseISpinner(SetupIntSpinner(page, kGhostIncrSpinner, kGhostIncrEdit, 1, 2000, 1));
    ReleaseISpinner(SetupIntSpinner(page, kGizmoSizeSpinner, kGizmoSizeEdit, 1, 100, 1));
    ReadCurrent();
}

void Show(HWND page)
{
    const ViewportsValues& v = s_values;
    SetSpinner(page, kSensitivitySpinner, v.sensitivity);
    SetSpinner(page, kNudgeSpinner, v.nudge);
    SetSpinner(page, kNonScaleSpinner, v.nonScaleSize);
    SetSpinner(page, kRotationStepSpinner, v.rotationStep);
    SetSpinner(page, kSnapAngleSpinner, v.snapAngle);
    SetSpinner(page, kGhostFramesSpinner, v.ghostFrames);
    SetSpinner(page, kGhostIncrSpinner, v.ghostIncrement);
    SetSpinner(page, kGizmoSizeSpinner, v.gizmoSize);
    for (const CheckRow& row : kChecks)
        CheckBox(page, row.control, v.*row.value);
    // Type 3 gives 1190 + 3 - 1 = 1192, the last radio of the group.
    CheckRadioButton(page, kGhostBeforeRadio, kGhostBothRadio, kGhostBeforeRadio + v.ghostType - 1);
    CheckRadioButton(page, kDotTicksRadio, kDotDotsRadio, v.vertexDotType ? kDotDotsRadio : kDotTicksRadio);
    // Any type other than 1 shows as the second radio, and ReadBack then turns it into 2.
    CheckRadioButton(page, kMoveType1Radio, kMoveType2Radio, v.moveModeType == 1 ? kMoveType1Radio : kMoveType2Radio);
    CheckRadioButton(page, kMiddlePanRadio, kMiddleStrokeRadio,
                     v.middleMouse == kMiddlePan ? kMiddlePanRadio : kMiddleStrokeRadio);
    ShowDriver(page);
}

// Overwrites the working copy with what the controls hold. The ghost type is not read here,
// because OtherMessage stores it at the moment a radio is clicked.
void ReadBack(HWND page)
{
    ViewportsValues& v = s_values;
    v.sensitivity = SpinnerFloat(page, kSensitivitySpinner);
    v.nudge = SpinnerFloat(page, kNudgeSpinner);
    v.nonScaleSize = SpinnerFloat(page, kNonScaleSpinner);
    v.rotationStep = SpinnerFloat(page, kRotationStepSpinner);
    v.snapAngle = SpinnerFloat(page, kSnapAngleSpinner);
    v.ghostFrames = SpinnerInt(page, kGhostFramesSpinner);
    v.ghostIncrement = SpinnerInt(page, kGhostIncrSpinner);
    v.gizmoSize = SpinnerInt(page, kGizmoSizeSpinner);
    for (const CheckRow& row : kChecks)
        v.*row.value = IsChecked(page, row.control);
    v.vertexDotType = IsChecked(page, kDotDotsRadio) ? 1 : 0;
    v.moveModeType = IsChecked(page, kMoveType1Radio) ? 1 : 2;
    v.middleMouse = IsChecked(page, kMiddlePanRadio) ? kMiddlePan : kMiddleStroke;
}

// Works from the working copy alone and never looks at the controls, so edits count only once
// ReadBack has run.
void Apply(HWND)
{
    const ViewportsValues& v = s_values;
    ConfigManager* config = getCfgMgr();
    // Lives to the end of the function and so spans all the keys written below, including those
    // after the calls to other owners.
    ConfigBatch batch(*config);
    const char* section = ResString(kPerformanceSectionString);
    // Passes the texture sizes of the current driver window on to the viewport settings; skipped
    // when there is no window to ask.
    if (GraphicsWindow* gw = DriverWindow()) {
        SetViewportTexSize(gw->getTextureSize());
        SetViewportTexFromBitmapSize(gw->getTextureFromBitmapSize());
    }
    config->setSection(section);
    config->putFloat(ResString(kNudgeKeyString), v.nudge);
    SetGridNudgeDistance(v.nudge);
    SetPerspMouseSpeed(-v.sensitivity);
    // The section is selected again after calls into the owners, here and further down, because
    // the current section is shared and a setter may have moved it. Without this a key could land
    // in another section.
    config->setSection(section);
    config->putFloat("PerspMouseSens", -v.sensitivity);
    // The first argument picks the kind of view: 0 for orthographic, 1 for perspective. Each kind
    // has its own key.
    SetZoomAboutMouse(0, v.zoomOrtho);
    config->putInt(ResString(kZoomAboutMouseKeyString), v.zoomOrtho);
    SetZoomAboutMouse(1, v.zoomPersp);
    config->putInt("ZoomAboutMousePersp", v.zoomPersp);
    // The box shows the mesh display's method; what it shows is what applies.
    setUseVisEdge(v.visEdge);
    config->putInt("VisEdgeMethod", v.visEdge);
    SetMoveModeType(v.moveModeType);
    config->putInt("MoveModeType", v.moveModeType);

    SetZBufferWireframe(v.zbufferWire);
    SetViewportBufferCaching(v.bufferCaching);
    SetAutoDPlanes(v.autoDPlanes);
    SetSafeFrameMask(v.safeFrame);
    SetBkgUpdateOnPlay(v.bkgOnPlay);
    SetBkgEnvFilter(v.envFilter);
    SetBkgEnvLowRes(v.envLowRes);
    SetRightClickSelectedOnly(v.rightClick);

    // Both sides are reduced to true or false first, so a stored 1 and another nonzero value do
    // not count as a change. Only a real change resets the scene's light list, switches the
    // attenuation and writes the key.
    if ((v.lightAtten != FALSE) != (GetViewportLightAttenuation() != 0)) {
        ResetSceneLightList();
        SetViewportLightAttenuation(v.lightAtten);
        config->setSection(section);
        config->putInt("VptLightAtten", v.lightAtten);
    }

    config->setSection(section);
    config->putFloat("NonScaleObjSize", v.nonScaleSize);
    SetNonScaleObjSize(v.nonScaleSize);
    SetVptSnapAngle(v.snapAngle);
    SetRotationIncrement(v.rotationStep);

    setUseVertexDots(v.vertexDots);
    setVertexDotType(v.vertexDotType);
    config->setSection(section);
    config->putInt("VertexDots", v.vertexDots);
    config->putInt("VertexDotType", v.vertexDotType);
    // Without a ghosting object only this hand-over is skipped; the four ghost keys below are
    // written in either case.
    if (ViewPanelGhosting* ghosting = GetViewPanelGhosting()) {
        ghosting->ghostFrames = v.ghostFrames;
        ghosting->ghostStep = v.ghostIncrement;
        ghosting->ghostBits = v.ghostType;
    }
    SetGhostInWireframe(v.ghostWire);
    config->putInt("GhostFrames", v.ghostFrames);
    config->putInt("GhostIncr", v.ghostIncrement);
    config->putInt("GhostWire", v.ghostWire);
    config->putInt("GhostType", v.ghostType);

    SetPreference(Preference::GhostFrameNumbers, v.ghostNumbers);
    SetPreference(Preference::BackcullOnCreate, v.backcull);
    SetPreference(Preference::ShowWorldAxis, v.worldAxis);
    SetPreference(Preference::TransformGizmo, v.gizmoOn);
    SetTransformGizmoSize(v.gizmoSize);
    SetTransformGizmoCenter(v.gizmoCenter);
    SetTransformGizmoLabels(v.gizmoLabels);
    SetTransformGizmoPlanes(v.gizmoPlanes);
    SetMiddleMouseMode(v.middleMouse);
}

void ChooseDriver(HWND page)
{
    if (SetupGraphicsDriver(page, 1))
        ModalMessageBoxA(page, ResString(kDriverChangedString), AppString(IDS_PRODUCT_NAME),
                         MB_OK | MB_ICONINFORMATION);
    // Refreshed whether or not the driver was changed, so the name and the greyed controls match
    // the present state.
    ShowDriver(page);
}

// Gets the messages that are not steps of the page protocol. It answers TRUE for the commands it
// handles and FALSE for everything else, which leaves those to the default handling.
INT_PTR OtherMessage(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case kGhostBeforeRadio:
    case kGhostAfterRadio:
    case kGhostBothRadio:
        CheckRadioButton(page, kGhostBeforeRadio, kGhostBothRadio, LOWORD(wParam));
        // The after radio gives 1191 - 1190 + 1 = 2. Storing it here is what carries the choice to
        // Apply.
        s_values.ghostType = LOWORD(wParam) - kGhostBeforeRadio + 1;
        return TRUE;
    case kChooseDriverButton:
        ChooseDriver(page);
        return TRUE;
    default:
        return FALSE;
    }
}

const PageSteps kSteps = {SetUp, Show, ReadBack, Apply, OtherMessage};

} // namespace
} // namespace viewportspage

INT_PTR CALLBACK ViewportsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(viewportspage::kSteps, page, msg, wParam, lParam);
}

} // namespace prefs
