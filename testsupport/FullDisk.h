// A small Linux tmpfs for one test, for what a program does on a full disk.
// The tests run as root under Wine: the helper mounts the tmpfs in a fresh
// Linux folder below /tmp, which Wine reaches through drive Z:.  Where that
// is not possible (not root, no tmpfs), Mounted() answers false and the
// test skips.
#pragma once

#include <windows.h>

#include <string>

class FullDisk {
  public:
    explicit FullDisk(int sizeKB = 64);
    // Unmounts the tmpfs and removes its folder.
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    // The folder as Windows names it ("Z:\tmp\...").
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

    // Takes every free byte, so that any further write fails for lack of
    // room; false when room is left.
    bool Fill();
    // Takes all but about `bytes` of the free room (a 4 KB page either
    // way); false when the room left is further off.
    bool FillLeaving(ULONGLONG bytes);
    // Gives the room back.
    void Free();

    // `head`, a comment line and `tail`, the comment as long as makes the
    // text fill its last 4 KB page to the byte: rewritten in place, such a
    // file has no room to grow on a full disk, so the test shows the fault
    // of a writer that cuts the file.
    static std::string FillingPages(const std::string& head, const std::string& tail);

  private:
    std::string m_unixPath;
    std::wstring m_path;
    bool m_mounted = false;
};

// Runs a Linux shell command line (it may hold no double quote) and waits
// for it (false after 30 s); Wine passes no exit code on, so callers check
// the effect.
bool RunLinuxShell(const std::string& command);
