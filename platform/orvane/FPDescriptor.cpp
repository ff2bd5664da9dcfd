// Building a descriptor from its variable argument list.
//
// Tags and ids are ints, names are pointers, and a parameter's optional tags
// can only be told from the next parameter's name (or the next function id)
// by reading the item: every item is therefore read pointer-wide and
// compared on its low 32 bits, and an item that turns out not to be a tag is
// carried over as the next item.
#include <orvane/FunctionPublishing.h>

#include "intern/CoreAssert.h"
#include "intern/DescRegistry.h"

#include <cstring>

namespace {

// Walks one variable argument list with a single item of look-ahead. It works on its own copy,
// taken with va_copy and closed in the destructor, so the caller still has to end its own list.
// One carry slot is enough because every PutBack here directly follows the Next that read the
// item.
class ArgReader {
  public:
    explicit ArgReader(va_list ap) { va_copy(m_ap, ap); }
    ~ArgReader() { va_end(m_ap); }

    // A carried item comes before the list, so after PutBack the same item is read again and the
    // list itself does not advance.
    INT_PTR Next()
    {
        if (m_hasCarry) {
            m_hasCarry = false;
            return m_carry;
        }
        return va_arg(m_ap, INT_PTR);
    }
    int NextInt() { return static_cast<int>(static_cast<DWORD>(Next() & 0xFFFFFFFF)); }
    const char* NextText() { return reinterpret_cast<const char*>(Next()); }
    // Holds one item only: a second PutBack without a Next between them would overwrite the first
    // and lose it.
    void PutBack(INT_PTR v)
    {
        m_carry = v;
        m_hasCarry = true;
    }
    // The default value of a keyword parameter, read as its type was passed.
    void NextValue(FPValue& v, ParamType2 type)
    {
        // Read here: a va_list handed on by value would not advance.
        switch (BaseParamType(type) | (type & TYPE_TAB)) {
        // A float passed through an ellipsis arrives as a double, so it has to be fetched as one.
        // The case labels include TYPE_TAB, so a table of floats (0x800) does not match here and
        // is read as a pointer in the default case.
        case TYPE_FLOAT: {
            double x = va_arg(m_ap, double);
            v.Load(type, x);
            return;
        }
        case TYPE_INT:
        case TYPE_BOOL:
        case TYPE_TIMEVALUE:
        case TYPE_INDEX:
        case TYPE_ENUM:
        case TYPE_DWORD:
        case TYPE_bool: {
            int x = va_arg(m_ap, int);
            v.Load(type, x);
            return;
        }
        case TYPE_VOID:
            v.Load(type);
            return;
        default: {
            // NextValue reads m_ap directly and ignores the carry, so no item may be pending.
            // ReadParam meets this, as it has just consumed the f_keyArgDefault tag with Next.
            void* p = va_arg(m_ap, void*);
            v.Load(type, p);
            return;
        }
        }
    }

