#include <files/SceneSaver.h>

#include <files/FileFormats.h>
#include <files/intern/SceneChunkIds.h>
#include <files/intern/FileStrings.h>

#include <baskel/Assert.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Every byte of the placeholder is the same, so it reads the same either
// way round.
constexpr DWORD kLengthPlaceholder = 0xCCCCCCCC;
constexpr DWORD kChunkHeaderBytes = 6;
constexpr const char* kBeginInDataChunk = "Can't begin chunk inside Data chunk";
constexpr const char* kUnbalancedEndChunk = "Unbalanced EndChunk";

} // namespace

void LogChunkError(const char* text, int titleId)
{
    const char* title = FileString(titleId ? titleId : IDS_CHUNK_ERROR_TITLE);
    if (LogSys* log = GetCoreLog())
        log->LogEntry(SYSLOG_ERROR, TRUE, title, "%s", text);
    else
        CoreLogEntry(SYSLOG_ERROR, title, text);
}

namespace {

// The object table of the last save, emptied, for the next one: its memory
// is kept rather than taken afresh by every save.  A saver made while
// another holds it starts with a table of its own.
ObjectTable& SpareObjectTable()
{
    static ObjectTable s_spare;
    return s_spare;
}

// The chunk stream's buffer of the last save, kept the same way: taken
// afresh, the system maps and zeroes it for every save.
std::vector<BYTE>& SpareChunkBuffer()
{
    static std::vector<BYTE> s_spare;
    return s_spare;
}

} // namespace

SceneSaver::SceneSaver(IStorage* storage, int fileKind, bool compress)
    : m_storage(storage), m_formats(GetFileFormatTable()), m_fileKind(fileKind), m_compress(compress)
{
    m_objects.Swap(SpareObjectTable());
    m_chunkStream.SwapBuffer(SpareChunkBuffer());
}

SceneSaver::~SceneSaver()
{
    if (m_stream)
        m_stream->Release();
    m_objects.Clear();
    if (m_objects.SlotCount() > SpareObjectTable().SlotCount())
        m_objects.Swap(SpareObjectTable());
    if (m_chunkStream.Capacity() > SpareChunkBuffer().size())
        m_chunkStream.SwapBuffer(SpareChunkBuffer());
}

HRESULT SceneSaver::OpenWriteStream(const wchar_t* name)
{
    if (m_stream) {
        DbgAssert(!"a stream is already open for writing");
        return E_UNEXPECTED;
    }
    if (!m_storage)
        return E_POINTER;
    HRESULT hr = m_storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &m_stream);
    if (FAILED(hr)) {
        m_stream = nullptr;
        return hr;
    }
    m_chunkStream.OpenForWriting(m_stream, name, m_compress);
    m_chunkStream.SetCapacity(ChunkStream::kChunkBufferSize);
    return S_OK;
}

int SceneSaver::CloseWriteStream()
{
    if (!m_stream)
        return 0;
    const int flushed = m_chunkStream.Flush(true);
    m_stream->Release();
    m_stream = nullptr;
    return flushed ? kStreamError : 0;
}

// Inline, so that a chunk header's copy is one of a known size.
inline void SceneSaver::WriteHeaderBytes(const void* bytes, DWORD count)
{
    DWORD written = 0;
    if (m_chunkStream.Write(bytes, count, &written) != 0 || written != count) {
        if (m_error == kWriteOk)
            m_error = kShortWrite;
    }
}

void SceneSaver::BeginChunk(USHORT id)
{
    const bool scrambled = Scrambling();
    const USHORT stored = scrambled ? m_formats.MapChunkId(id) : id;
    if (!m_open.empty()) {
        OpenChunk& parent = m_open.back();
        if (parent.kind == ChunkKind::Data) {
            ModalMessageBoxA(FilesMainWindow(), kBeginInDataChunk, FileString(IDS_CHUNK_WARNING_CAPTION),
                             MB_OK | MB_ICONWARNING);
            DbgAssert(!"chunk begun inside a data chunk");
        }
        parent.kind = ChunkKind::Container;
    }
    // The id, then the length to come; scrambled, the other way round.  The
    // header's six bytes are the low ones of one word (the file and every
    // target of this program are little-endian), so the copy into the
    // stream reads back what one store wrote.
    const ULONGLONG header = scrambled ? kLengthPlaceholder | static_cast<ULONGLONG>(stored) << 32
                                       : stored | static_cast<ULONGLONG>(kLengthPlaceholder) << 16;
    // Made in place: a record built aside and copied in whole is read back
    // before its pieces have left the store buffer, a stall per chunk.
    m_open.emplace_back();
    OpenChunk& chunk = m_open.back();
    chunk.id = id;
    // Plain headers record the length word's place, 2 bytes into the chunk;
    // scrambled ones the chunk's start.
    chunk.position = m_chunkStream.Tell() + (scrambled ? 0 : sizeof stored);
    WriteHeaderBytes(&header, kChunkHeaderBytes);
}

