/*
 * Cuts an ini file's bytes once into line records that point back into the kept buffer, then looks
 * up and edits that list rather than the bytes. Lines written by an edit keep their text in a
 * separate store, and a flag in the record tells which of the two holds it. A lookup goes from a
 * lazily built index of section headers to the lines between two headers and parses them afresh.
 * Edits that shift line numbers must mark that index stale. Serializing joins the records in
 * order, so untouched lines come out with their own bytes and line ends.
 */
#include "IniDocument.h"

#include <cstring>

namespace {

// The largest size_t, which no line index can reach.
const size_t kNotFound = static_cast<size_t>(-1);

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Folds A to Z without consulting the locale; bytes above 127 compare as they are.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Narrows the view without copying. The length is tested before the character is read, so
// all-blank text ends at length 0.
void Trim(const char*& text, size_t& length)
{
    while (length > 0 && IsBlank(*text)) {
        ++text;
        --length;
    }
    while (length > 0 && IsBlank(text[length - 1]))
        --length;
}

// The text has no terminator, so the lengths must agree first; "File1" therefore does not match
// "File10".
bool SameName(const char* text, size_t length, const char* name)
{
    if (std::strlen(name) != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (Lower(text[i]) != Lower(name[i]))
            return false;
    }
    return true;
}

} // namespace

void IniDocument::Assign(std::string bytes)
{
    // Line records hold offsets into this buffer, so it must not change again until the next
    // Assign, which also drops all edits.
    m_bytes = std::move(bytes);
    m_own.clear();
    m_lines.clear();
    m_sectionsValid = false;
    size_t start = 0;
    while (start < m_bytes.size()) {
        // The search runs by length, not to a terminator, so zero bytes are ordinary content.
        const void* found = std::memchr(m_bytes.data() + start, '\n', m_bytes.size() - start);
        // Reached when the last line is open. Bytes that end in a newline leave the loop instead
        // and add no empty line.
        if (!found) {
            m_lines.push_back({start, m_bytes.size() - start, kNoEnd, false});
            break;
        }
        const size_t newline = static_cast<const char*>(found) - m_bytes.data();
        // For "a\r\nb" the newline is at 2, so the first line has length 2 - 0 - 1 = 1 and the
        // next starts at 3. A '\r' elsewhere stays in the text.
        const bool crlf = newline > start && m_bytes[newline - 1] == '\r';
        m_lines.push_back({start, newline - start - (crlf ? 1 : 0), crlf ? kCrLf : kLf, false});
        start = newline + 1;
    }
}

std::string IniDocument::Serialize() const
{
    size_t size = 0;
    // Two bytes is the longest line end, so the sum is an upper bound and the appends need no
    // regrowth.
    for (const Line& line : m_lines)
        size += line.length + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : m_lines) {
        const Span text = Text(line);
        bytes.append(text.text, text.length);
        if (line.end == kCrLf)
            bytes += "\r\n";
        else if (line.end == kLf)
            bytes += '\n';
    }
    return bytes;
}

// The view is borrowed. One into m_own may dangle once OwnLine grows the vector, because short
// strings move with it.
IniDocument::Span IniDocument::Text(const Line& line) const
{
    if (line.own)
        return {m_own[line.begin].data(), line.length};
    return {m_bytes.data() + line.begin, line.length};
}

bool IniDocument::IsSection(const Line& line, Span* name) const
{
    Span text = Text(line);
    Trim(text.text, text.length);
    if (text.length == 0 || text.text[0] != '[')
        return false;
    const char* begin = text.text + 1;
    const void* close = std::memchr(begin, ']', text.length - 1);
    // Without a closing bracket the name runs to the end of the line: "[Abc" names Abc. Text after
    // the bracket is ignored.
    size_t length = close ? static_cast<const char*>(close) - begin : text.length - 1;
    Trim(begin, length);
    *name = {begin, length};
    return true;
}

bool IniDocument::IsEntry(const Line& line, Span* key, Span* value) const
{
    Span text = Text(line);
    Trim(text.text, text.length);
    if (text.length == 0 || text.text[0] == ';' || text.text[0] == '[')
        return false;
    // The first '=' splits the line, so "a=b=c" has key a and value b=c.
    const void* equals = std::memchr(text.text, '=', text.length);
    if (!equals)
        return false;
    const size_t keyLength = static_cast<const char*>(equals) - text.text;
    *key = {text.text, keyLength};
    Trim(key->text, key->length);
    *value = {text.text + keyLength + 1, text.length - keyLength - 1};
    Trim(value->text, value->length);
    return true;
}

