// File Properties: the modal dialog (385) over the program's property
// store with three pages, Summary (384), Contents (387) and Custom (388).
// Edits reach the store only on OK: the summary texts whose edits were
// changed, and the whole user-defined set from the Custom page's working
// copy.  Cancel leaves the store as it was.
#pragma once

#include <windows.h>
#include <propidl.h>

#include <string>

class FilePropertyStore;

namespace fileprops {

// 1 for OK, 0 for Cancel.
int ShowFilePropertiesDialog(FilePropertyStore& store, HWND owner);

// The user's date separator and order (0 month-day-year, 1 day-month-year,
// 2 year-month-day).
struct DateLocale {
    char separator = '/';
    int order = 0;
};
DateLocale UserDateLocale();
// Three numbers split at the separator (exactly two separators, none
// last); a year below 100 is 2000 + year below 28, else 1900 + year; the
// time is noon.  False when the text is no such date.
bool ParseLocaleDate(const char* text, const DateLocale& locale, FILETIME* out);

// A custom value shown in the list and its type's text.
std::string CustomValueText(const PROPVARIANT& value);
std::string CustomTypeText(const PROPVARIANT& value);

// A name as narrow text, under code page 932 at most 80 bytes.
std::string NarrowPropertyName(const wchar_t* name, UINT codePage);

} // namespace fileprops
