/*
 * Decides whether a load that met classes without their plug-in goes on, and holds the list of
 * classes not to ask about. ShowUnsupportedObjectsDialog reads the ini option first, then either
 * logs the missing libraries in batch mode or runs a modal dialog. The dialog procedure gets the
 * loader as its start parameter, keeps it in the window's user data and fills the list from the
 * loader's class records, leaving out those on its UnsupportedClassList. Picking a line shows the
 * library's description through the record index stored with that line, and either button ends the
 * dialog with the answer for the load.
 */
#include <files/UnsupportedObjects.h>

#include <files/SceneLoader.h>
#include <files/intern/FileStrings.h>

#include <services/AppShellServices.h>

#include <modal/ModalQuestion.h>

#include <aidra/HelpSys.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/Reference.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <cstdio>

namespace SceneFiles {

namespace {

// The class every loader starts its list with: its objects are never
// loaded, and a file that names it asks nothing.
constexpr SClass_ID kAlwaysUnsupportedSuperClass = 0x830;
const Class_ID kAlwaysUnsupportedClass(0x141A5CD6, 0);

constexpr int IDS_SHOW_UNSUPPORTED_KEY = 21086;
constexpr int IDS_UNSUPPORTED_LINE = 10205;
constexpr int IDS_UNKNOWN_LIBRARY = 10206;
constexpr int IDS_LIBRARY_NOT_RECORDED = 10240;
// A class record's library index for a class the file recorded without
// any library (others below 0 name no library the file lists).
constexpr int kNoRecordedLibrary = -2;
// Equal to IDOK and IDCANCEL, so Escape reaches the dialog procedure as kCancelButton and counts
// as an answer.
constexpr int kOpenButton = 1;
constexpr int kCancelButton = 2;

const char* const kMissingLibraryLog = "Missing dll: %s - %s";

// Converts to the ANSI code page in two passes: the first call only measures, the second writes.
std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // The measured size includes the terminator because the length passed is -1: "abc" gives 4,
    // and the resize below cuts the string back to 3. A failed measurement gives 0; the one null
    // byte kept here then makes the result an empty string.
    std::string narrow(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
    narrow.resize(strlen(narrow.c_str()));
    return narrow;
}

// Null when the record's library index is negative or past the end of the library list. The class
// index is not checked, so callers must pass a valid one.
const LoaderLibraryRecord* LibraryOfClass(const SceneLoader& loader, size_t classIndex)
{
    const int library = loader.ClassRecords()[classIndex].libraryIndex;
    if (library < 0 || library >= static_cast<int>(loader.LibraryRecords().size()))
        return nullptr;
    return &loader.LibraryRecords()[static_cast<size_t>(library)];
}

std::string NoLibraryText(const SceneLoader& loader, size_t classIndex)
{
    const int library = loader.ClassRecords()[classIndex].libraryIndex;
    return FileString(library == kNoRecordedLibrary ? IDS_LIBRARY_NOT_RECORDED : IDS_UNKNOWN_LIBRARY);
}

std::string LibraryDescriptionOfClass(const SceneLoader& loader, size_t classIndex)
{
    const LoaderLibraryRecord* library = LibraryOfClass(loader, classIndex);
    return library ? Narrow(library->description) : NoLibraryText(loader, classIndex);
}

void FillClassList(HWND dialog, SceneLoader* loader)
{
    HWND list = GetDlgItem(dialog, kUnsupportedClassesList);
    const std::vector<LoaderClassRecord>& records = loader->ClassRecords();
    const std::string format = FileString(IDS_UNSUPPORTED_LINE);
    for (size_t i = 0; i < records.size(); ++i) {
        const LoaderClassRecord& record = records[i];
        if (!record.standIn || loader->UnsupportedClasses().IsClassUnsupported(
                                   record.superClassId, Class_ID(record.classIdA, record.classIdB)))
            continue;
        char line[512];
        snprintf(line, sizeof line, format.c_str(), LibraryNameOfClass(*loader, i).c_str(), Narrow(record.name).c_str(),
                 static_cast<int>(record.superClassId));
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        // Each line remembers its class record: the list leaves classes out.
        if (at >= 0)
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
}

// Goes from the selected line to its class record through the item data, not through the line's
// position, which differs as soon as a record is left out.
void ShowSelectedLibrary(HWND dialog, SceneLoader* loader)
{
    HWND list = GetDlgItem(dialog, kUnsupportedClassesList);
    const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (at < 0)
        return;
    const size_t classIndex = static_cast<size_t>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    // Also catches a failed LB_GETITEMDATA: LB_ERR is -1, which becomes a huge index once cast to
    // size_t.
    if (classIndex >= loader->ClassRecords().size())
        return;
    SetDlgItemTextA(dialog, kUnsupportedLibraryText, LibraryDescriptionOfClass(*loader, classIndex).c_str());
}

// Both buttons end here, so the check box takes effect even when the user stops the load. It can
// only switch the question off; an unchecked box leaves the option as it was.
INT_PTR EndWithAnswer(HWND dialog, int answer)
{
    if (IsDlgButtonChecked(dialog, kDontDisplayAgainCheck) == BST_CHECKED)
        SetShowUnsupportedObjects(0);
    EndDialog(dialog, answer);
    return TRUE;
}

} // namespace

// ---- the unsupported-class list ----

UnsupportedClassList::UnsupportedClassList()
{
    AddUnsupportedClass(kAlwaysUnsupportedSuperClass, kAlwaysUnsupportedClass, true);
}

// Duplicates are not filtered. A class entered both with and without the flag behaves as if it had
// only the entry without it, since one matching entry is enough.
void UnsupportedClassList::AddUnsupportedClass(SClass_ID superClassId, Class_ID classId, bool standInsOnly)
{
    m_entries.push_back({superClassId, classId, standInsOnly});
}

// Ignores standInsOnly: the question here is about a class id in a file, not about an object in
// memory.
bool UnsupportedClassList::IsClassUnsupported(SClass_ID superClassId, Class_ID classId) const
{
    for (const Entry& entry : m_entries) {
        if (entry.superClassId == superClassId && entry.classId == classId)
            return true;
    }
    return false;
}

bool UnsupportedClassList::IsUnsupportedObject(ReferenceTarget* object) const
{
    if (!object)
        return false;
    IStandIn* standIn = object->ClassID() == standinClassID ? GetStandInInterface(object) : nullptr;
    for (const Entry& entry : m_entries) {
        if (standIn && standIn->StandInSuperClassID() == entry.superClassId &&
            standIn->StandInClassID() == entry.classId)
            return true;
        if (!entry.standInsOnly && object->SuperClassID() == entry.superClassId && object->ClassID() == entry.classId)
            return true;
    }
    return false;
}

// ---- the question ----

int GetShowUnsupportedObjects()
{
    // Preset because getInt is relied on to leave the value alone when the key is missing.
    int value = 1;
    ConfigManager* config = getCfgMgr();
    config->setSection(FileString(IDS_FILE_OPTIONS_SECTION));
    config->getInt(FileString(IDS_SHOW_UNSUPPORTED_KEY), &value);
    return value == 1 ? 1 : 0;
}

void SetShowUnsupportedObjects(int on)
{
    ConfigManager* config = getCfgMgr();
    config->setSection(FileString(IDS_FILE_OPTIONS_SECTION));
    config->putInt(FileString(IDS_SHOW_UNSUPPORTED_KEY), on);
}

std::string LibraryNameOfClass(const SceneLoader& loader, size_t classIndex)
{
    const LoaderLibraryRecord* library = LibraryOfClass(loader, classIndex);
    return library ? Narrow(library->fileName) : NoLibraryText(loader, classIndex);
}

int ShowUnsupportedObjectsDialog(SceneLoader* loader)
{
    // Tested before batch mode, so with the option off a batch run also goes on, and logs nothing.
    if (!GetShowUnsupportedObjects())
        return 1;
    if (IsAppBatchMode()) {
        LogSys* log = GetCoreLog();
        const std::vector<LoaderClassRecord>& records = loader->ClassRecords();
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i].standIn)
                continue;
            const std::string library = LibraryNameOfClass(*loader, i);
            const std::string name = Narrow(records[i].name);
            if (log) {
                log->LogEntry(SYSLOG_ERROR, FALSE, nullptr, kMissingLibraryLog, library.c_str(), name.c_str());
            } else {
                char text[512];
                snprintf(text, sizeof text, kMissingLibraryLog, library.c_str(), name.c_str());
                CoreLogEntry(SYSLOG_ERROR, nullptr, text);
            }
        }
        return 0;
    }
    Interface* core = GetCOREInterface();
    HWND owner = core ? core->GetMainWindow() : nullptr;
    const INT_PTR answer = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kUnsupportedObjectsDialog),
                                           owner, UnsupportedObjectsDlgProc, reinterpret_cast<LPARAM>(loader));
    // A dialog that could not be made (-1) asked nothing: the load goes on
    // with stand-ins, which keep the missing objects' bytes for the next
    // save.
    return answer == 0 ? 0 : 1;
}

INT_PTR CALLBACK UnsupportedObjectsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Stored before anything else, since later WM_COMMAND messages find the loader only here.
        // The pointer is borrowed, so the loader must outlive the dialog.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        CenterWindow(dialog, GetParent(dialog));
        SetWindowContextHelpId(dialog, kUnsupportedObjectsHelpId);
        FillClassList(dialog, reinterpret_cast<SceneLoader*>(lParam));
        return TRUE;
    }
    case WM_COMMAND: {
        auto* loader = reinterpret_cast<SceneLoader*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
        switch (LOWORD(wParam)) {
        case kUnsupportedClassesList:
            if (HIWORD(wParam) == LBN_SELCHANGE && loader)
                ShowSelectedLibrary(dialog, loader);
            return TRUE;
        case kOpenButton:
            return EndWithAnswer(dialog, 1);
        case kCancelButton:
            return EndWithAnswer(dialog, 0);
        default:
            return FALSE;
        }
    }
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kUnsupportedObjectsHelpId);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace SceneFiles
