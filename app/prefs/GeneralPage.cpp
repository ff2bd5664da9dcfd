// The general page: undo levels, spinners, the interface's buttons, the
// warnings, system units, crossing selection, the colour picker and the
// unit precision display.
#include <app/prefs/PrefsPages.h>
#include <app/prefs/UnitPrecision.h>

#include <app/Application.h>
#include <app/Preferences.h>
#include <app/resource.h>
#include <services/AnimationServices.h>
#include <services/StatusServices.h>
#include <services/TabbedDialog.h>
#include <services/ViewportServices.h>

#include <cmdpanel/CmdPanelScript.h>

#include <drawsy/AutoCross.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/services/UnitChoices.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace generalpage {
namespace {

enum GeneralControl {
    kUnitScaleEdit = 1004,
    kAutoPlayPreviewCheck = 1005,
    kUndoEdit = 1112,
    kSnapValueEdit = 1113,
    kPrecisionEdit = 1114,
    kFlyOffEdit = 1115,
    kRollupEdit = 1116,
    kTextWidthEdit = 1118,
    kSpinnerSnapCheck = 1137,
    kUndoSpinner = 1145,
    kSnapValueSpinner = 1146,
    kPrecisionSpinner = 1147,
    kFlyOffSpinner = 1148,
    kRollupSpinner = 1149,
    kTextWidthSpinner = 1151,
    kUnitTypeList = 1155,
    kPickerList = 1156,
    kViewportTipsCheck = 1161,
    kAutoUnitConvertCheck = 1200,
    kNUMessageCheck = 1228,
    kAutoSubMtlCheck = 1236,
    kSpinnerWrapCheck = 1245,
    kConstantAxisCheck = 1248,
    kSaveUICheck = 1253,
    kCrossHairCheck = 1256,
    kHorizTextCheck = 1258,
    kFixedWidthCheck = 1259,
    kLargeButtonsCheck = 1267,
    kDistanceEdit = 1268,
    kResolutionEdit = 1269,
    kPrecisionSlider = 1270,
    kLargestIntegerText = 1271,
    kTopoMessageCheck = 1273,
    kLockUICheck = 1274,
    kCollapseMessageCheck = 1337,
    kDeferredLoadingCheck = 1338,
    kAutoCrossCheck = 1354,
    kCrossRightRadio = 1356,
    kCrossLeftRadio = 1357,
};

constexpr int kWindowStateSectionString = 20166;
constexpr int kPerformanceSectionString = 20167;
constexpr int kUndoLevelsKeyString = 20168;
constexpr int kButtonSizeNote = 20957;
constexpr int kFlyOffNote = 21080;
constexpr int kSpinnerSnapStatusButton = 280;
constexpr int kLargeButtonSize = 24;
constexpr int kSmallButtonSize = 16;
// Button images larger than this count as large: 16 gives small and 24 gives large.
constexpr int kLargeButtonThreshold = 18;
constexpr SClass_ID kPickerSuperClass = 0x10C0;
constexpr char kPickerSection[] = "ColorPicker";
// Digits of the precision display's texts.
constexpr int kPrecisionDigits = 10;
// Longer texts do not fit the display's fields.
constexpr size_t kDisplayLimit = 24;
// Includes the closing null, so EditText returns at most 63 characters.
constexpr int kTextMax = 64;

// The page's copy of what it shows, kept for the run.
struct GeneralValues {
    int undoLevels = 20;
    int flyOffTime = kDefaultFlyOffTime;
    float snapValue = 1.0f;
    int precision = 3;
    int rollupThreshold = 50;
    int textButtonWidth = 50;
    BOOL spinnerSnap = FALSE;
    BOOL spinnerWrap = TRUE;
    BOOL autoPlayPreview = TRUE;
    BOOL saveUIOnExit = TRUE;
    BOOL largeButtons = FALSE;
    BOOL horizTextButtons = FALSE;
    BOOL fixedWidthTextButtons = FALSE;
    BOOL crossHairCursor = FALSE;
    BOOL viewportTips = TRUE;
    BOOL nuMessage = TRUE;
    BOOL topoMessage = TRUE;
    BOOL collapseMessage = TRUE;
    BOOL lockUILayout = FALSE;
    BOOL autoUnitConvert = FALSE;
    BOOL constantAxis = FALSE;
    BOOL deferredLoading = TRUE;
    BOOL autoCross = FALSE;
    int autoCrossDir = 0;
    BOOL autoSubMtl = TRUE;
    // Points to a descriptor from the class directory's list. Null means no choice, and
    // ApplyPicker then leaves the current picker alone.
    ClassDesc* picker = nullptr;
};

// Passes between the steps: ReadCurrent fills it from the program, Show puts it in the controls,
// ReadBack takes it from them and Apply hands it out. The defaults matter only where ReadCurrent
// finds no undo manager, application or frame manager.
GeneralValues s_values;
// As they were when the page was set up: the fly-off note compares with
// it, and Cancel puts the system unit back.
int s_flyOffAtSetup = kDefaultFlyOffTime;
int s_unitTypeAtSetup = 0;
float s_unitScaleAtSetup = 1.0f;

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

ICUIFrameMgr* Frames()
{
    return GetCUIFrameMgr();
}

// Reads the settings from the running program and not from the ini. Where a manager is absent, the
// fields it would supply keep their earlier values.
void ReadCurrent()
{
    GeneralValues& v = s_values;
    if (UndoManager* undo = getUndoMgr())
        v.undoLevels = undo->getMaxLevels();
    if (Application* app = GetApplication())
        v.flyOffTime = app->m_flyOffTime;
    v.snapValue = GetSnapSpinValue();
    v.precision = GetSpinnerPrecision();
    v.rollupThreshold = GetRollupThreshold();
    if (ICUIFrameMgr* frames = Frames()) {
        v.textButtonWidth = frames->GetTextButtonWidth();
        // The size in pixels becomes a yes or no here. Apply uses the same threshold to see
        // whether the box was changed.
        v.largeButtons = frames->GetImageSize() > kLargeButtonThreshold;
        v.horizTextButtons = frames->GetHorizTextButtons();
        v.fixedWidthTextButtons = frames->GetFixedWidthTextButtons();
    }
    v.spinnerSnap = GetSnapSpinner();
    v.spinnerWrap = GetSpinnerWrap();
    v.autoPlayPreview = GetPreference(Preference::AutoPlayPreview);
    if (Application* app = GetApplication())
        v.saveUIOnExit = app->m_saveUIOnExit;
    v.crossHairCursor = GetCrossHairCursor();
    v.viewportTips = GetPreference(Preference::ViewportTips);
    v.nuMessage = GetPreference(Preference::NUMessage);
    v.topoMessage = GetPreference(Preference::TopoMessage);
    v.collapseMessage = GetPreference(Preference::CollapseMessage);
    v.lockUILayout = GetLockUILayoutPreference();
    v.autoUnitConvert = GetPreference(Preference::AutoUnitConvert);
    v.constantAxis = GetPreference(Preference::ConstantAxisRestriction);
    v.deferredLoading = GetDeferredPluginLoadingPref();
    v.autoCross = getAutoCross();
    v.autoCrossDir = getAutoCrossDir();
    v.autoSubMtl = GetPreference(Preference::AutoSubMtlAssignment);
    // Only ReadBack sets a choice. Clearing it here keeps a descriptor from an earlier run of the
    // dialog from being applied again.
    v.picker = nullptr;
}

// Pairs a check box with its field through a member pointer, so Show and ReadBack can run over one
// table. A new box also needs its own lines in ReadCurrent and Apply.
struct CheckRow {
    int control;
    BOOL GeneralValues::*value;
};

const CheckRow kChecks[] = {
    {kSpinnerSnapCheck, &GeneralValues::spinnerSnap},
    {kSpinnerWrapCheck, &GeneralValues::spinnerWrap},
    {kAutoPlayPreviewCheck, &GeneralValues::autoPlayPreview},
    {kSaveUICheck, &GeneralValues::saveUIOnExit},
    {kLargeButtonsCheck, &GeneralValues::largeButtons},
    {kHorizTextCheck, &GeneralValues::horizTextButtons},
    {kFixedWidthCheck, &GeneralValues::fixedWidthTextButtons},
    {kCrossHairCheck, &GeneralValues::crossHairCursor},
    {kViewportTipsCheck, &GeneralValues::viewportTips},
    {kNUMessageCheck, &GeneralValues::nuMessage},
    {kTopoMessageCheck, &GeneralValues::topoMessage},
    {kCollapseMessageCheck, &GeneralValues::collapseMessage},
    {kLockUICheck, &GeneralValues::lockUILayout},
    {kAutoUnitConvertCheck, &GeneralValues::autoUnitConvert},
    {kConstantAxisCheck, &GeneralValues::constantAxis},
    {kDeferredLoadingCheck, &GeneralValues::deferredLoading},
    {kAutoCrossCheck, &GeneralValues::autoCross},
    {kAutoSubMtlCheck, &GeneralValues::autoSubMtl},
};

// Pairs a spinner and its edit with their limits and the field they show. SetUp, Show and ReadBack
// all run over these rows.
struct IntSpinnerRow {
    int spinner;
    int edit;
    int low;
    int high;
    int GeneralValues::*value;
};

const IntSpinnerRow kIntSpinners[] = {
    {kUndoSpinner, kUndoEdit, 1, 500, &GeneralValues::undoLevels},
    {kFlyOffSpinner, kFlyOffEdit, 50, 2500, &GeneralValues::flyOffTime},
    {kPrecisionSpinner, kPrecisionEdit, 0, 10, &GeneralValues::precision},
    {kRollupSpinner, kRollupEdit, 0, 99999, &GeneralValues::rollupThreshold},
    {kTextWidthSpinner, kTextWidthEdit, 0, 500, &GeneralValues::textButtonWidth},
};
constexpr float kSnapValueMax = 99999.0f;
constexpr float kPrecisionScale = 0.1f;

// ---- system units and the precision display ----

float CurrentUnitScale(int* type)
{
    float scale = 1.0f;
    // The master unit is a pair of type and scale. Code that changes one half reads both here and
    // hands the other half back unchanged.
    GetMasterUnitInfo(type, &scale);
    return scale;
}

// Shows the scale in force and not what was typed, so calling it after a refused entry replaces
// that entry.
void ShowUnitScale(HWND page)
{
    int type = 0;
    const float scale = CurrentUnitScale(&type);
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, kUnitScaleEdit))) {
        edit->SetText(scale, GetSpinnerPrecision());
        ReleaseICustEdit(edit);
    }
}

