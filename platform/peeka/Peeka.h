// The file viewer: asks for a file and shows it read-only in a modal
// window — text as text, anything else as a hex dump — up to the first
// megabyte.  Both questions go through the modal-question seam.
#pragma once

#include <windows.h>

#include <string>

#ifdef PEEKA_BUILD
#define PEEKA_API __declspec(dllexport)
#else
#define PEEKA_API __declspec(dllimport)
#endif

// Bytes of a file the viewer shows at most.
constexpr size_t kPeekaMaxBytes = 1 << 20;

class ViewFile {
  public:
    // Asks for a file and shows it, modal over `owner`.  Cancelling the file
    // question, batch mode or an unreadable file shows nothing.
    PEEKA_API void View(HWND owner);

    // The text the viewer shows for these bytes (CR LF line ends).
    PEEKA_API static std::string Format(const std::string& bytes);
};

// A new viewer; null only when memory runs out.
PEEKA_API ViewFile* ViewFileCreate();
PEEKA_API void ViewFileDestroy(ViewFile* viewer);
