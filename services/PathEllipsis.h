// Shows a path in a text control, cutting leading characters and putting
// "..." in front until it fits the control's width in the given font, so
// the file name at the end stays readable.
#pragma once

#include <windows.h>

#include <string>

// The text `path` is shown as in a control `width` pixels wide drawn with
// `dc`'s current font: the path itself when it fits, else "..." and as
// much of its end as fits (only "..." when nothing does).
std::string FitPathToWidth(HDC dc, const char* path, int width);

// Sets control `id` of `dialog` to `path` fitted to its client width in
// `font` (null: the control's own font).
void SetDlgItemPathEllipsis(HWND dialog, int id, const char* path, HFONT font);
