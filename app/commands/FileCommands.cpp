// The File menu's commands.  Commands that replace the scene ask the
// save-changes question first and do nothing when their menu item is greyed
// (a modal state forbids them); the rows that open, save, import, export,
// merge or reference files run inside the drop bracket.
#include <app/commands/intern/AppCommandHandlers.h>

#include <app/Application.h>
#include <app/MainWindowOps.h>
#include <app/MessageLoop.h>
#include <app/RecentFiles.h>

#include <services/AnimationServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <peeka/Peeka.h>

namespace {

// The first recent-file command; 203-211 name entries 0-8.
constexpr int kFirstRecentFileCommand = 203;
// ImpExpExportFile's flag for the selected nodes only.
constexpr DWORD kExportSelectedOnly = 1;

SaveQuestion s_saveQuestion = nullptr;

// A File command that replaces the scene may run: its item is not greyed
// and the user let the changes go.
bool MayReplaceScene(int command)
{
    return IsMenuItemEnabled(kFileMenuPosition, command) && AskSaveQuestion();
}

} // namespace

SaveQuestion SetSaveQuestion(SaveQuestion question)
{
    SaveQuestion previous = s_saveQuestion;
    s_saveQuestion = question;
    return previous;
}

BOOL AskSaveQuestion()
{
    return s_saveQuestion ? s_saveQuestion() : AskSaveChanges();
}

const char* CommandString(int id)
{
    return getResMgr()->getString(id);
}

LRESULT OnFileOpen(const CommandMessage& message)
{
    if (!MayReplaceScene(message.id))
        return 0;
    SetCUIWindowsEnabled(FALSE);
    {
        DropBracket bracket(message.window);
        OpenSceneCommand();
    }
    EnableWindow(message.window, TRUE);
    // The UI windows were switched off only for the open; leaving them off
    // would leave every toolbar and floater dead.
    SetCUIWindowsEnabled(TRUE);
    return 0;
}

LRESULT OnFileNew(const CommandMessage& message)
{
    if (MayReplaceScene(message.id))
        FileNew();
    return 0;
}

LRESULT OnFileReset(const CommandMessage& message)
{
    if (MayReplaceScene(message.id))
        ResetSceneCommand(0);
    return 0;
}

LRESULT OnFileSave(const CommandMessage&)
{
    SaveSceneCommand();
    return 0;
}

LRESULT OnFileSaveAs(const CommandMessage&)
{
    SaveSceneAsCommand();
    return 0;
}

LRESULT OnFileSaveSelected(const CommandMessage&)
{
    SaveSelectedAsCommand();
    return 0;
}

LRESULT OnFileSaveIncrement(const CommandMessage&)
{
    const BOOL increment = GetIncrementOnSave();
    SetIncrementOnSave(TRUE);
    SaveSceneCommand();
    SetIncrementOnSave(increment);
    return 0;
}

LRESULT OnRecentFile(const CommandMessage& message)
{
    // An empty list has no entry to wrap onto (and the modulo would divide
    // by zero).
    const int count = GetRecentFileCount();
    if (count <= 0)
        return 0;
    const std::string path = GetRecentFile((message.id - kFirstRecentFileCommand) % count);
    if (path.empty())
        return 0;
    if (MayReplaceScene(message.id))
        SceneIOLoadFromFile(path.c_str(), 1, 1, 0);
    return 0;
}

LRESULT OnFileMerge(const CommandMessage&)
{
    MergeSceneCommand();
    return 0;
}

LRESULT OnFileReplace(const CommandMessage&)
{
    ReplaceSceneCommand();
    return 0;
}

LRESULT OnMergeAnimation(const CommandMessage&)
{
    MergeAnimationCommand();
    return 0;
}

LRESULT OnXRefObjects(const CommandMessage&)
{
    ShowXRefObjectsDialog();
    return 0;
}

LRESULT OnAddXRefObjects(const CommandMessage&)
{
    AddXRefObjectsFromFile(nullptr, 0);
    return 0;
}

LRESULT OnXRefScenes(const CommandMessage&)
{
    ShowXRefScenesDialog();
    return 0;
}

LRESULT OnBrowseXRefScene(const CommandMessage&)
{
    BrowseAddXRefScene();
    return 0;
}

LRESULT OnImport(const CommandMessage&)
{
    ImpExpImportFile(nullptr, FALSE, 0);
    return 0;
}

LRESULT OnExport(const CommandMessage&)
{
    ImpExpExportFile(nullptr, FALSE, 0, 0);
    return 0;
}

LRESULT OnExportSelected(const CommandMessage&)
{
    ImpExpExportFile(nullptr, FALSE, kExportSelectedOnly, 0);
    return 0;
}

LRESULT OnArchive(const CommandMessage&)
{
    ArchiveScene();
    return 0;
}

LRESULT OnSummaryInfo(const CommandMessage& message)
{
    ShowSceneInfoDialog(message.window, getResMgr()->getHInst());
    return 0;
}

LRESULT OnFileProperties(const CommandMessage& message)
{
    ShowFilePropertiesDialog(message.window);
    return 0;
}

LRESULT OnViewFile(const CommandMessage& message)
{
    ViewFile* viewer = ViewFileCreate();
    if (!viewer)
        return 0;
    viewer->View(message.window);
    ViewFileDestroy(viewer);
    return 0;
}

LRESULT OnExit(const CommandMessage& message)
{
    PostMessageA(message.window, WM_CLOSE, 0, 0);
    return 0;
}