void FillUnitTypes(HWND page)
{
    HWND list = GetDlgItem(page, kUnitTypeList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // A name's place in the list serves as its unit type, both in the selection below and in
    // OnUnitTypeChosen. The list must therefore keep the order in which the names are added;
    // sorting it would pick wrong units.
    for (const char* name = GetFirstUnitName(); name; name = GetNextUnitName())
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    int type = 0;
    CurrentUnitScale(&type);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
    ShowUnitScale(page);
}

// The value as the display shows it; "Exceeds Display Limit" where it does
// not fit.
std::string DisplayText(double value)
{
    // Infinities and NaN have no digits to show, so they are caught before the value is narrowed
    // to float and formatted.
    if (!std::isfinite(value))
        return AppString(IDS_EXCEEDS_DISPLAY_LIMIT);
    // The spinner precision is a setting of the whole program. It is raised to ten digits just for
    // this text and must be put back, or the spinners would take it over.
    const int precision = GetSpinnerPrecision();
    SetSpinnerPrecision(kPrecisionDigits);
    const CStr text = FormatUniverseValue(static_cast<float>(value));
    SetSpinnerPrecision(precision);
    // A text of 24 characters is still shown; one of 25 is replaced.
    if (std::strlen(text.data()) > kDisplayLimit)
        return AppString(IDS_EXCEEDS_DISPLAY_LIMIT);
    return text.data();
}

void SetEditText(HWND page, int id, const std::string& text)
{
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, id))) {
        edit->SetText(text.c_str());
        ReleaseICustEdit(edit);
    }
}

