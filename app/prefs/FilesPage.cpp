// The files page: the recent-file list's length, automatic backup, the
// scene files' save options, the archive program and the system log's
// limits.  The log takes its settings when the page is hidden; the rest
// waits for apply.
#include <app/prefs/PrefsPages.h>

#include <app/Application.h>
#include <app/AutoBackup.h>
#include <app/Preferences.h>
#include <app/RecentFiles.h>
#include <app/init/SystemLog.h>
#include <services/TabbedDialog.h>

#include <files/FileOptions.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <string>

namespace prefs {
// Named: the app library compiles in batches with other files' private names.
namespace filespage {
namespace {

// Two runs of ids must stay consecutive: the log radios 1184 to 1186, which are set as a range,
// and the four log type boxes from 1199 to 1202, which are reached by adding a bit number to the
// first.
enum FilesControl {
    kSaverOptionCheck = 1119,
    kArchiveProgramEdit = 1120,
    kCompressCheck = 1123,
    kIncrementCheck = 1129,
    kRecentEdit = 1113,
    kBackupCountEdit = 1114,
    kBackupMinutesEdit = 1115,
    kLogDaysEdit = 1116,
    kLogSizeEdit = 1117,
    kRecentSpinner = 1146,
    kBackupCountSpinner = 1147,
    kBackupMinutesSpinner = 1148,
    kLogDaysSpinner = 1149,
    kBackupOnCheck = 1150,
    kZoomOnImportCheck = 1151,
    kKeepLogRadio = 1184,
    kLogDaysRadio = 1185,
    kLogSizeRadio = 1186,
    kFirstLogTypeCheck = 1199,
    kThumbnailsCheck = 1233,
    kObsoleteCheck = 1234,
    kUnsupportedCheck = 1235,
    kLogSizeSpinner = 1272,
    kBackupNameEdit = 1353,
};

constexpr int kPerformanceSectionString = 20167;
constexpr int kAutoBackupKeyString = 20494;
constexpr int kBackupCountKeyString = 20495;
constexpr int kBackupMinutesKeyString = 20496;
constexpr int kIncrementKeyString = 20436;
constexpr int kUnsupportedKeyString = 21086;
constexpr int kRecentSectionString = 20139;
constexpr int kRecentCountKeyString = 20149;
constexpr int kLogTypeBits = 4;
// The minimum lies above zero, so the page cannot ask for a backup interval of zero. The maximum
// of 480 minutes is eight hours.
constexpr float kBackupMinutesMin = 0.01f;
constexpr float kBackupMinutesMax = 480.0f;
constexpr float kBackupMinutesScale = 0.5f;
constexpr int kPathMax = 1024;

enum LogLongevity { kKeepWholeLog = 0, kTrimByDays = 1, kTrimBySize = 2 };

// The page's working copy. ReadCurrent fills it, Show puts it into the controls, ReadBack collects
// it again and Apply writes it out. The log settings have no fields here, because they pass
// directly between the controls and the SystemLog.
struct FilesValues {
    int recentCount = 0;
    int backupCount = 3;
    float backupMinutes = 5.0f;
    BOOL backupOn = TRUE;
    BOOL increment = FALSE;
    BOOL compress = FALSE;
    BOOL saverOption = FALSE;
    BOOL thumbnails = TRUE;
    BOOL zoomOnImport = FALSE;
    BOOL obsolete = TRUE;
    BOOL unsupported = TRUE;
    std::string archiveProgram;
    std::string backupName;
};

FilesValues s_values;

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

// The buffer has one byte more than kPathMax for the terminating null, matching the EM_LIMITTEXT
// set in SetUp. If the read fails, the result is an empty string.
std::string ItemText(HWND page, int id)
{
    char text[kPathMax + 1] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// Gathers the settings from their several owners. It overwrites the working copy, so calling it
// after the user has begun to edit would lose the edits.
void ReadCurrent()
{
    FilesValues& v = s_values;
    v.recentCount = GetRecentFileCount();
    AutoBackup& backup = GetAutoBackup();
    v.backupCount = backup.GetFileCount();
    v.backupMinutes = backup.GetMinutes();
    v.backupOn = backup.IsOn();
    v.backupName = backup.GetBaseName();
    v.increment = SceneFiles::GetIncrementOnSave();
    v.compress = SceneFiles::GetCompressOnSave();
    v.saverOption = SceneFiles::GetSaverFileOption();
    v.thumbnails = GetPreference(Preference::Thumbnails);
    v.zoomOnImport = SceneFiles::GetZoomExtentsOnImport();
    v.obsolete = SceneFiles::GetDisplayObsoleteMsg();
    if (Application* app = GetApplication())
        v.archiveProgram = app->m_archiveProgram;
    ConfigManager* config = getCfgMgr();
    config->setSection(ResString(kPerformanceSectionString));
    // The starting 1 stands if getInt stores nothing, so messages about unsupported items are on
    // by default.
    int unsupported = 1;
    config->getInt(ResString(kUnsupportedKeyString), &unsupported);
    v.unsupported = unsupported;
}

// Ties a check box to its field through a member pointer, so that Show and ReadBack share one
// table and cannot disagree. A new box needs a field and a row, and also its own lines in
// ReadCurrent and Apply, which do not use the table.
struct CheckRow {
    int control;
    BOOL FilesValues::*value;
};

const CheckRow kChecks[] = {
    {kBackupOnCheck, &FilesValues::backupOn},     {kIncrementCheck, &FilesValues::increment},
    {kCompressCheck, &FilesValues::compress},     {kSaverOptionCheck, &FilesValues::saverOption},
    {kThumbnailsCheck, &FilesValues::thumbnails}, {kZoomOnImportCheck, &FilesValues::zoomOnImport},
    {kObsoleteCheck, &FilesValues::obsolete},     {kUnsupportedCheck, &FilesValues::unsupported},
};

void EnableSpinner(HWND page, int id, bool on)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(page, id));
    if (spinner)
        spinner->Enable(on ? TRUE : FALSE);
    ReleaseISpinner(spinner);
}

// Only the spinner of the chosen way of trimming the log is enabled.
void EnableLogSpinners(HWND page)
{
    EnableSpinner(page, kLogDaysSpinner, IsChecked(page, kLogDaysRadio) != FALSE);
    EnableSpinner(page, kLogSizeSpinner, IsChecked(page, kLogSizeRadio) != FALSE);
}

// Takes the values from the log itself, not from the working copy. Without a log the controls are
// left as SetUp made them.
void ShowLog(HWND page)
{
    SystemLog* log = GetSystemLog();
    if (!log)
        return;
    const DWORD types = log->GetLogTypes();
    // Bit n belongs to the box with id 1199 + n. A type mask of 5, binary 101, ticks 1199 and 1201
    // and clears 1200 and 1202.
    for (int bit = 0; bit < kLogTypeBits; ++bit)
        CheckBox(page, kFirstLogTypeCheck + bit, (types >> bit) & 1u);
    const int longevity = log->GetLongevity();
    // A longevity other than 1 or 2 shows as keeping the whole log.
    CheckRadioButton(page, kKeepLogRadio, kLogSizeRadio,
                     longevity == kTrimByDays   ? kLogDaysRadio
                     : longevity == kTrimBySize ? kLogSizeRadio
                                                : kKeepLogRadio);
    SetSpinner(page, kLogDaysSpinner, static_cast<int>(log->GetLogDays()));
    SetSpinner(page, kLogSizeSpinner, static_cast<int>(log->GetLogSize()));
    // Has to come after the radios are set, since it reads them to decide which spinner to enable.
    EnableLogSpinners(page);
}

// The log's settings go to the log at once.
void HandOverLog(HWND page)
{
    SystemLog* log = GetSystemLog();
    if (!log)
        return;
    DWORD types = 0;
    // The reverse of the loop in ShowLog: 1199 and 1202 ticked give 1 | 8 = 9. The mask starts at
    // zero, so bits above the fourth are not carried over from the log.
    for (int bit = 0; bit < kLogTypeBits; ++bit)
        types |= IsChecked(page, kFirstLogTypeCheck + bit) ? 1u << bit : 0u;
    log->SetLogTypes(types);
    // Only the chosen limit is written; the number in the disabled spinner is ignored and the log
    // keeps its old one. The limit goes in before the longevity, so that the new way of trimming
    // does not start with a stale limit.
    if (IsChecked(page, kLogDaysRadio)) {
        log->SetLogDays(static_cast<DWORD>(SpinnerInt(page, kLogDaysSpinner)));
        log->SetLongevity(kTrimByDays);
    } else if (IsChecked(page, kLogSizeRadio)) {
        log->SetLogSize(static_cast<DWORD>(SpinnerInt(page, kLogSizeSpinner)));
        log->SetLongevity(kTrimBySize);
    } else {
        log->SetLongevity(kKeepWholeLog);
    }
}

// Sets ranges and text limits, then loads the working copy. The spinners start at their minimum
// merely as a placeholder, and Show puts in the real values. ReadCurrent is called here and not in
// Show, so that showing the page again brings back the edits ReadBack stored.
void SetUp(HWND page)
{
    ReleaseISpinner(SetupIntSpinner(page, kRecentSpinner, kRecentEdit, 0, kMaxRecentFiles, 0));
    ReleaseISpinner(SetupIntSpinner(page, kBackupCountSpinner, kBackupCountEdit, 1, 9, 1));
    ReleaseISpinner(SetupFloatSpinner(page, kBackupMinutesSpinner, kBackupMinutesEdit, kBackupMinutesMin,
                                      kBackupMinutesMax, kBackupMinutesMin, kBackupMinutesScale));
    ReleaseISpinner(SetupIntSpinner(page, kLogDaysSpinner, kLogDaysEdit, 1, 999, 1));
    ReleaseISpinner(SetupIntSpinner(page, kLogSizeSpinner, kLogSizeEdit, 64, 10240, 64));
    SendDlgItemMessageA(page, kArchiveProgramEdit, EM_LIMITTEXT, kPathMax, 0);
    SendDlgItemMessageA(page, kBackupNameEdit, EM_LIMITTEXT, kPathMax, 0);
    ReadCurrent();
}

void Show(HWND page)
{
    const FilesValues& v = s_values;
    SetSpinner(page, kRecentSpinner, v.recentCount);
    SetSpinner(page, kBackupCountSpinner, v.backupCount);
    SetSpinner(page, kBackupMinutesSpinner, v.backupMinutes);
    for (const CheckRow& row : kChecks)
        CheckBox(page, row.control, v.*row.value);
    SetDlgItemTextA(page, kArchiveProgramEdit, v.archiveProgram.c_str());
    SetDlgItemTextA(page, kBackupNameEdit, v.backupName.c_str());
    ShowLog(page);
}

// Must run before Apply, which looks only at the working copy and not at the controls.
void ReadBack(HWND page)
{
    FilesValues& v = s_values;
    v.recentCount = SpinnerInt(page, kRecentSpinner);
    v.backupCount = SpinnerInt(page, kBackupCountSpinner);
    v.backupMinutes = SpinnerFloat(page, kBackupMinutesSpinner);
    for (const CheckRow& row : kChecks)
        v.*row.value = IsChecked(page, row.control);
    v.archiveProgram = ItemText(page, kArchiveProgramEdit);
    v.backupName = ItemText(page, kBackupNameEdit);
    HandOverLog(page);
}

// Ignores the window and works from the working copy alone. Each setting goes to its owner, and
// those kept in the configuration here are also put there under the section chosen last, so the
// order of the setSection calls matters.
void Apply(HWND)
{
    const FilesValues& v = s_values;
    ConfigManager* config = getCfgMgr();
    // Lives to the end of the function, so every put below falls within its scope.
    ConfigBatch batch(*config);
    const char* section = ResString(kPerformanceSectionString);
    SceneFiles::SetIncrementOnSave(v.increment);
    config->setSection(section);
    config->putInt(ResString(kIncrementKeyString), v.increment);
    SetArchiveProgram(v.archiveProgram.c_str());
    config->putString("ArchiveProgram", v.archiveProgram.c_str());
    AutoBackup& backup = GetAutoBackup();
    backup.SetBaseName(v.backupName.c_str());
    config->putString("AutoBackFile", v.backupName.c_str());
    backup.SetFileCount(v.backupCount);
    // Saves the count read back from the backup object, not the one asked for, so the
    // configuration agrees with what the object holds. The minutes and the recent-file count are
    // treated the same way.
    config->putInt(ResString(kBackupCountKeyString), backup.GetFileCount());
    backup.SetMinutes(v.backupMinutes);
    config->putFloat(ResString(kBackupMinutesKeyString), backup.GetMinutes());
    backup.SetOn(v.backupOn);
    config->putInt(ResString(kAutoBackupKeyString), v.backupOn);
    SetRecentFileCount(v.recentCount);
    // The recent-file count belongs to a section of its own; the puts above went to the
    // performance section.
    config->setSection(ResString(kRecentSectionString));
    config->putInt(ResString(kRecentCountKeyString), GetRecentFileCount());
    // This setting and the next four go through their setters only, with no put made here.
    SceneFiles::SetSaverFileOption(v.saverOption);
    SceneFiles::SetCompressOnSave(v.compress);
    SetPreference(Preference::Thumbnails, v.thumbnails);
    SceneFiles::SetZoomExtentsOnImport(v.zoomOnImport);
    SceneFiles::SetDisplayObsoleteMsg(v.obsolete);
    // Returns to the performance section, where ReadCurrent looks for the key below. Without this
    // the value would land in the recent-file section and not be found at the next opening.
    config->setSection(section);
    config->putInt(ResString(kUnsupportedKeyString), v.unsupported);
    // Saves what HandOverLog has already given to the log; the page's log controls are not read
    // again here.
    if (SystemLog* log = GetSystemLog())
        log->SaveLogSettings();
}

// Moves the enabled state to the other spinner when a log radio is clicked. EnableLogSpinners
// reads the radios, so this relies on the button having changed its state before its WM_COMMAND
// arrives.
INT_PTR OtherMessage(HWND page, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case kKeepLogRadio:
    case kLogDaysRadio:
    case kLogSizeRadio:
        EnableLogSpinners(page);
        return TRUE;
    default:
        return FALSE;
    }
}

// Uses all five steps, unlike the animation pages, because this page keeps its edits in a working
// copy between showing and applying.
const PageSteps kSteps = {SetUp, Show, ReadBack, Apply, OtherMessage};

} // namespace

} // namespace filespage

INT_PTR CALLBACK FilesPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunPageStep(filespage::kSteps, page, msg, wParam, lParam);
}

} // namespace prefs