  private:
    va_list m_ap;
    INT_PTR m_carry = 0;
    bool m_hasCarry = false;
};

// Takes the low half because an int in a pointer-wide slot need not have a defined or zero upper
// half: 0xFFFFFFFFC0000400 still matches p_end, 0xC0000400.
bool IsTag(INT_PTR v, DWORD tag)
{
    return static_cast<DWORD>(v & 0xFFFFFFFF) == tag;
}

// A sanity bound on counts read from the list, so a malformed list cannot
// drive a huge allocation.
const int kMaxCount = 1024;

// The enumeration id is present in the list only for TYPE_ENUM. Reading it for another type would
// shift every later item by one; without it enumID keeps its default of -1. Modifiers are stripped
// first, so an enum with TYPE_BY_VAL also has its id read.
void ReadTypeAndEnum(ArgReader& r, ParamType2& type, int& enumID)
{
    type = r.NextInt();
    if (BaseParamType(type) == TYPE_ENUM)
        enumID = r.NextInt();
}

// Building a std::string from a null pointer is undefined, so a null name becomes an empty one.
// The text is copied, and the caller's string need not outlive the load.
std::string Text(const char* s)
{
    return s ? s : "";
}

// The type must be read before the tags, since NextValue uses it to decide how the default was
// passed. Tags may come in either order. The first item that is neither is handed back: it is the
// next parameter's name, the next function's id or a section tag.
void ReadParam(ArgReader& r, FPParamDef& p)
{
    p.internal_name = Text(r.NextText());
    p.description = r.NextInt();
    ReadTypeAndEnum(r, p.type, p.enumID);
    for (;;) {
        INT_PTR item = r.Next();
        if (IsTag(item, f_inOut)) {
            p.flags |= static_cast<DWORD>(r.NextInt()) & (FPP_IN_PARAM | FPP_OUT_PARAM);
        } else if (IsTag(item, f_keyArgDefault)) {
            p.flags |= FPP_KEYARG;
            r.NextValue(p.defaultValue, p.type);
        } else {
            r.PutBack(item);
            return;
        }
    }
}

// The id comes from the caller, which had to read it to tell a function from a section tag. False
// means the count was out of range; the position of the next item is then unknown, so the caller
// must stop reading.
bool ReadFunction(ArgReader& r, FunctionID id, FPFunctionDef& fn)
{
    fn.ID = id;
    fn.internal_name = Text(r.NextText());
    fn.description = r.NextInt();
    ReadTypeAndEnum(r, fn.result_type, fn.enumID);
    fn.flags = static_cast<DWORD>(r.NextInt());
    // A function of variable arguments lists no parameters, not even a
    // count: the next item is already the next function or a section tag.
    if (fn.flags & FP_VAR_ARGS)
        return true;
    int count = r.NextInt();
    if (!ORV_CHECK(count >= 0 && count <= kMaxCount))
        return false;
    fn.params.resize(count);
    for (FPParamDef& p : fn.params) {
        ReadParam(r, p);
        if (p.flags & FPP_KEYARG)
            ++fn.keyparam_count;
    }
    return true;
}

// Reads properties until the next section tag, which it answers.
INT_PTR ReadProperties(ArgReader& r, std::vector<FPPropDef>& props)
{
    for (;;) {
        INT_PTR item = r.Next();
        if (IsTag(item, enums) || IsTag(item, p_end) || props.size() >= size_t(kMaxCount))
            return item;
        // The item just tested is the getter id, so a property starts with no further read for it.
        FPPropDef p;
        p.getter_ID = static_cast<int>(item);
        p.setter_ID = r.NextInt();
        p.internal_name = Text(r.NextText());
        p.description = r.NextInt();
        ReadTypeAndEnum(r, p.prop_type, p.enumID);
        // The validator is optional, and what follows the type may instead be the next getter id
        // or a section tag. Such an item is put back for the next turn of the loop.
        INT_PTR tag = r.Next();
        if (IsTag(tag, f_validator))
            p.validator = reinterpret_cast<FPValidator*>(r.Next());
        else
            r.PutBack(tag);
        props.push_back(p);
    }
}

// Also stops at the properties tag, so the enums section may come before or after the properties.
// Like ReadProperties, it returns the item that ended the section, already consumed, for
// LoadDescriptorVa to act on.
INT_PTR ReadEnums(ArgReader& r, std::vector<FPEnum>& list)
{
    for (;;) {
        INT_PTR item = r.Next();
        if (IsTag(item, p_end) || IsTag(item, properties) || list.size() >= size_t(kMaxCount))
            return item;
        FPEnum e;
        e.ID = static_cast<int>(item);
        int count = r.NextInt();
        // A bad count leaves no way to find the next entry. Answering p_end makes the loop in
        // LoadDescriptorVa finish, keeping what was read so far.
        if (!ORV_CHECK(count >= 0 && count <= kMaxCount))
            return static_cast<INT_PTR>(p_end);
        for (int k = 0; k < count; ++k) {
            std::string name = Text(r.NextText());
            int value = r.NextInt();
            e.enumeration.emplace_back(name, value);
        }
        list.push_back(e);
    }
}

} // namespace

// Sets an id of all ones and registers nothing. load_descriptor or InitFPInterfaceDescBase gives
// the descriptor its real id and registers it.
FPInterfaceDesc::FPInterfaceDesc() : ID(0xFFFFFFFF, 0xFFFFFFFF) {}

FPInterfaceDesc::FPInterfaceDesc(Interface_ID id, const char* internalName, int descriptionId, ClassDesc* classDesc,
                                 USHORT descFlags, ...)
{
    va_list ap;
    va_start(ap, descFlags);
    LoadDescriptorVa(id, internalName, descriptionId, classDesc, descFlags, ap);
    va_end(ap);
}

// The decision rests on the current flags, so FP_CORE must still be set when a core descriptor is
// destroyed.
FPInterfaceDesc::~FPInterfaceDesc()
{
    if (flags & FP_CORE)
        UnregisterCOREInterface(this);
    orvane::UnregisterDescriptor(this);
}

