/*
 * Hands out numbered default names to materials and maps and works out, from the names a scene
 * already uses, where numbering goes on. Three counters and an on/off switch, shared by the whole
 * program, hold the state; the naming functions read and advance them, and the recount and reset
 * functions overwrite them. A recount sends one NameRecount through the references below a root
 * and then through the material of the scene nodes, keeping the highest number seen, and sets the
 * material and map counters one above it.
 */
#include <zirod/DefaultNames.h>

#include <zirod/MtlUsage.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/builtin/Mtl.h>

#include <cctype>
#include <string>

namespace {

constexpr int kIdsOverflowMtlBase = 10223;
constexpr int kIdsMapBase = 10104;
constexpr const char* kPlainMtlBase = "Mtl";
constexpr const char* kNameFormat = "%s #%d";

// A plain switch, not a nesting count: after two calls to turn naming off, one call to turn it on
// is enough.
int s_namingOn = 1;
int s_mtlCounter = 1;
int s_mtlOverflowCounter = 1;
int s_mapCounter = 1;

std::string ResString(int id)
{
    return getResMgr()->getString(id);
}

// Advances no counter itself; the caller passes the number and moves its own counter on.
void SetNumberedName(MtlBase* obj, const std::string& base, int number)
{
    CStr name;
    name.printf(kNameFormat, base.c_str(), number);
    obj->SetName(name);
}

bool DefaultNamesIsMaterial(ReferenceTarget* target)
{
    return target && target->SuperClassID() == MATERIAL_CLASS_ID;
}

bool IsMap(ReferenceTarget* target)
{
    return target && target->SuperClassID() == TEXMAP_CLASS_ID;
}

// The highest number after "<base> #" among the names seen; -1 while none.
class NameRecount : public RefEnumProc {
  public:
    // The prefixes are built once per recount. They must keep the " #" of kNameFormat, or names
    // handed out here would no longer be recognised.
    NameRecount() : m_mtlPrefix(ResString(kIdsOverflowMtlBase) + " #"), m_mapPrefix(ResString(kIdsMapBase) + " #") {}

    int proc(ReferenceMaker* maker) override
    {
        // The cast result is used only after IsRefTarget() has confirmed it.
        auto* target = static_cast<ReferenceTarget*>(maker);
        if (maker->IsRefTarget() && DefaultNamesIsMaterial(target))
            Raise(static_cast<MtlBase*>(target)->GetName(), m_mtlPrefix, m_mtlMax);
        else if (maker->IsRefTarget() && IsMap(target))
            Raise(static_cast<MtlBase*>(target)->GetName(), m_mapPrefix, m_mapMax);
        return REF_ENUM_CONTINUE;
    }

    int MtlMax() const { return m_mtlMax; }
    int MapMax() const { return m_mapMax; }

  private:
    // The digits after the prefix count (none reads as 0); a name that is
    // only the prefix does not.
    static void Raise(const char* name, const std::string& prefix, int& maximum)
    {
        // A null name reads as empty text, which is no longer than the prefix and so is passed
        // over.
        const std::string text = name ? name : "";
        if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0)
            return;
        // With the prefix "Map #", the name "Map #12b" gives 12, since reading stops at the first
        // character that is not a digit. The cap of INT_MAX - 1 leaves room for the + 1 the
        // recount adds, and applying it in the loop keeps a long run of digits from overflowing.
        long long number = 0;
        for (size_t i = prefix.size(); i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            number = number * 10 + (text[i] - '0');
            if (number > INT_MAX - 1)
                number = INT_MAX - 1;
        }
        if (number > maximum)
            maximum = static_cast<int>(number);
    }

    std::string m_mtlPrefix;
    std::string m_mapPrefix;
    int m_mtlMax = -1;
    int m_mapMax = -1;
};

// Feeds node materials into the caller's NameRecount. It holds a reference, so the maxima build up
// across nodes and the recount must outlive this object.
class NodeMaterialRecount : public SceneNodeCallback {
  public:
    explicit NodeMaterialRecount(NameRecount& recount) : m_recount(recount) {}
    int Proc(INode* node) override
    {
        if (Mtl* mtl = node ? node->GetNodeMaterial() : nullptr)
            mtl->EnumRefHierarchy(m_recount);
        return 0;
    }

  private:
    NameRecount& m_recount;
};

} // namespace

void ZirodNamingOff()
{
    s_namingOn = 0;
}

void ZirodNamingOn()
{
    s_namingOn = 1;
}

void ZirodNameDefaultMtl(MtlBase* mtl)
{
    if (!mtl || !s_namingOn)
        return;
    // The counter stops at 25: the 24th name is "Mtl #24", and the next takes the resource base
    // with number 1 from the overflow counter.
    if (s_mtlCounter <= kZirodPlainMtlNames)
        SetNumberedName(mtl, kPlainMtlBase, s_mtlCounter++);
    else
        SetNumberedName(mtl, ResString(kIdsOverflowMtlBase), s_mtlOverflowCounter++);
}

void ZirodNameDefaultMap(MtlBase* map)
{
    if (!map || !s_namingOn)
        return;
    SetNumberedName(map, ResString(kIdsMapBase), s_mapCounter++);
}

// Null is not a material, so it goes to the map function, which ignores it.
void ZirodNameDefault(MtlBase* obj)
{
    if (DefaultNamesIsMaterial(obj))
        ZirodNameDefaultMtl(obj);
    else
        ZirodNameDefaultMap(obj);
}

// An object gets its number before its children. A child reached by two paths is named on the
// first visit and, having a name by then, keeps it on the second. Empty sub-slots end the
// recursion at the null check.
void ZirodNameUnnamedTree(MtlBase* obj)
{
    if (!s_namingOn || !obj)
        return;
    if (obj->GetName().data()[0] == '\0')
        ZirodNameDefault(obj);
    if (DefaultNamesIsMaterial(obj)) {
        auto* mtl = static_cast<Mtl*>(obj);
        for (int i = 0; i < mtl->NumSubMtls(); ++i)
            ZirodNameUnnamedTree(mtl->GetSubMtl(i));
    }
    // The custom attributes' sub-maps after the object's own.
    for (int i = 0; i < NumSubTexmapsCA(obj); ++i)
        ZirodNameUnnamedTree(GetSubTexmapCA(obj, i));
}

void ZirodRecountDefaultNamesFrom(ReferenceTarget* root)
{
    NameRecount recount;
    if (root)
        root->EnumRefHierarchy(recount);
    // Uses the same recount, so the higher number of the two walks wins. This walk also runs when
    // root is null.
    NodeMaterialRecount nodes(recount);
    EnumSceneNodes(&nodes, 0, 0);
    // With no matching name the counters restart at 0, not 1: names stay
    // unique either way, since "#0" was never handed out.
    s_mtlCounter = recount.MtlMax() + 1;
    // If the highest map number found is 7, the next map gets 8.
    s_mapCounter = recount.MapMax() + 1;
    s_mtlOverflowCounter = 1;
}

void ZirodRecountDefaultNames()
{
    ZirodRecountDefaultNamesFrom(GetScene());
}

void ZirodResetDefaultNameCounters()
{
    s_mtlCounter = 1;
    s_mtlOverflowCounter = 1;
    s_mapCounter = 1;
}

ZirodNameCounters ZirodGetNameCounters()
{
    return {s_mtlCounter, s_mtlOverflowCounter, s_mapCounter};
}