// Line numbers of the headers, rebuilt on demand. Replacing an entry in place keeps them valid;
// inserting or erasing a line does not.
const std::vector<size_t>& IniDocument::Sections() const
{
    if (!m_sectionsValid) {
        m_sections.clear();
        Span name;
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (IsSection(m_lines[i], &name))
                m_sections.push_back(i);
        }
        m_sectionsValid = true;
    }
    return m_sections;
}

// The header argument is a position in Sections(), not a line number. The last section runs to the
// end of the file.
void IniDocument::SectionRange(size_t header, size_t* first, size_t* last) const
{
    const std::vector<size_t>& sections = Sections();
    *first = sections[header] + 1;
    *last = header + 1 < sections.size() ? sections[header + 1] : m_lines.size();
}

bool IniDocument::HasSection(const char* section) const
{
    Span name;
    for (size_t header : Sections()) {
        if (IsSection(m_lines[header], &name) && SameName(name.text, name.length, section))
            return true;
    }
    return false;
}

// When a section name occurs several times, all its occurrences are searched in file order. Lines
// before the first header belong to no section and are not searched.
size_t IniDocument::FindEntry(const char* section, const char* key) const
{
    const std::vector<size_t>& sections = Sections();
    Span name, entryKey, value;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!IsSection(m_lines[sections[i]], &name) || !SameName(name.text, name.length, section))
            continue;
        size_t first = 0, last = 0;
        SectionRange(i, &first, &last);
        for (size_t line = first; line < last; ++line) {
            if (IsEntry(m_lines[line], &entryKey, &value) && SameName(entryKey.text, entryKey.length, key))
                return line;
        }
    }
    return kNotFound;
}

bool IniDocument::Find(const char* section, const char* key, std::string* value) const
{
    const size_t line = FindEntry(section, key);
    if (line == kNotFound)
        return false;
    Span entryKey, text;
    IsEntry(m_lines[line], &entryKey, &text);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.length >= 2 && (text.text[0] == '"' || text.text[0] == '\'') && text.text[text.length - 1] == text.text[0])
        text = {text.text + 1, text.length - 2};
    value->assign(text.text, text.length);
    return true;
}

IniDocument::Line IniDocument::OwnLine(std::string text)
{
    m_own.push_back(std::move(text));
    // The record stores an index rather than a pointer, since the vector may move its strings when
    // it grows.
    return {m_own.size() - 1, m_own.back().size(), kCrLf, true};
}

void IniDocument::Set(const char* section, const char* key, const std::string& value)
{
    std::string text = std::string(key) + "=" + value;
    const size_t existing = FindEntry(section, key);
    if (existing != kNotFound) {
        // OwnLine sets "\r\n", so the old line end is saved and put back. The key takes the
        // caller's spelling.
        const LineEnd end = m_lines[existing].end;
        m_lines[existing] = OwnLine(std::move(text));
        m_lines[existing].end = end;
        return;
    }
    const std::vector<size_t>& sections = Sections();
    Span name;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!IsSection(m_lines[sections[i]], &name) || !SameName(name.text, name.length, section))
            continue;
        // After the section's last non-blank line, so that a blank line
        // before the next section stays where it was.
        size_t first = 0, last = 0;
        SectionRange(i, &first, &last);
        size_t at = first;
        for (size_t line = first; line < last; ++line) {
            Span content = Text(m_lines[line]);
            Trim(content.text, content.length);
            if (content.length > 0)
                at = line + 1;
        }
        // The header precedes first, so at is at least 1 and this index is valid. An open last
        // line must be closed, or the new entry would run on from it.
        if (m_lines[at - 1].end == kNoEnd)
            m_lines[at - 1].end = kCrLf;
        m_lines.insert(m_lines.begin() + at, OwnLine(std::move(text)));
        m_sectionsValid = false;
        // The index is now stale and the loop still refers to it, so the method must leave here.
        return;
    }
    if (!m_lines.empty() && m_lines.back().end == kNoEnd)
        m_lines.back().end = kCrLf;
    m_lines.push_back(OwnLine("[" + std::string(section) + "]"));
    m_lines.push_back(OwnLine(std::move(text)));
    m_sectionsValid = false;
}

bool IniDocument::Remove(const char* section, const char* key)
{
    bool removed = false;
    // Erasing shifts the later line numbers, so the search starts over after every removal.
    for (size_t line = FindEntry(section, key); line != kNotFound; line = FindEntry(section, key)) {
        m_lines.erase(m_lines.begin() + line);
        m_sectionsValid = false;
        removed = true;
    }
    return removed;
}