// All four parts of the display are written here, so they agree. Distance and slider position come
// in separately: a typed distance is kept as it is, while the slider goes to the position worked
// out for it. Setting the position by message sends no WM_HSCROLL, so this does not call itself
// again.
void ShowPrecision(HWND page, double distance, int slider)
{
    SendDlgItemMessageA(page, kPrecisionSlider, TBM_SETPOS, TRUE, slider);
    SetEditText(page, kDistanceEdit, DisplayText(distance));
    SetEditText(page, kResolutionEdit, DisplayText(unitprecision::ResolutionAt(distance)));
    // This number is constant, but its text depends on the unit, so it is formatted again each
    // time.
    SetDlgItemTextA(page, kLargestIntegerText, DisplayText(unitprecision::kLargestExactInteger).c_str());
}

// For a slider move: the position is given and the distance follows from it.
void ShowPrecisionAtSlider(HWND page, int k)
{
    ShowPrecision(page, unitprecision::DistanceAtSlider(k), k);
}

// For a typed value: the distance is given and the slider position follows from it.
void ShowPrecisionForDistance(HWND page, double distance)
{
    ShowPrecision(page, distance, unitprecision::SliderForDistance(distance));
}

std::string EditText(HWND page, int id)
{
    char text[kTextMax] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// The text is decoded as a length in the units the user works in. Text that cannot be decoded
// leaves the display as it was.
void OnDistanceTyped(HWND page)
{
    BOOL valid = FALSE;
    const float distance = DecodeUniverseValue(EditText(page, kDistanceEdit).c_str(), &valid);
    if (valid)
        ShowPrecisionForDistance(page, distance);
}

void OnResolutionTyped(HWND page)
{
    BOOL valid = FALSE;
    const float resolution = DecodeUniverseValue(EditText(page, kResolutionEdit).c_str(), &valid);
    // A resolution of zero is ignored like unreadable text. Any other is turned into a distance
    // first, so the display is always driven by a distance.
    if (valid && resolution != 0.0f)
        ShowPrecisionForDistance(page, unitprecision::DistanceForResolution(resolution));
}

// Works from the slider's position, so a distance typed earlier gives way to the one that belongs
// to that position. Slider moves and changes of the unit both come through here.
void RefreshPrecision(HWND page)
{
    ShowPrecisionAtSlider(page, static_cast<int>(SendDlgItemMessageA(page, kPrecisionSlider, TBM_GETPOS, 0, 0)));
}

void OnUnitTypeChosen(HWND page)
{
    const int chosen = static_cast<int>(SendDlgItemMessageA(page, kUnitTypeList, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 when nothing is selected.
    if (chosen < 0)
        return;
    int type = 0;
    const float scale = CurrentUnitScale(&type);
    // The new type takes effect at once, without waiting for Apply, and PutBackUnit undoes it on
    // Cancel. The scale is passed back unchanged. The precision texts depend on the unit, so they
    // are redrawn after it.
    SetMasterUnitInfo(chosen, scale);
    RefreshPrecision(page);
}

// A scale above 0 becomes the master unit's at once; anything else is
// refused.  Either way the edit shows the scale in force.
void OnUnitScaleTyped(HWND page)
{
    BOOL valid = FALSE;
    float scale = 0.0f;
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, kUnitScaleEdit))) {
        scale = edit->GetFloat(&valid);
        ReleaseICustEdit(edit);
    }
    int type = 0;
    const float current = CurrentUnitScale(&type);
    // NaN already fails the test against zero, but infinity passes it and needs its own test. An
    // entry of 0 or -2 is refused, and a scale equal to the current one skips the setter and the
    // redraw.
    if (valid && scale > 0.0f && std::isfinite(scale) && scale != current) {
        SetMasterUnitInfo(type, scale);
        RefreshPrecision(page);
    }
    ShowUnitScale(page);
}

