// Classes a file names whose plug-ins are missing.
//
// Each loader keeps an unsupported-class list: classes it knows it cannot
// load (their objects are dropped after the load) and for which it does not
// ask the user.  For the other missing classes the load asks whether to go
// on (the Unsupported Objects dialog), unless the user switched the
// question off or the program runs in batch mode, where the missing
// libraries are logged and the load stops.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/ids.h>

#include <windows.h>

#include <string>
#include <vector>

class ReferenceTarget;
class SceneLoader;

namespace SceneFiles {

constexpr int kUnsupportedObjectsDialog = 2122;
constexpr int kUnsupportedClassesList = 1165;
constexpr int kUnsupportedLibraryText = 1166;
constexpr int kDontDisplayAgainCheck = 1674;
constexpr DWORD kUnsupportedObjectsHelpId = 9100;

class UnsupportedClassList {
  public:
    // Starts with the one class no loader supports.
    UnsupportedClassList();

    // With `standInsOnly` the entry matches only stand-ins of the class, not
    // objects of the class itself.
    void AddUnsupportedClass(SClass_ID superClassId, Class_ID classId, bool standInsOnly);
    bool IsClassUnsupported(SClass_ID superClassId, Class_ID classId) const;
    // True for a stand-in of a listed class and, for entries without the
    // stand-ins-only flag, for an object of a listed class.
    bool IsUnsupportedObject(ReferenceTarget* object) const;

  private:
    struct Entry {
        SClass_ID superClassId;
        Class_ID classId;
        bool standInsOnly;
    };
    std::vector<Entry> m_entries;
};

// Non-zero: go on with the load; 0: stop it.
int ShowUnsupportedObjectsDialog(SceneLoader* loader);
// The dialog's procedure; its parameter is the loader.
INT_PTR CALLBACK UnsupportedObjectsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The question's option in the ini (1 when the key is missing; any other
// value than 1 is off).
int GetShowUnsupportedObjects();
void SetShowUnsupportedObjects(int on);

// The text that names a class record's library: its file name, or a note
// for a class without one.
std::string LibraryNameOfClass(const SceneLoader& loader, size_t classIndex);

} // namespace SceneFiles
