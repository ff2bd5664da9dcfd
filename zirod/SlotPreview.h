// The active slot made an animated preview: dialog 268 of module 1 asks for
// the range, every Nth frame, the playback rate and the size; the frames
// are rendered and written into an AVI movie as a progress job of the
// status panel, and played when the preferences ask for it.
#pragma once

#include <windows.h>

class MtlEditor;

// Kept for the program run, not saved.
struct ZirodPreviewSettings {
    int rangeChoice = 0; // 0 the active time segment, 1 the custom range
    int fromFrame = 0;   // the custom range; unset while from equals to
    int toFrame = 0;
    int shownFrom = 0; // what the dialog shows when it opens
    int shownTo = 0;
    int everyNth = 1;  // 1..100
    int fps = 0;       // 1..120; 0 takes the scene's frame rate
    int percent = 100; // 100..400 of the size of one slot in the 3 x 2 layout
};
ZirodPreviewSettings& ZirodGetPreviewSettings();

// The size of one slot in the 3 x 2 layout, set whenever the editor window
// lays out its slots; the preview is `percent` of it.
void ZirodSetPreviewBaseSize(int width, int height);
void ZirodPreviewSize(int percent, int* width, int* height);

INT_PTR CALLBACK ZirodSlotPreviewDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog, then the job; whether the dialog was confirmed.
BOOL ZirodMakeSlotPreview();
// The job body (the editor as argument).
DWORD WINAPI ZirodSlotPreviewJob(LPVOID editor);
// Renders frames first..last every `step` into the movie, each written
// `step` times so that the movie plays at the scene's pace.  0 when the
// movie could not be made.
int WriteSlotPreviewAvi(const char* path, MtlEditor* editor, int first, int last, int step, int fps, int percent);

// A 32-bit DIB of a 24-bit picture (rows of blue, green, red padded to 4
// bytes, in the same row order); without `dib` only its size.  Answers the
// header and pixels' size.
void Dib32FromBgr24(const BYTE* source, int width, int height, BITMAPINFOHEADER* dib, int* size);

// Where the movie goes: the system's video library, or a test's double.
class ZirodPreviewMovie {
  public:
    enum class Opened { kOpened, kNoFile, kNoCompressor, kRefusedFormat };
    virtual ~ZirodPreviewMovie() = default;
    virtual Opened Open(const char* path, int fps, const BITMAPINFOHEADER& format, DWORD handler) = 0;
    virtual bool WriteFrame(LONG index, const void* bits, LONG size) = 0;
    virtual void Close() = 0;
};
// Null puts the system's back.
void ZirodSetPreviewMovie(ZirodPreviewMovie* movie);
