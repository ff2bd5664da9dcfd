/*
 * Runs an export from a name or a dialog to the exporter plugin's answer. ExportFile makes one
 * ExportRun, whose Run lists the formats, then settles the path, the exporter and the overwrite
 * question in that order, going back to the dialog when the user declines to replace a file picked
 * there. A run ends either by broadcasting done and returning 1, or through Fail, which broadcasts
 * failed and returns 0. The dialog's folder and format stay in s_exportMemory from run to run.
 */
#include <files/ExportCommand.h>

#include <files/FileOptions.h>
#include <files/ImpExpFormats.h>
#include <files/intern/FileStrings.h>

#include <scene/Scene.h>
#include <scene/SceneEnumerator.h>
#include <services/AppShellServices.h>

#include <baskel/CStr.h>
#include <baskel/FilterList.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Notify.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>

#include <memory>

namespace SceneFiles {
namespace {

constexpr int kNotifyExportStarting = 27;
constexpr int kNotifyExportDone = 28;
constexpr int kNotifyExportFailed = 29;
constexpr int IDS_REPLACE_EXISTING = 10151;
constexpr int IDS_EXPORT_CAPTION = 40206;
constexpr int IDS_NO_EXPORTERS = 40212;
constexpr int IDS_EXPORT_TITLE = 40214;
constexpr int IDS_NO_EXPORTER_FOR_EXTENSION = 40215;
constexpr int IDS_EXPORTER_NOT_MADE = 40257;
constexpr int IDS_EXPORT_FAILED = 40258;
constexpr int IDS_NO_EXTENSION_OR_FORMAT = 40349;
constexpr int IDS_CANNOT_WRITE = 40475;
constexpr int kExportNameLimit = 256;
constexpr int kExportDirectoryId = 3;

// filterIndex counts from 1, as the save dialog does; ChooseExporter subtracts 1 to get the
// format's group.
ExportDialogMemory s_exportMemory;

// How the overwrite check ended.
enum class Overwrite { Go, Refused, AskAgain };

class ExportRun {
  public:
    ExportRun(const char* name, BOOL suppressPrompts, DWORD options, const Class_ID* classFilter)
        : m_given(name), m_quiet(suppressPrompts != FALSE), m_options(options), m_filter(classFilter)
    {
    }
    int Run();

  private:
    int Fail(int textId);
    bool ChooseFile();
    // False with the message to show; a true answer may still leave `cd`
    // null, reported when the exporter is made.
    bool ChooseExporter(ClassDesc*& cd, int& failure);
    Overwrite CheckOverwrite();
    int RunExporter(ClassDesc* cd);

