/*
 * Keeps the video compressor chosen for previews as one in-memory configuration and carries it to
 * and from a small binary file. Loading parses the file into the shared s_codecConfig; choosing
 * runs the system dialog on a copy, then stores and saves that copy, so a cancelled dialog leaves
 * the stored choice as it was. PreviewCodecConfigBytes and ParsePreviewCodecConfig are the two
 * halves of the file format and have to agree on the offsets. The description is taken from the
 * in-memory configuration alone, so a load or a choice has to come before it.
 */
#include <render/PreviewMovie.h>

#include <services/AppShellServices.h>

#include <modal/ModalQuestion.h>

#include <baskel/FileContents.h>

#include <vfw.h>

#include <cstring>
#include <float.h>

namespace {

PreviewCodecConfig s_codecConfig;

const char kCodecConfigFile[] = "preview.cfg";
constexpr int kCodecConfigDir = 9;
// Stands for uncompressed frames. It can be a valid choice with no compressor handle behind it,
// which is why the chooser code tests for it beside the handle.
constexpr DWORD kDibHandler = mmioFOURCC('D', 'I', 'B', ' ');
// The choice record as a 32-bit program lays it out: 16 four-byte fields.
constexpr DWORD kRecordBytes = 64;
enum RecordField {
    kRecordSize = 0,
    kRecordFlags = 1,
    kRecordCompressor = 2,
    kRecordType = 3,
    kRecordHandler = 4,
    kRecordKeyRate = 10,
    kRecordQuality = 12,
    kRecordStateSize = 15,
};
constexpr size_t kVersionAt = 0;
constexpr size_t kLoadedAt = 4;
constexpr size_t kRecordAt = 8;
constexpr size_t kStateSizeAt = 76;
// A compressor's state is a few kilobytes; a larger file is not ours.
constexpr size_t kLargestCodecConfig = 16 * 1024 * 1024;

// The caller makes sure that four bytes exist at this offset. Copying them avoids a misaligned
// read, and the value has the processor's own byte order.
DWORD ReadU32(const std::vector<BYTE>& bytes, size_t at)
{
    DWORD value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void PutU32(std::vector<BYTE>& bytes, size_t at, DWORD value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Field 10, the key-frame rate, lands at 8 + 4 * 10 = 48; field 15, the last, at 68, so the record
// ends at 72.
size_t RecordAt(RecordField field)
{
    return kRecordAt + 4 * static_cast<size_t>(field);
}

// The chooser's input: a 640 x 480 uncompressed image at the screen's
// depth (8 bits on a palette screen, else 32).
BITMAPINFOHEADER ChooserInput()
{
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof format;
    format.biWidth = 640;
    format.biHeight = 480;
    format.biPlanes = 1;
    HDC screen = GetDC(nullptr);
    format.biBitCount = GetDeviceCaps(screen, BITSPIXEL) == 8 ? 8 : 32;
    ReleaseDC(nullptr, screen);
    format.biCompression = BI_RGB;
    return format;
}

// The floating-point state the program runs with (all exceptions masked,
// 53-bit precision, round to nearest); some compressors change it.  The
// precision exists only on the 32-bit processor's unit.
#if defined(__i386__)
constexpr unsigned kProgramFpuControl = _MCW_EM | _PC_53 | _RC_NEAR;
constexpr unsigned kProgramFpuMask = _MCW_EM | _MCW_PC | _MCW_RC;
#else
constexpr unsigned kProgramFpuControl = _MCW_EM | _RC_NEAR;
constexpr unsigned kProgramFpuMask = _MCW_EM | _MCW_RC;
#endif

// Opens the system dialog preset from config and writes the result back only when the user
// confirms; on cancel config is untouched.
bool RunSystemChooser(HWND owner, PreviewCodecConfig& config)
{
    COMPVARS choice = {};
    choice.cbSize = sizeof choice;
    if (config.handler) {
        choice.fccHandler = config.handler;
        choice.lKey = config.keyFrameRate;
        choice.lQ = config.quality;
        choice.hic = ICOpen(ICTYPE_VIDEO, config.handler, ICMODE_QUERY);
        // The preset counts only when the stored compressor still opens or is the uncompressed
        // handler. Otherwise the flag stays clear and the dialog starts without a valid earlier
        // choice.
        if (choice.hic || config.handler == kDibHandler) {
            choice.dwFlags = ICMF_COMPVARS_VALID;
            if (choice.hic && !config.state.empty())
                ICSetState(choice.hic, config.state.data(), static_cast<DWORD>(config.state.size()));
        }
    }
    BITMAPINFOHEADER input = ChooserInput();
    // A mask of 0 changes no bits, so this call only reads the state for the comparison after the
    // dialog.
    const unsigned control = _controlfp(0, 0);
    const BOOL chosen = ICCompressorChoose(owner, ICMF_CHOOSE_KEYFRAME, &input, nullptr, &choice, nullptr);
    if (_controlfp(0, 0) != control)
        _controlfp(kProgramFpuControl, kProgramFpuMask);
    if (chosen) {
        config.chosen = choice.hic != nullptr || choice.fccHandler == kDibHandler;
        config.streamType = streamtypeVIDEO;
        config.handler = choice.fccHandler;
        config.keyFrameRate = choice.lKey;
        config.quality = choice.lQ;
        config.state.clear();
        const DWORD size = choice.hic ? static_cast<DWORD>(ICGetStateSize(choice.hic)) : 0;
        if (size) {
            config.state.assign(size, 0);
            ICGetState(choice.hic, config.state.data(), size);
        }
    }
    // Runs on cancel too, and only after ICGetState, because it releases the compressor the record
    // holds.
    ICCompressorFree(&choice);
    return chosen != FALSE;
}

} // namespace

PreviewCodecConfig& GetPreviewCodecConfig()
{
    return s_codecConfig;
}

std::string PreviewCodecConfigPath()
{
    const char* dir = GetAppShellServices().GetAppDir(kCodecConfigDir);
    std::string path = dir ? dir : "";
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + kCodecConfigFile;
}

std::vector<BYTE> PreviewCodecConfigBytes(const PreviewCodecConfig& config)
{
    // Room for the state from the start: GCC 12 at -O2 sees the insert's
    // growth of an 80-byte vector as a read past it and stops the build.
    std::vector<BYTE> bytes;
    bytes.reserve(kPreviewCodecHeadBytes + config.state.size());
    bytes.resize(kPreviewCodecHeadBytes, 0);
    PutU32(bytes, kVersionAt, kPreviewCodecVersion);
    PutU32(bytes, kLoadedAt, 1);
    PutU32(bytes, RecordAt(kRecordSize), kRecordBytes);
    PutU32(bytes, RecordAt(kRecordFlags), config.chosen ? ICMF_COMPVARS_VALID : 0);
    // Parsing tests this field for nonzero to learn whether a compressor was chosen, and does not
    // look at the flags.
    PutU32(bytes, RecordAt(kRecordCompressor), config.chosen ? 1 : 0);
    PutU32(bytes, RecordAt(kRecordType), config.streamType);
    PutU32(bytes, RecordAt(kRecordHandler), config.handler);
    PutU32(bytes, RecordAt(kRecordKeyRate), static_cast<DWORD>(config.keyFrameRate));
    PutU32(bytes, RecordAt(kRecordQuality), static_cast<DWORD>(config.quality));
    PutU32(bytes, RecordAt(kRecordStateSize), static_cast<DWORD>(config.state.size()));
    PutU32(bytes, kStateSizeAt, static_cast<DWORD>(config.state.size()));
    bytes.insert(bytes.end(), config.state.begin(), config.state.end());
    return bytes;
}

bool ParsePreviewCodecConfig(const std::vector<BYTE>& bytes, PreviewCodecConfig& config)
{
    // The length test has to come first: the reads below rely on a whole head, and so does the
    // subtraction that gives the room left for the state.
    if (bytes.size() < kPreviewCodecHeadBytes || ReadU32(bytes, kVersionAt) != kPreviewCodecVersion)
        return false;
    PreviewCodecConfig parsed;
    parsed.loaded = true;
    parsed.chosen = ReadU32(bytes, RecordAt(kRecordCompressor)) != 0;
    parsed.streamType = ReadU32(bytes, RecordAt(kRecordType));
    parsed.handler = ReadU32(bytes, RecordAt(kRecordHandler));
    parsed.keyFrameRate = static_cast<LONG>(ReadU32(bytes, RecordAt(kRecordKeyRate)));
    parsed.quality = static_cast<LONG>(ReadU32(bytes, RecordAt(kRecordQuality)));
    // A state size the file does not hold is a damaged file's: no state.
    const DWORD stateSize = ReadU32(bytes, kStateSizeAt);
    // For a 100-byte file 20 bytes remain after the head: a size of 20 is taken, while 21 leaves
    // the state empty and the rest of the configuration is still accepted.
    if (stateSize && stateSize <= bytes.size() - kPreviewCodecHeadBytes)
        parsed.state.assign(bytes.begin() + kPreviewCodecHeadBytes, bytes.begin() + kPreviewCodecHeadBytes + stateSize);
    config = std::move(parsed);
    return true;
}

int LoadPreviewCodecConfig()
{
    // A configuration in memory wins over the file until FreePreviewCodecConfig resets it; after a
    // failed load the next call tries the file again.
    if (s_codecConfig.loaded)
        return 1;
    std::string bytes;
    if (ReadFileContents(PreviewCodecConfigPath().c_str(), &bytes, kLargestCodecConfig) != ERROR_SUCCESS)
        return 0;
    return ParsePreviewCodecConfig(std::vector<BYTE>(bytes.begin(), bytes.end()), s_codecConfig) ? 1 : 0;
}

void SavePreviewCodecConfig()
{
    s_codecConfig.loaded = true;
    const std::vector<BYTE> bytes = PreviewCodecConfigBytes(s_codecConfig);
    ReplaceFileContents(PreviewCodecConfigPath().c_str(), bytes.data(), bytes.size());
}

void FreePreviewCodecConfig()
{
    s_codecConfig = PreviewCodecConfig();
}

bool ChoosePreviewCompressor(HWND owner)
{
    LoadPreviewCodecConfig();
    PreviewCodecConfig config = s_codecConfig;
    std::wstring answer;
    const INT_PTR result = ModalSystemDialog(L"ICCompressorChoose", &answer, [&] {
        return static_cast<INT_PTR>(RunSystemChooser(owner, config) ? IDOK : IDCANCEL);
    });
    if (result != IDOK)
        return false;
    if (Modal::IsScripted()) {
        // A scripted answer names the handler, four characters.
        char handler[4] = {' ', ' ', ' ', ' '};
        // Unused places keep their space, so an answer of DIB gives the same handler as the full
        // four characters; anything past the fourth is ignored.
        for (size_t i = 0; i < answer.size() && i < sizeof handler; ++i)
            handler[i] = static_cast<char>(answer[i]);
        config = PreviewCodecConfig();
        config.chosen = true;
        config.streamType = streamtypeVIDEO;
        config.handler = mmioFOURCC(handler[0], handler[1], handler[2], handler[3]);
    }
    s_codecConfig = config;
    SavePreviewCodecConfig();
    return true;
}

std::string PreviewCompressorDescription()
{
    if (!s_codecConfig.chosen || !s_codecConfig.handler)
        return std::string();
    ICINFO info = {};
    info.dwSize = sizeof info;
    if (HIC compressor = ICOpen(ICTYPE_VIDEO, s_codecConfig.handler, ICMODE_QUERY)) {
        const bool described = ICGetInfo(compressor, &info, sizeof info) != 0;
        ICClose(compressor);
        if (described && info.szDescription[0]) {
            char text[128] = {};
            WideCharToMultiByte(CP_ACP, 0, info.szDescription, -1, text, sizeof text, nullptr, nullptr);
            return text;
        }
    }
    // Without a description the code itself is the name: its four bytes lie in memory in reading
    // order, so cvid shows as cvid.
    const char* fourcc = reinterpret_cast<const char*>(&s_codecConfig.handler);
    return std::string(fourcc, 4);
}
