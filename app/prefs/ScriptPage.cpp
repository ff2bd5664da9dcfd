// The scripting page and the record it edits.
#include <modal/CallbackBoundary.h>
#include <app/prefs/PrefsPages.h>
#include <app/prefs/ScriptPrefs.h>

#include <services/TabbedDialog.h>

#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>
#include <quenta/Quenta.h>

#include <cstring>
#include <vector>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace scriptpage {
namespace {

const char kSection[] = "KivScript";
// The longest font name the record takes, as the engine's own buffer.
constexpr int kFontNameMax = 63;
constexpr int kFontSizeMin = 8;
constexpr int kFontSizeMax = 120;
constexpr float kHeapMin = 2.5f;
constexpr float kHeapMax = 1000.0f;
constexpr float kHeapScale = 0.1f;

enum ScriptControl {
    kFontSizeSpinner = 1146,
    kAutoStartCheck = 1275,
    kStartupScriptsCheck = 1276,
    kHeapEdit = 1277,
    kSceneScriptsCheck = 1278,
    kControllerScriptsCheck = 1279,
    kGlobalsCheck = 1280,
    kFontSizeEdit = 1281,
    kFontList = 1282,
    kOpenListenerCheck = 1283,
    kHeapSpinner = 1284,
    kMacroRecorderCheck = 1285,
    kPanelSwitchCheck = 1287,
    kMenuSelectionsCheck = 1288,
    kToolSelectionsCheck = 1289,
    kAbsoluteNamesRadio = 1290,
    kRelativeNamesRadio = 1292,
    kAbsoluteTransformsRadio = 1293,
    kRelativeTransformsRadio = 1294,
    kAbsoluteSubObjectsRadio = 1295,
    kRelativeSubObjectsRadio = 1296,
    kExplicitCoordinatesRadio = 1297,
    kRelativeCoordinatesRadio = 1298,
};

class ProgramScriptPrefs final : public KivScriptPrefs {
  public:
    // Answers 0 and leaves the record untouched when the ini file has no such section; otherwise
    // it reads the fields one by one into the live record and answers 1.
    int Load() override;
    void Save() override;
};

// The single live record. The page has no copy of its own: SetUp reads from here and Apply writes
// back here, and GetKivScriptPrefs hands out this same object.
ProgramScriptPrefs s_prefs;
// The font selected at set-up; -1 when the record's font was not listed.
int s_fontAtSetUp = -1;
ScriptFontLister s_lister = nullptr;
const ScriptFontCalls kEngineCalls = {set_script_font, set_script_fontsize};
// Never null, since SetScriptFontCalls puts the engine's table back when given null; Apply can
// call through it without a test.
const ScriptFontCalls* s_calls = &kEngineCalls;

// The ints of the record in the order the section lists them after the
// font's place: the five start-up switches before it, the rest after the
// size and the heap.
struct IntKey {
    const char* key;
    // A pointer to member lets one loop in Load and one in Save reach every int field of the
    // record by name.
    int KivScriptPrefs::*field;
};

// Save walks this table whole, but Load names its rows by index to get its own order. A sixth row
// here would be written and not read until Load's list names it too.
const IntKey kLeadingKeys[] = {
    {"AutoStart", &KivScriptPrefs::autoStart},
    {"LoadStartupScripts", &KivScriptPrefs::loadStartupScripts},
    {"LoadSaveSceneScripts", &KivScriptPrefs::loadSaveSceneScripts},
    {"LoadSavePersistentGlobals", &KivScriptPrefs::loadSavePersistentGlobals},
    {"LoadControllerScripts", &KivScriptPrefs::loadControllerScripts},
};
// Load and Save both walk the whole table, so a row added here is read and written with no further
// change.
const IntKey kTrailingKeys[] = {
    {"AutoOpenListener", &KivScriptPrefs::openListener},
    {"EnableMacroRecorder", &KivScriptPrefs::enableMacroRecorder},
    {"ShowCommandPanelSwitch", &KivScriptPrefs::showCommandPanelSwitch},
    {"ShowToolSelections", &KivScriptPrefs::showToolSelections},
    {"ShowMenuSelections", &KivScriptPrefs::showMenuSelections},
    {"AbsoluteSceneNames", &KivScriptPrefs::absoluteSceneNames},
    {"AbsoluteSubObjects", &KivScriptPrefs::absoluteSubObjects},
    {"AbsoluteTransforms", &KivScriptPrefs::absoluteTransforms},
    {"ExplicitCoordinates", &KivScriptPrefs::explicitCoordinates},
};

int ProgramScriptPrefs::Load()
{
    ConfigManager* config = getCfgMgr();
    if (!config->sectionExists(kSection))
        return 0;
    config->setSection(kSection);
    // Reading order: the controller scripts come before the globals.
    const IntKey* leading[] = {&kLeadingKeys[0], &kLeadingKeys[1], &kLeadingKeys[2], &kLeadingKeys[4],
                               &kLeadingKeys[3]};
    for (const IntKey* row : leading)
        config->getInt(row->key, &(this->*row->field));
    // The buffer holds 63 characters and the closing null. The record's font is replaced only when
    // getString reports success, so otherwise it keeps the name it had.
    char font[kFontNameMax + 1] = "";
    if (config->getString("Font", font, sizeof font))
        this->font = font;
    config->getInt("FontSize", &fontSize);
    config->getFloat("InitialHeapSize", &initialHeapSize);
    for (const IntKey& row : kTrailingKeys)
        config->getInt(row.key, &(this->*row.field));
    return 1;
}

void ProgramScriptPrefs::Save()
{
    ConfigManager* config = getCfgMgr();
    // Declared before the first put and alive until the function returns, so the batch spans every
    // key written here.
    ConfigBatch batch(*config);
    config->setSection(kSection);
    for (const IntKey& row : kLeadingKeys)
        config->putInt(row.key, this->*row.field);
    config->putString("Font", font.data());
    config->putInt("FontSize", fontSize);
    config->putFloat("InitialHeapSize", initialHeapSize);
    for (const IntKey& row : kTrailingKeys)
        config->putInt(row.key, this->*row.field);
}

struct CheckRow {
    int control;
    int KivScriptPrefs::*field;
};

// SetUp shows these rows and Apply reads them back, so a box needs only one row to work on the
// page. Keeping its value in the ini file takes a row in a key table as well.
const CheckRow kChecks[] = {
    {kAutoStartCheck, &KivScriptPrefs::autoStart},
    {kStartupScriptsCheck, &KivScriptPrefs::loadStartupScripts},
    {kSceneScriptsCheck, &KivScriptPrefs::loadSaveSceneScripts},
    {kGlobalsCheck, &KivScriptPrefs::loadSavePersistentGlobals},
    {kControllerScriptsCheck, &KivScriptPrefs::loadControllerScripts},
    {kOpenListenerCheck, &KivScriptPrefs::openListener},
    {kMacroRecorderCheck, &KivScriptPrefs::enableMacroRecorder},
    {kPanelSwitchCheck, &KivScriptPrefs::showCommandPanelSwitch},
    {kToolSelectionsCheck, &KivScriptPrefs::showToolSelections},
    {kMenuSelectionsCheck, &KivScriptPrefs::showMenuSelections},
};

// A nonzero field selects `on`, zero selects `off`. CheckRadioButton clears every button with an
// id from `on` to `off`, so `on` must be the lower id and no other pair may lie between them; the
// names pair, for one, covers 1290 to 1292.
struct RadioPair {
    int on;
    int off;
    int KivScriptPrefs::*field;
};

const RadioPair kRadios[] = {
    {kAbsoluteNamesRadio, kRelativeNamesRadio, &KivScriptPrefs::absoluteSceneNames},
    {kAbsoluteSubObjectsRadio, kRelativeSubObjectsRadio, &KivScriptPrefs::absoluteSubObjects},
    {kAbsoluteTransformsRadio, kRelativeTransformsRadio, &KivScriptPrefs::absoluteTransforms},
    {kExplicitCoordinatesRadio, kRelativeCoordinatesRadio, &KivScriptPrefs::explicitCoordinates},
};

// Called by Windows once for each font found. `names` carries the address of the caller's vector,
// the enumeration passes the extended structure behind the LOGFONTA pointer, and a nonzero answer
// asks for the next font.
int CALLBACK CollectFontName(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM names)
{
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXA*>(font);
    reinterpret_cast<std::vector<std::string>*>(names)->push_back(reinterpret_cast<const char*>(full->elfFullName));
    return 1;
}

// Collects the names in the order Windows reports them, repeats included; FillFonts drops the
// repeats. The device context is borrowed from the page and must be released with the same window.
std::vector<std::string> ScreenFonts(HWND page)
{
    std::vector<std::string> names;
    HDC dc = GetDC(page);
    LOGFONTA wanted{};
    wanted.lfCharSet = ANSI_CHARSET;
    wanted.lfHeight = -s_prefs.fontSize;
    wanted.lfWeight = FW_NORMAL;
    EnumFontFamiliesExA(dc, &wanted, GuardedFontEnumProc<CollectFontName>, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(page, dc);
    return names;
}

void FillFonts(HWND page)
{
    HWND list = GetDlgItem(page, kFontList);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    // An injected lister wins over the system's fonts. Each name is looked up from the start of
    // the list (-1) before it is added, and that search ignores case, so two spellings differing
    // only in case give one entry.
    for (const std::string& name : (s_lister ? s_lister : ScreenFonts)(page)) {
        if (SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())) ==
            CB_ERR)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // Looked up only after the list is full, because an insertion could still move an entry to
    // another index.
    const LRESULT at =
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s_prefs.font.data()));
    s_fontAtSetUp = at == CB_ERR ? -1 : static_cast<int>(at);
    // An index of -1 clears the selection, so a font that is not listed shows as no choice instead
    // of a wrong one.
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(s_fontAtSetUp), 0);
}

