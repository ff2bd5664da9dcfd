/*
 * Keeps a table of C strings that owns its entries: Dup makes each one with malloc and this class
 * frees it. The base Tab moves bare pointer bytes, so a pointer has to be freed before its slot is
 * dropped or overwritten. Copying goes through AddName, giving the two tables separate strings.
 */
#include <baskel/NameTab.h>

#include <cstdlib>
#include <cstring>

namespace {

char* Dup(const char* name)
{
    const char* text = name ? name : "";
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

} // namespace

NameTab::NameTab(const NameTab& n) : Tab<char*>()
{
    *this = n;
}

NameTab& NameTab::operator=(const NameTab& n)
{
    if (this == &n)
        return *this;
    FreeAll();
    for (int i = 0; i < n.Count(); i++)
        AddName(n[i]);
    m_flags = n.m_flags;
    return *this;
}

NameTab::~NameTab()
{
    FreeAll();
}

int NameTab::AddName(const char* name)
{
    char* copy = Dup(name);
    if (!copy)
        return -1;
    // Reserves five spare slots when the storage grows: the first name gives capacity 6, the
    // seventh 12.
    const int at = Append(1, &copy, 5);
    if (at < 0)
        std::free(copy);
    return at;
}

bool NameTab::SetName(int i, const char* name)
{
    char** slot = Addr(i);
    if (!slot)
        return false;
    // Copied before the old string is freed, so name may point into that string and running out of
    // memory leaves the entry as it was.
    char* copy = Dup(name);
    if (!copy)
        return false;
    std::free(*slot);
    *slot = copy;
    return true;
}

void NameTab::RemoveName(int i)
{
    char** slot = Addr(i);
    if (!slot)
        return;
    std::free(*slot);
    Delete(i, 1);
}

int NameTab::FindName(const char* name) const
{
    const char* wanted = name ? name : "";
    for (int i = 0; i < Count(); i++) {
        if (std::strcmp((*this)[i], wanted) == 0)
            return i;
    }
    return -1;
}

const char* NameTab::operator[](int i) const
{
    const char* name = Tab<char*>::operator[](i);
    return name ? name : "";
}

void NameTab::FreeAll()
{
    // Uses the base operator, since the class's own one turns a null entry into a literal "" that
    // must not be passed to free.
    for (int i = 0; i < Count(); i++)
        std::free(Tab<char*>::operator[](i));
    Init();
}
