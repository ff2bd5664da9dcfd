// The file formats of the importer (superclass 0xA10) and exporter (0xA20)
// plug-in classes: one entry per extension of each class, the filter
// string of the file dialogs built from them, and the class that handles
// a chosen filter or extension.  Also the path split and the importability
// test the import and export commands share.
#pragma once

#include <baskel/CStr.h>
#include <orvane/BaseTypes.h>

#include <string>
#include <vector>

class ClassDesc;
class DllDesc;
class DllDir;
class FilterList;

namespace impexp {

// The longest directory, name or extension (with its dot) a path may hold.
constexpr size_t kImpExpPartLimit = 255;
// The longest extension token of a deferred class's extension text.
constexpr size_t kDeferredExtensionLimit = 15;

// One extension of one plug-in class.
struct PluginFormatEntry {
    CStr extension; // upper-cased, without the dot
    CStr description;
    ClassDesc* classDesc = nullptr;
    int pluginNumber = 0;   // running number of the class in the list
    int extensionIndex = 0; // position among the class's extensions
    int groupNumber = 0;    // the filter pair the entry went into
    int grouped = 0;
    DllDesc* library = nullptr;
};

// Every class's first extension comes first, in ascending order (equal
// extensions keep their arrival order); the further extensions follow,
// each new one in front of the earlier ones.
class PluginFormatList {
  public:
    void Add(const char* extension, const char* description, ClassDesc* classDesc, int pluginNumber, int extensionIndex,
             DllDesc* library);
    int Count() const { return static_cast<int>(m_entries.size()); }
    // Null (with an assertion report) for an index outside the list.
    PluginFormatEntry* At(int index);
    PluginFormatEntry* FindByGroup(int groupNumber);
    // The extension is compared upper-cased.
    PluginFormatEntry* FindByExtension(const char* extension);
    PluginFormatEntry* FindByClass(SClass_ID superClass, Class_ID classId);
    void Clear() { m_entries.clear(); }

  private:
    std::vector<PluginFormatEntry> m_entries;
};

// The importers (exporters) of `dir`'s class directory, each public class
// in directory order, only `classFilter`'s when given.  A class that
// cannot be created is left out.  With a non-zero options word an
// exporter's extension is listed only when the exporter supports every
// bit of it.
void BuildImporterList(PluginFormatList& list, DllDir& dir, const Class_ID* classFilter);
void BuildExporterList(PluginFormatList& list, DllDir& dir, DWORD options, const Class_ID* classFilter);

// Appends one label and pattern pair per class ("Mesh (*.ABC,*.DEF)",
// "*.ABC;*.DEF"), numbering the entries' groups by pair, then the
// all-formats pair and, for imports, all files.
void BuildFormatFilter(PluginFormatList& list, FilterList& filters, bool withAllFiles);

// The tokens of a deferred class's extension text, cut at every character
// that is not a letter or digit: one more token than separators, so an
// empty text has one empty token.  A token keeps at most 15 characters.
int DeferredExtensionCount(const char* text);
std::string DeferredExtensionAt(const char* text, int index);

// The class descriptor that handles an entry, loading a library that is
// not loaded yet from its folder; null when it cannot be had.
ClassDesc* GetFormatClassDesc(PluginFormatEntry* entry, DllDir& dir);

// Directory (with its last backslash), name and extension (with its dot)
// of `path`.  False, leaving the parts empty, when a part is longer than
// kImpExpPartLimit.
bool SplitFileName(const char* path, std::string& directory, std::string& name, std::string& extension);

// A message box with OK over the active window, text and caption from the
// default resource module.
void ShowImpExpMessage(int textId, int captionId);

// True when the extension of `fileName` (a name without a dot as a whole)
// is one of an importer's, letter case ignored.
bool ImpExpIsImportable(const char* fileName, DllDir& dir);

} // namespace impexp
