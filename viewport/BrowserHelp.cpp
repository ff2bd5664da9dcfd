/*
 * Opens a document with the program registered for ".htm" files, in two attempts. The class name
 * read from the registry leads to a class key for ShellExecuteEx; if that call fails, the class's
 * open command is read, turned into a command line and run with WinExec. Registry failures and a
 * failed second attempt end in the error box. System calls go through the s_browser table, which
 * SetBrowserSystem can swap.
 */
#include <viewport/BrowserHelp.h>

#include <services/AppShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>

#include <shellapi.h>

namespace {

constexpr const char* kHtmlExtension = ".htm";
constexpr const char* kOpenCommandKey = "\\shell\\open\\command";
constexpr LONG kRegistryValueMax = 256;
// WinExec's results up to this one are failures.
constexpr UINT kLastExecError = 31;
constexpr int kNoBrowserTextId = 60039;
constexpr int kBrowserCaptionId = 60040;
constexpr int kBrowserErrorTextId = 60041;
constexpr int kRegistryFailure = 1;
constexpr int kExecFailure = 3;

const BrowserSystem kRealBrowserSystem = {RegQueryValueA, RegOpenKeyA, RegCloseKey, ShellExecuteExA, WinExec};
const BrowserSystem* s_browser = &kRealBrowserSystem;

// Reads a key's default value. The outcome goes to *result, because an empty string may be a
// failure or a value that is really empty.
std::string QueryDefault(HKEY root, const std::string& subKey, LONG* result)
{
    char value[kRegistryValueMax] = "";
    LONG size = sizeof value;
    *result = s_browser->regQueryValue(root, subKey.c_str(), value, &size);
    // Registry data need not end in a null, so the last byte is forced to one before the buffer
    // becomes a string.
    value[sizeof value - 1] = '\0';
    return *result == ERROR_SUCCESS ? value : "";
}

} // namespace

std::string BrowserCommandLine(const std::string& openCommand, const std::string& document)
{
    if (document.find('"') != std::string::npos)
        return "";
    std::string command = openCommand;
    const size_t placeholder = command.find('%');
    if (placeholder != std::string::npos) {
        size_t cut = placeholder;
        // For the command "C:\b.exe" "%1" the cut moves back from the % to the quote before it.
        // With the trailing space then trimmed, document a.htm gives "C:\b.exe" "a.htm". Whatever
        // followed the placeholder is dropped; a command without one is kept whole.
        if (cut > 0 && command[cut - 1] == '"')
            --cut;
        command.erase(cut);
    }
    while (!command.empty() && command.back() == ' ')
        command.pop_back();
    return command + " \"" + document + "\"";
}

void OpenDocumentInBrowser(const char* document)
{
    if (!document)
        return;
    LONG result = ERROR_SUCCESS;
    const std::string fileClass = QueryDefault(HKEY_CLASSES_ROOT, kHtmlExtension, &result);
    if (result != ERROR_SUCCESS) {
        ShowBrowserError(result, kRegistryFailure);
        return;
    }
    HKEY classKey = nullptr;
    result = s_browser->regOpenKey(HKEY_CLASSES_ROOT, fileClass.c_str(), &classKey);
    if (result != ERROR_SUCCESS) {
        ShowBrowserError(result, kRegistryFailure);
        return;
    }
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // Without this flag the shell ignores hkeyClass and goes by the document's own extension.
    info.fMask = SEE_MASK_CLASSKEY;
    info.hkeyClass = classKey;
    info.lpFile = document;
    info.hwnd = GetAppMainWindow();
    info.nShow = SW_SHOWNORMAL;
    const BOOL started = s_browser->shellExecuteEx(&info);
    // The key must stay open until the shell call is done with it, and closing it here covers both
    // the success return and the fallback.
    s_browser->regCloseKey(classKey);
    if (started)
        return;
    const std::string openCommand = QueryDefault(HKEY_CLASSES_ROOT, fileClass + kOpenCommandKey, &result);
    if (result != ERROR_SUCCESS) {
        ShowBrowserError(result, kRegistryFailure);
        return;
    }
    const std::string line = BrowserCommandLine(openCommand, document);
    // A document that cannot be quoted safely is not handed to a command
    // line at all.
    const UINT run = line.empty() ? 0 : s_browser->winExec(line.c_str(), SW_SHOWNORMAL);
    // A refused document arrives here as 0 and so is reported like a failed start.
    if (run <= kLastExecError)
        ShowBrowserError(static_cast<long>(run), kExecFailure);
}

void ShowBrowserError(long code, int)
{
    const int textId = code == static_cast<long>(kLastExecError) ? kNoBrowserTextId : kBrowserErrorTextId;
    // The code follows the caption text directly, so any space between them must come from the
    // resource string.
    const std::string caption = std::string(getResMgr()->getString(kBrowserCaptionId)) + std::to_string(code);
    ModalMessageBoxA(nullptr, getResMgr()->getString(textId), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

void SetBrowserSystem(const BrowserSystem* system)
{
    // Only the pointer is kept, so the table must outlive its use here.
    s_browser = system ? system : &kRealBrowserSystem;
}
