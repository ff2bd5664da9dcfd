// A private copy of the program for one real-program test.  lumo.log,
// plugin.ini, lumo.ini and the default directories live beside Lumo.exe, so
// every test runs its own copy in its own temporary folder.
#pragma once

#include <testsupport/LumoTest.h>

#include <windows.h>

#include <string>

// The driver keys a started copy's lumo.ini gets, for the "[WindowState]"
// section of an ini a test names with /i.
constexpr const char* kNamedGraphicsDriverKeys = "GFXType=Torva\r\nGFXRenderer=SZB7.tvx\r\nGFXDevice=GDI7.tvx\r\n";

class ProgramCopy {
  public:
    // Places Lumo.exe, its DLLs and the data files the program ships beside
    // itself (the menu file, the toolbar's icons), as the program folder
    // holds them, in `dir`.
    // A program folder older than the build's program (a build that made
    // only some targets) places nothing: the copy then does not start, and
    // says why.
    explicit ProgramCopy(const lumotest::TempDir& dir);
    // The same without the module `leftOut`, for a test of what its absence
    // does.  (A placed module is a link to the program folder's file, which
    // the system refuses to delete while any process has it loaded.)
    ProgramCopy(const lumotest::TempDir& dir, const wchar_t* leftOut);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // `<dir>\name`.
    std::wstring File(const std::wstring& name) const { return m_dir + L"\\" + name; }
    // Makes `<dir>\<folder>` and copies the named files of the build folder
    // (e.g. plug-ins) into it.
    void AddPlugins(const std::wstring& folder, const std::wstring& fileNames);

    // Starts the copy with the arguments; `environment` holds extra
    // "NAME=value" lines.  LUMO_MODAL_ANSWERS (default: empty, so that any
    // question ends the run with code 86) and LUMO_MODAL_TRANSCRIPT are set.
    // False when the copy did not start; why is then written to stderr.
    bool Start(const std::wstring& arguments, const std::wstring& answers = L"", const std::wstring& environment = L"");
    // The next Start leaves the modal seam unscripted: message boxes and
    // dialogs show for real, for a test that drives them from outside.
    void LeaveQuestionsUnscripted() { m_scripted = false; }
    // A copy stands for a program whose graphics driver was chosen at its
    // first start: Start names the default driver in the copy's lumo.ini
    // where the ini lacks one (a run naming its own ini with /i names it
    // there itself).  This leaves it unnamed, for a test of the first start.
    void LeaveGraphicsDriverUnnamed() { m_nameDriver = false; }
    // Waits for the end; answers the exit code, or -1 after the time-out
    // (the process is then ended).
    long Wait(DWORD timeoutMs = 60000);
    // The main window once it exists, or null after the time-out.
    HWND WaitForMainWindow(DWORD timeoutMs = 30000);
    DWORD ProcessId() const { return m_process.dwProcessId; }
    // True while the started copy has not ended.
    bool Running() const;
    // The questions the run met, one "kind|caption|text" line each.
    std::string Transcript() const;

  private:
    std::wstring m_dir;
    PROCESS_INFORMATION m_process{};
    bool m_scripted = true;
    bool m_nameDriver = true;
};
