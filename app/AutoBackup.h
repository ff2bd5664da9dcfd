// The automatic backup of the scene on the main window's timer 307: every
// few minutes the scene is saved to the next of a few numbered files in the
// auto-backup folder, leaving the scene's save-required flag as it was.
#pragma once

#include <baskel/CStr.h>

#include <windows.h>

constexpr UINT_PTR kAutoBackupTimerId = 307;

// What the backup asks of the system, replaceable in tests.
struct AutoBackupSeams {
    UINT_PTR (*setTimer)(HWND window, UINT_PTR id, UINT milliseconds);
    void (*killTimer)(HWND window, UINT_PTR id);
    // True while some window has captured the mouse.
    bool (*mouseCaptured)();
};

class AutoBackup {
  public:
    // The interval is held to 0.01 to 480 minutes.
    static constexpr float kMinMinutes = 0.01f;
    static constexpr float kMaxMinutes = 480.0f;
    static constexpr float kDefaultMinutes = 5.0f;
    static constexpr int kDefaultFileCount = 3;
    static constexpr UINT kRetryMilliseconds = 10000;

    // On starts (or restarts) timer 307 with the interval, off kills it;
    // batch mode keeps it off.
    void SetOn(BOOL on);
    BOOL IsOn() const { return m_on; }
    // Takes effect at the next SetOn.
    void SetMinutes(float minutes);
    float GetMinutes() const { return m_minutes; }
    // Modulo 10, 0 becoming 1, a negative count by its magnitude; the
    // numbering starts again at file 1.
    void SetFileCount(int count);
    int GetFileCount() const { return m_fileCount; }
    // An empty (or null) base name stands for the program's default name.
    void SetBaseName(const char* name);
    const char* GetBaseName();
    void SetBusy(INT_PTR mark) { m_busy = mark; }
    INT_PTR GetBusy() const { return m_busy; }

    // The action of timer 307.
    void Run();
    // The path of backup file `number` (1 to 9).
    CStr FilePath(int number);

    void SetSeams(const AutoBackupSeams* seams);
    // Back to the start-up state (tests).
    void Reset();

  private:
    void StartTimer(UINT milliseconds);
    void SaveTo(const char* path);

    BOOL m_on = TRUE;
    float m_minutes = kDefaultMinutes;
    int m_fileCount = kDefaultFileCount;
    int m_counter = 0;
    CStr m_baseName;
    INT_PTR m_busy = 0;
    bool m_inProgress = false;
    bool m_retrying = false;
    const AutoBackupSeams* m_seams = nullptr;
};

AutoBackup& GetAutoBackup();
