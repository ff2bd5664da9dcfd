// One ini file's bytes with the lookups and edits of the configuration
// manager.  Every line an edit does not touch stays as it was, byte for byte
// (comments, blank lines, unknown lines, line ends, Ctrl-Z bytes), so the
// file keeps what the user put in it.
//
// Reading follows the Windows ini reader: a line whose first non-blank
// character is '[' starts a section (the name up to ']'); ';' starts a
// comment; other lines with '=' are key=value entries, with blanks around
// the key and the value dropped and one pair of enclosing quotes dropped
// from the value.  Section and key names compare without regard to ASCII
// case; the first entry found wins.  Lines have any length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class IniDocument {
  public:
    void Assign(std::string bytes);
    std::string Serialize() const;

    bool HasSection(const char* section) const;
    bool Find(const char* section, const char* key, std::string* value) const;
    // Replaces the first entry of the key, or adds one after the last line of
    // the section's first occurrence, or a new section at the end.  New lines
    // end in "\r\n".
    void Set(const char* section, const char* key, const std::string& value);
    // Removes every entry of the key in the section; false when there was
    // none.
    bool Remove(const char* section, const char* key);

  private:
    struct Span {
        const char* text;
        size_t length;
    };
    enum LineEnd : unsigned char { kNoEnd, kLf, kCrLf };
    struct Line {
        size_t begin;  // in m_bytes, or the index in m_own
        size_t length; // without the line end
        LineEnd end;
        bool own;
    };

    Span Text(const Line& line) const;
    bool IsSection(const Line& line, Span* name) const;
    bool IsEntry(const Line& line, Span* key, Span* value) const;
    const std::vector<size_t>& Sections() const;
    // The lines [first, last) of the section that starts at header index i.
    void SectionRange(size_t header, size_t* first, size_t* last) const;
    Line OwnLine(std::string text);
    size_t FindEntry(const char* section, const char* key) const;

    std::string m_bytes;
    std::vector<std::string> m_own;
    std::vector<Line> m_lines;
    mutable std::vector<size_t> m_sections;
    mutable bool m_sectionsValid = false;
};
