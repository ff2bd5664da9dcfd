// Layout of the files written: an optional preamble, then per section a
// "[Name]" line followed by "Key=Value" lines, each ended by CR LF.
#include "intern/IniText.h"

#include <baskel/FileContents.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace orvane_controls {

namespace {

// Leading blanks and tabs go, and at the end line breaks too, so Parse can hand in a raw line with
// its CR LF.
std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Values are single lines: line breaks would start a new key.
std::string OneLine(const std::string& text)
{
    std::string line = text;
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

} // namespace

// Folds A to Z by hand, so the result does not depend on the locale; other bytes must match
// exactly.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The first match wins when a key stands twice. The pointer leads into values and may dangle once
// Set adds a pair.
const std::string* IniSection::Find(const std::string& key) const
{
    for (const auto& pair : values) {
        if (SameName(pair.first, key))
            return &pair.second;
    }
    return nullptr;
}

// Changes the first pair of that name and keeps the spelling of its key; a new key goes to the
// end. Serialize writes the change only for sections marked as rebuilt, so get the section from
// Section rather than Find before setting.
void IniSection::Set(const std::string& key, const std::string& value)
{
    for (auto& pair : values) {
        if (SameName(pair.first, key)) {
            pair.second = OneLine(value);
            return;
        }
    }
    values.emplace_back(OneLine(key), OneLine(value));
}

// Each section is kept in two forms: raw, its text byte for byte with header, comments and blank
// lines, and the parsed pairs. m_rebuilt has one flag per section and must grow and shrink with
// m_sections.
void IniText::Parse(const std::string& text)
{
    m_preamble.clear();
    m_sections.clear();
    m_rebuilt.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string raw = text.substr(pos, next - pos);
        std::string line = Trim(raw);
        pos = next;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            IniSection section;
            section.name = Trim(line.substr(1, line.size() - 2));
            section.raw = raw;
            m_sections.push_back(section);
            m_rebuilt.push_back(false);
            continue;
        }
        if (m_sections.empty()) {
            m_preamble += raw;
            continue;
        }
        IniSection& section = m_sections.back();
        section.raw += raw;
        // The first equals sign splits the line, so a = b=c gives key a and value b=c. Comments,
        // lines without the sign and lines starting with it stay in raw alone.
        size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == std::string::npos || equals == 0)
            continue;
        section.values.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
}

bool IniText::Load(const char* path)
{
    // Cleared first, so a failed load leaves an empty object instead of the sections of an earlier
    // file.
    Parse(std::string());
    if (!path || !*path)
        return false;
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
              static_cast<unsigned long long>(size.QuadPart) <= kMaxIniFileBytes;
    std::string text;
    if (ok) {
        text.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // An empty file counts as loaded without a read; a short read counts as a failure.
        ok = text.empty() ||
             (ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr) && read == text.size());
    }
    CloseHandle(file);
    if (ok)
        Parse(text);
    return ok;
}

IniSection* IniText::Find(const std::string& name)
{
    for (IniSection& section : m_sections) {
        if (SameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const IniSection* IniText::Find(const std::string& name) const
{
    return const_cast<IniText*>(this)->Find(name);
}

// Meant for writing: even an existing section is marked as rebuilt, and Serialize then writes it
// from its pairs, without the comments and blank lines of its raw text. Use Find just to look.
IniSection& IniText::Section(const std::string& name)
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (SameName(m_sections[i].name, name)) {
            m_rebuilt[i] = true;
            return m_sections[i];
        }
    }
    IniSection section;
    section.name = OneLine(name);
    m_sections.push_back(section);
    m_rebuilt.push_back(true);
    return m_sections.back();
}

void IniText::RemoveWithPrefix(const std::string& prefix)
{
    // Runs backwards so that an erase does not shift entries still to be visited. An empty prefix
    // matches every section.
    for (size_t i = m_sections.size(); i-- > 0;) {
        if (StartsWithNoCase(m_sections[i].name, prefix)) {
            m_sections.erase(m_sections.begin() + i);
            m_rebuilt.erase(m_rebuilt.begin() + i);
        }
    }
}

std::string IniText::Serialize() const
{
    std::string text = m_preamble;
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const IniSection& section = m_sections[i];
        if (!m_rebuilt[i]) {
            text += section.raw;
            // A last line without a line end gets one, or the next header would join it.
            if (!text.empty() && text.back() != '\n')
                text += "\r\n";
            continue;
        }
        text += "[" + section.name + "]\r\n";
        for (const auto& pair : section.values)
            text += pair.first + "=" + pair.second + "\r\n";
    }
    return text;
}

bool IniText::Save(const char* path) const
{
    if (!path || !*path)
        return false;
    return ReplaceFileContents(path, Serialize()).Ok();
}

// With lo 0 and hi 100, the value 250 gives 100, while 12abc, an empty value and a number too
// large for long give the fallback. errno is zeroed first because strtol leaves it alone on
// success.
int IniInt(const IniSection& section, const char* key, int fallback, int lo, int hi)
{
    const std::string* value = section.Find(key);
    if (!value || value->empty())
        return fallback;
    errno = 0;
    char* end = nullptr;
    long number = strtol(value->c_str(), &end, 10);
    if (errno != 0 || end == value->c_str() || *end != '\0')
        return fallback;
    return static_cast<int>(std::max<long>(lo, std::min<long>(hi, number)));
}

// A key with an empty value answers that empty value, unlike in IniInt; the fallback stands for a
// missing key.
std::string IniString(const IniSection& section, const char* key, const std::string& fallback)
{
    const std::string* value = section.Find(key);
    return value ? *value : fallback;
}

} // namespace orvane_controls