void SetUp(HWND page)
{
    for (const CheckRow& row : kChecks)
        CheckBox(page, row.control, s_prefs.*row.field);
    FillFonts(page);
    // Only the interface used for setting up is given back here; the control stays on the page,
    // and Apply reaches it again by its id.
    ReleaseISpinner(
        SetupIntSpinner(page, kFontSizeSpinner, kFontSizeEdit, kFontSizeMin, kFontSizeMax, s_prefs.fontSize));
    ReleaseISpinner(
        SetupFloatSpinner(page, kHeapSpinner, kHeapEdit, kHeapMin, kHeapMax, s_prefs.initialHeapSize, kHeapScale));
    for (const RadioPair& row : kRadios)
        CheckRadioButton(page, row.on, row.off, s_prefs.*row.field ? row.on : row.off);
}

void Apply(HWND page)
{
    for (const CheckRow& row : kChecks)
        s_prefs.*row.field = IsChecked(page, row.control);
    // Reading the `on` button is enough: when it is not checked the field becomes 0, which stands
    // for the other button of the pair.
    for (const RadioPair& row : kRadios)
        s_prefs.*row.field = IsChecked(page, row.on);
    s_prefs.initialHeapSize = SpinnerFloat(page, kHeapSpinner);
    const int size = SpinnerInt(page, kFontSizeSpinner);
    if (size != s_prefs.fontSize)
        s_calls->setFontSize(size);
    const LRESULT chosen = SendDlgItemMessageA(page, kFontList, CB_GETCURSEL, 0, 0);
    // With nothing selected the record keeps its font and the engine hears nothing, so a font
    // missing on this machine is not lost by confirming the dialog.
    if (chosen != CB_ERR) {
        const LRESULT length = SendDlgItemMessageA(page, kFontList, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
        // The reported length leaves out the closing null, hence the extra character. A failed
        // length query answers a negative value and counts as 0.
        std::vector<char> name(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        SendDlgItemMessageA(page, kFontList, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                            reinterpret_cast<LPARAM>(name.data()));
        // A 70 character name makes a buffer of 71, and the null at index 63 cuts it to 63
        // characters. A name of exactly 63 already has its null there.
        if (name.size() > kFontNameMax)
            name[kFontNameMax] = '\0';
        s_prefs.font = name.data();
        // Compares list positions, not names. When the record's font was not listed the stored
        // position is -1, so any selection counts as new.
        if (chosen != s_fontAtSetUp)
            s_calls->setFont(name.data());
    }
    s_prefs.Save();
}

// No show or read back step: the controls themselves hold the edits from set-up until Apply reads
// them.
const PageSteps kSteps = {SetUp, nullptr, nullptr, Apply, nullptr};

} // namespace
} // namespace scriptpage

INT_PTR CALLBACK ScriptPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(scriptpage::kSteps, page, msg, wParam, lParam);
}

} // namespace prefs

KivScriptPrefs& GetKivScriptPrefs()
{
    return prefs::scriptpage::s_prefs;
}

void SetScriptFontLister(ScriptFontLister lister)
{
    // Takes effect at the page's next set-up, as the list is filled only there.
    prefs::scriptpage::s_lister = lister;
}

void SetScriptFontCalls(const ScriptFontCalls* calls)
{
    // The pointer is kept, not the table behind it, so the caller's table must outlive its use
    // here.
    prefs::scriptpage::s_calls = calls ? calls : &prefs::scriptpage::kEngineCalls;
}
