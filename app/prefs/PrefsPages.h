// The pages of the preference settings dialog and what they share.
#pragma once

#include <windows.h>

namespace prefs {

// Resource module of the dialog's templates.
constexpr int kPrefsModule = 2;

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK IKPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AnimationPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FilesPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GammaPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ViewportsPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ScriptPageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);

// What a page does at each step of the dialog's protocol: set-up (then
// show) on initialisation, show (1026), read back (1025), apply (1027, or
// OK arriving at the page); a null step does nothing.  Every other message
// goes to `other`.
struct PageSteps {
    void (*setUp)(HWND page);
    void (*show)(HWND page);
    void (*readBack)(HWND page);
    void (*apply)(HWND page);
    INT_PTR (*other)(HWND page, UINT msg, WPARAM wParam, LPARAM lParam);
};
INT_PTR RunPageStep(const PageSteps& steps, HWND page, UINT msg, WPARAM wParam, LPARAM lParam);

void CheckBox(HWND page, int id, BOOL on);
BOOL IsChecked(HWND page, int id);
// The value of a spinner of the page; 0 when the id is not a spinner.
int SpinnerInt(HWND page, int id);
float SpinnerFloat(HWND page, int id);
void SetSpinner(HWND page, int id, int value);
void SetSpinner(HWND page, int id, float value);

} // namespace prefs
