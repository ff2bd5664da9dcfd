// Neutral bodies of the application interface: scene files, groups, view backgrounds and playback.
#include <orvane/Interface.h>

// Stands in for scene file, material library, group, message, background image and playback calls
// with bodies that have no effect. No file is opened, read or written, and paths come back as
// nullptr instead of empty strings. Node tables and libraries passed in are left as they are.
// Setters for background and playback store nothing, so their getters keep returning 0 or nullptr.
const char* Interface::GetCurFileName()
{
    return nullptr;
}

const char* Interface::GetCurFilePath()
{
    return nullptr;
}

const char* Interface::GetMatLibFileName()
{
    return nullptr;
}

void Interface::FileOpen() {}

int Interface::FileSave()
{
    return 0;
}

int Interface::FileSaveAs()
{
    return 0;
}

void Interface::SaveSelected(const char*) {}

int Interface::FileSaveSelected()
{
    return 0;
}

int Interface::FileReset(BOOL)
{
    return 0;
}

void Interface::FileMerge() {}

void Interface::FileHold() {}

void Interface::FileFetch() {}

void Interface::FileOpenMatLib(HWND) {}

void Interface::FileSaveMatLib(HWND) {}

void Interface::FileSaveMatLibAs(HWND) {}

int Interface::FileImport()
{
    return 0;
}

int Interface::FileExport()
{
    return 0;
}

void Interface::LoadDefaultMatLib() {}

int Interface::LoadFromFile(const char*, BOOL)
{
    return 0;
}

// Returns 0, which is FALSE, without touching the disk, so a caller that checks the result does
// not take the scene as saved.
BOOL Interface::SaveToFile(const char*)
{
    return 0;
}

void Interface::SaveNodes(INodeTab&, const char*) {}

int Interface::LoadMaterialLib(const char*, MtlBaseLib&)
{
    return 0;
}

int Interface::SaveMaterialLib(const char*, MtlBaseLib&)
{
    return 0;
}

// The file is not read and the NameTab pointer is not followed, so passing null for it makes no
// difference here.
int Interface::MergeFromFile(const char*, BOOL, BOOL, BOOL, int, NameTab*)
{
    return 0;
}

int Interface::ImportFromFile(const char*, BOOL, DWORD)
{
    return 0;
}

int Interface::ExportToFile(const char*, BOOL, DWORD, DWORD)
{
    return 0;
}

int Interface::GetBatchModeWord()
{
    return 0;
}

// Returns 0 rather than the colour passed in: a call with 0x00FF8040 gives back 0. The BOOL is not
// written, so the caller must preset it to tell whether a choice was made.
DWORD Interface::DoObjectColorDialog(DWORD, BOOL*)
{
    return 0;
}

INode* Interface::GroupNodes(INodeTab*, const char*, BOOL)
{
    return nullptr;
}

void Interface::UngroupNodes(INodeTab*) {}

void Interface::ExplodeNodes(INodeTab*) {}

void Interface::OpenGroup(INodeTab*, BOOL) {}

void Interface::CloseGroup(INodeTab*, BOOL) {}

void Interface::FlashNodes(INodeTab&) {}

// The message is neither translated nor dispatched. A loop that relies on this call alone delivers
// no messages to its windows.
int Interface::TranslateAndDispatchMessage(MSG&)
{
    return 0;
}

int Interface::RealTimeMessagePump()
{
    return 0;
}

int Interface::SetBkgImageName(const char*)
{
    return 0;
}

const char* Interface::GetBkgImageName()
{
    return nullptr;
}

void Interface::SetBkgImageAspect(int) {}

int Interface::GetBkgImageAspect()
{
    return 0;
}

void Interface::SetBkgImageAnimate(BOOL) {}

BOOL Interface::GetBkgImageAnimate()
{
    return 0;
}

void Interface::SetBkgFrameRange(int, int, int) {}

int Interface::GetBkgFrameRangeVal(int)
{
    return 0;
}

void Interface::SetBkgORType(int, int) {}

int Interface::GetBkgORType(int)
{
    return 0;
}

void Interface::SetBkgStartTime(TimeValue) {}

TimeValue Interface::GetBkgStartTime()
{
    return 0;
}

void Interface::SetBkgSyncFrame(int) {}

int Interface::GetBkgSyncFrame()
{
    return 0;
}

int Interface::GetBkgFrameNum(TimeValue)
{
    return 0;
}

BOOL Interface::GetRealTimePlayback()
{
    return 0;
}

void Interface::SetRealTimePlayback(BOOL) {}

BOOL Interface::GetPlayActiveOnly()
{
    return 0;
}

void Interface::SetPlayActiveOnly(BOOL) {}

// Starts nothing, so IsAnimPlaying still returns 0 straight afterwards. Code that waits for it to
// become TRUE would not finish waiting.
int Interface::StartAnimPlayback(int)
{
    return 0;
}

void Interface::EndAnimPlayback() {}

BOOL Interface::IsAnimPlaying()
{
    return 0;
}

int Interface::GetPlaybackSpeed()
{
    return 0;
}

void Interface::SetPlaybackSpeed(int) {}

BOOL Interface::GetPlaybackLoop()
{
    return 0;
}

void Interface::SetPlaybackLoop(BOOL) {}

// Leaves the counter alone. A caller comparing GetChangeCounter before and after sees 0 and 0, and
// so detects no change.
void Interface::BumpChangeCounter() {}

int Interface::GetChangeCounter()
{
    return 0;
}
