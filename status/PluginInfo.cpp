// Plug-In Info: every plug-in library with its description and version,
// the libraries and classes the scene uses marked, and with Show Details
// each library's classes with their use counts.
#include <status/SceneInfo.h>

#include <services/SelectServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Reference.h>
#include <orvane/controls/UIServices.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kDescriptionWord = 20750;
constexpr int kVersionWord = 20751;
constexpr int kClassesWord = 20752;
constexpr int kNotLoadedText = 61075;
constexpr int kNotLoadedClassesText = 61076;
constexpr int kPluginInfoHelp = 9180;
// In dialog units, so they scale with the list's font. The leading tabs of the report lines pick
// the stop: a file name stands at 5, a description at 20, and a class line puts its mark at 20,
// its number at 25 and its name at 45.
constexpr int kPluginTabStops[] = {5, 20, 25, 45, 65, 85, 105};

// Kept for the program's run.
bool s_showDetails = false;
bool s_showUsedOnly = false;

// Counts each object once, however many walks reach it.
class ClassUseCounter final : public RefEnumProc {
  public:
    explicit ClassUseCounter(ClassDirectory& classes) : m_classes(classes) {}
    // insert reports false in its second member for an object already in the set, so this answers
    // true for an object met before and false the first time, when it also records it.
    bool CheckIfAndSetVisited(ReferenceMaker* maker) override { return !m_met.insert(maker).second; }
    int proc(ReferenceMaker* maker) override
    {
        // An object whose class has no entry in the directory is passed over; it adds to no count.
        if (ClassEntry* entry = m_classes.FindClassEntry(maker->SuperClassID(), maker->ClassID()))
            entry->SetUseCount(entry->UseCount() + 1);
        return REF_ENUM_CONTINUE;
    }

  private:
    ClassDirectory& m_classes;
    std::unordered_set<ReferenceMaker*> m_met;
};

// Covers the nodes below the given one, not the node itself. Each child's references are
// enumerated and then its own children by recursion; a null node ends the loop at once.
void WalkNodes(INode* node, ClassUseCounter& counter)
{
    for (int i = 0; node && i < node->CountChildren(); ++i) {
        INode* child = node->ChildAt(i);
        if (!child)
            continue;
        child->EnumRefHierarchy(counter);
        WalkNodes(child, counter);
    }
}

const char* PluginText(int id)
{
    return getResMgr()->getString(id);
}

// Text beyond 1023 characters is cut. The arguments are variadic, so a std::string must be passed
// as c_str(). Callers hand the temporary result straight to a sink, where it lives only until that
// call returns.
std::string Line(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Reads what CountUsedClasses left in the directory, so it means something only after a count. A
// null class or one without an entry counts as 0.
int UseCountOf(ClassDirectory& classes, ClassDesc* cd)
{
    ClassEntry* entry = cd ? classes.FindClassEntry(cd->SuperClassID(), cd->ClassID()) : nullptr;
    return entry ? entry->UseCount() : 0;
}

// The library is given by its index in the plug-in directory, which is what DllNumber is compared
// with. One class with a use is enough, and the search stops there.
bool LibraryUsed(ClassDirectory& classes, int library)
{
    for (int list = 0; list < classes.Count(); ++list) {
        SubClassList& entries = classes[list];
        for (int i = 0; i < entries.Count(ACC_ALL); ++i) {
            if (entries[i].DllNumber() == library && entries[i].UseCount() > 0)
                return true;
        }
    }
    return false;
}

// The version is the upper 16 bits of what the library's LibVersion export returns, in
// thousandths: 0x0BB80000 gives 3000 and so 3.000. A library without a handle or without that
// export gets 1, shown as 0.001.
double LibraryVersion(const DllDesc& library)
{
    using LibVersionFunction = ULONG (*)();
    auto version = library.handle ? reinterpret_cast<LibVersionFunction>(
                                        reinterpret_cast<void (*)()>(GetProcAddress(library.handle, "LibVersion")))
                                  : nullptr;
    const ULONG high = version ? (version() >> 16) : 1;
    return high / 1000.0;
}

class PluginListSink final : public SceneInfoSink {
  public:
    explicit PluginListSink(HWND list) : m_list(list) {}
    void Line(const char* text) override { ListBox_AddString(m_list, text); }

  private:
    HWND m_list;
};

// Runs when the dialog opens and again at each click on a check box. The list is emptied first, or
// the new report would be appended to the old one.
void FillPluginList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kPluginList);
    // The list box heeds tab stops only when its template gives it LBS_USETABSTOPS.
    SendMessageA(list, LB_SETTABSTOPS, std::size(kPluginTabStops),
                 reinterpret_cast<LPARAM>(const_cast<int*>(kPluginTabStops)));
    ListBox_ResetContent(list);
    PluginListSink sink(list);
    FillPluginInfoReport(sink, s_showUsedOnly, s_showDetails);
}

