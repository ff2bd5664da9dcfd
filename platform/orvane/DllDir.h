// The program's plug-in directory: the loaded libraries and the class
// directory filled from them.  A library that fails to load, lacks an
// export, answers another API version, has a missing or malformed class
// list, or answers a null descriptor is skipped whole with one log entry.
// A class whose superclass and id are already in the class directory keeps
// its first entry; each such class is logged with its library and id.
//
// Deferred loading: while the application's deferred-loading preference
// is on (`Interface::DeferredPluginLoadingEnabled`), a library whose class
// list marks every class ORVANE_CLASS_DEFERRABLE is only described at
// start-up: its classes enter the class directory from the list, with
// deferred descriptors, and the library is loaded on first real use
// (`ClassEntry::FullCD`, a deferred descriptor's Create, or `LoadADll`
// with loadNow set), its entries then taking the real descriptors in place.
#pragma once

#include <orvane/ClassDirectory.h>

#include <string>

class DeferredClassDesc;

class ORVANE_API DllDesc {
  public:
    // False while the library is only described by its class list.
    bool loaded = false;
    std::string directory;
    std::string fileName;
    std::string description;
    HMODULE handle = nullptr;
    std::vector<ClassDesc*> classes;

    int NumberOfClasses() const { return static_cast<int>(classes.size()); }
    ClassDesc* operator[](int i) const;
    // The library's file: its directory, a backslash unless it ends in one,
    // and its file name.
    std::string Path() const;
};

class ORVANE_API DllDir {
  public:
    DllDir();
    ~DllDir();
    DllDir(const DllDir&) = delete;
    DllDir& operator=(const DllDir&) = delete;

    // Loads every library in `directory` whose name matches `pattern`
    // (e.g. "*.dlo"), in name order.  0 only when the class directory is
    // left unusable; a missing or empty directory answers 1.
    // Libraries that allow it are only described while the deferred-loading
    // preference is on.
    int LoadDllsFromDir(const char* directory, const char* pattern, HWND hwnd = nullptr);
    // `loadNow` loads the library (a described one too); without it a
    // library that allows it is only described while the preference is on.
    BOOL LoadADll(const char* path, BOOL loadNow = TRUE);
    void UnloadAllDlls();
    // Enters the core's built-in classes.
    void AddBuiltinClasses();

    int Count() const { return static_cast<int>(m_libraries->size()); }
    // An index out of range gets an assertion report and an empty record
    // (not loaded, no classes).
    DllDesc& operator[](int i);
    ClassDirectory& ClassDir() { return m_classDir; }

  private:
    // The index of the library of `path` (loaded or described), or -1.
    int Find(const std::string& path) const;
    enum DeferResult { kDescribed, kDescribeFailed, kNotDeferrable };
    DeferResult Describe(const std::string& path);
    BOOL LoadNow(const std::string& path, int describedIndex);
    void LogDuplicateOf(const std::string& path, ClassDesc* cd);
    // The path of library `dllIndex`, or what stands for the built-in classes.
    std::string LibraryName(int dllIndex) const;

    // The class directory is the second word of the object (plug-ins rely
    // on it): keep the first member one pointer wide.
    std::vector<DllDesc*>* m_libraries;
    ClassDirectory m_classDir;
    DllDesc m_none;
    // The deferred descriptors made for described libraries; they live
    // until the libraries are unloaded, as a real descriptor does.
    std::vector<DeferredClassDesc*> m_deferred;
};

// The files (not folders) of `directory` whose names match `pattern`, in
// the order the loader takes them: by name, letter case ignored.  Empty
// when the folder is missing.
ORVANE_API std::vector<std::string> ListLibraryFiles(const char* directory, const char* pattern);

typedef void (*BuiltinClassCallback)(ClassDesc* cd);
// Hands each of the core's built-in class descriptors to the callback.
ORVANE_API void RegisterBuiltinClasses(BuiltinClassCallback callback);
ORVANE_API void RegisterDllDirWithCore(DllDir* dir);
ORVANE_API DllDir* GetCoreDllDir();
