#include <scene/NodeNames.h>

#include <scene/Scene.h>
#include <scene/SceneStrings.h>
#include <scene/SceneWalks.h>

#include <orvane/AppServices.h>
#include <orvane/INode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFirstFreeNumberNone = 0;

// Collects the number of every node whose base matches.
class UsedNumberProc : public ITreeEnumProc {
  public:
    explicit UsedNumberProc(const char* base) : m_base(base) {}
    int callback(INode* node) override
    {
        CStr name(node->GetNodeName());
        const int number = StripTrailingNumber(name);
        if (m_base == name.data() && std::find(used.begin(), used.end(), number) == used.end())
            used.push_back(number);
        return 0;
    }
    std::vector<int> used;

  private:
    std::string m_base;
};

class NameCacheFillProc : public ITreeEnumProc {
  public:
    explicit NameCacheFillProc(NameCache& cache) : m_cache(cache) {}
    int callback(INode* node) override
    {
        NameCacheAdd(m_cache, node->GetNodeName());
        return 0;
    }

  private:
    NameCache& m_cache;
};

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int StripTrailingNumber(CStr& name)
{
    const char* text = name.data();
    const int length = static_cast<int>(strlen(text));
    const char* suffix = GetSceneString(IDS_NODE_TARGET_SUFFIX);
    const int suffixLength = suffix ? static_cast<int>(strlen(suffix)) : 0;
    int n = length - 1;
    if (suffixLength > 0 && length > suffixLength && strcmp(text + length - suffixLength, suffix) == 0)
        n = length - suffixLength - 1;
    int value = 0;
    int place = 1;
    int digits = 0;
    int cut = -1;
    while (n >= 0 && digits < kNodeNumberDigits && IsAsciiDigit(text[n])) {
        value += (text[n] - '0') * place;
        place *= 10;
        cut = n;
        --n;
        ++digits;
    }
    if (cut >= 0)
        name.Resize(cut);
    return value;
}

void FormatNumberedName(CStr& out, const char* base, int number)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%02d", number);
    out = (std::string(base ? base : "") + digits).c_str();
}

void MakeNodeNameUniqueIn(Scene* scene, CStr& name)
{
    CStr base(name);
    StripTrailingNumber(base);
    UsedNumberProc proc(base.data());
    if (scene)
        EnumSceneNodes(scene, &proc, TRUE, FALSE);
    std::sort(proc.used.begin(), proc.used.end());
    int free = kFirstFreeNumberNone;
    for (int v : proc.used) {
        if (v > free + 1)
            break;
        free = v;
    }
    FormatNumberedName(name, base.data(), free + 1);
}

void MakeNodeNameUnique(CStr& name)
{
    MakeNodeNameUniqueIn(GetScene(), name);
}

void NameCacheFillFrom(Scene* scene, NameCache& cache)
{
    NameCacheFillProc proc(cache);
    if (scene)
        EnumSceneNodes(scene, &proc, TRUE, FALSE);
}

void NameCacheFill(NameCache& cache)
{
    NameCacheFillFrom(GetScene(), cache);
}

void NameCacheAdd(NameCache& cache, const char* name)
{
    CStr base(name);
    const int number = StripTrailingNumber(base);
    const int i = NameCacheFind(cache, base.data());
    if (i < 0)
        cache.entries.push_back({base.data(), number});
    else if (number > cache.entries[i].highest)
        cache.entries[i].highest = number;
}

int NameCacheFind(const NameCache& cache, const char* base)
{
    for (size_t i = 0; i < cache.entries.size(); ++i) {
        if (cache.entries[i].base == base)
            return static_cast<int>(i);
    }
    return -1;
}

void NameCacheMakeUnique(NameCache& cache, CStr& out, const char* name)
{
    CStr base(name);
    StripTrailingNumber(base);
    int i = cache.lastIndex;
    if (i < 0 || i >= static_cast<int>(cache.entries.size()) || cache.entries[i].base != base.data()) {
        i = NameCacheFind(cache, base.data());
        if (i < 0) {
            cache.entries.push_back({base.data(), 0});
            i = static_cast<int>(cache.entries.size()) - 1;
        }
    }
    FormatNumberedName(out, base.data(), ++cache.entries[i].highest);
    cache.lastIndex = i;
}

void DestroyNameCache(NameCache& cache)
{
    cache.entries.clear();
    cache.lastIndex = -1;
}
