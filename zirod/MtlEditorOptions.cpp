/*
 * Lets the user edit the material editor's display options in a modal dialog and keeps them in the
 * program's configuration. ZirodLoadOptions fills the editor's ZirodOptions from the stored keys.
 * MtlEditorSaveOptions copies that struct and runs the dialog, whose handlers write straight into
 * the live struct; afterwards it either stores the keys that changed or puts the copy back. The
 * dialog's controls and its pending zoom level sit in a separate struct, reached through
 * s_dialogState while the dialog runs. The ambient colour can be locked to the scene's
 * environment, and colour changes then travel both ways.
 */
#include <zirod/MtlEditorOptions.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/ZirodIds.h>

#include <scene/SceneServices.h>
#include <services/BitmapFileChooser.h>
#include <services/FileServices.h>
#include <services/RenderServices.h>

#include <aidra/HelpSys.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/Render.h>
#include <pixmor/BitmapInfo.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kOptionsModule = 1;
constexpr int kOptionsDialog = 333;
constexpr int kHelpTopic = 10002;

// The section and the keys whose names are strings of the default module.
constexpr int kIdsSection = 10074;
constexpr int kIdsSamplingKey = 10124;
constexpr int kIdsQuarterKey = 10125;
constexpr int kIdsAmbientLevelKey = 10126;
constexpr int kIdsBackgroundKey = 10127;
constexpr int kIdsRendererKey = 10128;
constexpr int kIdsAmbientTitle = 10045;
constexpr int kIdsLight1Title = 10292;
constexpr int kIdsLight2Title = 10293;
constexpr int kIdsBackgroundChooserTitle = 10322;

constexpr const char* kOptionsPlaceSection = "MtlEditorPosition";
constexpr const char* kDialogPlaceKey = "OptionsWindow";
// Counts the terminating zero: both file choosers cut a path to 511 characters, so that ReadPath
// can take it back whole.
constexpr int kPathBuffer = 512;

// Controls of dialog 333.
constexpr int kResetAmbient = 3;
constexpr int kResetBackground = 4;
constexpr int kResetMapScale = 5;
constexpr int kResetLight1 = 6;
constexpr int kResetLight2 = 7;
constexpr int kApply = 10;
constexpr int kLockButton = 1049;
constexpr int kBackgroundEdit = 1051;
constexpr int kBackgroundSpin = 1052;
constexpr int kMapScaleEdit = 1053;
constexpr int kMapScaleSpin = 1054;
constexpr int kLight1MultEdit = 1057;
constexpr int kLight1MultSpin = 1058;
constexpr int kLight2MultEdit = 1059;
constexpr int kLight2MultSpin = 1060;
constexpr int kSamplingCheck = 1153;
constexpr int kQuarterCheck = 1154;
constexpr int kSimpleMultiCheck = 1155;
constexpr int kManualUpdateCheck = 1156;
constexpr int kActiveOnlyCheck = 1157;
constexpr int kMaps2DCheck = 1158;
constexpr int kDontAnimateCheck = 1159;
constexpr int kRenderActiveOnlyCheck = 1161;
// The renderer buttons have consecutive ids and sampleRenderer is the offset from the first: 1173
// gives 0, 1174 gives 1, 1175 gives 2. InitDialog and OnCommand both rely on this order.
constexpr int kQuickRendererRadio = 1173;
constexpr int kCurrentRendererRadio = 1175;
constexpr int kUseCustomBackgroundCheck = 1192;
constexpr int kCustomBackgroundButton = 1193;
constexpr int kSampleObjectButton = 1195;
// The zoom buttons work the same way, 1196 to 1198 standing for levels 0 to 2.
constexpr int kZoomFirstRadio = 1196;
constexpr int kZoomLastRadio = 1198;
constexpr int kLoadCamLightsCheck = 1408;
constexpr int kLight1Swatch = 1409;
constexpr int kLight2Swatch = 1410;
constexpr int kAmbientSwatch = 1411;
constexpr int kRendererName = 1413;

// The views' redraw after the environment's ambient changed.
constexpr int kRedrawAmbient = 8;

constexpr float kDefaultBackgroundLevel = 0.2f;
constexpr float kDefaultMapScale = 100.0f;
constexpr float kMinMapScale = 1.0f;
constexpr float kMaxMapScale = 100000.0f;
constexpr float kMaxLightMult = 10.0f;

