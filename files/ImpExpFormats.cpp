/*
 * Lists the file extensions that importer and exporter plug-ins handle and turns the list into the
 * filter pairs of a file dialog. The build functions walk one class list and feed
 * PluginFormatList: plug-ins of loaded libraries are created briefly and asked, the others are
 * answered from their class descriptors. BuildFormatFilter then numbers the groups, which
 * FindByGroup needs to lead from a dialog choice back to an entry. GetFormatClassDesc loads a
 * library when an entry is about to be used. The path split and the importability test work
 * without the list.
 */
#include <files/ImpExpFormats.h>

#include <baskel/Assert.h>
#include <baskel/FilterList.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>

#include <windows.h>

#include <cstring>
#include <mbstring.h>

namespace impexp {
namespace {

constexpr int IDS_ALL_FORMATS = 40340;
constexpr int IDS_ALL_FILES = 40208;
constexpr const char kAllFilesPattern[] = "*.*";

// Null gives an empty string. Add stores extensions through this and FindByExtension looks them up
// through it, so an exact comparison there ignores letter case.
std::string UpperCased(const char* text)
{
    std::string upper = text ? text : "";
    if (!upper.empty())
        CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    return upper;
}

bool SameClass(ClassDesc* cd, const Class_ID* classFilter)
{
    return !classFilter || cd->ClassID() == *classFilter;
}

// Null for a library number outside the directory. IsDescribedOnly answers false for null, so such
// a class is handled like one from a loaded library and created directly.
DllDesc* LibraryOf(DllDir& dir, const ClassEntry& entry)
{
    const int index = entry.DllNumber();
    return index >= 0 && index < dir.Count() ? &dir[index] : nullptr;
}

// A library known only from its class list: its classes' extensions come
// from the list, so listing them loads nothing.
bool IsDescribedOnly(const DllDesc* library)
{
    return library && !library->loaded;
}

// Each token of a deferred class's extension text, when its options mask
// holds every bit of `options`.
void AddDeferredExtensions(PluginFormatList& list, ClassDesc* cd, DllDesc* library, int number, DWORD options)
{
    // Options 0 let every class through, since 0 != 0 is false. With options 3, a class whose mask
    // is 1 gives 1 != 3 and is left out.
    if ((cd->SupportedOptions() & options) != options)
        return;
    const char* text = cd->Ext();
    for (int i = 0; i < DeferredExtensionCount(text); ++i)
        list.Add(DeferredExtensionAt(text, i).c_str(), cd->Description(), cd, number, i, library);
}

// Calls `add` for each public class of `superClass` that passes the filter,
// with its descriptor, library and running number.
template <class AddClass>
void WalkFormatClasses(DllDir& dir, SClass_ID superClass, const Class_ID* classFilter, AddClass add)
{
    SubClassList* classes = dir.ClassDir().GetClassList(superClass);
    if (!classes)
        return;
    int pluginNumber = 0;
    for (int i = classes->GetFirst(ACC_PUBLIC); i >= 0; i = classes->GetNext(ACC_PUBLIC)) {
        ClassEntry& entry = (*classes)[i];
        ClassDesc* cd = entry.CD();
        if (!cd || !SameClass(cd, classFilter))
            continue;
        // The number moves on only when `add` accepts the class, so an importer that cannot be
        // created leaves no gap. BuildFormatFilter gathers entries by this number, so two classes
        // must not share one within a list.
        if (add(cd, LibraryOf(dir, entry), pluginNumber))
            ++pluginNumber;
    }
}

} // namespace

void PluginFormatList::Add(const char* extension, const char* description, ClassDesc* classDesc, int pluginNumber,
                           int extensionIndex, DllDesc* library)
{
    PluginFormatEntry entry;
    entry.extension = UpperCased(extension).c_str();
    entry.description = description ? description : "";
    entry.classDesc = classDesc;
    entry.pluginNumber = pluginNumber;
    entry.extensionIndex = extensionIndex;
    entry.library = library;
    auto at = m_entries.begin();
    // The walk stops at the first further extension, so first extensions stay together at the
    // front. Adding OBJ and ABC with index 0, then DEF and XYZ with index 1, gives ABC, OBJ, XYZ,
    // DEF. The strict comparison puts an equal first extension behind the earlier one.
    for (; at != m_entries.end(); ++at) {
        if (at->extensionIndex > 0)
            break;
        if (extensionIndex == 0 && std::strcmp(at->extension.data(), entry.extension.data()) > 0)
            break;
    }
    m_entries.insert(at, entry);
}

// The pointer leads into the vector, as do those of the Find methods, so a later Add or Clear
// makes it stale.
PluginFormatEntry* PluginFormatList::At(int index)
{
    DbgAssert(index >= 0 && index < Count());
    return index >= 0 && index < Count() ? &m_entries[index] : nullptr;
}

// Meaningful after BuildFormatFilter has run, because until then each entry still has group 0. The
// all-formats and all-files pairs have no entries of their own: with two classes their numbers
// would be 2 and 3, and both give null.
PluginFormatEntry* PluginFormatList::FindByGroup(int groupNumber)
{
    for (PluginFormatEntry& entry : m_entries) {
        if (entry.groupNumber == groupNumber)
            return &entry;
    }
    return nullptr;
}

PluginFormatEntry* PluginFormatList::FindByExtension(const char* extension)
{
    const std::string upper = UpperCased(extension);
    for (PluginFormatEntry& entry : m_entries) {
        if (upper == entry.extension.data())
            return &entry;
    }
    return nullptr;
}

PluginFormatEntry* PluginFormatList::FindByClass(SClass_ID superClass, Class_ID classId)
{
    for (PluginFormatEntry& entry : m_entries) {
        if (entry.classDesc && entry.classDesc->SuperClassID() == superClass && entry.classDesc->ClassID() == classId)
            return &entry;
    }
    return nullptr;
}

void BuildImporterList(PluginFormatList& list, DllDir& dir, const Class_ID* classFilter)
{
    WalkFormatClasses(dir, IMPORTER_CLASS_ID, classFilter, [&list](ClassDesc* cd, DllDesc* library, int number) {
        if (IsDescribedOnly(library)) {
            AddDeferredExtensions(list, cd, library, number, 0);
            return true;
        }
        // The importer is made just to be asked for its extensions and description, and is deleted
        // before the walk goes on. The list keeps the descriptor, from which a new one can be made
        // later.
        auto* importer = static_cast<ImporterPlugin*>(cd->Create(FALSE));
        if (!importer)
            return false;
        for (int i = 0; i < importer->ExtCount(); ++i)
            list.Add(importer->Ext(i), importer->ShortDesc(), cd, number, i, library);
        delete importer;
        return true;
    });
}

namespace {

void AddExporterExtensions(PluginFormatList& list, ClassDesc* cd, DllDesc* library, int number, DWORD options)
{
    auto* exporter = static_cast<ExporterPlugin*>(cd->Create(FALSE));
    if (!exporter)
        return;
    for (int i = 0; i < exporter->ExtCount(); ++i) {
        // The options are tested for each extension here, so an exporter may appear with some of
        // its extensions and without the others. A deferred class is tested once, by its mask, and
        // listed with all of them or none.
        if (options == 0 || exporter->SupportsOptions(i, options))
            list.Add(exporter->Ext(i), exporter->ShortDesc(), cd, number, i, library);
    }
    delete exporter;
}

} // namespace

void BuildExporterList(PluginFormatList& list, DllDir& dir, DWORD options, const Class_ID* classFilter)
{
    WalkFormatClasses(dir, EXPORTER_CLASS_ID, classFilter,
                      [&list, options](ClassDesc* cd, DllDesc* library, int number) {
                          if (IsDescribedOnly(library))
                              AddDeferredExtensions(list, cd, library, number, options);
                          else
                              AddExporterExtensions(list, cd, library, number, options);
                          // An exporter that cannot be made still takes its number.
                          return true;
                      });
}

void BuildFormatFilter(PluginFormatList& list, FilterList& filters, bool withAllFiles)
{
    std::string allFormats;
    int group = 0;
    for (int start = 0; start < list.Count(); ++start) {
        PluginFormatEntry* first = list.At(start);
        // Entries taken into an earlier pair are skipped, so a class with three extensions still
        // gets one pair. The marks stay set, so a second run over the same list would append no
        // class pairs; Clear and rebuild the list first.
        if (first->grouped)
            continue;
        const int pluginNumber = first->pluginNumber;
        std::string label = std::string(first->description.data()) + " (";
        std::string pattern;
        for (int i = 0; i < list.Count(); ++i) {
            PluginFormatEntry* entry = list.At(i);
            if (entry->grouped || entry->pluginNumber != pluginNumber)
                continue;
            if (!pattern.empty()) {
                pattern += ";";
                label += ",";
            }
            const std::string wildcard = std::string("*.") + entry->extension.data();
            pattern += wildcard;
            label += wildcard;
            if (!allFormats.empty())
                allFormats += ";";
            allFormats += wildcard;
            entry->grouped = 1;
            // Groups count from 0 in the order the pairs are appended, while a Windows file dialog
            // counts its filters from 1. Group 0 is therefore filter index 1, and callers subtract
            // one.
            entry->groupNumber = group;
        }
        label += ")";
        filters.Append(label.c_str());
        filters.Append(pattern.c_str());
        ++group;
    }
    filters.Append(getResMgr()->getString(IDS_ALL_FORMATS));
    filters.Append(allFormats.c_str());
    if (withAllFiles) {
        filters.Append(getResMgr()->getString(IDS_ALL_FILES));
        filters.Append(kAllFilesPattern);
    }
}

int DeferredExtensionCount(const char* text)
{
    int count = 1;
    // Two separators in a row make an empty token between them: "abc, def" has a comma and a
    // space, so the count is 3 and the tokens are "abc", "" and "def".
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text ? text : ""); *c; ++c)
        count += _ismbcalnum(*c) ? 0 : 1;
    return count;
}