    const char* m_given;
    bool m_quiet;
    DWORD m_options;
    const Class_ID* m_filter;
    impexp::PluginFormatList m_formats;
    FilterList m_filters;
    std::string m_path;
    std::string m_retryName; // what the dialog shows after a No
};

int ExportRun::Run()
{
    BroadcastNotification(kNotifyExportStarting);
    DllDir* dir = GetCoreDllDir();
    SubClassList* exporters = dir ? dir->ClassDir().GetClassList(EXPORTER_CLASS_ID) : nullptr;
    if (!exporters || exporters->Count(ACC_ALL) == 0)
        return Fail(IDS_NO_EXPORTERS);
    // Built once, before the loop: the dialog's filter string and the searches in ChooseExporter
    // both draw on these lists, so the picked index has to match them.
    impexp::BuildExporterList(m_formats, *dir, m_options, m_filter);
    impexp::BuildFormatFilter(m_formats, m_filters, false);
    for (;;) {
        // A given name fails here for its length alone and gets a message; a cancelled dialog ends
        // without one, though the failed notification still goes out.
        if (!ChooseFile())
            return m_given ? Fail(IDS_EXPORT_FAILED) : Fail(0);
        ClassDesc* cd = nullptr;
        int failure = 0;
        if (!ChooseExporter(cd, failure))
            return Fail(failure);
        switch (CheckOverwrite()) {
        case Overwrite::Refused:
            return Fail(0);
        case Overwrite::AskAgain:
            continue;
        case Overwrite::Go:
            return RunExporter(cd);
        }
    }
}

// Text id 0 shows no message.
int ExportRun::Fail(int textId)
{
    if (textId && !m_quiet)
        impexp::ShowImpExpMessage(textId, IDS_EXPORT_CAPTION);
    BroadcastNotification(kNotifyExportFailed);
    return 0;
}

bool ExportRun::ChooseFile()
{
    if (m_given) {
        m_path = m_given;
        // The limit counts the terminating null, as the dialog's buffer does: 255 characters pass,
        // 256 do not.
        return m_path.size() < kExportNameLimit;
    }
    char name[kExportNameLimit] = {};
    lstrcpynA(name, m_retryName.c_str(), kExportNameLimit);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = FilesMainWindow();
    ofn.lpstrFilter = m_filters.GetFilterString();
    ofn.nFilterIndex = static_cast<DWORD>(s_exportMemory.filterIndex);
    ofn.lpstrFile = name;
    ofn.nMaxFile = kExportNameLimit;
    ofn.lpstrInitialDir = !s_exportMemory.directory.empty() ? s_exportMemory.directory.c_str()
                                                            : GetAppShellServices().GetAppDir(kExportDirectoryId);
    ofn.lpstrTitle = FileString(IDS_EXPORT_TITLE);
    // OFN_OVERWRITEPROMPT is left out: CheckOverwrite asks instead, after ChooseExporter may have
    // added an extension, so the question is about the final name.
    ofn.Flags = OFN_NOREADONLYRETURN | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!ModalGetSaveFileNameA(&ofn))
        return false;
    m_path = name;
    // nFileOffset is where the file name starts, and one less drops the backslash: for
    // C:\out\a.dat it is 7, which leaves C:\out.
    s_exportMemory.directory = m_path.substr(0, ofn.nFileOffset > 0 ? ofn.nFileOffset - 1 : 0);
    s_exportMemory.filterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

// The format picked in the dialog counts also for a name given: the
// extension decides when it is another one, and a name without one takes
// the picked format's first extension.
bool ExportRun::ChooseExporter(ClassDesc*& cd, int& failure)
{
    std::string directory, name, extension;
    if (!impexp::SplitFileName(m_path.c_str(), directory, name, extension)) {
        failure = IDS_EXPORT_FAILED;
        return false;
    }
    DllDir& dir = *GetCoreDllDir();
    impexp::PluginFormatEntry* picked = m_formats.FindByGroup(s_exportMemory.filterIndex - 1);
    if (!extension.empty()) {
        const std::string bare = extension.substr(1);
        // Testing the picked format first settles the case of two formats with the same extension.
        // The comparison ignores case, and cd may come back null here.
        if (picked && lstrcmpiA(bare.c_str(), picked->extension) == 0) {
            cd = impexp::GetFormatClassDesc(picked, dir);
            return true;
        }
        cd = impexp::GetFormatClassDesc(m_formats.FindByExtension(bare.c_str()), dir);
        failure = cd ? 0 : IDS_NO_EXPORTER_FOR_EXTENSION;
        return cd != nullptr;
    }
    if (!picked) {
        failure = IDS_NO_EXTENSION_OR_FORMAT;
        return false;
    }
    // Leaves room for the dot, the extension and the terminating null: with a three-letter
    // extension a path of 251 characters makes 255 and passes, one of 252 does not.
    if (m_path.size() + 1 + picked->extension.Length() >= static_cast<size_t>(kExportNameLimit)) {
        failure = IDS_EXPORT_FAILED;
        return false;
    }
    m_path += std::string(".") + picked->extension.data();
    // A missing descriptor is reported when the exporter is made.
    cd = impexp::GetFormatClassDesc(picked, dir);
    return true;
}

Overwrite ExportRun::CheckOverwrite()
{
    if (m_quiet || !DoesFileExist(m_path.c_str()))
        return Overwrite::Go;
    CStr text;
    // The existence test has to come first, since CanOpenForWriting would create a file that is
    // not there.
    if (!CanOpenForWriting(m_path.c_str())) {
        text.printf(FileString(IDS_CANNOT_WRITE), m_path.c_str());
        ModalMessageBoxA(GetActiveWindow(), text, FileString(IDS_EXPORT_CAPTION), MB_OK | MB_ICONWARNING);
        return Overwrite::Refused;
    }
    text.printf(FileString(IDS_REPLACE_EXISTING), m_path.c_str());
    if (ModalMessageBoxA(GetActiveWindow(), text, FileString(IDS_EXPORT_TITLE), MB_YESNO | MB_ICONWARNING) == IDYES)
        return Overwrite::Go;
    if (m_given)
        return Overwrite::Refused;
    m_retryName = FileNamePart(m_path.c_str());
    return Overwrite::AskAgain;
}

int ExportRun::RunExporter(ClassDesc* cd)
{
    // A null cd and a failed Create end in the same message. The exporter is owned here and
    // deleted on return, after the enumerator and access declared below it are gone.
    std::unique_ptr<ExporterPlugin> exporter(cd ? static_cast<ExporterPlugin*>(cd->Create(FALSE)) : nullptr);
    if (!exporter)
        return Fail(IDS_EXPORTER_NOT_MADE);
    SceneNodeEnumerator enumerator(GetScene());
    ExportSceneAccess access;
    access.scene = &enumerator;
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const int answer =
        exporter->DoExport(m_path.c_str(), &access, GetCOREInterface(), m_quiet ? TRUE : FALSE, m_options);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (!answer)
        return Fail(IDS_EXPORT_FAILED);
    BroadcastNotification(kNotifyExportDone);
    return 1;
}

} // namespace

// Returns 1 when the exporter reported success, else 0. A null name asks through the dialog even
// with suppressPrompts set, which silences the messages and the replace question.
int ExportFile(const char* name, BOOL suppressPrompts, DWORD options, const Class_ID* classFilter)
{
    ExportRun run(name, suppressPrompts, options, classFilter);
    return run.Run();
}

bool CanOpenForWriting(const char* path)
{
    // OPEN_ALWAYS leaves an existing file's contents alone, where CREATE_ALWAYS would empty it,
    // and creates a missing one. Share mode 0 makes the call fail while the file is open elsewhere
    // for reading or writing.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Returned by reference, so a caller's change holds for the next run.
ExportDialogMemory& GetExportDialogMemory()
{
    return s_exportMemory;
}

} // namespace SceneFiles
