/*
 * Starts and stops the scripting engine and offers the entry points through which the program runs
 * scripts and opens script windows. At start-up post_init_KIVScript_message registers for a
 * notification, whose handler calls QuentaStartupSceneOpened to initialise the engine, run the
 * autorun folder and open the listener as the preferences ask. The entry points that run a single
 * script call init_KIVScript themselves, which does its work once until uninit_KIVScript resets
 * it. Files are read by ReadScriptFile and run by the one shared Engine.
 */
#include <quenta/Quenta.h>

#include <quenta/MacroRecorder.h>
#include <quenta/MacroScriptDir.h>
#include <quenta/QuentaPrefs.h>

#include "intern/Builtins.h"
#include "intern/Engine.h"
#include "intern/Listener.h"
#include "intern/ScriptFont.h"

#include <modal/ModalQuestion.h>

#include <orvane/Notify.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Start-up scripts live here, under the program folder.
constexpr char kAutorunFolder[] = "scripts\\autorun";
constexpr char kScriptPattern[] = "*.ks";

bool s_initialised = false;
// Guards against registering the start-up notification twice; uninit_KIVScript clears it so that a
// later start can register again.
bool s_startupMessageSeen = false;

// Returns the folder of the running executable without a trailing backslash, or an empty string on
// failure.
std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A return value equal to the buffer size means the path was cut off, so it is treated as a
    // failure.
    if (n == 0 || n >= MAX_PATH) {
        return std::string();
    }
    char* slash = std::strrchr(path, '\\');
    if (slash != nullptr) {
        *slash = 0;
    }
    return path;
}

// Returns false, leaving file unchanged, when the dialog yields no choice.
bool AskForScriptFile(std::string& file)
{
    char buffer[MAX_PATH] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    // The filter is a list of label and pattern pairs, each ended by a null. The list itself needs
    // a second null at the end, which the literal's own terminator supplies.
    ofn.lpstrFilter = "Scripts (*.ks)\0*.ks\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!ModalGetOpenFileNameA(&ofn)) {
        return false;
    }
    file = buffer;
    return true;
}

// Copies as much as fits and always terminates a usable buffer: "hello" into size 4 gives "hel". A
// null buffer or a size below 1 is left alone.
void CopyOut(const std::string& text, char* out, int size)
{
    if (out == nullptr || size <= 0) {
        return;
    }
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

} // namespace

int RegisterKIVScriptClasses(void (*addClass)(ClassDesc*))
{
    (void)addClass;
    return 0;
}

static void OnStartupNotification(void*, NotifyInfo*)
{
    // The handler removes itself first, so the start-up steps run once per registration.
    UnRegisterNotification(OnStartupNotification, nullptr, NOTIFY_SYSTEM_STARTUP);
    QuentaStartupSceneOpened();
}

void post_init_KIVScript_message()
{
    // The start-up scene is opened after this message step; the engine
    // waits for the notification that follows it.
    if (!s_startupMessageSeen) {
        s_startupMessageSeen = true;
        RegisterNotification(OnStartupNotification, nullptr, NOTIFY_SYSTEM_STARTUP);
    }
}

void QuentaStartupSceneOpened()
{
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    if (prefs.autoStart != 0) {
        init_KIVScript();
        if (prefs.loadStartupScripts != 0) {
            std::string folder = ProgramFolder();
            if (!folder.empty()) {
                QuentaRunScriptFolder((folder + "\\" + kAutorunFolder).c_str());
            }
        }
    }
    // The listener preference is independent of autoStart; with autoStart off, show_listener still
    // initialises the engine.
    if (prefs.openListener != 0) {
        show_listener();
    }
}

void init_KIVScript()
{
    if (s_initialised) {
        return;
    }
    s_initialised = true;
    init_thread_locals();
}

BOOL QuentaIsInitialised()
{
    return s_initialised;
}

// Drops the engine's variables and discards the recorder's pending line. Lines the recorder has
// already written stay.
void drop_KIVScript_refs()
{
    quenta::Engine::Get().DropVariables();
    if (macroRecorder != nullptr) {
        macroRecorder->Cancel();
    }
}

// Undoes the start-up. The notification is removed first, so it cannot start the engine again
// after the shutdown, and the windows close before the variables, attribute definitions and host
// go.
void uninit_KIVScript()
{
    UnRegisterNotification(OnStartupNotification, nullptr, NOTIFY_SYSTEM_STARTUP);
    s_startupMessageSeen = false;
    quenta::CloseListenerWindow();
    quenta::CloseScriptEditors();
    drop_KIVScript_refs();
    quenta::Engine::Get().ClearAttributeDefs();
    quenta::Engine::Get().SetHost(nullptr);
    s_initialised = false;
}

