// The configuration manager: one ini file in the standard Windows ini text
// form, so that outside tools can read it.
//
// Every setter writes the file at once, unless a batch (ConfigBatch) holds
// the writes: the file is then written once when the batch ends.  A write
// goes to a temporary file beside the ini file and replaces it only when
// complete, so a failed write (a full disk) leaves the file as it was; a
// file that cannot be read is never written over.  Every reader takes a value only
// when its key exists and holds a valid value, and otherwise leaves the
// caller's default untouched and answers FALSE.  The current section is
// chosen with setSection and stays until the next call (main thread only;
// callers that nest save and restore it).
//
// Value forms: ints in decimal; floats as the shortest decimal text that
// reads back to the same float, always with '.'; arrays as comma-separated
// values without blanks ("800,600"); strings raw (the reader drops blanks
// around a value and one pair of enclosing quotes, as the Win32 ini reader
// does).  Lines the manager does not change stay as they were; lines have
// any length and every byte is an ordinary one.  Managers on the same file
// share what they read and write.
//
// The optional `type` argument (1 or 2 in some callers) is accepted and
// ignored.
#pragma once

#include <windows.h>

#include <string>

#if defined(PRAVEL_BUILD)
#define PRAVEL_API __declspec(dllexport)
#else
#define PRAVEL_API __declspec(dllimport)
#endif

// Name of the default file, in the program's folder.
#define PRAVEL_DEFAULT_INI_NAME "lumo.ini"

class PRAVEL_API ConfigManager {
  public:
    // A manager on the default file.
    ConfigManager();
    // A manager on another file (a relative name is taken relative to the
    // program's folder).
    explicit ConfigManager(const char* file);
    ConfigManager(const ConfigManager&) = delete;
    ConfigManager& operator=(const ConfigManager&) = delete;

    // Switches the file (the /i switch); a relative name is taken relative to
    // the program's folder.  Null or "" goes back to the default file.
    void setIniFile(const char* file);
    const char* getIniFile() const { return m_file.c_str(); }
    // The program folder's default file, whatever file is current.
    static std::string getDefaultIniFile();

    void setSection(const char* name);
    const char* getSection() const { return m_section.c_str(); }
    BOOL sectionExists(const char* name, int type = 0) const;
    BOOL keyExists(const char* key, int type = 0) const;

    BOOL getInt(const char* key, int* value, int type = 0) const;
    // Any int other than 0 is true.
    BOOL getBool(const char* key, BOOL* value, int type = 0) const;
    BOOL getFloat(const char* key, float* value, int type = 0) const;
    // max includes the terminator; a longer value is cut.
    BOOL getString(const char* key, char* buffer, int max, int type = 0) const;
    // count: in, the capacity of values (or max when given); out, the number
    // of values in the file, which may exceed the capacity (only the first
    // `capacity` are stored).  FALSE when the key is missing or a value is
    // not a number.
    BOOL getIntArray(const char* key, int* values, int* count, int max = -1, int type = 0) const;
    BOOL getFloatArray(const char* key, float* values, int* count, int max = -1, int type = 0) const;

    BOOL putInt(const char* key, int value, int type = 0);
    BOOL putBool(const char* key, BOOL value, int type = 0) { return putInt(key, value ? 1 : 0, type); }
    BOOL putFloat(const char* key, float value, int type = 0);
    BOOL putString(const char* key, const char* value, int type = 0);
    BOOL putIntArray(const char* key, const int* values, int count, int type = 0);
    BOOL putFloatArray(const char* key, const float* values, int count, int type = 0);
    // Removes the key from the current section (TRUE when it was not there).
    BOOL deleteKey(const char* key);

    // Batches nest and count per file; the outermost end writes the file,
    // once, when a setter changed it.  Inside a batch the setters answer
    // TRUE and reads see the held values; endBatch answers FALSE when the
    // write failed, and the held values are then dropped.  The file must not
    // be switched inside a batch.
    void beginBatch();
    BOOL endBatch();
    // The Win32 error of this manager's last failed write (ERROR_SUCCESS
    // after a good one).
    DWORD getLastWriteError() const { return m_lastWriteError; }

  private:
    bool ReadRaw(const char* key, std::string& text) const;
    // A null text removes the key.
    BOOL WriteRaw(const char* key, const char* text);
    // WriteRaw's work, inside the guard of the library boundary.
    BOOL WriteHeld(const char* key, const char* text);

    std::string m_file;
    std::string m_section;
    DWORD m_lastWriteError = ERROR_SUCCESS;
    int m_failedBatches = 0;
};

// Holds a manager's writes for a scope (see beginBatch).
class ConfigBatch {
  public:
    explicit ConfigBatch(ConfigManager& config) : m_config(config) { config.beginBatch(); }
    ~ConfigBatch()
    {
        if (!m_ended)
            m_config.endBatch();
    }
    ConfigBatch(const ConfigBatch&) = delete;
    ConfigBatch& operator=(const ConfigBatch&) = delete;

    // Ends the batch now; FALSE when the write failed.
    BOOL end()
    {
        m_ended = true;
        return m_config.endBatch();
    }

  private:
    ConfigManager& m_config;
    bool m_ended = false;
};

// The program's one manager.
PRAVEL_API ConfigManager* getCfgMgr();

// Float <-> text in the form above (shared with tests and tools).
PRAVEL_API std::string FormatIniFloat(float value);
PRAVEL_API bool ParseIniFloat(const char* text, float* value);

// How many times this process has written an ini file (for tests that prove
// writes are batched).
PRAVEL_API long IniFileWriteCount();