void SceneSaver::EndChunk()
{
    if (m_open.empty()) {
        LogChunkError(kUnbalancedEndChunk);
        return;
    }
    const OpenChunk chunk = m_open.back();
    m_open.pop_back();
    const bool scrambled = Scrambling();
    const ULONGLONG end = m_chunkStream.Tell();
    // Plain headers record the length word's place, 2 bytes into the chunk;
    // scrambled ones the chunk's start.
    const ULONGLONG size = end - chunk.position + (scrambled ? 0 : 2);
    DWORD length = static_cast<DWORD>(size);
    if (size > ~scenechunks::kContainerBit) {
        // Past what the format addresses: the file would not read back.
        if (m_error == kWriteOk)
            m_error = kShortWrite;
        length = ~scenechunks::kContainerBit;
    }
    if (chunk.kind == ChunkKind::Container)
        length |= scenechunks::kContainerBit;
    if (m_fileKind == kSceneFileKind) {
        // The length takes the chunk's key without the opaque-block flag.
        length ^= 0x01010101u * m_formats.ChunkLengthKey(chunk.id);
    }
    // A chunk of less than the buffer is patched where it still lies (the
    // word is little-endian, as the file stores it).
    if (m_chunkStream.OverwriteBuffered(chunk.position, &length, sizeof length))
        return;
    if (m_chunkStream.Seek(static_cast<LONGLONG>(chunk.position), 0) != 0) {
        m_error = kStreamError;
        return;
    }
    WriteHeaderBytes(&length, sizeof length);
    if (m_chunkStream.Seek(static_cast<LONGLONG>(end), 0) != 0)
        m_error = kStreamError;
}

IOResult SceneSaver::Write(const void* buf, ULONG nbytes, ULONG* nwritten)
{
    if (nwritten)
        *nwritten = 0;
    if (nbytes == 0)
        return IO_OK;
    if (m_open.empty()) {
        DbgAssert(!"write with no chunk open");
        return IO_ERROR;
    }
    OpenChunk& chunk = m_open.back();
    if (chunk.kind == ChunkKind::Container)
        DbgAssert(!"data written into a container chunk");
    chunk.kind = ChunkKind::Data;
    // Scrambled bytes are combined with the chunk's key as the stream takes
    // them in.
    const BYTE key = m_fileKind == kSceneFileKind ? m_formats.ChunkDataKey(chunk.id) : 0;
    DWORD written = 0;
    const int failed = m_chunkStream.Write(buf, nbytes, &written, key);
    if (nwritten)
        *nwritten = written;
    if (failed) {
        m_error = kStreamError;
        return IO_ERROR;
    }
    if (written < nbytes) {
        if (m_error == kWriteOk)
            m_error = kShortWrite;
        return IO_END;
    }
    return IO_OK;
}

IOResult SceneSaver::WriteWideString(const wchar_t* str)
{
    if (!str)
        return IO_OK;
    ULONG written = 0;
    return Write(str, static_cast<ULONG>(std::wcslen(str) * sizeof(wchar_t)), &written);
}

IOResult SceneSaver::WriteWideFromNarrow(const char* str)
{
    if (!str || !*str)
        return IO_OK;
    // Converted as WStr converts, into the saver's own buffer: a save
    // writes a name or two per node.  Every code page a system can have
    // as its own reads the bytes below 0x80 as the same characters, so a
    // name of those alone is widened here, without the system's two calls.
    m_wide.clear();
    const char* c = str;
    for (; *c && static_cast<unsigned char>(*c) < 0x80; ++c)
        m_wide.push_back(static_cast<wchar_t>(*c));
    if (!*c) {
        ULONG written = 0;
        return Write(m_wide.data(), static_cast<ULONG>(m_wide.size() * sizeof(wchar_t)), &written);
    }
    const int units = MultiByteToWideChar(CP_ACP, 0, str, -1, nullptr, 0);
    if (units <= 1)
        return IO_OK;
    m_wide.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, str, -1, m_wide.data(), units);
    return WriteWideString(m_wide.data());
}

IOResult SceneSaver::WriteNarrowFromWide(const wchar_t* str)
{
    if (!str)
        return IO_OK;
    const size_t length = std::wcslen(str);
    // Up to two bytes per code unit in a double-byte code page.
    std::vector<char> narrow(length * 2 + 1, 0);
    size_t converted = std::wcstombs(narrow.data(), str, narrow.size() - 1);
    if (converted == static_cast<size_t>(-1))
        converted = 0;
    narrow[converted] = 0;
    return WriteNarrowString(narrow.data());
}

IOResult SceneSaver::WriteNarrowString(const char* str)
{
    if (!str)
        return IO_OK;
    ULONG written = 0;
    return Write(str, static_cast<ULONG>(std::strlen(str)), &written);
}

int SceneSaver::RefIdOf(ReferenceTarget* target)
{
    return m_objects.IndexNear(target, m_writing);
}

void SceneSaver::WritePerFileValue(bool closing)
{
    if (m_fileKind != kSceneFileKind)
        return;
    FileFormatTable& table = GetFileFormatTable();
    const USHORT value = closing ? 0 : table.NewPerFileValue();
    BeginChunk(kPerFileValueChunk);
    ULONG written = 0;
    Write(&value, sizeof value, &written);
    EndChunk();
    table.SetPerFileValue(value);
}