// Separators are counted until the wanted token is reached. An index past the last token gives an
// empty string, and characters beyond the limit are dropped without a report.
std::string DeferredExtensionAt(const char* text, int index)
{
    std::string token;
    int at = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text ? text : ""); *c; ++c) {
        if (!_ismbcalnum(*c))
            ++at;
        else if (at == index && token.size() < kDeferredExtensionLimit)
            token += static_cast<char>(*c);
    }
    return token;
}

ClassDesc* GetFormatClassDesc(PluginFormatEntry* entry, DllDir& dir)
{
    if (!entry)
        return nullptr;
    if (!entry->library || entry->library->loaded)
        return entry->classDesc;
    // Both ids are read before the library is loaded, so the lookup afterwards does not depend on
    // the descriptor the entry held until then. The entry itself is not updated.
    const SClass_ID superClass = entry->classDesc->SuperClassID();
    const Class_ID classId = entry->classDesc->ClassID();
    if (!dir.LoadADll(entry->library->Path().c_str(), TRUE))
        return nullptr;
    return dir.ClassDir().FindClass(superClass, classId);
}

bool SplitFileName(const char* path, std::string& directory, std::string& name, std::string& extension)
{
    const std::string whole = path ? path : "";
    const size_t slash = whole.find_last_of('\\');
    size_t dot = whole.find_last_of('.');
    // A dot before the last backslash belongs to a folder. In "C:\a.b\file" the dot is at 4 and
    // the backslash at 6, so the file has no extension.
    if (dot != std::string::npos && slash != std::string::npos && dot < slash)
        dot = std::string::npos;
    // A dot at the very start or end of the path makes no extension: ".abc" and "file." are both
    // names as they stand.
    std::string ext = dot != std::string::npos && dot > 0 && dot + 1 < whole.size() ? whole.substr(dot) : "";
    const size_t nameEnd = whole.size() - ext.size();
    std::string dir, base;
    if (slash == std::string::npos || slash == 0) {
        base = whole.substr(0, nameEnd);
    } else {
        dir = whole.substr(0, slash + 1);
        base = whole.substr(slash + 1, nameEnd - slash - 1);
    }
    directory.clear();
    name.clear();
    extension.clear();
    // The outputs are already cleared here, so a part that is too long leaves none of them half
    // filled.
    if (dir.size() > kImpExpPartLimit || base.size() > kImpExpPartLimit || ext.size() > kImpExpPartLimit)
        return false;
    directory = dir;
    name = base;
    extension = ext;
    return true;
}

