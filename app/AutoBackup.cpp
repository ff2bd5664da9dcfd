#include <app/AutoBackup.h>

#include <app/Application.h>
#include <app/Preferences.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/services/SceneState.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDefaultBaseNameString = 20528;
constexpr int kBackupPromptString = 20911;
constexpr int kSceneExtensionString = 8520;
constexpr int kAutoBackupDir = 13;
constexpr int kMaxFileCount = 10;
constexpr float kMillisecondsPerMinute = 60000.0f;

UINT_PTR SystemSetTimer(HWND window, UINT_PTR id, UINT milliseconds)
{
    return SetTimer(window, id, milliseconds, nullptr);
}

void SystemKillTimer(HWND window, UINT_PTR id)
{
    KillTimer(window, id);
}

bool SystemMouseCaptured()
{
    return GetCapture() != nullptr;
}

const AutoBackupSeams kSystemSeams = {SystemSetTimer, SystemKillTimer, SystemMouseCaptured};

AutoBackup s_autoBackup;

} // namespace

AutoBackup& GetAutoBackup()
{
    return s_autoBackup;
}

void AutoBackup::SetSeams(const AutoBackupSeams* seams)
{
    m_seams = seams;
}

void AutoBackup::StartTimer(UINT milliseconds)
{
    const AutoBackupSeams& seams = m_seams ? *m_seams : kSystemSeams;
    seams.setTimer(GetAppWindow(), kAutoBackupTimerId, milliseconds);
}

void AutoBackup::SetOn(BOOL on)
{
    m_on = on && !IsAppBatchMode() ? TRUE : FALSE;
    m_retrying = false;
    if (m_on) {
        // Rounded: the 32-bit build keeps the product in extended precision,
        // where a hundredth of a minute comes out a hair under its 600 ms.
        StartTimer(static_cast<UINT>(std::lround(m_minutes * kMillisecondsPerMinute)));
    } else {
        const AutoBackupSeams& seams = m_seams ? *m_seams : kSystemSeams;
        seams.killTimer(GetAppWindow(), kAutoBackupTimerId);
    }
}

// A non-positive interval would back up on every tick, a huge one would
// overflow the timer's milliseconds: both are held to the files page's range.
void AutoBackup::SetMinutes(float minutes)
{
    if (!(minutes >= kMinMinutes))
        minutes = kMinMinutes;
    m_minutes = std::min(minutes, kMaxMinutes);
}

void AutoBackup::SetFileCount(int count)
{
    const int files = std::abs(count % kMaxFileCount);
    m_fileCount = files ? files : 1;
    m_counter = 0;
}

void AutoBackup::SetBaseName(const char* name)
{
    m_baseName = name ? name : "";
}

const char* AutoBackup::GetBaseName()
{
    if (m_baseName.Length() == 0)
        m_baseName = getResMgr()->getString(kDefaultBaseNameString);
    return m_baseName.data();
}

CStr AutoBackup::FilePath(int number)
{
    const char* dir = GetAppDir(kAutoBackupDir);
    CStr path = dir ? dir : "";
    if (path.Length() && path.data()[path.Length() - 1] != '\\')
        path.Append("\\");
    path.Append(GetBaseName());
    const char digit[2] = {static_cast<char>('0' + number), '\0'};
    path.Append(digit);
    path.Append(getResMgr()->getString(kSceneExtensionString));
    return path;
}

// The backup changes nothing the user sees: the scene keeps its
// save-required flag, the thumbnails preference comes back (stored, not
// written: the ini file ends as it was) and the macro recorder records
// nothing of it.
void AutoBackup::SaveTo(const char* path)
{
    if (macroRecorder)
        macroRecorder->Suspend();
    const BOOL saveRequired = IsSaveRequired();
    const int thumbnails = GetPreference(Preference::Thumbnails);
    StorePreference(Preference::Thumbnails, 1);
    SaveSceneThroughSaver(path, 1, 0, 0);
    SetSaveRequiredFlag(saveRequired);
    StorePreference(Preference::Thumbnails, thumbnails);
    if (macroRecorder)
        macroRecorder->Resume();
}

void AutoBackup::Run()
{
    const AutoBackupSeams& seams = m_seams ? *m_seams : kSystemSeams;
    if (CmdIsAnimPlaying() || seams.mouseCaptured() || m_busy) {
        StartTimer(kRetryMilliseconds);
        m_retrying = true;
        return;
    }
    if (!m_on) {
        seams.killTimer(GetAppWindow(), kAutoBackupTimerId);
        return;
    }
    // A save that pumps messages may deliver the timer again.
    if (m_inProgress)
        return;
    m_inProgress = true;
    StatusPushPrompt(getResMgr()->getString(kBackupPromptString));
    ++m_counter;
    const CStr path = FilePath(m_counter);
    m_counter %= m_fileCount;
    SaveTo(path.data());
    StatusPopPrompt();
    m_inProgress = false;
    if (m_retrying) {
        m_retrying = false;
        StartTimer(static_cast<UINT>(m_minutes * kMillisecondsPerMinute));
    }
}

void AutoBackup::Reset()
{
    m_on = TRUE;
    m_minutes = kDefaultMinutes;
    m_fileCount = kDefaultFileCount;
    m_counter = 0;
    m_baseName = "";
    m_busy = 0;
    m_inProgress = false;
    m_retrying = false;
}
