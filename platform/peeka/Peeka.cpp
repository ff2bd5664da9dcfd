/*
 * Lets the user pick a file and shows the start of it in a dialog. View asks for the path, reads
 * the head of the file, has Format turn the bytes into text and opens the dialog; a step that
 * fails ends it without a message. The dialog procedure receives pointers to locals of View, so
 * they must stay alive until the modal call returns.
 */
#include "Peeka.h"

#include "resource.h"

#include <baskel/StandinModal.h>

#include <modal/ModalQuestion.h>

#include <cstdio>
#include <new>

namespace {

constexpr int kHexPerLine = 16;
// Label and pattern each end in NUL; the literal's own terminator adds the second NUL that closes
// the list.
const char kFileFilter[] = "All Files (*.*)\0*.*\0";

HINSTANCE ThisModule()
{
    // An address inside this module finds its handle, which the dialog template is loaded from.
    // The reference count stays unchanged, so nothing has to be released.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ViewFileCreate), &module);
    return module;
}

// Bytes from 0x80 up pass, so accented text is not dumped as hex; empty input counts as text. A
// NUL must fail, because the dialog takes the text as a C string.
bool LooksLikeText(const std::string& bytes)
{
    for (unsigned char c : bytes) {
        if (c == 0 || (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != '\f'))
            return false;
    }
    return true;
}

std::string TextWithCrLf(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A multi-line edit control breaks lines at CR LF. Only a bare LF gains a CR, so existing
        // pairs are not doubled.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += bytes[i];
    }
    return out;
}

std::string HexDump(const std::string& bytes)
{
    std::string out;
    char cell[16];
    for (size_t line = 0; line < bytes.size(); line += kHexPerLine) {
        std::snprintf(cell, sizeof cell, "%08zX ", line);
        out += cell;
        std::string shown;
        for (size_t i = line; i < line + kHexPerLine; ++i) {
            if (i < bytes.size()) {
                unsigned char c = static_cast<unsigned char>(bytes[i]);
                std::snprintf(cell, sizeof cell, " %02X", c);
                out += cell;
                shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
            } else {
                // A missing byte takes the width of a cell, which keeps the character column
                // aligned on a short last line.
                out += "   ";
            }
        }
        out += "  " + shown + "\r\n";
    }
    return out;
}

bool ReadHead(const char* path, std::string* bytes)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    // Sized to the limit so that fread has room, then cut to the bytes that came; an empty file
    // still succeeds.
    bytes->resize(kPeekaMaxBytes);
    size_t got = std::fread(&(*bytes)[0], 1, kPeekaMaxBytes, f);
    std::fclose(f);
    bytes->resize(got);
    return true;
}

bool AskForFile(HWND owner, char* path, DWORD size)
{
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFileFilter;
    ofn.lpstrFile = path;
    ofn.nMaxFile = size;
    ofn.lpstrTitle = "View File";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return ModalGetOpenFileNameA(&ofn) != FALSE;
}

struct Shown {
    const char* title;
    const std::string* text;
};

INT_PTR CALLBACK ViewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const Shown* shown = reinterpret_cast<const Shown*>(lParam);
        SetWindowTextA(dialog, shown->title);
        SendDlgItemMessageA(dialog, IDC_PEEKA_TEXT, WM_SETFONT,
                            reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
        // Zero asks for the largest limit the control allows. A full megabyte in hex is 65536
        // lines of 77 characters, about five million.
        SendDlgItemMessageA(dialog, IDC_PEEKA_TEXT, EM_SETLIMITTEXT, 0, 0);
        SetDlgItemTextA(dialog, IDC_PEEKA_TEXT, shown->text->c_str());
        return TRUE;
    }
    case WM_COMMAND:
        // Esc and the close box also arrive as IDCANCEL.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::string ViewFile::Format(const std::string& bytes)
{
    return LooksLikeText(bytes) ? TextWithCrLf(bytes) : HexDump(bytes);
}

void ViewFile::View(HWND owner)
{
    if (GetStandinBatchMode())
        return;
    char path[MAX_PATH] = "";
    if (!AskForFile(owner, path, sizeof path))
        return;
    std::string bytes;
    if (!ReadHead(path, &bytes))
        return;
    std::string text = Format(bytes);
    Shown shown = {path, &text};
    StandinModalArgs args;
    args.owner = owner;
    args.instance = ThisModule();
    args.dialogTemplate = MAKEINTRESOURCEA(IDD_PEEKA_VIEW);
    args.proc = ViewProc;
    args.param = reinterpret_cast<LPARAM>(&shown);
    StandinModal(StandinModalKind::Dialog, args);
}

// Pair with ViewFileDestroy, so that the module that allocated the viewer also frees it.
ViewFile* ViewFileCreate()
{
    return new (std::nothrow) ViewFile;
}

void ViewFileDestroy(ViewFile* viewer)
{
    delete viewer;
}
