/*
 * Makes a scene file once per build folder by running a private copy of the program, hands out
 * copies of it, and has the program report on a scene it opens. ScenePath decides under a named
 * mutex whether the kept file is still fresh and otherwise calls WriteFixture; CopyScene builds on
 * ScenePath. WriteFixture and SceneReport share one course: start a copy with both plug-ins, wait
 * for the file it should write, close it, and only then read the result. Failures come back as an
 * empty string or false, with the reason in `error` when the caller passed one.
 */
#include <testsupport/FixtureScene.h>

#include <testsupport/LumoTest.h>
#include <testsupport/ProgramCopy.h>
#include <testsupport/RunSupport.h>

#include <windows.h>

namespace fixture {

const wchar_t kPlugins[] = L"TestPlugins.dlo";
const wchar_t kReportPlugins[] = L"TestPlugins.dlo FixtureScene.gup";

namespace {

const wchar_t kFixtureFolder[] = L"fixture";
const wchar_t kFixtureName[] = L"fixture.lumo";
// What the writing copy runs once the scene is built.
const wchar_t kAutorunFolder[] = L"scripts\\autorun";
const wchar_t kSaveScript[] = L"save_fixture.ks";
// Every test process of the build folder's Wine prefix shares the one file.
const wchar_t kFixtureMutex[] = L"LumoTestFixtureScene";
// Five minutes, well beyond the 60 s a holder may spend waiting for its file, so a waiting test
// normally outlasts another one's build.
constexpr DWORD kMutexWaitMs = 300000;
constexpr DWORD kFileWaitMs = 60000;
constexpr DWORD kFixtureScenePollMs = 100;

// Last write time as one number that can be compared, the high half shifted above the low: high 1
// and low 5 give 4294967301. A file that cannot be read gives 0, older than any real input.
ULONGLONG WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The newest of the program, its libraries and the plug-ins the fixture
// is made with.
ULONGLONG NewestInput()
{
    const std::wstring bin = lumotest::BinDir();
    ULONGLONG newest = 0;
    for (const wchar_t* pattern : {L"Lumo.exe", L"*.dll", L"TestPlugins.dlo", L"FixtureScene.gup"}) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((bin + L"\\" + pattern).c_str(), &found);
        // A pattern without a match adds nothing; with no match at all the result is 0 and any
        // existing scene counts as fresh.
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            const ULONGLONG time = (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                   found.ftLastWriteTime.dwLowDateTime;
            newest = time > newest ? time : newest;
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return newest;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits until the file exists or the copy ended; false after the time-out.
bool WaitForFile(const ProgramCopy& program, const std::wstring& path)
{
    for (DWORD waited = 0; waited < kFileWaitMs; waited += kFixtureScenePollMs) {
        if (Exists(path))
            return true;
        // The copy may write the file and end between the check above and this one, so the file is
        // looked for once more before giving up.
        if (!program.Running())
            return Exists(path);
        Sleep(kFixtureScenePollMs);
    }
    return false;
}

// Closes the copy's main window and waits for a clean end with no question
// asked; false with the reason in `error`.
bool CloseCleanly(ProgramCopy& program, std::string* error)
{
    HWND window = program.WaitForMainWindow();
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    // Waits even when no main window came up, since the exit code and the transcript are what
    // explain such a failure. An exit code of 0 is not enough: any question in the transcript
    // fails the run too.
    const long code = program.Wait();
    const std::string questions = program.Transcript();
    if (code == 0 && questions.empty())
        return true;
    if (error)
        *error = "the program ended with " + std::to_string(code) + ", questions: " + questions + "\nlog:\n" +
                 lumotest::ReadFileBytes(program.File(L"lumo.log"));
    return false;
}

// Builds the fixture's nodes in a fresh copy of the program and saves them
// through the program, into `target`.
bool WriteFixture(const std::wstring& target, std::string* error)
{
    // Declared before the program copy and so destroyed after it: the folder has to outlast the
    // program that runs in it.
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", kReportPlugins);
    const std::wstring written = dir.File(kFixtureName);
    CreateDirectoryW(dir.File(L"scripts").c_str(), nullptr);
    CreateDirectoryW(dir.File(kAutorunFolder).c_str(), nullptr);
    const std::string script = "saveKivFile(" + runtest::ScriptString(written) + ")\n";
    if (!lumotest::WriteFileBytes(dir.File(std::wstring(kAutorunFolder) + L"\\" + kSaveScript), script) ||
        !program.Start(L"", L"", L"LUMO_FIXTURE_BUILD=1")) {
        if (error)
            *error = "the program copy could not be started";
        return false;
    }
    const bool saved = WaitForFile(program, written);
    // Closed before `saved` is looked at, for two reasons: a bad exit or a question explains a
    // missing file better than its absence does, and once the program has ended the file is no
    // longer being written.
    if (!CloseCleanly(program, error))
        return false;
    if (!saved) {
        if (error)
            *error = "the program wrote no fixture scene; log:\n" + lumotest::ReadFileBytes(program.File(L"lumo.log"));
        return false;
    }
    // Copied under another name and then renamed over the target, so a run cut short during the
    // copy leaves the old scene or none at the real path, never half of one.
    const std::wstring part = target + L".part";
    if (!CopyFileW(written.c_str(), part.c_str(), FALSE) ||
        !MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        if (error)
            *error = "the fixture scene could not be kept in the build folder";
        return false;
    }
    return true;
}

// Holds a named mutex for the life of the object. The wait may fail, so callers must ask Held()
// before touching what the mutex guards.
class MutexLock {
  public:
    explicit MutexLock(const wchar_t* name) : m_mutex(CreateMutexW(nullptr, FALSE, name))
    {
        const DWORD result = m_mutex ? WaitForSingleObject(m_mutex, kMutexWaitMs) : WAIT_FAILED;
        // An abandoned mutex, whose owner ended without releasing it, still passes to this thread.
        // That is acceptable here because the scene is replaced by a rename, not written in place.
        m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~MutexLock()
    {
        // Only the owning thread may release, so a wait that timed out just closes the handle.
        if (m_held)
            ReleaseMutex(m_mutex);
        if (m_mutex)
            CloseHandle(m_mutex);
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    bool Held() const { return m_held; }

  private:
    HANDLE m_mutex;
    bool m_held = false;
};

} // namespace

std::wstring ScenePath(std::string* error)
{
    const std::wstring folder = lumotest::BinDir() + L"\\" + kFixtureFolder;
    const std::wstring path = folder + L"\\" + kFixtureName;
    // Covers both the freshness check and the rebuild: a second process waits here and then finds
    // the finished file instead of building its own.
    MutexLock lock(kFixtureMutex);
    if (!lock.Held()) {
        if (error)
            *error = "another test held the fixture scene too long";
        return std::wstring();
    }
    // Equal times count as fresh; one input newer than the scene is enough to build it again.
    if (Exists(path) && WriteTime(path) >= NewestInput())
        return path;
    CreateDirectoryW(folder.c_str(), nullptr);
    return WriteFixture(path, error) ? path : std::wstring();
}

std::wstring CopyScene(const std::wstring& folder, const std::wstring& name, std::string* error)
{
    const std::wstring shared = ScenePath(error);
    if (shared.empty())
        return std::wstring();
    const std::wstring copy = folder + L"\\" + name;
    if (!CopyFileW(shared.c_str(), copy.c_str(), FALSE)) {
        if (error)
            *error = "the fixture scene could not be copied";
        return std::wstring();
    }
    return copy;
}

std::string SceneReport(const std::wstring& file, std::string* error, const std::wstring& environment)
{
    lumotest::TempDir dir;
    ProgramCopy program(dir);
    program.AddPlugins(L"plugins", kReportPlugins);
    const std::wstring report = dir.File(L"scene-report.txt");
    // One variable per line, as Start receives them; the caller's lines follow the report path
    // after a line break.
    const std::wstring lines = L"LUMO_SCENE_REPORT=" + report + (environment.empty() ? L"" : L"\n" + environment);
    if (!program.Start(L"\"" + file + L"\"", L"", lines)) {
        if (error)
            *error = "the program copy could not be started";
        return std::string();
    }
    const bool reported = WaitForFile(program, report);
    if (!CloseCleanly(program, error))
        return std::string();
    if (!reported) {
        if (error)
            *error = "the program wrote no scene report";
        return std::string();
    }
    // The bytes are read into the result before the temporary folder and the report in it are
    // removed.
    return lumotest::ReadFileBytes(report);
}

} // namespace fixture
