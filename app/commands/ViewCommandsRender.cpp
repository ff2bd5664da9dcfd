// The preview and rendering commands.
#include <app/commands/intern/ViewCommandsIntern.h>

#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>

#include <cstdio>

namespace {

// The warning when the media player does not start: its text names the
// player the user should look for.
const char kMediaPlayerName[] = "mplayer.exe";
constexpr int kPlayerNotStartedCaption = 20507;
constexpr int kNoPreviewText = 20510;
constexpr int kNoPreviewCaption = 20282;

// The render flyout button, its entries and the render modes they choose.
constexpr int kRenderFlyout = 50031;
constexpr int kRenderFlyoutDraft = 1;
constexpr int kRenderFlyoutLiveShade = 2;
constexpr int kRenderModeProduction = 0;
constexpr int kRenderModeDraft = 1;
constexpr int kRenderModeThird = 2;
constexpr int kLiveShadeCommand = 40701;
// The render types that pick a region in a viewport before rendering.
constexpr int kFirstRegionRenderType = 2;
constexpr int kLastRegionRenderType = 4;

// The message box text is the bare program name and only the caption comes from the string
// resources, so a translated build changes the caption alone.
void WarnPlayerNotStarted(HWND owner)
{
    ModalMessageBoxA(owner, kMediaPlayerName, getResMgr()->getString(kPlayerNotStartedCaption),
                     MB_OK | MB_ICONEXCLAMATION);
}

bool FileOpensForReading(const char* name)
{
    // An empty name never reaches fopen and counts as a file that does not open.
    FILE* file = name[0] ? std::fopen(name, "r") : nullptr;
    if (!file)
        return false;
    // The file is opened only as a test and closed at once, so this handle is gone before a player
    // opens the same file.
    std::fclose(file);
    return true;
}

} // namespace

LRESULT OnMakePreview(const CommandMessage& message)
{
    StopPlayback();
    MakePreview(message.window, ResourceInstance());
    return 0;
}

LRESULT OnViewPreview(const CommandMessage& message)
{
    char name[MAX_PATH] = "";
    // The buffer starts out empty, so if no name is written into it the check below fails and the
    // user gets the "no preview" message.
    GetPreviewFileName(GetMtlPreviewMode(), name, sizeof name);
    if (!FileOpensForReading(name)) {
        ModalMessageBoxA(message.window, getResMgr()->getString(kNoPreviewText),
                         getResMgr()->getString(kNoPreviewCaption), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The file has just been opened successfully, so a failure here is blamed on the player and
    // not on a missing preview.
    if (!PlayViewCommandMedia(name))
        WarnPlayerNotStarted(message.window);
    return 0;
}

LRESULT OnRenamePreview(const CommandMessage& message)
{
    SavePreviewAs(message.window, GetMtlPreviewMode());
    return 0;
}

LRESULT OnMediaPlayer(const CommandMessage& message)
{
    // No file check comes first, unlike in OnViewPreview, because this command only brings up the
    // player.
    if (!PlayViewCommandMedia(""))
        WarnPlayerNotStarted(message.window);
    return 0;
}

LRESULT OnOpenRenderDialog(const CommandMessage& message)
{
    OpenRenderDialog(message.window, message.id);
    return 0;
}

LRESULT OnRenderButton(const CommandMessage& message)
{
    const int entry = MainToolbarGetFlyout(kRenderFlyout);
    // Entry 1 gives mode 1, entry 2 gives mode 2 and any other entry gives the production mode 0.
    // The mode is set before the branches below, so both LiveShade and an ordinary rendering start
    // with it already current.
    SetCurrentRenderMode(entry == kRenderFlyoutDraft       ? kRenderModeDraft
                         : entry == kRenderFlyoutLiveShade ? kRenderModeThird
                                                           : kRenderModeProduction);
    // LiveShade takes over completely: the command is sent synchronously with the original
    // notification code, its result is returned, and neither the render type nor DefWindowProcA
    // below is reached.
    if (entry == kRenderFlyoutLiveShade)
        return SendMessageA(message.window, WM_COMMAND, MAKEWPARAM(kLiveShadeCommand, message.code), 0);
    const int type = MainToolbarGetRenderType();
    // Types 2, 3 and 4 wait for a region; a type such as 1 or 5 renders at once.
    if (type < kFirstRegionRenderType || type > kLastRegionRenderType) {
        RenderScene(message.window, 0, 0);
    } else {
        // The region is picked in a viewport first.
        ModeStackPushStd(kStdModeRegionRenderPick);
        FocusActiveViewport();
    }
    // Both branches end here, and after the region branch this runs without waiting for the pick.
    // The id and code are packed back into wParam, so the default procedure gets the command as it
    // arrived.
    return DefWindowProcA(message.window, WM_COMMAND, MAKEWPARAM(message.id, message.code), message.lParam);
}

LRESULT OnRenderLastView(const CommandMessage& message)
{
    RenderLastView(message.window);
    return 0;
}

LRESULT OnShowLastRendering(const CommandMessage&)
{
    ShowRenderFrameBuffer();
    return 0;
}

LRESULT OnEnvironment(const CommandMessage& message)
{
    ShowEnvironmentDialog(message.window);
    return 0;
}

LRESULT OnEffects(const CommandMessage& message)
{
    ShowEffectsDialog(message.window);
    return 0;
}

LRESULT OnViewportColors(const CommandMessage& message)
{
    StopPlayback();
    ShowViewportColorsDialog(message.window, ResourceInstance());
    return 0;
}