constexpr int kQuickRenderer = 0;
constexpr int kDefaultRenderer = 1;
constexpr int kCurrentRenderer = 2;

MtlEditor* OptionsEditor()
{
    return GetTheMtlEditor();
}

std::string DefaultString(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// One int option and its key: a literal name, or the string that names it.
struct IntOption {
    // KeyName uses this name when it is not null and otherwise looks up keyString, so an entry
    // fills in one of the two and leaves the other null or 0.
    const char* key;
    int keyString;
    // A pointer to member lets a single loop in ZirodLoadOptions fill a different field for each
    // entry.
    int ZirodOptions::*field;
};

// The int keys read at start-up, named or by string id.  "LockAmbient" is
// not among them: the lock starts on in every run.
const IntOption kIntOptions[] = {
    {"ManualUpdate", 0, &ZirodOptions::manualUpdate},
    {"DontAnimate", 0, &ZirodOptions::dontAnimate},
    {"UpdActiveOnly", 0, &ZirodOptions::updActiveOnly},
    {"RenderActiveOnly", 0, &ZirodOptions::renderActiveOnly},
    {"2DMapDisplay", 0, &ZirodOptions::mapDisplay2D},
    {nullptr, kIdsSamplingKey, &ZirodOptions::sampling},
    {nullptr, kIdsQuarterKey, &ZirodOptions::quarterAfterInterrupt},
    {"SimpleMultiMtlDisplay", 0, &ZirodOptions::simpleMultiMtlDisplay},
    {"UseCustBG", 0, &ZirodOptions::useCustomBackground},
    {nullptr, kIdsRendererKey, &ZirodOptions::sampleRenderer},
    {"LoadSampleCamLts", 0, &ZirodOptions::loadSampleCamLights},
};

std::string KeyName(const char* key, int keyString)
{
    return key ? key : DefaultString(keyString);
}

// Succeeds only when the key holds exactly three numbers; otherwise the caller's colour stays as
// it was. Each component is clamped, so a stored 1.5, -0.2, 0.5 is read as 1, 0, 0.5.
bool ReadColor(ConfigManager* ini, const char* key, Color& colour)
{
    float values[3] = {};
    int count = 3;
    if (!ini->getFloatArray(key, values, &count, 3) || count != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        colour[i] = std::max(0.0f, std::min(1.0f, values[i]));
    return true;
}

void WriteColor(ConfigManager* ini, const char* key, const Color& colour)
{
    const float values[3] = {colour.r, colour.g, colour.b};
    ini->putFloatArray(key, values, 3);
}

// A missing key leaves the value untouched, which keeps the default; a stored one is forced into
// the range. With limits 0 and 10, a stored 25 becomes 10.
void ReadFloat(ConfigManager* ini, const std::string& key, float& value, float low, float high)
{
    float read = value;
    if (ini->getFloat(key.c_str(), &read))
        value = std::max(low, std::min(high, read));
}

void ReadPath(ConfigManager* ini, const char* key, std::string& value)
{
    char buffer[kPathBuffer] = {};
    if (ini->getString(key, buffer, kPathBuffer))
        value = buffer;
}

Color EnvironmentAmbient()
{
    // The call needs an interval to report how long the colour holds. It is dropped here, so the
    // result counts for the editor's current time only and has to be asked for again later.
    Interval valid = FOREVER;
    return Color(GetEnvironmentAmbient(OptionsEditor()->CurrentTime(), valid));
}

void SetSceneAmbient(const Color& colour)
{
    SetEnvironmentAmbient(OptionsEditor()->CurrentTime(), colour);
}

// What the dialog keeps besides the editor's own fields.
struct OptionsDialogState {
    // The control pointers are null until InitDialog fetches them and again after ReleaseControls.
    // SetAmbient and OnReset test for null before touching a control.
    ISpinnerControl* background = nullptr;
    ISpinnerControl* mapScale = nullptr;
    ISpinnerControl* mult1 = nullptr;
    ISpinnerControl* mult2 = nullptr;
    IColorSwatch* ambient = nullptr;
    IColorSwatch* light1 = nullptr;
    IColorSwatch* light2 = nullptr;
    ICustButton* lock = nullptr;
    // The zoom is no member of ZirodOptions, so the dialog only notes the choice here.
    // WriteChangedOptions carries it out after OK, and on cancel it vanishes with this struct.
    int zoomLevel = 0;
    // Remembers that Apply has already rendered the slots with settings not yet confirmed, so that
    // a cancel renders them again with the old ones.
    bool applied = false;
};

// Points at a local of the running MtlEditorSaveOptions, which sets it before the dialog is
// created and puts the previous value back at the end. InitDialog and ReleaseControls use it
// without a null test.
OptionsDialogState* s_dialogState = nullptr;

// The slots are rendered again, the visible ones at once.
void RebuildSlots()
{
    OptionsEditor()->MtlEditorRebuildSample();
    if (HWND area = ZirodSlotArea())
        InvalidateRect(area, nullptr, FALSE);
}

// Returns a pointer into the string it was given, so the string must outlive its use. In
// "C:\maps\sky.tga" the last separator is at index 7 and the result starts at index 8, "sky.tga";
// a path without a separator is returned whole.
const char* FilePart(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/:");
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

void ShowFileName(HWND dialog, int id, const std::string& path)
{
    SetDlgItemTextA(dialog, id, path.empty() ? "None" : FilePart(path));
}

void PlaceDialog(HWND dialog)
{
    ConfigManager* ini = getCfgMgr();
    int place[4] = {};
    int count = 4;
    if (ini) {
        ini->setSection(kOptionsPlaceSection);
        if (ini->getIntArray(kDialogPlaceKey, place, &count, 4) && count == 4) {
            // Only the saved corner is used. SWP_NOSIZE makes Windows ignore the zero width and
            // height, so the dialog keeps the size it was created with.
            SetWindowPos(dialog, nullptr, place[0], place[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
}

void SaveDialogPlace(HWND dialog)
{
    ConfigManager* ini = getCfgMgr();
    RECT rect = {};
    if (!ini || !GetWindowRect(dialog, &rect))
        return;
    // Kept as left, top, width, height: a window from (100, 80) to (500, 600) is stored as 100,
    // 80, 400, 520. PlaceDialog accepts the entry only with all four numbers.
    const int place[4] = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    ini->setSection(kOptionsPlaceSection);
    ini->putIntArray(kDialogPlaceKey, place, 4);
}

void CheckBox(HWND dialog, int id, int on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Fills the controls from the live options. The zoom level comes from the dialog state instead,
// which MtlEditorSaveOptions has to set beforehand.
void InitDialog(HWND dialog)
{
    OptionsDialogState& state = *s_dialogState;
    MtlEditor* editor = OptionsEditor();
    ZirodOptions& o = editor->Options();
    PlaceDialog(dialog);
    state.background =
        SetupFloatSpinner(dialog, kBackgroundSpin, kBackgroundEdit, 0.0f, 1.0f, o.backgroundLevel, 0.001f);
    state.mapScale =
        SetupFloatSpinner(dialog, kMapScaleSpin, kMapScaleEdit, kMinMapScale, kMaxMapScale, o.mapScale3D, 1.0f);
    state.mult1 = SetupFloatSpinner(dialog, kLight1MultSpin, kLight1MultEdit, 0.0f, kMaxLightMult, o.lightMult1, 0.1f);
    state.mult2 = SetupFloatSpinner(dialog, kLight2MultSpin, kLight2MultEdit, 0.0f, kMaxLightMult, o.lightMult2, 0.1f);
    // While the lock is on, the scene's colour replaces the editor's own. This has to come before
    // the swatch is made from o.ambient, or the swatch would show the old colour.
    if (o.lockAmbient)
        o.ambient = EnvironmentAmbient();
    state.ambient =
        GetIColorSwatch(GetDlgItem(dialog, kAmbientSwatch), o.ambient.ToRGB(), DefaultString(kIdsAmbientTitle).c_str());
    state.light1 = GetIColorSwatch(GetDlgItem(dialog, kLight1Swatch), o.lightColor1.ToRGB(),
                                   DefaultString(kIdsLight1Title).c_str());
    state.light2 = GetIColorSwatch(GetDlgItem(dialog, kLight2Swatch), o.lightColor2.ToRGB(),
                                   DefaultString(kIdsLight2Title).c_str());
    state.lock = GetICustButton(GetDlgItem(dialog, kLockButton));
    if (state.lock) {
        state.lock->SetType(CBT_CHECK);
        state.lock->SetText("L");
        state.lock->SetCheck(o.lockAmbient);
    }
    CheckBox(dialog, kManualUpdateCheck, o.manualUpdate);
    CheckBox(dialog, kDontAnimateCheck, o.dontAnimate);
    CheckBox(dialog, kActiveOnlyCheck, o.updActiveOnly);
    // The active-slot choice is greyed out while animation is off. OnCheckBox repeats this rule
    // when the user changes the animation box.
    EnableWindow(GetDlgItem(dialog, kActiveOnlyCheck), !o.dontAnimate);
    CheckBox(dialog, kRenderActiveOnlyCheck, o.renderActiveOnly);
    CheckBox(dialog, kMaps2DCheck, o.mapDisplay2D);
    CheckBox(dialog, kSamplingCheck, o.sampling);
    CheckBox(dialog, kQuarterCheck, o.quarterAfterInterrupt);
    CheckBox(dialog, kSimpleMultiCheck, o.simpleMultiMtlDisplay);
    CheckBox(dialog, kUseCustomBackgroundCheck, o.useCustomBackground);
    CheckBox(dialog, kLoadCamLightsCheck, o.loadSampleCamLights);
    // The clamp keeps the computed button id inside the group: a value of 7 would give 1180, which
    // is no renderer button, but becomes 2 and selects 1175.
    const int renderer = std::max(kQuickRenderer, std::min(kCurrentRenderer, o.sampleRenderer));
    CheckRadioButton(dialog, kQuickRendererRadio, kCurrentRendererRadio, kQuickRendererRadio + renderer);
    CheckRadioButton(dialog, kZoomFirstRadio, kZoomLastRadio, kZoomFirstRadio + state.zoomLevel);
    ShowFileName(dialog, kCustomBackgroundButton, o.customBackground);
    ShowFileName(dialog, kSampleObjectButton, o.sampleObject);
    CStr rendererName = "None";
    if (Renderer* current = GetRenderServices().GetSceneCurrentRenderer())
        current->GetClassName(rendererName);
    SetDlgItemTextA(dialog, kRendererName, rendererName.data());
    SetFocus(GetDlgItem(dialog, kManualUpdateCheck));
}

void ReleaseControls()
{
    OptionsDialogState& state = *s_dialogState;
    // The lists hold the addresses of the members, so the loops can set the members themselves to
    // null and not just copies of them.
    for (ISpinnerControl** spinner : {&state.background, &state.mapScale, &state.mult1, &state.mult2}) {
        ReleaseISpinner(*spinner);
        *spinner = nullptr;
    }
    for (IColorSwatch** swatch : {&state.ambient, &state.light1, &state.light2}) {
        ReleaseIColorSwatch(*swatch);
        *swatch = nullptr;
    }
    ReleaseICustButton(state.lock);
    state.lock = nullptr;
}

// Keeps the option and its swatch in step, and hands the colour to the scene only when the caller
// asks for it and the lock is on. OnLock passes false because its colour has just come from the
// scene.
void SetAmbient(const Color& colour, bool toScene)
{
    ZirodOptions& o = OptionsEditor()->Options();
    o.ambient = colour;
    if (s_dialogState && s_dialogState->ambient)
        s_dialogState->ambient->SetColor(colour.ToRGB());
    if (toScene && o.lockAmbient)
        SetSceneAmbient(colour);
}

void OnCheckBox(HWND dialog, int id)
{
    ZirodOptions& o = OptionsEditor()->Options();
    // Reduced to 0 or 1, so that NeedsRebuild and WriteChangedOptions can find a change by
    // comparing plain ints.
    const int on = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
    switch (id) {
    case kSamplingCheck:
        o.sampling = on;
        break;
    case kQuarterCheck:
        o.quarterAfterInterrupt = on;
        break;
    case kSimpleMultiCheck:
        o.simpleMultiMtlDisplay = on;
        break;
    case kManualUpdateCheck:
        o.manualUpdate = on;
        break;
    case kActiveOnlyCheck:
        o.updActiveOnly = on;
        break;
    case kMaps2DCheck:
        o.mapDisplay2D = on;
        break;
    case kDontAnimateCheck:
        o.dontAnimate = on;
        EnableWindow(GetDlgItem(dialog, kActiveOnlyCheck), !on);
        break;
    case kRenderActiveOnlyCheck:
        o.renderActiveOnly = on;
        break;
    case kUseCustomBackgroundCheck:
        o.useCustomBackground = on;
        break;
    case kLoadCamLightsCheck:
        o.loadSampleCamLights = on;
        break;
    default:
        break;
    }
}

void ChooseCustomBackground(HWND dialog)
{
    ZirodOptions& o = OptionsEditor()->Options();
    BitmapInfo info;
    info.SetName(o.customBackground.c_str());
    // The options dialog takes no input while the chooser is open. It is enabled again before the
    // result is tested, so a cancelled choice cannot leave it disabled.
    EnableWindow(dialog, FALSE);
    const BOOL chosen = ChooseBitmapInputFile(dialog, info, DefaultString(kIdsBackgroundChooserTitle).c_str());
    EnableWindow(dialog, TRUE);
    if (!chosen)
        return;
    o.customBackground = std::string(info.Name()).substr(0, kPathBuffer - 1);
    ShowFileName(dialog, kCustomBackgroundButton, o.customBackground);
    // Picking a file also switches its use on, in the option and in the check box together. An
    // empty name leaves both as they were.
    if (!o.customBackground.empty()) {
        o.useCustomBackground = 1;
        CheckBox(dialog, kUseCustomBackgroundCheck, 1);
    }
}

void ChooseSampleObject(HWND dialog)
{
    ZirodOptions& o = OptionsEditor()->Options();
    CStr path = o.sampleObject.c_str();
    CStr directory;
    if (!DoMergeFileDialog(path, directory))
        return;
    o.sampleObject = std::string(path.data()).substr(0, kPathBuffer - 1);
    ShowFileName(dialog, kSampleObjectButton, o.sampleObject);
    ZirodSetSampleShapeChoices();
}

// Each case writes the option first and then shows it in the control, so the reset takes effect
// without waiting for a change message from the control.
void OnReset(int id)
{
    OptionsDialogState& state = *s_dialogState;
    ZirodOptions& o = OptionsEditor()->Options();
    switch (id) {
    case kResetAmbient:
        SetAmbient(Color(0.0f, 0.0f, 0.0f), true);
        break;
    case kResetBackground:
        o.backgroundLevel = kDefaultBackgroundLevel;
        if (state.background)
            state.background->SetValue(o.backgroundLevel, FALSE);
        break;
    case kResetMapScale:
        o.mapScale3D = kDefaultMapScale;
        if (state.mapScale)
            state.mapScale->SetValue(o.mapScale3D, FALSE);
        break;
    case kResetLight1:
        o.lightColor1 = Color(1.0f, 1.0f, 1.0f);
        o.lightMult1 = 1.0f;
        if (state.light1)
            state.light1->SetColor(o.lightColor1.ToRGB());
        if (state.mult1)
            state.mult1->SetValue(o.lightMult1, FALSE);
        break;
    case kResetLight2:
        o.lightColor2 = Color(1.0f, 1.0f, 1.0f);
        o.lightMult2 = 1.0f;
        if (state.light2)
            state.light2->SetColor(o.lightColor2.ToRGB());
        if (state.mult2)
            state.mult2->SetValue(o.lightMult2, FALSE);
        break;
    default:
        break;
    }
}

void OnLock()
{
    OptionsDialogState& state = *s_dialogState;
    ZirodOptions& o = OptionsEditor()->Options();
    // Locking takes the scene's colour into the editor rather than pushing the editor's colour
    // out. Unlocking copies nothing: the last colour stays and becomes the editor's own.
    o.lockAmbient = state.lock && state.lock->IsChecked() ? 1 : 0;
    if (o.lockAmbient)
        SetAmbient(EnvironmentAmbient(), false);
}

void OnSpinner(int id)
{
    OptionsDialogState& state = *s_dialogState;
    ZirodOptions& o = OptionsEditor()->Options();
    switch (id) {
    case kBackgroundSpin:
        o.backgroundLevel = state.background->GetFVal();
        break;
    case kMapScaleSpin:
        o.mapScale3D = state.mapScale->GetFVal();
        break;
    case kLight1MultSpin:
        o.lightMult1 = state.mult1->GetFVal();
        break;
    case kLight2MultSpin:
        o.lightMult2 = state.mult2->GetFVal();
        break;
    default:
        break;
    }
}

void OnSwatch(int id)
{
    OptionsDialogState& state = *s_dialogState;
    ZirodOptions& o = OptionsEditor()->Options();
    switch (id) {
    case kAmbientSwatch:
        // The swatch already shows the new colour, so SetAmbient is not needed. With the lock on,
        // the scene changes while the dialog is still open, which is why a cancel in
        // MtlEditorSaveOptions has to set the scene's colour again.
        o.ambient = Color(state.ambient->GetColor());
        if (o.lockAmbient)
            SetSceneAmbient(o.ambient);
        break;
    case kLight1Swatch:
        o.lightColor1 = Color(state.light1->GetColor());
        break;
    case kLight2Swatch:
        o.lightColor2 = Color(state.light2->GetColor());
        break;
    default:
        break;
    }
}

// The common way out for OK, cancel and the close box. The place is saved first, while the window
// and its rectangle still exist.
void EndOptionsDialog(HWND dialog, int result)
{
    SaveDialogPlace(dialog);
    EndDialog(dialog, result);
}

bool OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK:
        EndOptionsDialog(dialog, 1);
        return true;
    case IDCANCEL:
    case kZirodNameCombo:
        EndOptionsDialog(dialog, 0);
        return true;
    case kApply:
        // Apply renders with the live options but writes no keys; those wait for OK. The flag
        // makes either way of closing render the slots again.
        s_dialogState->applied = true;
        RebuildSlots();
        return true;
    case kResetAmbient:
    case kResetBackground:
    case kResetMapScale:
    case kResetLight1:
    case kResetLight2:
        OnReset(id);
        return true;
    case kLockButton:
        OnLock();
        return true;
    case kCustomBackgroundButton:
        ChooseCustomBackground(dialog);
        return true;
    case kSampleObjectButton:
        ChooseSampleObject(dialog);
        return true;
    case kSamplingCheck:
    case kQuarterCheck:
    case kSimpleMultiCheck:
    case kManualUpdateCheck:
    case kActiveOnlyCheck:
    case kMaps2DCheck:
    case kDontAnimateCheck:
    case kRenderActiveOnlyCheck:
    case kUseCustomBackgroundCheck:
    case kLoadCamLightsCheck:
        OnCheckBox(dialog, id);
        return true;
    default:
        break;
    }
    // The two radio groups are matched by range, since the option is just the distance from the
    // group's first id: 1174 stores renderer 1.
    if (id >= kQuickRendererRadio && id <= kCurrentRendererRadio) {
        OptionsEditor()->Options().sampleRenderer = id - kQuickRendererRadio;
        return true;
    }
    if (id >= kZoomFirstRadio && id <= kZoomLastRadio) {
        s_dialogState->zoomLevel = id - kZoomFirstRadio;
        return true;
    }
    return false;
}

// Which of the options a change of re-renders the slots (all but the
// quarter-size start).
bool NeedsRebuild(const ZirodOptions& a, const ZirodOptions& b)
{
    // Two options count in one direction only: manual update and no animation ask for new images
    // when they are switched on, not when they are switched off. Options outside this list can be
    // changed without rendering the slots again.
    return a.ambient != b.ambient || a.backgroundLevel != b.backgroundLevel || a.sampling != b.sampling ||
           a.sampleRenderer != b.sampleRenderer || a.simpleMultiMtlDisplay != b.simpleMultiMtlDisplay ||
           a.useCustomBackground != b.useCustomBackground || a.customBackground != b.customBackground ||
           (!a.manualUpdate && b.manualUpdate) || (!a.dontAnimate && b.dontAnimate) ||
           a.updActiveOnly != b.updActiveOnly || a.renderActiveOnly != b.renderActiveOnly ||
           a.mapDisplay2D != b.mapDisplay2D || a.mapScale3D != b.mapScale3D || a.sampleObject != b.sampleObject ||
           a.loadSampleCamLights != b.loadSampleCamLights || a.lightMult1 != b.lightMult1 ||
           a.lightMult2 != b.lightMult2 || a.lightColor1 != b.lightColor1 || a.lightColor2 != b.lightColor2 ||
           a.lockAmbient != b.lockAmbient;
}

// Writes, in their fixed order, the keys whose values changed, with what
// each change brings along.  TRUE when the environment's ambient was set.
bool WriteChangedOptions(const ZirodOptions& old, const ZirodOptions& now, int oldZoom, int newZoom)
{
    ConfigManager* ini = getCfgMgr();
    if (!ini)
        return false;
    const std::string section = DefaultString(kIdsSection);
    ConfigBatch batch(*ini);
    ini->setSection(section.c_str());
    // Writes a key only when its value changed, and returns whether it did, so that a caller can
    // attach further work to the change, as the lock and the renderer do below.
    auto putInt = [&](const std::string& key, int a, int b) {
        if (a != b)
            ini->putInt(key.c_str(), b);
        return a != b;
    };
    bool ambientSet = false;
    putInt("ManualUpdate", old.manualUpdate, now.manualUpdate);
    putInt("DontAnimate", old.dontAnimate, now.dontAnimate);
    putInt("UpdActiveOnly", old.updActiveOnly, now.updActiveOnly);
    putInt("RenderActiveOnly", old.renderActiveOnly, now.renderActiveOnly);
    putInt(DefaultString(kIdsSamplingKey), old.sampling, now.sampling);
    putInt("2DMapDisplay", old.mapDisplay2D, now.mapDisplay2D);
    if (old.backgroundLevel != now.backgroundLevel)
        ini->putFloat(DefaultString(kIdsBackgroundKey).c_str(), now.backgroundLevel);
    // Switching the lock on sends the colour to the scene even if the colour itself is the same as
    // before. A colour changed under a lock that was already on is caught by the next test.
    if (putInt("LockAmbient", old.lockAmbient, now.lockAmbient) && now.lockAmbient) {
        SetSceneAmbient(now.ambient);
        ambientSet = true;
    }
    if (old.ambient != now.ambient) {
        WriteColor(ini, "AmbientColor", now.ambient);
        if (now.lockAmbient) {
            SetSceneAmbient(now.ambient);
            ambientSet = true;
        }
    }
    if (putInt(DefaultString(kIdsRendererKey), old.sampleRenderer, now.sampleRenderer))
        ZirodRefreshButtons();
    putInt(DefaultString(kIdsQuarterKey), old.quarterAfterInterrupt, now.quarterAfterInterrupt);
    putInt("SimpleMultiMtlDisplay", old.simpleMultiMtlDisplay, now.simpleMultiMtlDisplay);
    putInt("UseCustBG", old.useCustomBackground, now.useCustomBackground);
    if (old.mapScale3D != now.mapScale3D)
        ini->putFloat("3DMapScale", now.mapScale3D);
    if (old.customBackground != now.customBackground)
        ini->putString("CustomBackground", now.customBackground.c_str());
    if (old.sampleObject != now.sampleObject)
        ini->putString("SampleObject", now.sampleObject.c_str());
    if (oldZoom != newZoom) {
        ZirodChangeZoom(newZoom);
        // The zoom change may select another section of the configuration, so the options' section
        // is chosen again. Without this, the light keys below could end up in the wrong place.
        ini->setSection(section.c_str());
    }
    putInt("LoadSampleCamLts", old.loadSampleCamLights, now.loadSampleCamLights);
    if (old.lightMult1 != now.lightMult1)
        ini->putFloat("LightMult1", now.lightMult1);
    if (old.lightMult2 != now.lightMult2)
        ini->putFloat("LightMult2", now.lightMult2);
    if (old.lightColor1 != now.lightColor1)
        WriteColor(ini, "LightColor1", now.lightColor1);
    if (old.lightColor2 != now.lightColor2)
        WriteColor(ini, "LightColor2", now.lightColor2);
    return ambientSet;
}

} // namespace

// A key that is not stored leaves its option at the value it already had, so the editor's defaults
// must be in place before this runs. Without a configuration nothing is changed at all.
void ZirodLoadOptions()
{
    ConfigManager* ini = getCfgMgr();
    if (!ini)
        return;
    MtlEditor* editor = OptionsEditor();
    ZirodOptions& o = editor->Options();
    ini->setSection(DefaultString(kIdsSection).c_str());
    for (const IntOption& option : kIntOptions) {
        int value = 0;
        if (ini->getInt(KeyName(option.key, option.keyString).c_str(), &value))
            o.*option.field = value;
    }
    if (o.sampleRenderer < kDefaultRenderer || o.sampleRenderer > kCurrentRenderer)
        o.sampleRenderer = kDefaultRenderer;
    o.lockAmbient = 1;
    // The single level is read first, as a grey: 0.3 gives (0.3, 0.3, 0.3). A valid AmbientColor
    // then replaces it, so the order of the two reads decides which one wins.
    float level = 0.0f;
    if (ini->getFloat(DefaultString(kIdsAmbientLevelKey).c_str(), &level))
        o.ambient = Color(level, level, level);
    // The scene receives the colour only when this key was read; a grey from the single level
    // stays within the editor.
    if (ReadColor(ini, "AmbientColor", o.ambient) && o.lockAmbient)
        SetSceneAmbient(o.ambient);
    ReadFloat(ini, DefaultString(kIdsBackgroundKey), o.backgroundLevel, 0.0f, 1.0f);
    ReadFloat(ini, "3DMapScale", o.mapScale3D, kMinMapScale, kMaxMapScale);
    ZirodSampleTakeMapScale();
    ReadPath(ini, "CustomBackground", o.customBackground);
    ReadPath(ini, "SampleObject", o.sampleObject);
    ReadFloat(ini, "LightMult1", o.lightMult1, 0.0f, kMaxLightMult);
    ReadFloat(ini, "LightMult2", o.lightMult2, 0.0f, kMaxLightMult);
    ReadColor(ini, "LightColor1", o.lightColor1);
    ReadColor(ini, "LightColor2", o.lightColor2);
}

INT_PTR CALLBACK ZirodOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitDialog(dialog);
        // FALSE tells Windows to leave the focus where InitDialog put it, on the manual update
        // box. TRUE would move it to the default control.
        return FALSE;
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam)) ? TRUE : FALSE;
    case CC_SPINNER_CHANGE:
        OnSpinner(LOWORD(wParam));
        return TRUE;
    case CC_COLOR_CHANGE:
        OnSwatch(LOWORD(wParam));
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command for itself, so they are masked off
        // before the comparison.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kHelpTopic);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndOptionsDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Runs the whole dialog, from copying the options to storing or restoring them, and returns TRUE
// only when it was closed with OK.
BOOL MtlEditorSaveOptions()
{
    MtlEditor* editor = OptionsEditor();
    // A full copy, not a reference: the handlers change the live options at once, and this copy is
    // both what a cancel restores and what the changes are measured against.
    const ZirodOptions kept = editor->Options();
    const int keptZoom = ZirodLayout().zoomLevel;
    OptionsDialogState state;
    state.zoomLevel = keptZoom;
    // The previous pointer is kept and put back, so a dialog opened inside another one does not
    // lose the outer one's state.
    OptionsDialogState* outer = s_dialogState;
    s_dialogState = &state;
    const INT_PTR answer = ModalDialogBox(getResMgr()->getHInst(kOptionsModule), MAKEINTRESOURCEW(kOptionsDialog),
                                          editor->MtlEditorGetWindow(), ZirodOptionsDlgProc, 0);
    // Has to come before the pointer is put back, because it finds the controls through
    // s_dialogState.
    ReleaseControls();
    s_dialogState = outer;
    const ZirodOptions& now = editor->Options();
    bool ambientSet = false;
    if (answer == 1) {
        // A new zoom level counts as a reason to render although NeedsRebuild cannot see it, since
        // the level is not among the options.
        if (state.applied || state.zoomLevel != keptZoom || NeedsRebuild(kept, now))
            RebuildSlots();
        ambientSet = WriteChangedOptions(kept, now, keptZoom, state.zoomLevel);
    } else {
        // Any answer other than 1 is treated as a cancel. The options go back first, so that a
        // rebuild after Apply uses the old values.
        editor->Options() = kept;
        if (kept.lockAmbient) {
            SetSceneAmbient(kept.ambient);
            ambientSet = true;
        }
        if (state.applied)
            RebuildSlots();
    }
    // Both branches only note that the scene's ambient was set, so the views are redrawn once,
    // however many times the colour was sent.
    if (ambientSet)
        RedrawViews(editor->CurrentTime(), kRedrawAmbient);
    ZirodRefreshButtons();
    return answer == 1;
}

// Stores the current colour without comparing it with an earlier one, for changes made outside the
// options dialog.
void ZirodWriteAmbientColor()
{
    ConfigManager* ini = getCfgMgr();
    if (!ini)
        return;
    ini->setSection(DefaultString(kIdsSection).c_str());
    WriteColor(ini, "AmbientColor", OptionsEditor()->Options().ambient);
}

// Follows a change of the scene's ambient: while locked, the editor takes the colour over and
// renders its samples again. Unlocked, the editor's colour is independent and nothing happens.
void ZirodSyncAmbientFromScene()
{
    MtlEditor* editor = OptionsEditor();
    if (!editor->Options().lockAmbient)
        return;
    editor->Options().ambient = EnvironmentAmbient();
    editor->MtlEditorRebuildSample();
}

// While locked, the scene is asked directly instead of using the stored copy, so samples get the
// right colour even if ZirodSyncAmbientFromScene has not run since the last change.
Color ZirodSampleAmbient()
{
    const ZirodOptions& o = OptionsEditor()->Options();
    return o.lockAmbient ? EnvironmentAmbient() : o.ambient;
}
