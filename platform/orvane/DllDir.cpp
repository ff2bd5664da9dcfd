/*
 * Loads plug-in libraries and enters their classes in the class directory, either at once or first
 * from the class list alone. LoadADll normalises the path, looks for an existing record, and
 * chooses between Describe, which makes deferred descriptors, and LoadNow, which runs the
 * library's exports and checks them. A deferred descriptor comes back through LoadADll on first
 * use, and LoadNow then fills the existing record instead of adding one. Library indices are
 * positions in m_libraries; they stay valid because records are only appended until UnloadAllDlls
 * clears them all.
 */
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/plugin.h>

#include "intern/CoreAssert.h"
#include "intern/DeferredClassDesc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char kLogTitle[] = "Plug-in loader";
DllDir* g_coreDllDir = nullptr;

// Collects what a library says about itself before anything is entered, so a library rejected
// halfway leaves the directory untouched.
struct LoadedLibrary {
    HMODULE handle = nullptr;
    std::string description;
    std::vector<ClassDesc*> classes;
};

void LogSkip(const std::string& path, const char* reason)
{
    std::string text = "skipped " + path + ": " + reason;
    CoreLogEntry(SYSLOG_ERROR, kLogTitle, text.c_str());
}

// A class of `path` that the class directory already holds: its first
// entry stays.
void LogDuplicate(const std::string& path, ClassDesc* cd, const std::string& firstFrom)
{
    char id[80];
    // With 32-bit values the text takes at most 56 characters and its terminator, which fits the
    // buffer.
    std::snprintf(id, sizeof(id), "superclass 0x%lX, class id (0x%lX, 0x%lX)",
                  static_cast<unsigned long>(cd->SuperClassID()), static_cast<unsigned long>(cd->ClassID().PartA()),
                  static_cast<unsigned long>(cd->ClassID().PartB()));
    std::string text = "duplicate class in " + path + ": " + id + " is already entered by " + firstFrom;
    CoreLogEntry(SYSLOG_WARN, kLogTitle, text.c_str());
}

bool SameClass(const PluginClassRecord& rec, ClassDesc* cd)
{
    return rec.superClassId == cd->SuperClassID() && rec.classId == cd->ClassID();
}

// Runs the library's exports and checks them against its class list.
// Answers null (and the reason) when anything is wrong.
const char* ReadLibrary(HMODULE mod, LoadedLibrary& lib)
{
    auto describe = GetPluginExport<OrvPluginDescriptionFn>(mod, ORVANE_EXPORT_DESCRIPTION);
    auto count = GetPluginExport<OrvPluginClassCountFn>(mod, ORVANE_EXPORT_CLASS_COUNT);
    auto classAt = GetPluginExport<OrvPluginClassFn>(mod, ORVANE_EXPORT_CLASS);
    auto version = GetPluginExport<OrvPluginApiVersionFn>(mod, ORVANE_EXPORT_API_VERSION);
    if (!describe || !count || !classAt || !version)
        return "an export is missing";
    // The version is asked before the other exports are called, since their meaning depends on it.
    if (version() != ORVANE_PLUGIN_API_VERSION)
        return "it was built for another API version";
    PluginClassList list;
    if (!ReadPluginClassList(mod, list) || list.version != ORVANE_PLUGIN_API_VERSION)
        return "its class list is missing or malformed";
    int n = count();
    // Equal counts also keep list.classes[i] in range in the loop below.
    if (n < 0 || static_cast<size_t>(n) != list.classes.size())
        return "its class list does not match its classes";
    for (int i = 0; i < n; ++i) {
        ClassDesc* cd = classAt(i);
        if (!cd)
            return "it answered a null class descriptor";
        if (!SameClass(list.classes[i], cd))
            return "its class list does not match its classes";
        lib.classes.push_back(cd);
    }
    const char* text = describe();
    // A std::string must not be built from a null pointer, so a null description becomes an empty
    // one.
    lib.description = text ? text : "";
    return nullptr;
}

// Same superclasses and ids in the same order.
bool SameClasses(const std::vector<ClassDesc*>& described, const std::vector<ClassDesc*>& loaded)
{
    if (described.size() != loaded.size())
        return false;
    for (size_t i = 0; i < described.size(); ++i) {
        if (described[i]->SuperClassID() != loaded[i]->SuperClassID() ||
            described[i]->ClassID() != loaded[i]->ClassID())
            return false;
    }
    return true;
}

bool Deferrable(const PluginClassList& list)
{
    // Without this test the loop would pass an empty list, and a library without classes would be
    // described with no descriptor that could ever load it.
    if (list.classes.empty())
        return false;
    for (const PluginClassRecord& rec : list.classes) {
        if (!(rec.flags & ORVANE_CLASS_DEFERRABLE))
            return false;
    }
    return true;
}

