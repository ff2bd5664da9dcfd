/*
 * Trims number text, matches wildcards and orders names with numbers in them. The exported
 * functions are thin wrappers that turn null into "" or return early, while Match and AlphaNum do
 * the walking. Both fold characters through Fold, so case is treated alike in matching and in
 * ordering.
 */
#include <baskel/StrUtil.h>

#include <windows.h>

#include <cctype>
#include <cstring>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Lower case of one character in the current code page (CharLowerA takes
// a single character in the low word of its pointer argument).
char Fold(char c, bool ignoreCase)
{
    if (!ignoreCase)
        return c;
    // The unsigned cast keeps the high bits zero. A sign-extended byte above 127 would look like a
    // real string pointer to CharLowerA.
    const UINT_PTR single = static_cast<unsigned char>(c);
    const UINT_PTR lowered = reinterpret_cast<UINT_PTR>(CharLowerA(reinterpret_cast<LPSTR>(single)));
    return static_cast<char>(lowered & 0xff);
}

bool Match(const char* text, const char* pattern, bool ignoreCase)
{
    // Iterative matcher with one backtrack point for the last '*'.
    const char* star = nullptr;
    // Where in the text the last '*' stops swallowing. On a mismatch it moves on by one and the
    // pattern restarts after the star. With "*ab" on "aab", 'b' fails against the second 'a',
    // resume becomes 1 and "ab" then matches.
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' || (*pattern && Fold(*pattern, ignoreCase) == Fold(*text, ignoreCase))) {
            pattern++;
            text++;
        } else if (star) {
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be stars, which match an empty
    // run.
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}

// Compares digit runs by value: leading zeros skipped, then length, then
// digits.
int CompareNumbers(const char*& a, const char*& b)
{
    // Stops before the last digit, so "000" still leaves "0" to compare.
    while (*a == '0' && IsDigit(a[1]))
        a++;
    while (*b == '0' && IsDigit(b[1]))
        b++;
    const char* aStart = a;
    const char* bStart = b;
    while (IsDigit(*a))
        a++;
    while (IsDigit(*b))
        b++;
    const long lenA = static_cast<long>(a - aStart);
    const long lenB = static_cast<long>(b - bStart);
    // Without leading zeros the longer run is the larger number: "10" beats "9" without looking at
    // the digits.
    if (lenA != lenB)
        return lenA < lenB ? -1 : 1;
    const int cmp = std::strncmp(aStart, bStart, static_cast<size_t>(lenA));
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

int AlphaNum(const char* a, const char* b, bool ignoreCase)
{
    a = a ? a : "";
    b = b ? b : "";
    while (*a && *b) {
        if (IsDigit(*a) && IsDigit(*b)) {
            const int cmp = CompareNumbers(a, b);
            if (cmp != 0)
                return cmp;
            // CompareNumbers has already moved both pointers past their runs. Equal values go on
            // with the text behind them, so "a007b" and "a7b" compare equal.
            continue;
        }
        // Compared as unsigned bytes, so characters above 127 sort after ASCII ones.
        const unsigned char ca = static_cast<unsigned char>(Fold(*a, ignoreCase));
        const unsigned char cb = static_cast<unsigned char>(Fold(*b, ignoreCase));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        a++;
        b++;
    }
    // At least one text has ended here; the one with characters left sorts later.
    if (*a == *b)
        return 0;
    return *a ? 1 : -1;
}

} // namespace

void StripTrailingZeros(char* text)
{
    if (!text)
        return;
    char* point = std::strchr(text, '.');
    if (!point)
        return;
    // Keep an exponent ("1.500e+03") untouched.
    if (std::strpbrk(point, "eE"))
        return;
    char* end = text + std::strlen(text);
    // Stops right behind the point. If nothing is left there, as with "3.000", the point is cut
    // too.
    while (end > point + 1 && end[-1] == '0')
        *--end = '\0';
    if (end == point + 1)
        *point = '\0';
}

bool MatchPattern(const char* text, const char* pattern, bool ignoreCase)
{
    return Match(text ? text : "", pattern ? pattern : "", ignoreCase);
}

int KivAlphaNumComp(const char* a, const char* b)
{
    return AlphaNum(a, b, false);
}

int KivAlphaNumCompI(const char* a, const char* b)
{
    return AlphaNum(a, b, true);
}
