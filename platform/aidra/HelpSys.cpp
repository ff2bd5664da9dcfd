/*
 * Routes help requests through help(), which records a call and then acts by its type: topics are
 * logged, a .chm path passes through OpenChm's checks to the shell, and quitting ends click-help
 * mode. The m_switchedOff flag ties helpWindowFocus to RestoreAccelerators, so accelerators are
 * re-enabled only after this object disabled them. Focus changes have no effect until the function
 * pointers are set. The free functions at the end read tables of pairs that a zero key closes.
 */
#include <aidra/HelpSys.h>

#include <baskel/DebugPrint.h>
#include <baskel/StandinModal.h>

#include <shellapi.h>

#include <cstring>

namespace {

// The recorder keeps at most this many calls (oldest dropped first).
constexpr size_t kMaxRecordedCalls = 1024;
constexpr const char* kChmExtension = ".chm";

bool EndsWithChm(const char* path)
{
    const size_t n = std::strlen(path);
    const size_t ext = std::strlen(kChmExtension);
    // The length test keeps the pointer inside the text and refuses a bare ".chm". For "a.chm", n
    // is 5 and ext is 4, so the comparison starts at offset 1.
    return n > ext && lstrcmpiA(path + n - ext, kChmExtension) == 0;
}

// Opens a compiled help file with the system's viewer.  Only an existing
// file with the .chm extension is handed on, so a caller's text can never
// make the shell run a program.
int OpenChm(const char* path)
{
    if (!path || !EndsWithChm(path)) {
        DebugPrint("Aidra: not a .chm file\n");
        return 0;
    }
    // Without UI the answer is 1 before the disk is looked at, so a missing file also counts as
    // success here.
    if (!StandinCanShowUI())
        return 1;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DebugPrint("Aidra: help file %s not found\n", path);
        return 0;
    }
    const HINSTANCE result = ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA reports success as a value above 32.
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        DebugPrint("Aidra: no viewer for %s\n", path);
        return 0;
    }
    return 1;
}

} // namespace

void HelpSys::setExportedFunctionPointers(AccelSwitchFn enableFn, AccelSwitchFn disableFn, AccelQueryFn enabledFn)
{
    m_enableFn = enableFn;
    m_disableFn = disableFn;
    m_enabledFn = enabledFn;
}

void HelpSys::setHelpHWnd(HWND window)
{
    m_helpWnd = window;
}

void HelpSys::setClickHelp(int on)
{
    m_clickHelp = on;
}

int HelpSys::help(int type, DWORD_PTR data)
{
    if (m_calls.size() >= kMaxRecordedCalls)
        m_calls.erase(m_calls.begin());
    // Recorded before the switch, so unknown types appear too. For a .chm only the address is
    // kept, not the text.
    m_calls.push_back({type, data});
    switch (type) {
    case HELP_TYPE_CONTEXT:
    case HELP_TYPE_CONTENTS:
    case HELP_TYPE_SCRIPT:
        DebugPrint("Aidra: help type %d, topic %lu\n", type, static_cast<unsigned long>(data));
        return 1;
    case HELP_TYPE_QUIT:
        RestoreAccelerators();
        m_clickHelp = 0;
        return 1;
    case HELP_TYPE_CHM:
        return OpenChm(reinterpret_cast<const char*>(data));
    default:
        DebugPrint("Aidra: unknown help type %d\n", type);
        return 0;
    }
}

void HelpSys::helpWindowFocus(BOOL gotFocus)
{
    if (!gotFocus) {
        RestoreAccelerators();
        return;
    }
    if (m_switchedOff || !m_enabledFn || !m_disableFn)
        return;
    // Only accelerators that were on are switched off (and later back on).
    if (m_enabledFn()) {
        m_disableFn();
        m_switchedOff = true;
    }
}

void HelpSys::RestoreAccelerators()
{
    if (!m_switchedOff)
        return;
    // Cleared before the call, so a nested restore finds nothing left to do.
    m_switchedOff = false;
    if (m_enableFn)
        m_enableFn();
}

std::vector<HelpCall> HelpSys::getRecordedCalls() const
{
    return m_calls;
}

void HelpSys::clearRecordedCalls()
{
    m_calls.clear();
}

HelpSys* getHelpSys()
{
    static HelpSys s_help;
    return &s_help;
}

int CIDtoHID(int cmd, const int* table)
{
    if (!table)
        return 0;
    for (; table[0] != 0; table += 2) {
        if (table[0] == cmd)
            return table[1];
    }
    // The loop stopped on the end pair, so that pair needs its second value too.
    return table[1];
}

void SetDialogHelpIDs(HWND dialog, const DWORD* ids)
{
    if (!dialog || !ids)
        return;
    for (; ids[0] != 0; ids += 2) {
        HWND control = GetDlgItem(dialog, static_cast<int>(ids[0]));
        // Ids without a control in this dialog are skipped.
        if (control)
            SetWindowContextHelpId(control, ids[1]);
    }
}
