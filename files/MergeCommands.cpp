// File Merge, File Replace and the track view's merge into an object: the
// file dialog with its remembered folder, name and filter, then the merge.
#include <files/MergeScene.h>

#include <files/FileOptions.h>
#include <files/OpenCommands.h>
#include <files/XRefFiles.h>
#include <files/intern/FileStrings.h>

#include <scene/SceneServices.h>
#include <services/FileServices.h>

#include <baskel/CStr.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <shellapi.h>

#include <string>

namespace SceneFiles {
namespace {

constexpr int IDS_MERGE_FILE_TITLE = 10161;
constexpr int IDS_REPLACE_FILE_TITLE = 10215;
constexpr int IDS_MERGE_INTO_OBJECT_TITLE = 31126;
constexpr int kRedrawAllViews = 2;

// Shared by merge, replace and merge into object, and kept only while the program runs.
std::string s_mergeDirectory;
std::string s_mergeFileName;
DWORD s_mergeFilterIndex = 1;

// The folder with its closing slash: "C:\scenes\room" gives the first 10 characters, "C:\scenes\".
// A bare file name gives "".
std::string FolderOf(const std::string& path)
{
    return path.substr(0, FileNamePart(path.c_str()) - path.c_str());
}

// The remembered name, only while it still names a file.
std::string RememberedName()
{
    if (s_mergeFileName.empty())
        return std::string();
    std::string directory = s_mergeDirectory;
    // FolderOf leaves a slash at the end, but SetMergeDirectory stores whatever it is given, so a
    // missing one is added.
    if (!directory.empty() && directory.back() != '\\' && directory.back() != '/')
        directory += '\\';
    return DoesFileExist((directory + s_mergeFileName).c_str()) ? s_mergeFileName : std::string();
}

int FileDialogTitle(int replace, int intoObject)
{
    return intoObject ? IDS_MERGE_INTO_OBJECT_TITLE : replace ? IDS_REPLACE_FILE_TITLE : IDS_MERGE_FILE_TITLE;
}

// File dropping stays off while the merge runs.
class DropsOff {
  public:
    // The window is remembered so that the destructor switches dropping back on for the same one;
    // without a window both do nothing.
    DropsOff() : m_window(FilesMainWindow())
    {
        if (m_window)
            DragAcceptFiles(m_window, FALSE);
    }
    ~DropsOff()
    {
        if (m_window)
            DragAcceptFiles(m_window, TRUE);
    }
    DropsOff(const DropsOff&) = delete;
    DropsOff& operator=(const DropsOff&) = delete;

  private:
    HWND m_window;
};

// The files already known are marked before the merge, so those left unmarked afterwards came in
// with it. The views are redrawn only if some of these were updated.
void MergeWithXRefs(int replace)
{
    DropsOff drops;
    xref::GetXRefFileTable().MarkXRefFiles();
    MergeFileDialog(replace, 0, nullptr);
    if (xref::UpdateUnmarkedXRefFiles() > 0) {
        Interface* ip = GetCOREInterface();
        RedrawViews(ip ? ip->GetTime() : 0, kRedrawAllViews);
    }
}

} // namespace

// Returns 0 when the dialog is cancelled. Merging into an object returns the merge's own result,
// while a plain merge or replace returns 1 however it went.
int MergeFileDialog(int replace, int intoObject, INode* root)
{
    const std::string name = RememberedName();
    std::string path;
    if (!ChooseSceneFileToRead(FileDialogTitle(replace, intoObject), s_mergeDirectory.c_str(), name.c_str(),
                               &s_mergeFilterIndex, path))
        return 0;
    // Remembered as soon as a file is chosen, before the merge, so a failed merge still opens the
    // next dialog there.
    s_mergeDirectory = FolderOf(path);
    s_mergeFileName = FileNamePart(path.c_str());
    if (intoObject)
        return SceneFiles::MergeSceneFile(kMergeIntoRoot, path.c_str(), root, 1, 1, 0, nullptr, nullptr, 0);
    SceneFiles::SceneIOMergeFromFile(path.c_str(), 0, replace, 1, 1, 0, nullptr);
    return 1;
}

void MergeSceneCommand()
{
    MergeWithXRefs(0);
}

void ReplaceSceneCommand()
{
    MergeWithXRefs(1);
}

int MergeIntoObjectDialog(INode* root)
{
    return MergeFileDialog(0, 1, root);
}

const char* GetMergeDirectory()
{
    return s_mergeDirectory.c_str();
}

void SetMergeDirectory(const char* folder)
{
    // A null folder becomes "", since a std::string must not be assigned a null pointer.
    s_mergeDirectory = folder ? folder : "";
}

} // namespace SceneFiles