// Undoes the changes that OnUnitTypeChosen and OnUnitScaleTyped made while the page was open. If
// both halves are as they were at set-up, the setter is not called.
void PutBackUnit()
{
    int type = 0;
    const float scale = CurrentUnitScale(&type);
    if (type != s_unitTypeAtSetup || scale != s_unitScaleAtSetup)
        SetMasterUnitInfo(s_unitTypeAtSetup, s_unitScaleAtSetup);
}

// ---- colour picker ----

void FillPickers(HWND page)
{
    HWND list = GetDlgItem(page, kPickerList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    ClassDirectory* classes = GetSecondWord();
    SubClassList* pickers = classes ? classes->GetClassList(kPickerSuperClass) : nullptr;
    // Without a list the box stays empty, and ChosenPicker then returns null.
    if (!pickers)
        return;
    // Without a current picker the core's own picks.
    ColPick* current = GetCurColPick();
    const Class_ID currentClass = current ? current->ClassID() : CORE_COLPICK_CLASS_ID;
    // The walk takes public classes only and ends at a negative index.
    for (int i = pickers->GetFirst(ACC_PUBLIC); i >= 0; i = pickers->GetNext(ACC_PUBLIC)) {
        ClassDesc* desc = (*pickers)[i].CD();
        if (!desc)
            continue;
        // The box may place the name anywhere, so the descriptor is stored at the index it
        // returns. ChosenPicker then gets the right one whatever the order.
        const LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(desc->ClassName()));
        SendMessageA(list, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(desc));
        // If no class matches the current picker, nothing is selected and applying the page
        // changes no picker.
        if (desc->ClassID() == currentClass)
            SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

// Gives back the descriptor that FillPickers stored with the selected name, or null when nothing
// is selected.
ClassDesc* ChosenPicker(HWND page)
{
    const LRESULT at = SendDlgItemMessageA(page, kPickerList, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR)
        return nullptr;
    return reinterpret_cast<ClassDesc*>(SendDlgItemMessageA(page, kPickerList, CB_GETITEMDATA, at, 0));
}

// Installs the chosen picker and stores its class id, but only if it differs from the current one
// and can be created. A picker that fails to be created leaves both the current picker and the ini
// untouched.
void ApplyPicker(ClassDesc* chosen)
{
    if (!chosen)
        return;
    ColPick* current = GetCurColPick();
    if ((current ? current->ClassID() : CORE_COLPICK_CLASS_ID) == chosen->ClassID())
        return;
    // The cast relies on the list holding only classes of the picker super class.
    ColPick* made = static_cast<ColPick*>(chosen->Create(FALSE));
    if (!made)
        return;
    SetCurColPick(made);
    ConfigManager* config = getCfgMgr();
    config->setSection(kPickerSection);
    config->putInt("ClassID_A", static_cast<int>(chosen->ClassID().PartA()));
    config->putInt("ClassID_B", static_cast<int>(chosen->ClassID().PartB()));
}

// ---- the page protocol ----

void SetUp(HWND page)
{
    for (const IntSpinnerRow& row : kIntSpinners) {
        // The low limit is just a starting value. RunPageStep calls Show straight after SetUp, and
        // Show puts in the real ones.
        ISpinnerControl* spinner = SetupIntSpinner(page, row.spinner, row.edit, row.low, row.high, row.low);
        if (spinner)
            spinner->SetScale(row.spinner == kPrecisionSpinner ? kPrecisionScale : 1.0f);
        ReleaseISpinner(spinner);
    }
    ReleaseISpinner(SetupFloatSpinner(page, kSnapValueSpinner, kSnapValueEdit, 0.0f, kSnapValueMax, 1.0f));
    // Asks for the Enter key in this edit and the two below, so that OnEditEnter can take the
    // typed value.
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, kUnitScaleEdit))) {
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
    }
    for (int id : {kDistanceEdit, kResolutionEdit}) {
        if (ICustEdit* edit = GetICustEdit(GetDlgItem(page, id))) {
            edit->WantReturn(TRUE);
            ReleaseICustEdit(edit);
        }
    }
    // Must come before the next line, which copies the fly-off time it has just read.
    ReadCurrent();
    s_flyOffAtSetup = s_values.flyOffTime;
    // Taken before the user can touch the unit, since changes to it act at once and Cancel needs
    // the old pair.
    s_unitScaleAtSetup = CurrentUnitScale(&s_unitTypeAtSetup);
    FillUnitTypes(page);
    FillPickers(page);
    // The range goes first, because a trackbar cuts a position back to the range it has at that
    // moment.
    SendDlgItemMessageA(page, kPrecisionSlider, TBM_SETRANGE, TRUE, MAKELPARAM(0, unitprecision::kSliderMax));
    ShowPrecisionAtSlider(page, unitprecision::kSliderOne);
}

