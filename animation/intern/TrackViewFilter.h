// The track view filter dialog's pieces that its tests reach: the list of
// controller classes it offers to hide and the show group's buttons.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

class ClassDesc;

// A header row (no class) or a class row of the filter dialog's list.
struct ControllerTypeRow {
    ClassDesc* cd = nullptr;
    std::string header;
    std::string name;
};

// Built on first use from the class directory: per controller superclass a
// header row, then its classes by name; freed at exit.
const std::vector<ControllerTypeRow>& GetControllerTypeList();
void FreeControllerTypeList();
// A header's text, or a class name indented by four blanks.
std::string ControllerTypeItemText(const ControllerTypeRow& row);
// Over the dialog's show group: 1 checks every box, 2 clears, 3 inverts.
void SetCheckGroup(HWND dialog, int action);