void init_thread_locals()
{
    // The engine keeps no per-thread state beyond what each run builds on
    // its own stack, so there is nothing to prepare.
}

// Runs one script file. A null or empty name brings up the file dialog, and cancelling it ends the
// call quietly.
void filein_script(const char* file)
{
    std::string path = file != nullptr ? file : std::string();
    if (path.empty() && !AskForScriptFile(path)) {
        return;
    }
    init_KIVScript();
    std::string text;
    std::string error;
    if (!quenta::ReadScriptFile(path, text)) {
        quenta::ReportScriptError(path, "cannot read the script file");
        return;
    }
    quenta::Engine::Get().RunText(text, path, error);
}

void open_script_editor(const char* file)
{
    std::string path = file != nullptr ? file : std::string();
    if (path.empty() && !AskForScriptFile(path)) {
        return;
    }
    std::string text;
    if (!quenta::ReadScriptFile(path, text)) {
        quenta::ReportScriptError(path, "cannot read the script file");
        return;
    }
    quenta::OpenScriptEditor(path, text);
}

void new_script_editor()
{
    quenta::OpenScriptEditor(std::string(), std::string());
}

void show_listener()
{
    init_KIVScript();
    quenta::ShowListenerWindow();
}

void set_script_font(const char* name)
{
    if (name != nullptr && name[0] != '\0') {
        quenta::SetScriptFontName(name);
    }
}

void set_script_fontsize(int size)
{
    if (size > 0) {
        quenta::SetScriptFontSize(size);
    }
}

BOOL is_Camtracker_window(HWND)
{
    return FALSE;
}

// Runs the scripts directly inside a folder and returns how many succeeded. With three files, one
// unreadable and one ending in an error, the result is 1; neither failure stops the remaining
// scripts.
int QuentaRunScriptFolder(const char* folder)
{
    if (folder == nullptr) {
        return 0;
    }
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((std::string(folder) + "\\" + kScriptPattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return 0;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(found.cFileName);
        }
    } while (FindNextFileA(find, &found));
    // The search is finished before any script runs, so scripts that add or remove files do not
    // disturb it.
    FindClose(find);
    // The search order depends on the file system. Sorting on lowercased names fixes the run
    // order, with "a.ks" before "B.ks".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return quenta::Engine::Lower(a) < quenta::Engine::Lower(b);
    });
    int ran = 0;
    for (const std::string& name : names) {
        std::string path = std::string(folder) + "\\" + name;
        std::string text;
        std::string error;
        if (!quenta::ReadScriptFile(path, text)) {
            quenta::ReportScriptError(path, "cannot read the script file");
            continue;
        }
        if (quenta::Engine::Get().RunText(text, path, error)) {
            ++ran;
        }
    }
    return ran;
}

// Runs text and returns 0 on success or 1 on failure. The buffer receives the printed output in
// the first case and the error message in the second.
int QuentaTestRun(const char* text, char* out, int size)
{
    std::string error;
    quenta::Engine& engine = quenta::Engine::Get();
    // Throws away output left by earlier runs, so that the buffer shows this run alone.
    engine.TakeOutput();
    bool ok = quenta::RunScript(text != nullptr ? text : "", "test", error);
    CopyOut(ok ? engine.TakeOutput() : error, out, size);
    return ok ? 0 : 1;
}

// Returns the full length of the recorded text even when less was copied: 100 characters into a
// buffer of 64 copies 63 and returns 100. The lines are removed from the recorder either way.
int QuentaTestTakeRecorded(char* buf, int size)
{
    std::string lines = macroRecorder != nullptr ? macroRecorder->TakeLines() : std::string();
    CopyOut(lines, buf, size);
    return int(lines.size());
}

namespace quenta {

void QuentaSetHost(IScriptHost* host)
{
    Engine::Get().SetHost(host);
}

bool RunScript(const std::string& text, const std::string& where, std::string& error)
{
    init_KIVScript();
    try {
        return Engine::Get().RunText(text, where, error);
    } catch (...) {
        // Whatever exception escapes the engine becomes an ordinary failure with a fixed message,
        // so callers need only check the result.
        error = "internal error";
        return false;
    }
}

} // namespace quenta

void quenta::ReportScriptFailure(const std::string& where, const std::string& error)
{
    ReportScriptError(where, error);
}
