// Text helpers: trailing zeros, wildcard matching, alphanumeric ordering.
#pragma once

#include <baskel/BaskelExport.h>

// "1.2500" -> "1.25", "3.000" -> "3"; text without a '.' is left alone.
BASKEL_API void StripTrailingZeros(char* text);
// Wildcards: '*' any run (also empty), '?' any one character.
BASKEL_API bool MatchPattern(const char* text, const char* pattern, bool ignoreCase = true);
// Alphanumeric order: digit runs compare by value ("Box2" < "Box10"), other
// characters one by one; case-sensitive and case-insensitive forms.
BASKEL_API int KivAlphaNumComp(const char* a, const char* b);
BASKEL_API int KivAlphaNumCompI(const char* a, const char* b);