INT_PTR CALLBACK PluginInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetParent(dialog));
        // The boxes are set from the kept flags, and FillPluginList reads the flags rather than
        // the boxes, so both start out in step.
        CheckDlgButton(dialog, kPluginShowDetails, s_showDetails ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, kPluginShowUsedOnly, s_showUsedOnly ? BST_CHECKED : BST_UNCHECKED);
        FillPluginList(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPluginShowDetails:
        case kPluginShowUsedOnly:
            // Both boxes are read whichever was clicked. The flags outlive the dialog, so the next
            // opening shows the same choice.
            s_showDetails = IsDlgButtonChecked(dialog, kPluginShowDetails) == BST_CHECKED;
            s_showUsedOnly = IsDlgButtonChecked(dialog, kPluginShowUsedOnly) == BST_CHECKED;
            FillPluginList(dialog);
            return TRUE;
        case IDOK:
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // comparing. Other system commands are left to the default handling.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kPluginInfoHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// The running core's directory comes first and GetCoreDllDir stands in when there is none. Callers
// test the result for null.
DllDir* PluginDirectory()
{
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    return dir ? dir : GetCoreDllDir();
}

// Leaves the counts in the class directory's own entries, where LibraryUsed and UseCountOf read
// them.
void CountUsedClasses()
{
    DllDir* dir = PluginDirectory();
    if (!dir)
        return;
    ClassDirectory& classes = dir->ClassDir();
    // The entries keep their counts between reports, so without this reset each refill of the list
    // would add to the last.
    for (int list = 0; list < classes.Count(); ++list) {
        SubClassList& entries = classes[list];
        for (int i = 0; i < entries.Count(ACC_ALL); ++i)
            entries[i].SetUseCount(0);
    }
    ClassUseCounter counter(classes);
    Interface* core = GetCOREInterface();
    // Without a core the counts stay at zero and each library is reported as unused.
    if (!core)
        return;
    // The scene's own walk adds what it refers to outside the nodes. Whatever the node walk has
    // already met is skipped by the shared counter.
    WalkNodes(core->GetRootNode(), counter);
    if (ReferenceTarget* scene = core->GetScene())
        scene->EnumRefHierarchy(counter);
}

void FillPluginInfoReport(SceneInfoSink& sink, bool usedOnly, bool details)
{
    // Must come before the marks and filters below, which depend on fresh counts.
    CountUsedClasses();
    DllDir* dir = PluginDirectory();
    if (!dir)
        return;
    ClassDirectory& classes = dir->ClassDir();
    // Indices are sorted, not the libraries, because an index is also the number LibraryUsed looks
    // for.
    std::vector<int> order;
    for (int i = 0; i < dir->Count(); ++i)
        order.push_back(i);
    // The user's locale decides the order, ignoring case. Libraries with equal descriptions keep
    // their directory order, since the sort is stable.
    std::stable_sort(order.begin(), order.end(), [dir](int a, int b) {
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, (*dir)[a].description.c_str(), -1,
                              (*dir)[b].description.c_str(), -1) == CSTR_LESS_THAN;
    });
    for (int index : order) {
        const DllDesc& library = (*dir)[index];
        const bool used = LibraryUsed(classes, index);
        if (usedOnly && !used)
            continue;
        sink.Line(Line("%c\t%s:", used ? '*' : ' ', library.fileName.c_str()).c_str());
        sink.Line(Line("\t\t%s: %s", PluginText(kDescriptionWord), library.description.c_str()).c_str());
        if (library.loaded)
            sink.Line(Line("\t\t%s: %.3f", PluginText(kVersionWord), LibraryVersion(library)).c_str());
        else
            sink.Line(Line("\t\t%s", PluginText(kNotLoadedText)).c_str());
        if (details && library.loaded) {
            // The number in brackets is that of all the library's classes, even when the filter
            // hides some. Each line keeps the class's position in the library: if only the third
            // of three is used, the heading says 3 and the one line is numbered 3.
            sink.Line(Line("\t\t%s (%d):", PluginText(kClassesWord), library.NumberOfClasses()).c_str());
            for (int i = 0; i < library.NumberOfClasses(); ++i) {
                ClassDesc* cd = library[i];
                const int uses = UseCountOf(classes, cd);
                // UseCountOf accepts a null class, so the test can wait until here; past it cd is
                // valid.
                if (!cd || (usedOnly && uses == 0))
                    continue;
                sink.Line(Line("\t\t%c\t%2d:\t%s (%s: %d)", uses > 0 ? '*' : ' ', i + 1, cd->ClassName(),
                               GetSelectServices().GetSuperClassDisplayName(cd->SuperClassID(), 0), uses)
                              .c_str());
            }
        } else if (details) {
            // A library that is not loaded can give its class count but not its classes, so a note
            // replaces the list.
            sink.Line(Line("\t\t%s (%d)", PluginText(kClassesWord), library.NumberOfClasses()).c_str());
            sink.Line(Line("\t\t%s", PluginText(kNotLoadedClassesText)).c_str());
        }
        sink.Line("");
    }
}

void RunPluginInfoDialog(HWND owner, HINSTANCE instance)
{
    ModalDialogBoxA(instance, MAKEINTRESOURCEA(kPluginInfoDialog), owner, PluginInfoProc, 0);
}
