// A small reader and writer of ini-style text files ("[Section]" lines and
// "Key=Value" lines) that keeps every section it does not own byte for byte,
// so a layout file can carry sections other code writes (the UI colours).
// Files are outside input: reading never trusts a line, a count or a size.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace orvane_controls {

// Larger files are refused as damaged rather than read into memory.
const size_t kMaxIniFileBytes = 4 * 1024 * 1024;

struct IniSection {
    std::string name;
    // Key / value pairs in file order; keys compare without case.
    std::vector<std::pair<std::string, std::string>> values;
    // The section's lines exactly as read (header included), so a section
    // kept unchanged is written back as it was.
    std::string raw;

    const std::string* Find(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
};

class IniText {
  public:
    // Parses text.  Lines before the first section header are kept as they
    // are; malformed lines are kept in the raw text and otherwise ignored.
    void Parse(const std::string& text);
    // False when the file is missing, unreadable or too large.
    bool Load(const char* path);

    IniSection* Find(const std::string& name);
    const IniSection* Find(const std::string& name) const;
    // The section of that name, appended when missing.  The reference stays
    // valid until sections are removed.
    IniSection& Section(const std::string& name);
    // Drops every section whose name starts with `prefix` (no case).
    void RemoveWithPrefix(const std::string& prefix);

    // Sections written from their values when `rebuilt` was set on them
    // through Section(), else from their raw text.
    std::string Serialize() const;
    // Writes to a temporary file beside `path` and then replaces `path`, so
    // a failed write never costs the previous file.
    bool Save(const char* path) const;

  private:
    std::string m_preamble;
    // A deque: references from Section() stay valid while more sections
    // are appended.
    std::deque<IniSection> m_sections;
    std::deque<bool> m_rebuilt;
};

// Case-insensitive comparison of ASCII names.
bool SameName(const std::string& a, const std::string& b);
// Integer of a value, clamped to [lo, hi]; `fallback` for a missing or
// malformed value.
int IniInt(const IniSection& section, const char* key, int fallback, int lo, int hi);
std::string IniString(const IniSection& section, const char* key, const std::string& fallback = "");

} // namespace orvane_controls
