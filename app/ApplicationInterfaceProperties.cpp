// The application interface's file property positions: the scene's
// summary, document summary and user-defined property sets, by set number.
#include <app/ApplicationInterface.h>

#include <files/properties/FileProperties.h>
#include <files/properties/FilePropertyStore.h>

namespace {

// The set numbers callers pass.
constexpr int kSummarySet = 1;
constexpr int kDocSummarySet = 2;
constexpr int kUserSet = 4;

// The store's set of that number, or null for another number.
PropertySet* PropertySetOfNumber(int set)
{
    FilePropertyStore* store = GetFileProperties();
    if (!store)
        return nullptr;
    switch (set) {
    case kSummarySet:
        return &store->SummarySet();
    case kDocSummarySet:
        return &store->DocSummarySet();
    case kUserSet:
        return &store->UserSet();
    default:
        return nullptr;
    }
}

} // namespace

int ApplicationInterface::GetNumProperties(int set)
{
    PropertySet* properties = PropertySetOfNumber(set);
    return properties ? properties->Count() : 0;
}

// The two summary sets are searched by numeric id only; any other number
// searches the user-defined set, by id or by name ignoring case.
int ApplicationInterface::FindProperty(int set, const PROPSPEC* spec)
{
    FilePropertyStore* store = GetFileProperties();
    if (!store || !spec)
        return -1;
    if (set == kSummarySet || set == kDocSummarySet) {
        if (spec->ulKind != PRSPEC_PROPID)
            return -1;
        return set == kSummarySet ? store->FindSummaryProp(spec->propid) : store->FindDocSummaryProp(spec->propid);
    }
    return store->UserSet().Find(*spec);
}

const PROPVARIANT* ApplicationInterface::GetPropertyVariant(int set, int index)
{
    PropertySet* properties = PropertySetOfNumber(set);
    return properties ? properties->GetValue(index) : nullptr;
}

const PROPSPEC* ApplicationInterface::GetPropertySpec(int set, int index)
{
    PropertySet* properties = PropertySetOfNumber(set);
    return properties ? properties->GetSpec(index) : nullptr;
}

int ApplicationInterface::AddProperty(int set, const PROPSPEC* spec, const PROPVARIANT* value)
{
    PropertySet* properties = PropertySetOfNumber(set);
    if (!properties || !spec || !value)
        return 0;
    return properties->Set(*spec, *value) ? 1 : 0;
}

int ApplicationInterface::DeleteProperty(int set, const PROPSPEC* spec)
{
    PropertySet* properties = PropertySetOfNumber(set);
    if (!properties || !spec)
        return 0;
    return properties->Delete(*spec) >= 0 ? 1 : 0;
}
