// The program's one file property store and what a save writes into it:
// the contents list (program version, compression, scene statistics,
// external files, objects, materials, plug-ins, user and computer) and the
// thumbnail of the active viewport.
#pragma once

#include <files/properties/FilePropertyStore.h>

#include <windows.h>

#include <string>
#include <vector>

// The program's own dialog "Cannot Save Properties" (OK, Cancel and the
// check box "&Don't show this again").
constexpr int kCannotSavePropsDialog = 495;
constexpr int kDontShowAgainCheck = 1663;

// The preference that asks for the scene statistics in the contents list.
constexpr const char* kPerformanceSection = "Performance";
constexpr const char* kSaveFilePropertiesKey = "SaveFileProperties";

// What the scene saver knows of the file it writes.
struct FilePropertiesSaveInfo {
    bool compressed = false; // compress-on-save was on
    // The file names of the saver's plug-in library records, in order.
    std::vector<std::string> usedPlugins;
};

// The store, made at the first call and kept until the program ends.
FilePropertyStore* GetFileProperties();

// Summary property 6 as narrow text ("" when absent or of another type);
// the text stays valid until the next call.
const char* GetSceneComments();
void SetSceneComments(const char* text);
// Empties all three sets.
void ClearFileProperties();

// Refreshes the contents list, adds the thumbnail, writes the three sets
// into the file's storage and takes the thumbnail out of the store again.
// 0, or 2 when the sets could not be written and the user cancelled the
// save.
int WriteFileProperties(IStorage* storage, const FilePropertiesSaveInfo& info);

// Lets "Cannot Save Properties" show again; a scene open calls it.
void ResetPropertyWriteWarning();

// The dialog's procedure; its parameter is a BOOL that receives the check
// box's state on OK.
INT_PTR CALLBACK CannotSavePropsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