void FPInterfaceDesc::load_descriptor(Interface_ID id, const char* internalName, int descriptionId,
                                      ClassDesc* classDesc, USHORT descFlags, ...)
{
    va_list ap;
    va_start(ap, descFlags);
    LoadDescriptorVa(id, internalName, descriptionId, classDesc, descFlags, ap);
    va_end(ap);
}

void FPInterfaceDesc::LoadDescriptorVa(Interface_ID id, const char* internalName, int descriptionId,
                                       ClassDesc* classDesc, USHORT descFlags, va_list ap)
{
    ID = id;
    internal_name = Text(internalName);
    description = descriptionId;
    cd = classDesc;
    flags = descFlags;
    // Clearing the lists lets load_descriptor be called again on the same object: the new
    // definitions replace the old ones instead of being appended.
    functions.clear();
    props.clear();
    enumerations.clear();

    ArgReader r(ap);
    INT_PTR item = r.Next();
    // item is always the next unhandled one. For a list of function 5, properties, one property
    // and p_end, the first turn reads function 5, the second sees the tag, and ReadProperties
    // returns p_end, which ends the loop.
    while (!IsTag(item, p_end)) {
        if (IsTag(item, properties)) {
            item = ReadProperties(r, props);
        } else if (IsTag(item, enums)) {
            item = ReadEnums(r, enumerations);
        } else {
            FPFunctionDef fn;
            // A refused function is dropped, but those stored before it stay, and the descriptor
            // is still registered below.
            if (!ReadFunction(r, static_cast<int>(item), fn) || functions.size() >= size_t(kMaxCount))
                break;
            functions.push_back(fn);
            item = r.Next();
        }
    }
    // Comes last, so the id, flags and lists are filled in before the registry gets the pointer.
    orvane::RegisterDescriptor(this);
}

void InitFPInterfaceDescBase(FPInterfaceDesc* desc, Interface_ID id, const char* internalName, int descriptionId,
                             ClassDesc* cd, USHORT flags)
{
    if (!ORV_CHECK(desc != nullptr))
        return;
    desc->ID = id;
    desc->internal_name = Text(internalName);
    desc->description = descriptionId;
    desc->cd = cd;
    desc->flags = flags;
    desc->functions.clear();
    desc->props.clear();
    desc->enumerations.clear();
    orvane::RegisterDescriptor(desc);
}

FPPropDef* FPInterfaceDesc::GetPropDefByFn(FunctionID fid)
{
    // Read-only properties store -1 as their setter id. Without this test, looking up
    // FP_NO_FUNCTION would match the first of them.
    if (fid == FP_NO_FUNCTION)
        return nullptr;
    for (FPPropDef& p : props) {
        if (p.getter_ID == fid || p.setter_ID == fid)
            return &p;
    }
    return nullptr;
}

// The first match wins when names repeat. value may be null to test for presence only, and it is
// left untouched when the name is absent.
bool FPEnum::FindValue(const char* name, int* value) const
{
    if (!name)
        return false;
    for (const auto& e : enumeration) {
        if (lstrcmpiA(e.first.c_str(), name) == 0) {
            if (value)
                *value = e.second;
            return true;
        }
    }
    return false;
}

// The text returned belongs to the entry, so it is valid only while the enumeration stays
// unchanged. If two names share a value, the earlier one is given.
const char* FPEnum::FindName(int value) const
{
    for (const auto& e : enumeration) {
        if (e.second == value)
            return e.first.c_str();
    }
    return nullptr;
}

// Returns a pointer into the functions vector, which reloading the descriptor or adding a function
// can invalidate. The same holds for the property and enumeration lookups and their vectors.
FPFunctionDef* FPInterfaceDesc::GetFnDef(FunctionID fid)
{
    for (FPFunctionDef& fn : functions) {
        if (fn.ID == fid)
            return &fn;
    }
    return nullptr;
}

FPFunctionDef* FPInterfaceDesc::GetFnDef(const char* name)
{
    if (!name)
        return nullptr;
    for (FPFunctionDef& fn : functions) {
        if (lstrcmpiA(fn.internal_name.c_str(), name) == 0)
            return &fn;
    }
    return nullptr;
}

FPPropDef* FPInterfaceDesc::GetPropDef(const char* name)
{
    if (!name)
        return nullptr;
    for (FPPropDef& p : props) {
        if (lstrcmpiA(p.internal_name.c_str(), name) == 0)
            return &p;
    }
    return nullptr;
}

FPEnum* FPInterfaceDesc::GetEnum(int enumID)
{
    for (FPEnum& e : enumerations) {
        if (e.ID == enumID)
            return &e;
    }
    return nullptr;
}
