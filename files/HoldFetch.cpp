#include <files/HoldFetch.h>

#include <files/FileOptions.h>
#include <files/SaveScene.h>
#include <files/intern/FileStrings.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/StatusServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/services/SceneState.h>

#include <cstdio>
#include <string>

namespace SceneFiles {

namespace {

constexpr int kHoldFileDir = 13;
constexpr size_t kHoldPathSize = 512;
constexpr int IDS_FETCH_QUESTION = 10158;
constexpr int IDS_FETCH_CAPTION = 10523;
constexpr int IDS_SCENE_HELD = 20561;

} // namespace

const char* HoldFilePath()
{
    static std::string s_path;
    Interface* core = GetCOREInterface();
    const char* dir = core ? core->GetDir(kHoldFileDir) : nullptr;
    char path[kHoldPathSize];
    snprintf(path, sizeof path, "%s\\%s", dir ? dir : "", FileString(IDS_HOLD_FILE_NAME));
    s_path = path;
    return s_path.c_str();
}

BOOL HoldFileExists()
{
    return DoesFileExist(HoldFilePath()) ? TRUE : FALSE;
}

void HoldSceneCommand()
{
    const BOOL modified = IsSaveRequired();
    // The preference is switched for this save only and never written: a
    // save that does not come back must not leave thumbnails off for good.
    const int thumbnails = GetThumbnailsPref();
    SetThumbnailsPrefNoSave(0);
    SetHoldSave(1);
    const std::string path = HoldFilePath();
    // The save does not make the hold file the current one.
    SaveSceneThroughSaver(path.c_str(), kWholeSceneSave, 0, 0);
    SetHoldSave(0);
    SetThumbnailsPrefNoSave(thumbnails);
    SetSaveRequiredFlag(modified);
    StatusReplacePrompt(FileString(IDS_SCENE_HELD));
}

void FetchSceneCommand()
{
    const std::string text = FileString(IDS_FETCH_QUESTION);
    const std::string caption = FileString(IDS_FETCH_CAPTION);
    if (ModalMessageBoxA(FilesMainWindow(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const BOOL modified = IsSaveRequired();
    SceneIOLoadFromFile(HoldFilePath(), 0, 1, 0);
    SetSaveRequiredFlag(modified);
}

} // namespace SceneFiles