// Runs after SetUp and again whenever the page comes back into view, so edits survive only if
// ReadBack stored them when the page was hidden.
void Show(HWND page)
{
    for (const IntSpinnerRow& row : kIntSpinners)
        SetSpinner(page, row.spinner, s_values.*row.value);
    SetSpinner(page, kSnapValueSpinner, s_values.snapValue);
    for (const CheckRow& row : kChecks)
        CheckBox(page, row.control, s_values.*row.value);
    // Clears the radio buttons with ids from the first to the second, here 1356 and 1357, and
    // checks the third argument. The two ids must stay next to each other.
    CheckRadioButton(page, kCrossRightRadio, kCrossLeftRadio,
                     s_values.autoCrossDir ? kCrossLeftRadio : kCrossRightRadio);
}

// Copies the controls into s_values. Apply looks only at s_values, so edits not read back before
// it would be lost.
void ReadBack(HWND page)
{
    for (const IntSpinnerRow& row : kIntSpinners)
        s_values.*row.value = SpinnerInt(page, row.spinner);
    s_values.snapValue = SpinnerFloat(page, kSnapValueSpinner);
    for (const CheckRow& row : kChecks)
        s_values.*row.value = IsChecked(page, row.control);
    s_values.autoCrossDir = IsChecked(page, kCrossLeftRadio) ? 1 : 0;
    s_values.picker = ChosenPicker(page);
}

