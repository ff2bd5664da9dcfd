// The Make Preview writers: each preview frame is drawn by the active
// viewport at the preview size, read back as a DIB and written into an AVI
// movie (with the compressor chosen once and kept in "preview.cfg") or
// through the bitmap library to a file type or a device.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Viewport;

// The compressor configuration, in memory.  "preview.cfg" holds an
// 80-byte head and the compressor's state:
//   0  u32 version, 100
//   4  u32 loaded flag (written as 1)
//   8  64 bytes: the compressor choice record as a 32-bit program lays it
//      out, 16 u32: size, flags, compressor handle (nonzero: a compressor
//      was chosen), stream type, handler, input format, output format,
//      output bits, previous bits, frame, key-frame rate, data rate,
//      quality, key count, state, state size
//  72  u32 the state's address in memory (meaningless in the file)
//  76  u32 n, the size of the state
//  80  n bytes of compressor state
// Only the stream type, handler, key-frame rate, quality, the chosen flag
// and the state are taken from a file: handles and addresses belong to the
// process that wrote it.
struct PreviewCodecConfig {
    bool loaded = false;
    bool chosen = false;
    DWORD streamType = 0;
    DWORD handler = 0;
    LONG keyFrameRate = 0;
    LONG quality = 0;
    std::vector<BYTE> state;
};
constexpr int kPreviewCodecVersion = 100;
constexpr size_t kPreviewCodecHeadBytes = 80;

PreviewCodecConfig& GetPreviewCodecConfig();
// The application directory 9 with "preview.cfg".
std::string PreviewCodecConfigPath();
// 1 when a configuration is in memory afterwards (read from the file when
// none was); a missing, short or foreign file leaves the defaults.
int LoadPreviewCodecConfig();
// Writes the head and the state, replacing the file whole.
void SavePreviewCodecConfig();
// Forgets the configuration (the program's exit, tests).
void FreePreviewCodecConfig();
// The file's bytes for a configuration, and a configuration from bytes;
// false for bytes that hold none.
std::vector<BYTE> PreviewCodecConfigBytes(const PreviewCodecConfig& config);
bool ParsePreviewCodecConfig(const std::vector<BYTE>& bytes, PreviewCodecConfig& config);

// The compressor choice of the settings dialog (button 1167): the system's
// compressor dialog through the modal-question seam.  A scripted answer's
// text names the handler chosen ("DIB "); true when one was chosen, and
// "preview.cfg" is written.
bool ChoosePreviewCompressor(HWND owner);
// The chosen compressor's name for the dialog's button; "" without one.
std::string PreviewCompressorDescription();

// Writes frames first..last (every `step`th drawn, each written step times)
// at `fps` into the movie at `path`.  0 when the file or its stream cannot
// be made; 1 once it got as far as the frames (a refused format has been
// reported and clears the play-after flag).
int WritePreviewAvi(const char* path, Viewport* vp, int first, int last, int step, int fps);
// Whether movie frame `index` is written as a key frame: every frame for a
// rate of 0, else every rate-th from the first.
bool IsPreviewKeyFrame(LONG index, LONG keyFrameRate);
// The same frames through the bitmap library, to the output the settings
// name; false when none was chosen or the first file was refused.
bool WritePreviewFrames(HWND owner, Viewport* vp, int first, int last, int step);

// The stop question (dialog 284): IDOK to stop (the play-after flag set by
// its button), 0 to go on.
INT_PTR AskStopPreview(HWND owner);
