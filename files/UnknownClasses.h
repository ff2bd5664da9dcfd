// The classes a load met without their plug-in, with their libraries.
//
// A load puts a stand-in object in place of each object of a missing
// class and registers the class here (SceneLoader::RegisterUnknownClass);
// a save writes the stand-in back under the class's name and library, so
// the file keeps naming the plug-in it needs.  Both tables are emptied
// when a scene is opened, not when merging or reading a material library.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct UnknownClass {
    DWORD classIdA = 0;
    DWORD classIdB = 0;
    DWORD superClassId = 0;
    std::wstring name;
    // Index into UnknownLibraryTable, -1 none.
    int libraryIndex = -1;
};

struct UnknownLibrary {
    std::wstring fileName;
    std::wstring description;
};

std::vector<UnknownClass>& UnknownClassTable();
std::vector<UnknownLibrary>& UnknownLibraryTable();
void ClearUnknownClassTables();
// The registered class with these ids, or null.
const UnknownClass* FindUnknownClass(DWORD superClassId, DWORD classIdA, DWORD classIdB);