bool DeferringEnabled()
{
    Interface* ip = GetCOREInterface();
    // Until a core interface has been set, libraries are loaded at once.
    return ip && ip->DeferredPluginLoadingEnabled();
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string WithoutTrailingSlashes(std::string dir)
{
    while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/'))
        dir.pop_back();
    // Callers add their own backslash: "C:\plug\" becomes "C:\plug", and a pattern or file name
    // then follows a single separator.
    return dir;
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

DllDesc& DllDir::operator[](int i)
{
    if (!ORV_CHECK(i >= 0 && i < Count())) {
        // The shared empty record is handed out by reference and a caller may have written to it,
        // so it is reset each time.
        m_none = DllDesc();
        return m_none;
    }
    return *(*m_libraries)[i];
}

std::string DllDir::LibraryName(int dllIndex) const
{
    if (dllIndex < 0 || dllIndex >= Count())
        return "the core's built-in classes";
    const DllDesc* d = (*m_libraries)[dllIndex];
    return d->directory + "\\" + d->fileName;
}

ClassDesc* DllDesc::operator[](int i) const
{
    if (!ORV_CHECK(i >= 0 && i < NumberOfClasses()))
        return nullptr;
    return classes[i];
}

DllDir::DllDir() : m_libraries(new std::vector<DllDesc*>) {}

DllDir::~DllDir()
{
    // The libraries go first, while both m_libraries and m_classDir still exist.
    UnloadAllDlls();
    delete m_libraries;
}

int DllDir::Find(const std::string& path) const
{
    for (int i = 0; i < Count(); ++i) {
        // Compares the path rebuilt from folder and file name, ignoring letter case. LoadADll has
        // turned forward slashes into backslashes, so both spellings find the same record.
        if (lstrcmpiA((*m_libraries)[i]->Path().c_str(), path.c_str()) == 0)
            return i;
    }
    return -1;
}

std::string DllDesc::Path() const
{
    // Undoes the split made by FolderOf and NameOf: "C:\plug\a.dlo" is kept as "C:\plug" and
    // "a.dlo" and joined again here. An empty directory gives the bare file name.
    const bool separated = directory.empty() || directory.back() == '\\' || directory.back() == '/';
    return separated ? directory + fileName : directory + "\\" + fileName;
}

BOOL DllDir::LoadADll(const char* path, BOOL loadNow)
{
    if (!ORV_CHECK(path != nullptr))
        return FALSE;
    std::string full(path);
    std::replace(full.begin(), full.end(), '/', '\\');
    const int known = Find(full);
    // A described library counts as done unless the caller wants it loaded now; in that case its
    // index goes on to LoadNow, which completes the record.
    if (known >= 0 && ((*m_libraries)[known]->loaded || !loadNow))
        return TRUE;
    if (known < 0 && !loadNow && DeferringEnabled()) {
        const DeferResult described = Describe(full);
        // Only kNotDeferrable falls through to the real load. A file that could not be opened has
        // been logged by Describe and fails here, without a second attempt.
        if (described != kNotDeferrable)
            return described == kDescribed ? TRUE : FALSE;
    }
    return LoadNow(full, known);
}

// Enters the classes of a library from its class list alone, when the list
// is sound and marks every class deferrable; anything else is left to the
// real load, which reports it.
DllDir::DeferResult DllDir::Describe(const std::string& path)
{
    // Mapped as data, the file runs none of its code, so only the class list can be read from it.
    HMODULE data = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!data) {
        LogSkip(path, "it could not be loaded");
        return kDescribeFailed;
    }
    PluginClassList list;
    const bool sound = ReadPluginClassList(data, list) && list.version == ORVANE_PLUGIN_API_VERSION;
    FreeLibrary(data);
    if (!sound || !Deferrable(list))
        return kNotDeferrable;
    DllDesc* desc = new DllDesc;
    desc->loaded = false;
    desc->directory = FolderOf(path);
    desc->fileName = NameOf(path);
    // Taken before push_back, this is the position the new record gets.
    const int index = Count();
    m_libraries->push_back(desc);
    for (int i = 0; i < static_cast<int>(list.classes.size()); ++i) {
        DeferredClassDesc* deferred = new DeferredClassDesc(*this, index, list.classes[i]);
        m_deferred.push_back(deferred);
        // A duplicate class is kept in the record although the class directory refuses it, because
        // LoadNow compares and replaces classes by position.
        desc->classes.push_back(deferred);
        if (!m_classDir.AddDeferredClass(deferred, index, i))
            LogDuplicateOf(path, deferred);
    }
    return kDescribed;
}

// Loads and checks the library; a described one (`describedIndex`) keeps
// its record, and its class entries take the real descriptors in place.
BOOL DllDir::LoadNow(const std::string& full, int describedIndex)
{
    // Dependencies of a plug-in resolve from its own folder first.
    HMODULE mod = LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!mod) {
        LogSkip(full, "it could not be loaded");
        return FALSE;
    }
    LoadedLibrary lib;
    const char* reason = nullptr;
    // The exports are plug-in code; an exception from them rejects this library and does not end
    // the whole loading run.
    try {
        reason = ReadLibrary(mod, lib);
    } catch (...) {
        reason = "it threw an exception while describing itself";
    }
    DllDesc* described = describedIndex >= 0 ? (*m_libraries)[describedIndex] : nullptr;
    // The replacement below pairs classes by position, so order and ids must still be those of the
    // description.
    if (!reason && described && !SameClasses(described->classes, lib.classes))
        reason = "its classes changed since it was described";
    if (reason) {
        LogSkip(full, reason);
        FreeLibrary(mod);
        return FALSE;
    }
    if (described) {
        for (int i = 0; i < described->NumberOfClasses(); ++i) {
            ClassDesc* deferred = described->classes[i];
            ClassEntry* entry = m_classDir.FindClassEntry(deferred->SuperClassID(), deferred->ClassID());
            // The entry may belong to another library that brought the same class first. Only an
            // entry that still holds this very descriptor is switched over.
            if (entry && entry->CD() == deferred)
                entry->Set(lib.classes[i], describedIndex, i, true);
        }
        described->loaded = true;
        described->description = lib.description;
        described->handle = mod;
        // Replaced after the loop, which still reads the deferred descriptors from here. Those
        // stay alive in m_deferred, so pointers to them held elsewhere remain usable until
        // UnloadAllDlls.
        described->classes = lib.classes;
        return TRUE;
    }
    DllDesc* desc = new DllDesc;
    desc->loaded = true;
    desc->directory = FolderOf(full);
    desc->fileName = NameOf(full);
    desc->description = lib.description;
    desc->handle = mod;
    desc->classes = lib.classes;
    int index = Count();
    m_libraries->push_back(desc);
    for (int i = 0; i < desc->NumberOfClasses(); ++i) {
        if (!m_classDir.AddClass(desc->classes[i], index, i))
            LogDuplicateOf(full, desc->classes[i]);
    }
    return TRUE;
}

