// The stored selection filters of the main toolbar's list: combinations of
// object categories (status/intern/ToolbarIntern.h) and class filters, and
// the Filter Combinations dialog that edits both.
#pragma once

#include <orvane/ids.h>

#include <windows.h>

#include <string>
#include <vector>

// A class filter: passes only nodes of one plug-in class.
struct ClassFilter {
    SClass_ID superClass = 0;
    ULONG classA = 0;
    ULONG classB = 0;
    std::string name; // the class's name, "Error" when no such class is loaded
};

std::vector<ClassFilter>& StoredClassFilters();
// Appends a class filter (at most 256) and refills the list.
void AddStoredClassFilter(SClass_ID superClass, ULONG classA, ULONG classB);
// The classes the dialog offers: two fixed ones and every public, named
// class of superclasses 16 and 80, sorted by name.
std::vector<ClassFilter> AvailableFilterClasses();
// The modal dialog (through the modal seam): after OK the stored filters
// and the ini keys are replaced; answers the index of the combination
// added last, or -1 (Cancel, or nothing added).
int RunFilterCombinationsDialog(HWND owner);
// The name of a set of bits in a buffer valid until the next call.
const char* SharedCombinationName(DWORD bits);
