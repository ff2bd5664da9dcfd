// User properties: a free text of "key = value" lines kept whole on the
// node.  No parsed form is kept; every operation scans the text, so the
// text a user typed in the properties page is always what the typed
// readers see.
//
// Format: separators (tab, space, '=') are skipped before a token; a token
// runs up to CR, LF, space, '=' or the end of the text (it may hold tabs).
// A property line is the key token then the value token; the rest of the
// line is ignored.  Lines end in CR LF when written here, but a lone CR or
// a lone LF is accepted too.
#include <scene/BaseNode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kPropSeparator[] = " = ";
const char kLineEnd[] = "\r\n";
const char* const kTrueWords[] = {"TRUE", "YES", "ON"};

bool IsSeparator(char c)
{
    return c == '\t' || c == ' ' || c == '=';
}

bool IsTokenEnd(char c)
{
    return c == '\0' || c == '\r' || c == '\n' || c == ' ' || c == '=';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Reads the token at or after `pos` (separators skipped) into `token` and
// answers the position after it, or -1 when the text ends first.
int ReadToken(const char* text, int pos, CStr& token)
{
    while (text[pos] && IsSeparator(text[pos]))
        ++pos;
    if (!text[pos])
        return -1;
    int end = pos;
    while (!IsTokenEnd(text[end]))
        ++end;
    token = CStr(text).Substr(pos, end - pos);
    return end;
}

// The start of the line after the one holding `pos`, or -1 at the end of
// the text.  CR, LF and CR LF each end one line.
int NextLineStart(const char* text, int pos)
{
    while (text[pos] && !IsLineEnd(text[pos]))
        ++pos;
    if (!text[pos])
        return -1;
    if (text[pos] == '\r')
        ++pos;
    if (text[pos] == '\n')
        ++pos;
    return text[pos] ? pos : -1;
}

// The start of the first line whose first token is `key`, or -1.
int FindKeyLine(const char* text, const CStr& key)
{
    int line = 0;
    while (line >= 0) {
        CStr token;
        if (ReadToken(text, line, token) < 0)
            return -1;
        if (token == key)
            return line;
        line = NextLineStart(text, line);
    }
    return -1;
}

} // namespace

void BaseNode::GetUserPropText(CStr& text)
{
    text = m_userProps;
}

void BaseNode::SetUserPropText(const char* text)
{
    m_userProps = text ? text : "";
}

BOOL BaseNode::ReadUserPropString(const char* key, CStr& value)
{
    const char* text = m_userProps.data();
    int line = FindKeyLine(text, CStr(key));
    if (line < 0)
        return FALSE;
    CStr keyToken;
    int afterKey = ReadToken(text, line, keyToken);
    // A line that ends right after its key reads an empty token: the value
    // is empty.  Only the end of the text leaves no token at all.
    return ReadToken(text, afterKey, value) >= 0;
}

BOOL BaseNode::ReadUserPropInt(const char* key, int& value)
{
    CStr text;
    if (!ReadUserPropString(key, text))
        return FALSE;
    value = static_cast<int>(std::strtol(text.data(), nullptr, 10));
    return TRUE;
}

BOOL BaseNode::ReadUserPropFloat(const char* key, float& value)
{
    CStr text;
    if (!ReadUserPropString(key, text))
        return FALSE;
    value = static_cast<float>(std::strtod(text.data(), nullptr));
    return TRUE;
}

BOOL BaseNode::ReadUserPropBool(const char* key, BOOL& value)
{
    CStr text;
    if (!ReadUserPropString(key, text))
        return FALSE;
    text.toUpper();
    value = FALSE;
    for (const char* word : kTrueWords) {
        if (std::strcmp(text.data(), word) == 0)
            value = TRUE;
    }
    return TRUE;
}

void BaseNode::WriteUserPropString(const char* key, const char* value)
{
    const char* text = m_userProps.data();
    int line = FindKeyLine(text, CStr(key));
    if (line >= 0) {
        int next = NextLineStart(text, line);
        int length = m_userProps.Length();
        int end = next < 0 ? length : next;
        CStr kept = m_userProps.Substr(0, line);
        kept.Append(m_userProps.Substr(end, length - end).data());
        m_userProps = kept;
    }
    // A last line typed without a line end would otherwise run into the
    // new one and change both properties.
    int length = m_userProps.Length();
    if (length > 0 && !IsLineEnd(m_userProps.data()[length - 1]))
        m_userProps.Append(kLineEnd);
    m_userProps.Append(key ? key : "");
    m_userProps.Append(kPropSeparator);
    m_userProps.Append(value ? value : "");
    m_userProps.Append(kLineEnd);
}

void BaseNode::WriteUserPropInt(const char* key, int value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d", value);
    WriteUserPropString(key, text);
}

void BaseNode::WriteUserPropFloat(const char* key, float value)
{
    CStr text;
    text.printf("%f", static_cast<double>(value));
    WriteUserPropString(key, text);
}

void BaseNode::WriteUserPropBool(const char* key, BOOL value)
{
    WriteUserPropString(key, value ? "True" : "False");
}

BOOL BaseNode::HasUserProp(const char* key)
{
    return FindKeyLine(m_userProps.data(), CStr(key)) >= 0;
}