void DllDir::LogDuplicateOf(const std::string& path, ClassDesc* cd)
{
    ClassEntry* first = m_classDir.FindClassEntry(cd->SuperClassID(), cd->ClassID());
    LogDuplicate(path, cd, first ? LibraryName(first->DllNumber()) : std::string("another class"));
}

ClassDesc* DeferredClassDesc::Load()
{
    if (m_dllIndex < 0 || m_dllIndex >= m_owner.Count())
        return nullptr;
    DllDesc& library = m_owner[m_dllIndex];
    // Path() leads LoadADll back to this same record. The reference stays valid during the call,
    // since the table holds pointers and the record itself does not move.
    if (!library.loaded && !m_owner.LoadADll(library.Path().c_str(), TRUE))
        return nullptr;
    // The class is looked up by id because its entry may come from another library. If that entry
    // is itself not loaded yet, the answer is null and Create gives null too.
    ClassEntry* entry = m_owner.ClassDir().FindClassEntry(SuperClassID(), ClassID());
    return entry && entry->IsLoaded() ? entry->CD() : nullptr;
}

void* DeferredClassDesc::Create(BOOL loading)
{
    ClassDesc* cd = Load();
    return cd ? cd->Create(loading) : nullptr;
}

int DllDir::LoadDllsFromDir(const char* directory, const char* pattern, HWND)
{
    if (!ORV_CHECK(directory != nullptr && pattern != nullptr))
        return 1;
    const std::string dir = WithoutTrailingSlashes(directory);
    // A library that fails is logged by the load itself and does not stop the ones after it.
    for (const std::string& name : ListLibraryFiles(directory, pattern))
        LoadADll((dir + "\\" + name).c_str(), FALSE);
    return 1;
}

std::vector<std::string> ListLibraryFiles(const char* directory, const char* pattern)
{
    std::vector<std::string> names;
    if (!ORV_CHECK(directory != nullptr && pattern != nullptr))
        return names;
    const std::string search = WithoutTrailingSlashes(directory) + "\\" + pattern;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(search.c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(fd.cFileName);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    // Sorting makes the load order independent of how the file system lists files, and that order
    // decides which of two duplicate classes gets the entry.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    return names;
}

void DllDir::UnloadAllDlls()
{
    for (DllDesc* d : *m_libraries) {
        // Class entries are removed while their descriptors still exist: real ones belong to the
        // library freed next, deferred ones are deleted after the loop.
        for (ClassDesc* cd : d->classes)
            m_classDir.DeleteClass(cd);
        // A library that was only described has no handle.
        if (d->handle)
            FreeLibrary(d->handle);
        delete d;
    }
    m_libraries->clear();
    for (DeferredClassDesc* deferred : m_deferred)
        delete deferred;
    m_deferred.clear();
}

namespace {
DllDir* g_builtinTarget = nullptr;

void AddToTarget(ClassDesc* cd)
{
    g_builtinTarget->ClassDir().AddClass(cd, BUILTIN_DLL_INDEX, 0);
}
} // namespace

void DllDir::AddBuiltinClasses()
{
    // The callback takes nothing but the descriptor, so the target directory reaches AddToTarget
    // through this variable, which is set only for the duration of the call.
    g_builtinTarget = this;
    RegisterBuiltinClasses(AddToTarget);
    g_builtinTarget = nullptr;
}

void RegisterDllDirWithCore(DllDir* dir)
{
    g_coreDllDir = dir;
}

DllDir* GetCoreDllDir()
{
    return g_coreDllDir;
}
