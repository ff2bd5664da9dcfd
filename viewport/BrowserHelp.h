// Help and information pages opened in the web browser the system
// associates with ".htm" files; a failure is told in a message box.
#pragma once

#include <windows.h>

#include <string>

void OpenDocumentInBrowser(const char* document);
// The browser error box: text 60039 for code 31, else 60041; caption 60040
// with the code.
void ShowBrowserError(long code, int kind);

// The command line the ".htm" open command gives for a document: the
// command cut at its placeholder (before the quote that opens it), then the
// document in quotes.  Empty for a document holding a quote, which would
// end its quoting early and pass the rest as arguments.
std::string BrowserCommandLine(const std::string& openCommand, const std::string& document);

// The registry, shell and process calls, replaceable for tests (the test
// machine's own browser would start).
struct BrowserSystem {
    LONG(WINAPI* regQueryValue)(HKEY key, LPCSTR subKey, LPSTR value, PLONG size);
    LONG(WINAPI* regOpenKey)(HKEY key, LPCSTR subKey, PHKEY result);
    LONG(WINAPI* regCloseKey)(HKEY key);
    BOOL(WINAPI* shellExecuteEx)(SHELLEXECUTEINFOA* info);
    UINT(WINAPI* winExec)(LPCSTR commandLine, UINT show);
};
// Null puts the system's own back.
void SetBrowserSystem(const BrowserSystem* system);
