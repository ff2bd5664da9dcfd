// Playing a media file (a preview, a rendered animation) with the system's
// player: the shell's "play" verb first, then the two classic players by
// name.  The process of the last playback is remembered so that a new
// playback or a preview about to be written can end it.
#include <app/MainWindowOps.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

const char* const kPlayers[] = {"mplay32.exe", "mplayer.exe"};
constexpr DWORD kStillActive = 259;
constexpr DWORD kTerminateWaitMs = 500;
constexpr int kPlayerWindowX = 10;
constexpr int kPlayerWindowY = 10;

BOOL SystemShellExecute(SHELLEXECUTEINFOA* info)
{
    return ShellExecuteExA(info);
}

BOOL SystemCreateProcess(char* commandLine, PROCESS_INFORMATION* process)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USEPOSITION;
    startup.dwX = kPlayerWindowX;
    startup.dwY = kPlayerWindowY;
    return CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                          &startup, process);
}

BOOL SystemGetExitCode(HANDLE process, DWORD* code)
{
    return GetExitCodeProcess(process, code);
}

BOOL SystemTerminate(HANDLE process)
{
    return TerminateProcess(process, 0);
}

DWORD SystemWait(HANDLE process, DWORD milliseconds)
{
    return WaitForSingleObject(process, milliseconds);
}

BOOL SystemCloseHandle(HANDLE handle)
{
    return CloseHandle(handle);
}

const MediaProcessCalls kSystemCalls = {SystemShellExecute, SystemCreateProcess, SystemGetExitCode,
                                        SystemTerminate,    SystemWait,          SystemCloseHandle};

const MediaProcessCalls* s_mediaPlaybackCalls = &kSystemCalls;
HANDLE s_mediaProcess = nullptr;

bool StartPlayer(const char* player, const char* file)
{
    std::string commandLine = std::string(player) + " \"" + file + "\"";
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    PROCESS_INFORMATION process{};
    if (!s_mediaPlaybackCalls->createProcess(buffer.data(), &process))
        return false;
    if (process.hThread)
        s_mediaPlaybackCalls->closeHandle(process.hThread);
    s_mediaProcess = process.hProcess;
    return true;
}

} // namespace

void SetMediaProcessCalls(const MediaProcessCalls* calls)
{
    s_mediaPlaybackCalls = calls ? calls : &kSystemCalls;
}

HANDLE GetMediaProcess()
{
    return s_mediaProcess;
}

BOOL PlayMediaFile(const char* file)
{
    CloseMediaProcess();
    if (!file)
        return FALSE;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // The system shows no box of its own when nothing plays the file: the
    // callers tell the user, through the program's questions.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "play";
    info.lpFile = file;
    info.nShow = SW_SHOWNORMAL;
    if (s_mediaPlaybackCalls->shellExecute(&info)) {
        s_mediaProcess = info.hProcess;
        return TRUE;
    }
    for (const char* player : kPlayers) {
        if (StartPlayer(player, file))
            return TRUE;
    }
    return FALSE;
}

void CloseMediaProcess()
{
    if (!s_mediaProcess)
        return;
    DWORD code = 0;
    if (s_mediaPlaybackCalls->getExitCode(s_mediaProcess, &code) && code == kStillActive) {
        s_mediaPlaybackCalls->terminate(s_mediaProcess);
        s_mediaPlaybackCalls->wait(s_mediaProcess, kTerminateWaitMs);
    }
    s_mediaPlaybackCalls->closeHandle(s_mediaProcess);
    s_mediaProcess = nullptr;
}
