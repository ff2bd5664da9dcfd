#include <pravel/ConfigManager.h>

#include <baskel/DebugPrint.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// Largest value text read back; the buffer grows up to this.
constexpr DWORD kMaxValueLength = 1 << 20;
constexpr int kMaxFloatDigits = 9;

std::string ProgramFolder()
{
    char path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return std::string();
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool IsAbsolute(const char* file)
{
    return (file[0] && file[1] == ':') || file[0] == '\\' || file[0] == '/';
}

std::string Resolve(const char* file)
{
    if (!file || !file[0])
        return ConfigManager::getDefaultIniFile();
    if (IsAbsolute(file))
        return file;
    return ProgramFolder() + "\\" + file;
}

// A double-NUL list ("a\0b\0\0") from a profile query, grown as needed.
std::vector<char> ReadList(const char* section, const char* file)
{
    std::vector<char> buf(4096);
    for (;;) {
        const DWORD n = section ? GetPrivateProfileStringA(section, nullptr, "", buf.data(), buf.size(), file)
                                : GetPrivateProfileSectionNamesA(buf.data(), buf.size(), file);
        if (n + 2 < buf.size() || buf.size() >= kMaxValueLength) {
            buf.resize(n + 2, '\0');
            buf[n] = buf[n + 1] = '\0';
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

bool ListHas(const std::vector<char>& list, const char* name)
{
    for (const char* p = list.data(); *p; p += std::strlen(p) + 1) {
        if (lstrcmpiA(p, name) == 0)
            return true;
    }
    return false;
}

bool ParseInt(const std::string& text, int* value)
{
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        begin++;
    if (!*begin)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        end++;
    if (errno == ERANGE || !end || *end || v < INT_MIN || v > INT_MAX)
        return false;
    *value = static_cast<int>(v);
    return true;
}

std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace

std::string FormatIniFloat(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text;
    for (int digits = 1; digits <= kMaxFloatDigits; digits++) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << value;
        text = out.str();
        float back = 0.0f;
        if (ParseIniFloat(text.c_str(), &back) && back == value)
            break;
    }
    return text;
}

bool ParseIniFloat(const char* text, float* value)
{
    if (!text)
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (in.fail())
        return false;
    in >> std::ws;
    if (!in.eof())
        return false;
    *value = static_cast<float>(v);
    return true;
}

ConfigManager::ConfigManager() : m_file(getDefaultIniFile()) {}

ConfigManager::ConfigManager(const char* file) : m_file(Resolve(file)) {}

std::string ConfigManager::getDefaultIniFile()
{
    return ProgramFolder() + "\\" PRAVEL_DEFAULT_INI_NAME;
}

void ConfigManager::setIniFile(const char* file)
{
    m_file = Resolve(file);
}

void ConfigManager::setSection(const char* name)
{
    m_section = name ? name : "";
}

BOOL ConfigManager::sectionExists(const char* name, int) const
{
    if (!name || !name[0])
        return FALSE;
    return ListHas(ReadList(nullptr, m_file.c_str()), name);
}

BOOL ConfigManager::keyExists(const char* key, int) const
{
    if (!key || !key[0] || m_section.empty())
        return FALSE;
    return ListHas(ReadList(m_section.c_str(), m_file.c_str()), key);
}

bool ConfigManager::ReadRaw(const char* key, std::string& text) const
{
    if (!keyExists(key))
        return false;
    std::vector<char> buf(512);
    for (;;) {
        const DWORD n = GetPrivateProfileStringA(m_section.c_str(), key, "", buf.data(), buf.size(), m_file.c_str());
        if (n + 1 < buf.size() || buf.size() >= kMaxValueLength) {
            text.assign(buf.data(), n);
            return true;
        }
        buf.resize(buf.size() * 2);
    }
}

BOOL ConfigManager::WriteRaw(const char* key, const char* text)
{
    if (!key || !key[0] || m_section.empty()) {
        DebugPrint("ConfigManager: no section or key for a write\n");
        return FALSE;
    }
    if (!WritePrivateProfileStringA(m_section.c_str(), key, text, m_file.c_str())) {
        DebugPrint("ConfigManager: cannot write [%s] %s to %s\n", m_section.c_str(), key, m_file.c_str());
        return FALSE;
    }
    return TRUE;
}

BOOL ConfigManager::getInt(const char* key, int* value, int) const
{
    std::string text;
    if (!value || !ReadRaw(key, text))
        return FALSE;
    if (!ParseInt(text, value)) {
        DebugPrint("ConfigManager: [%s] %s is not an int\n", m_section.c_str(), key);
        return FALSE;
    }
    return TRUE;
}

BOOL ConfigManager::getBool(const char* key, BOOL* value, int type) const
{
    int v = 0;
    if (!value || !getInt(key, &v, type))
        return FALSE;
    *value = v != 0;
    return TRUE;
}

BOOL ConfigManager::getFloat(const char* key, float* value, int) const
{
    std::string text;
    if (!value || !ReadRaw(key, text))
        return FALSE;
    if (!ParseIniFloat(text.c_str(), value)) {
        DebugPrint("ConfigManager: [%s] %s is not a number\n", m_section.c_str(), key);
        return FALSE;
    }
    return TRUE;
}

BOOL ConfigManager::getString(const char* key, char* buffer, int max, int) const
{
    std::string text;
    if (!buffer || max <= 0 || !ReadRaw(key, text))
        return FALSE;
    const size_t n = text.size() < static_cast<size_t>(max - 1) ? text.size() : static_cast<size_t>(max - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return TRUE;
}

BOOL ConfigManager::getIntArray(const char* key, int* values, int* count, int max, int) const
{
    std::string text;
    if (!count || !ReadRaw(key, text))
        return FALSE;
    const int capacity = max >= 0 ? max : *count;
    const std::vector<std::string> parts = SplitCommas(text);
    std::vector<int> parsed(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        if (!ParseInt(parts[i], &parsed[i])) {
            DebugPrint("ConfigManager: [%s] %s is not an int list\n", m_section.c_str(), key);
            return FALSE;
        }
    }
    for (int i = 0; i < capacity && i < static_cast<int>(parsed.size()) && values; i++)
        values[i] = parsed[i];
    *count = static_cast<int>(parsed.size());
    return TRUE;
}

BOOL ConfigManager::getFloatArray(const char* key, float* values, int* count, int max, int) const
{
    std::string text;
    if (!count || !ReadRaw(key, text))
        return FALSE;
    const int capacity = max >= 0 ? max : *count;
    const std::vector<std::string> parts = SplitCommas(text);
    std::vector<float> parsed(parts.size());
    for (size_t i = 0; i < parts.size(); i++) {
        if (!ParseIniFloat(parts[i].c_str(), &parsed[i])) {
            DebugPrint("ConfigManager: [%s] %s is not a number list\n", m_section.c_str(), key);
            return FALSE;
        }
    }
    for (int i = 0; i < capacity && i < static_cast<int>(parsed.size()) && values; i++)
        values[i] = parsed[i];
    *count = static_cast<int>(parsed.size());
    return TRUE;
}

BOOL ConfigManager::putInt(const char* key, int value, int)
{
    return WriteRaw(key, std::to_string(value).c_str());
}

BOOL ConfigManager::putFloat(const char* key, float value, int)
{
    return WriteRaw(key, FormatIniFloat(value).c_str());
}

BOOL ConfigManager::putString(const char* key, const char* value, int)
{
    // A null value would delete the key through the Win32 call: write "".
    return WriteRaw(key, value ? value : "");
}

BOOL ConfigManager::putIntArray(const char* key, const int* values, int count, int)
{
    std::string text;
    for (int i = 0; values && i < count; i++) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    return WriteRaw(key, text.c_str());
}

BOOL ConfigManager::putFloatArray(const char* key, const float* values, int count, int)
{
    std::string text;
    for (int i = 0; values && i < count; i++) {
        if (i > 0)
            text += ',';
        text += FormatIniFloat(values[i]);
    }
    return WriteRaw(key, text.c_str());
}

BOOL ConfigManager::deleteKey(const char* key)
{
    if (!key || !key[0] || m_section.empty())
        return FALSE;
    return WritePrivateProfileStringA(m_section.c_str(), key, nullptr, m_file.c_str());
}

ConfigManager* getCfgMgr()
{
    static ConfigManager s_config;
    return &s_config;
}
