// The smallest in-memory rollup page: a dialog template without controls,
// menu, class or title, for tests that add pages to a rollup without a
// resource module.  The template is followed by its three empty WORD
// fields and kept on a DWORD boundary, as CreateDialogIndirect wants.
#pragma once

#include <windows.h>

struct alignas(4) InMemoryRollupPage {
    // `width` x `height` dialog units.
    constexpr explicit InMemoryRollupPage(short height, short width = 100) : dlg{WS_CHILD, 0, 0, 0, 0, width, height} {}

    const DLGTEMPLATE* Template() const { return &dlg; }
    // A page procedure that only accepts WM_INITDIALOG.
    static INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

    DLGTEMPLATE dlg;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};
static_assert(sizeof(DLGTEMPLATE) == 18, "the empty fields follow the header's 18 bytes");