void ShowImpExpMessage(int textId, int captionId)
{
    // The text is kept in a string of its own, so fetching the caption afterwards cannot change
    // it.
    const std::string text = getResMgr()->getString(textId);
    ModalMessageBoxA(GetActiveWindow(), text.c_str(), getResMgr()->getString(captionId), MB_OK);
}

bool ImpExpIsImportable(const char* fileName, DllDir& dir)
{
    DbgAssert(fileName != nullptr);
    if (!fileName)
        return false;
    const char* dot = std::strrchr(fileName, '.');
    const char* extension = dot ? dot + 1 : fileName;
    SubClassList* classes = dir.ClassDir().GetClassList(IMPORTER_CLASS_ID);
    DbgAssert(classes != nullptr);
    if (!classes)
        return false;
    // Walks ACC_ALL, while the format list is built from ACC_PUBLIC, so an importer that is not
    // public can make a file importable here without having a dialog filter.
    for (int i = classes->GetFirst(ACC_ALL); i >= 0; i = classes->GetNext(ACC_ALL)) {
        ClassDesc* cd = (*classes)[i].FullCD();
        auto* importer = cd ? static_cast<ImporterPlugin*>(cd->Create(FALSE)) : nullptr;
        if (!importer)
            continue;
        bool match = false;
        for (int e = 0; e < importer->ExtCount() && !match; ++e) {
            const char* candidate = importer->Ext(e);
            match = candidate && _mbsicmp(reinterpret_cast<const unsigned char*>(candidate),
                                          reinterpret_cast<const unsigned char*>(extension)) == 0;
        }
        // Deleted before the match is looked at, so the early return does not leak the importer.
        delete importer;
        if (match)
            return true;
    }
    return false;
}

} // namespace impexp