// Hands s_values to the running program and writes the keys this page looks after. Settings
// without a key here go only through their setter.
void Apply(HWND page)
{
    const GeneralValues& v = s_values;
    ConfigManager* config = getCfgMgr();
    // Groups the writes until the call to end further down.
    ConfigBatch batch(*config);
    if (Application* app = GetApplication())
        app->m_saveUIOnExit = v.saveUIOnExit;
    config->setSection(ResString(kWindowStateSectionString));
    config->putInt("SaveUIonExit", v.saveUIOnExit);

    config->setSection(ResString(kPerformanceSectionString));
    ICUIFrameMgr* frames = Frames();
    if (frames) {
        frames->SetTextButtonWidth(v.textButtonWidth);
        frames->HorizTextButtons(v.horizTextButtons);
        frames->FixedWidthTextButtons(v.fixedWidthTextButtons);
    }
    // The keys are written even when there is no frame manager to take the values.
    config->putInt("TextButtonWidth", v.textButtonWidth);
    config->putInt("HorizTextButtons", v.horizTextButtons);
    config->putInt("FixedWidthTextButtons", v.fixedWidthTextButtons);
    // Compares the size in use with the box: at 16 with the box checked, false differs from true
    // and the note is due. The choice goes to the ini only; the frame manager's size is not set
    // here.
    const bool buttonSizeChanged = frames && (frames->GetImageSize() > kLargeButtonThreshold) != (v.largeButtons != 0);
    config->putInt("LargeButtons", v.largeButtons);
    SetCrossHairCursor(v.crossHairCursor);
    // The config manager has one current section, and the setters called in between may have moved
    // it. That is why the section is chosen again before each further group of keys.
    config->setSection(ResString(kPerformanceSectionString));
    config->putInt("CrossHairCursor", v.crossHairCursor);
    SetSnapSpinValue(v.snapValue);
    SetSpinnerPrecision(v.precision);
    SetSnapSpinner(v.spinnerSnap);
    SetSpinnerWrap(v.spinnerWrap);
    // Keeps the status bar's snap button in line with the check box.
    StatusSetButtonCheck(kSpinnerSnapStatusButton, v.spinnerSnap);
    // Worked out here, but the note waits until the settings are stored.
    const bool flyOffChanged = v.flyOffTime != s_flyOffAtSetup;
    SetFlyOffTime(v.flyOffTime);
    if (UndoManager* undo = getUndoMgr())
        undo->setMaxLevels(v.undoLevels);
    config->setSection(ResString(kPerformanceSectionString));
    config->putInt(ResString(kUndoLevelsKeyString), v.undoLevels);
    int unitType = 0;
    // The unit is read from the program and not from s_values, because the page has already put it
    // in force.
    const float unitScale = CurrentUnitScale(&unitType);
    config->putInt("UnitType", unitType);
    config->putFloat("UnitScale", unitScale);
    SetPreference(Preference::AutoPlayPreview, v.autoPlayPreview);
    config->setSection(ResString(kPerformanceSectionString));
    config->putInt("AutoPlayPreview", v.autoPlayPreview);
    SetPreference(Preference::ViewportTips, v.viewportTips);
    SetPreference(Preference::NUMessage, v.nuMessage);
    SetPreference(Preference::TopoMessage, v.topoMessage);
    SetPreference(Preference::CollapseMessage, v.collapseMessage);
    SetLockUILayoutPreference(v.lockUILayout);
    SetPreference(Preference::AutoUnitConvert, v.autoUnitConvert);
    SetPreference(Preference::ConstantAxisRestriction, v.constantAxis);
    WriteDeferredPluginLoadingPref(v.deferredLoading);
    setAutoCross(v.autoCross);
    setAutoCrossDir(v.autoCrossDir);
    config->setSection(ResString(kPerformanceSectionString));
    config->putInt("AutoCross", v.autoCross);
    config->putInt("AutoCrossDir", v.autoCrossDir);
    SetRollupThreshold(v.rollupThreshold);

    // ApplyPicker selects its own section, so it comes after the last key this function writes.
    ApplyPicker(v.picker);
    SetPreference(Preference::AutoSubMtlAssignment, v.autoSubMtl);
    // Ends the batch before the message boxes, so the writes are not held back while the user
    // reads a note.
    batch.end();
    if (buttonSizeChanged)
        ModalMessageBoxA(page, ResString(kButtonSizeNote), AppString(IDS_PRODUCT_NAME), MB_OK | MB_ICONINFORMATION);
    if (flyOffChanged)
        ModalMessageBoxA(page, ResString(kFlyOffNote), AppString(IDS_PRODUCT_NAME), MB_OK | MB_ICONINFORMATION);
    // Applying again then shows the note only if the time has changed once more.
    s_flyOffAtSetup = v.flyOffTime;
    RedrawAllTrackViews(1, 0);
    // Comes last, so the layout is worked out with the new button widths and text settings.
    if (frames)
        frames->RecalcLayout(TRUE);
}

