// The graphics driver the ini file names for the viewports' graphics
// windows: "GFXType", "GFXRenderer" and "GFXDevice" in the start-up
// section, checked before the panel makes its windows and chosen through
// the driver setup dialog (457) when asked or when the keys are missing.
#pragma once

#include <windows.h>

#include <string>

// The type nibble (high) and renderer nibble (low) of the dialog code the
// driver setup dialog starts from.
constexpr int kDriverCodeTorva = 0;
constexpr int kDriverCodeOpenGL = 16;
constexpr int kDriverCodeDirect3D = 32;
constexpr int kDriverCodeCustom = 64;
constexpr int kDriverCodeType3 = 128;
constexpr int kDriverCodeSoftwareRenderer = 0;
constexpr int kDriverCodeHardwareRenderer = 1;
constexpr int kDriverCodeCustomRenderer = 2;

// The code the dialog opens with: the stored type (null when the key is
// missing) by its first letter, the stored renderer (null when missing),
// and a command-line driver number (0-5; anything else is no choice),
// which replaces both.
int DriverDialogCode(const char* type, const char* renderer, int commandLineChoice);

// Makes sure the ini names a driver: 1 when the user confirmed the dialog
// and the three keys were written from it; 0 otherwise (the keys that were
// missing then hold their defaults).
int RunGraphicsDriverSetup(HWND parent, int showDialog);

INT_PTR CALLBACK DriverSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// False only on Windows NT before 5.0.
bool IsDirect3DAllowed();
bool IsOpenGLAllowed();

// The version query behind IsDirect3DAllowed; null puts GetVersionExA back.
using DriverVersionQuery = BOOL (*)(OSVERSIONINFOA* info);
void SetDriverVersionQuery(DriverVersionQuery query);

// What the dialog chose, kept for the run.
const std::string& ChosenGfxType();
const std::string& ChosenGfxRenderer();
const std::string& ChosenGfxDevice();
