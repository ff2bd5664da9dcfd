// The frame-list parser: "1,3,5-12" gives 1, 3, 5, 6, ..., 12.
#include <render/RenderSettings.h>

#include <climits>

namespace {

struct FrameListToken {
    bool hasFirst = false;
    bool hasSecond = false;
    long long first = 0;
    long long second = 0;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a run of digits; false when its value does not fit an int.
bool ReadNumber(const char*& at, long long* value)
{
    long long number = 0;
    for (; IsDigit(*at); ++at) {
        number = number * 10 + (*at - '0');
        if (number > INT_MAX) {
            while (IsDigit(*at))
                ++at;
            return false;
        }
    }
    *value = number;
    return true;
}

// One token: a frame or a range, ended by ',' (skipped) or the end of the
// text (not moved over).  False on a syntax error.
bool ReadFrameListToken(const char*& at, FrameListToken* token)
{
    *token = FrameListToken();
    for (;;) {
        const char c = *at;
        if (IsDigit(c)) {
            long long number = 0;
            if (!ReadNumber(at, &number))
                return false;
            if (!token->hasFirst) {
                token->first = number;
                token->hasFirst = true;
            } else {
                token->second = number;
                token->hasSecond = true;
            }
        } else if (c == ' ' || c == '\t') {
            ++at;
        } else if (c == '-') {
            if (!token->hasFirst)
                return false;
            ++at;
        } else if (c == ',') {
            ++at;
            break;
        } else if (c == '\0') {
            break;
        } else {
            return false;
        }
    }
    return token->hasFirst;
}

} // namespace

int ParseFrameList(const char* text, std::vector<int>& frames)
{
    frames.clear();
    if (!text)
        return 1;
    const char* at = text;
    while (*at) {
        FrameListToken token;
        if (!ReadFrameListToken(at, &token))
            return 0;
        const long long last = token.hasSecond ? token.second : token.first;
        if (last < token.first)
            return 0;
        // Checked before appending, so a huge range costs no memory.
        if (static_cast<unsigned long long>(last - token.first) >= kMaxFrameListFrames - frames.size())
            return 0;
        for (long long frame = token.first; frame <= last; ++frame)
            frames.push_back(static_cast<int>(frame));
    }
    return 1;
}