void OnCommand(HWND page, int id, int code)
{
    switch (id) {
    // The frame sends this when the user gives up, even if another page is in view.
    case IDCANCEL:
        PutBackUnit();
        return;
    case kUnitTypeList:
        if (code == CBN_SELCHANGE)
            OnUnitTypeChosen(page);
        return;
    // The scale is taken when the edit loses the focus as well as on Enter.
    case kUnitScaleEdit:
        if (code == EN_KILLFOCUS)
            OnUnitScaleTyped(page);
        return;
    default:
        return;
    }
}

// The distance and resolution edits are taken only here; leaving them without Enter changes
// nothing.
void OnEditEnter(HWND page, int id)
{
    if (id == kUnitScaleEdit)
        OnUnitScaleTyped(page);
    else if (id == kDistanceEdit)
        OnDistanceTyped(page);
    else if (id == kResolutionEdit)
        OnResolutionTyped(page);
}

// IDOK does not arrive here, as RunPageStep treats it as an apply.
INT_PTR OtherMessage(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        OnCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case CC_EDIT_ENTER:
        OnEditEnter(page, static_cast<int>(wParam));
        return TRUE;
    case WM_HSCROLL:
        // lParam names the trackbar that moved, so scroll messages from any other control are
        // swallowed without a redraw.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(page, kPrecisionSlider))
            RefreshPrecision(page);
        return TRUE;
    default:
        return FALSE;
    }
}

// The order is that of PageSteps: set up, show, read back, apply, other messages.
const PageSteps kSteps = {SetUp, Show, ReadBack, Apply, OtherMessage};

} // namespace

} // namespace generalpage

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(generalpage::kSteps, page, msg, wParam, lParam);
}

} // namespace prefs
