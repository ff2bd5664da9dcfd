/*
 * Builds, copies and frees property values in COM task memory, so that PropVariantClear can
 * release whatever a value points to. When a builder or the copy fails, the value it was given is
 * left empty.
 */
#include <files/properties/PropVariantOps.h>

#include <objbase.h>

#include <cstring>

bool CopyPropValue(const PROPVARIANT& from, PROPVARIANT* to)
{
    PropVariantInit(to);
    if (FAILED(PropVariantCopy(to, &from))) {
        PropVariantInit(to);
        return false;
    }
    return true;
}

void ClearPropValue(PROPVARIANT* value)
{
    PropVariantClear(value);
}

static char* CopyToTaskMemory(const char* text)
{
    size_t bytes = strlen(text) + 1;
    char* copy = static_cast<char*>(CoTaskMemAlloc(bytes));
    if (copy)
        memcpy(copy, text, bytes);
    return copy;
}

bool MakeStringValue(const char* text, PROPVARIANT* value)
{
    PropVariantInit(value);
    char* copy = CopyToTaskMemory(text ? text : "");
    if (!copy)
        return false;
    value->vt = VT_LPSTR;
    value->pszVal = copy;
    return true;
}

bool MakeStringVectorValue(const char* const* texts, ULONG count, PROPVARIANT* value)
{
    PropVariantInit(value);
    // A count of zero still allocates one slot, so null here means only that memory ran out.
    char** elements = static_cast<char**>(CoTaskMemAlloc(sizeof(char*) * (count ? count : 1)));
    if (!elements)
        return false;
    value->vt = VT_VECTOR | VT_LPSTR;
    value->calpstr.pElems = elements;
    // cElems counts just the strings copied so far. If the third of five copies fails it is 2, and
    // clearing the value never reads the unset slots.
    value->calpstr.cElems = 0;
    for (ULONG i = 0; i < count; ++i) {
        elements[i] = CopyToTaskMemory(texts[i] ? texts[i] : "");
        if (!elements[i]) {
            ClearPropValue(value);
            return false;
        }
        value->calpstr.cElems = i + 1;
    }
    return true;
}
