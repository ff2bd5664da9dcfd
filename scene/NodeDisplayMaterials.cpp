// A node's own drawing in a viewport and its display materials.
//
// The node chooses the material its object draws with: a fixed state
// material (frozen, ghosted, see-through, selected, sub-object), or one made
// from its scene material or its wire colour by the window's mode and the
// scene's display word.  Fixed materials get their colours the first time
// any node draws.
#include <scene/NodeDisplay.h>

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/Scene.h>
#include <scene/LinkDisplay.h>
#include <scene/NodeTrajectory.h>
#include <scene/TexHandleMaker.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>
#include <services/ViewportTexHandles.h>

#include <drawsy/UIColors.h>
#include <orvane/TimeUnits.h>
#include <orvane/XTCObject.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Gamma.h>

#include <tessal/BitArray.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kByteToUnit = 0.003921569f; // 1 / 255
constexpr float kMinDisplayOpacity = 0.1f;
constexpr float kHalfOpacity = 0.5f;
constexpr float kSpecularGrey = 0.3f;
constexpr float kSpecularShininess = 20.0f;
constexpr float kSeeThroughShininess = 10.0f;
constexpr float kShininessScale = 100.0f;
constexpr float kGammaWeight = 0.7f;
constexpr DWORD kGreyWire = 0x7F7F7F;
constexpr DWORD kSubObjectColourId = 64;
constexpr float kBracketWhite = 0.99f;
constexpr float kDepthOffsetFactor = 1.005f;
constexpr int kShadeLimitFull = 3;
constexpr int kShadeLimitWire = 0;
constexpr int kShadeLimitFaceMap = 1;
// Scene display word bits.
constexpr int kDisplayWordMaterialWire = 0x1;
constexpr int kDisplayWordMaterialShaded = 0x2;
// Render limits of the edged second drawing and of ghost wireframe.
constexpr DWORD kEdgedWireSet = 0x81;
constexpr DWORD kGhostWireClear = 0x402;

// Each id has one shared material, rewritten in place as nodes draw. A pointer into this array,
// such as the one a node records in m_valueD, shows the latest contents and not those of the
// drawing that recorded it.
Material s_materials[kNodeDisplayMaterialCount];
bool s_coloursLoaded = false;
int s_defaultSelDisplayFlags = 0;

Point3 Rgb(DWORD rgb)
{
    // Red sits in the low byte, so 0x0000FF gives about (1, 0, 0), and kGreyWire gives 127 / 255,
    // about 0.498, in all three channels.
    return Point3(static_cast<float>(rgb & 0xFF) * kByteToUnit, static_cast<float>((rgb >> 8) & 0xFF) * kByteToUnit,
                  static_cast<float>((rgb >> 16) & 0xFF) * kByteToUnit);
}

Point3 FromColorRef(COLORREF c)
{
    return Rgb(static_cast<DWORD>(c));
}

Point3 SubObjectColour()
{
    IColorManager* manager = GetColorManager();
    // Without a colour manager the sub-object colour falls back to pure red.
    return manager ? FromColorRef(manager->GetColor(ColorId(kSubObjectColourId))) : Point3(1.0f, 0.0f, 0.0f);
}

// Gamma correction of a diffuse colour while the display correction is on.
void ApplyDisplayGamma(Point3& c)
{
    if (!gammaMgr.IsEnabled())
        return;
    // Only 0.7 of the distance from 1 counts: a display gamma of 2.2 gives 1 + 1.2 * 0.7 = 1.84,
    // which takes a channel of 0.5 to about 0.28 while 0 and 1 stay put.
    float exponent = 1.0f + (gammaMgr.GetDisplayGamma() - 1.0f) * kGammaWeight;
    c.x = std::pow(c.x, exponent);
    c.y = std::pow(c.y, exponent);
    c.z = std::pow(c.z, exponent);
}

DWORD PackColour(const Color& c)
{
    // Adding 0.5 before the cut to int rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
    // The mask keeps the low byte and does not clamp, so channels are expected between 0 and 1.
    auto channel = [](float v) { return static_cast<DWORD>(static_cast<int>(v * 255.0f + 0.5f)) & 0xFF; };
    return channel(c.r) | (channel(c.g) << 8) | (channel(c.b) << 16);
}

// A material made from one colour reflects the viewport's ambient light in
// that colour too, so a face no light reaches still shows its colour, dimmed.
void SetFixed(NodeDisplayMaterialId id, const Point3& diffuse, const Point3& specular, float shininess, float opacity)
{
    Material& m = s_materials[id];
    m.Ka = m.Kd = diffuse;
    m.Ks = specular;
    m.shininess = shininess;
    m.opacity = opacity;
}

void SetFixedKeepOpacity(NodeDisplayMaterialId id, const Point3& diffuse, const Point3& specular, float shininess)
{
    SetFixed(id, diffuse, specular, shininess, s_materials[id].opacity);
}

int GhostSide()
{
    ViewPanelGhosting* ghosting = GetViewPanelGhosting();
    return ghosting ? ghosting->ghostSide : 0;
}

} // namespace

// Hands out the material as it stands and loads nothing, so the fixed colours are there only after
// InitNodeDisplayColors has run; DrawObjectOnce calls that before it picks a material.
Material& GetNodeDisplayMaterial(NodeDisplayMaterialId id)
{
    return s_materials[id];
}

void InitNodeDisplayColors(BOOL force)
{
    // DrawObjectOnce calls this for each drawing, so the flag lets later calls return at once. A
    // UI colour changed after the first load shows up here only through force.
    if (s_coloursLoaded && !force)
        return;
    s_coloursLoaded = true;
    const Point3 black(0.0f, 0.0f, 0.0f);
    // The opacity is passed back unchanged because SetupNodeDisplayMaterial keeps the visibility
    // of the node being drawn in it.
    SetFixed(kOpacityMaterial, Point3(1.0f, 1.0f, 1.0f), black, 0.0f, s_materials[kOpacityMaterial].opacity);
    SetFixed(kGhostAfterMaterial, GetUIColor(kUIColorGhostAfter), black, 0.0f, kHalfOpacity);
    SetFixed(kGhostBeforeMaterial, GetUIColor(kUIColorGhostBefore), black, 0.0f, kHalfOpacity);
    SetFixed(kSeeThroughMaterial, GetUIColor(kUIColorXRay), Point3(0.5f, 0.5f, 0.5f), kSeeThroughShininess,
             kHalfOpacity);
    SetFixed(kFrozenSeeThroughMaterial, GetUIColor(kUIColorFreeze), black, 0.0f, kHalfOpacity);
    SetFixedKeepOpacity(kFrozenMaterial, GetUIColor(kUIColorFreeze), black, 0.0f);
    const Point3 sub = SubObjectColour();
    SetFixedKeepOpacity(kSubObjectMaterial, sub, sub, kSpecularShininess);
    const Point3 selection = GetUIColor(kUIColorSelection);
    SetFixedKeepOpacity(kSelectedMaterial, selection, selection, 0.0f);
}

// Refills the one shared colour material, so a second call overwrites what the first one answered:
// install or copy the result before calling again. Opacity goes back to 1, so a caller that wants
// another value has to set it afterwards.
Material& ColorMaterial(DWORD rgb)
{
    Material& m = s_materials[kColourMaterial];
    m.Kd = Rgb(rgb);
    ApplyDisplayGamma(m.Kd);
    m.Ka = m.Kd;
    m.Ks = Point3(0.0f, 0.0f, 0.0f);
    m.shininess = 0.0f;
    m.opacity = 1.0f;
    return m;
}

Material& ColorMaterialWithSpecular(DWORD rgb)
{
    // ColorMaterial blacks out the specular colour and shininess, so it has to run before they are
    // set here.
    Material& m = ColorMaterial(rgb);
    m.Ks = Point3(kSpecularGrey, kSpecularGrey, kSpecularGrey);
    m.shininess = kSpecularShininess;
    return m;
}

void SetDefaultSelDisplayFlags(int flags)
{
    s_defaultSelDisplayFlags = flags;
}

int GetNodeSelDisplayFlags(BaseNode* node)
{
    constexpr int kSelf = 0x1, kTarget = 0x2, kOwner = 0x4, kSingle = 0x8, kOwnerSingle = 0xC;
    // The bits are added and not or-ed, so the default flags must leave the bits used here clear:
    // a default of 0x1 plus kSelf would give 0x2, which reads as kTarget.
    int flags = s_defaultSelDisplayFlags;
    if (!node)
        return flags;
    const int n = NodeSelGetCount(GetSelectionSet());
    if (node->IsSelectedNode())
        flags += kSelf + (n == 1 ? kSingle : 0);
    INode* target = node->GetLookatTarget();
    if (target && target->IsSelectedNode())
        flags += kTarget + (n == 1 ? kSingle : 0);
    INode* owner = node->GetLookatOwner();
    if (owner && owner->IsSelectedNode()) {
        flags += kOwner;
        if (n == 1)
            return flags + kOwnerSingle;
    }
    // Two selected nodes that are this node and its look-at partner count as a single selection:
    // node and target give 0x1 + 0x2 = 0x3, and kSingle makes it 0xB.
    if (n == 2 && (flags & kSelf) && (flags & (kTarget | kOwner)))
        flags += kSingle;
    return flags;
}

void HandSelDisplayFlags(BaseNode* node, Object* obj, int added)
{
    auto* sel = obj ? static_cast<ObjectSelDisplay*>(obj->GetInterface(I_SEL_DISPLAY)) : nullptr;
    if (sel)
        sel->SetSelDisplayFlags(GetNodeSelDisplayFlags(node) | added);
}

float NodeDisplayOpacity(BaseNode* node, TimeValue t)
{
    // The floor keeps a node of visibility 0 faintly drawn at 0.1, and it also means the opacity
    // handed on to the material conversion is never 0.
    return std::clamp(node->GetViewVisibility(t), kMinDisplayOpacity, 1.0f);
}

namespace {

// The map a material shows in the viewports: its active map while that is
// marked shown, or, for a standard material itself marked shown, its
// diffuse map.
Texmap* DisplayedMap(Mtl* mtl)
{
    Texmap* active = mtl->GetActiveTexmap();
    if (active && active->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED))
        return active;
    if (mtl->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED) && mtl->ClassID() == stdMtlClassID)
        return mtl->GetSubTexmap(STD_MAP_DIFFUSE);
    return nullptr;
}

// The texture of the map `mtl` shows, made once for display material
// `index` of the node and kept while that map stays; 0 for none.  Only maps
// laid on the first map channel take part: the meshes carry no other.
int NodeMapTexture(BaseNode* node, Mtl* mtl, int index, TimeValue t, GraphicsWindow* gw, BitArray* channels)
{
    Texmap* map = mtl ? DisplayedMap(mtl) : nullptr;
    constexpr int kExplicitChannel = 0;
    constexpr int kFirstChannel = 1;
    // An unsuitable map is turned into null instead of returning at once, so that the code below
    // still frees the texture an earlier map left in the slot.
    if (map && (!map->SupportTexDisplay() || map->GetUVWSource() != kExplicitChannel ||
                map->GetMapChannel() != kFirstChannel || gw->querySupport(kGWCapTextureStages) < 1))
        map = nullptr;
    if (index < 0)
        return 0;
    // The table grows only when there is a map to keep: with an empty table, index 3 makes four
    // slots, while a material without a map leaves the table as it is.
    if (static_cast<size_t>(index) >= node->m_mapTextures.size()) {
        if (!map)
            return 0;
        node->m_mapTextures.resize(static_cast<size_t>(index) + 1);
    }
    const size_t at = static_cast<size_t>(index);
    // A slot is rebuilt when its map differs and emptied when there is none. The old handle is
    // released before the slot is reset, since the slot holds the only pointer to it that this
    // code uses.
    if (node->m_mapTextures[at].map != map || !map) {
        if (ViewportTexHandle* old = node->m_mapTextures[at].handle)
            old->DeleteThis();
        node->m_mapTextures[at] = BaseNode::MapTexture();
        NodeTexHandleMaker* maker = map ? GetNodeTexHandleMaker() : nullptr;
        if (!maker)
            return 0;
        // Rendering the map updates it, which may tell the node its
        // material changed and so empty the table: look the slot up again.
        ViewportTexHandle* made = maker->CreateMapHandle(map, t);
        if (at >= node->m_mapTextures.size())
            node->m_mapTextures.resize(at + 1);
        if (ViewportTexHandle* other = node->m_mapTextures[at].handle)
            other->DeleteThis();
        node->m_mapTextures[at] = BaseNode::MapTexture{map, made};
    }
    // If the maker gave no handle, the slot still names the map, so later drawings answer 0
    // without asking for the texture again until the map changes or the table is emptied.
    const BaseNode::MapTexture& kept = node->m_mapTextures[at];
    if (!kept.handle)
        return 0;
    if (channels) {
        // The array needs at least two bits before bit 1, the first map channel, can be set.
        if (channels->GetSize() <= kFirstChannel)
            channels->SetSize(kFirstChannel + 1, 1);
        channels->Set(kFirstChannel);
    }
    return static_cast<int>(kept.handle->GetHandle());
}

} // namespace

void BaseNode::ForgetMapTextures()
{
    // Clearing the table would only drop the pointers, so each handle is released first.
    // NodeMapTexture can meet the emptied table in the middle of its own work, which is why it
    // checks the size again.
    for (MapTexture& kept : m_mapTextures) {
        if (kept.handle)
            kept.handle->DeleteThis();
    }
    m_mapTextures.clear();
}

void ConvertNodeDisplayMaterial(BaseNode* node, Material* out, Mtl* mtl, int withTextures, int subIndex, float opacity,
                                int* untiledTexture, INode*, BitArray* channels, GraphicsWindow* gw)
{
    if (!out)
        return;
    if (untiledTexture)
        *untiledTexture = 0;
    // The output may be a display material filled for an earlier drawing, so its texture is reset
    // before anything can return.
    out->texture = GWTexture();
    // A missing scene material, such as an empty slot of a multi-material, becomes plain opaque
    // grey; the node's opacity is not applied to it.
    if (!mtl) {
        *out = ColorMaterial(kGreyWire);
        return;
    }
    auto toPoint = [](const Color& c) { return Point3(c.r, c.g, c.b); };
    out->Ka = toPoint(mtl->GetAmbient());
    out->Kd = toPoint(mtl->GetDiffuse());
    out->Ks = toPoint(mtl->GetSpecular());
    out->shininess = mtl->GetShininess() * kShininessScale;
    out->shinStrength = mtl->GetShinStr();
    out->selfIllum = mtl->GetSelfIllum();
    float own = 1.0f - mtl->GetXParency();
    // The material's own opacity is raised to the floor before the node's is multiplied in: a
    // transparency of 0.95 leaves 0.05, raised to 0.1, and a node opacity of 0.5 then gives 0.05.
    // The product may therefore lie below the floor.
    if (opacity == 0.0f || own < kMinDisplayOpacity)
        own = std::max(own, kMinDisplayOpacity);
    out->opacity = own * opacity;
    const ULONG requirements = mtl->Requirements(subIndex);
    out->dblSided = (requirements & MTLREQ_2SIDE) ? 1 : 0;
    out->shadeLimit = (requirements & MTLREQ_WIRE) ? kShadeLimitWire : kShadeLimitFull;
    // Tested last, so a material that asks for both wire and face mapping ends with the face map
    // limit.
    if (requirements & MTLREQ_FACEMAP)
        out->shadeLimit = kShadeLimitFaceMap;
    ApplyDisplayGamma(out->Kd);
    // With textures off, null is passed as the material. NodeMapTexture then finds no map and
    // frees whatever this slot held, so switching textures off also releases them.
    if (node && gw) {
        // The texture repeats across the surface in both directions.
        out->texture.handle = NodeMapTexture(node, withTextures ? mtl : nullptr, subIndex, CmdGetTime(), gw, channels);
    }
}

// The material a shaded window draws a node with, from its scene material.
static Material* MaterialFromSceneMaterial(BaseNode* node, Mtl* mtl, TimeValue t, float opacity, int* untiled,
                                           BitArray* channels, GraphicsWindow* gw)
{
    Interval valid = FOREVER;
    // The material is brought to time t before its colours are read; the validity interval it
    // fills in is not used further.
    mtl->Update(t, valid);
    const int withTextures = (node->m_flags2 & NODE2_KEPT_1000) ? 1 : 0;
    // Walks down through wrapping materials to the one each shows in the viewport. It stops at a
    // multi-material, whose parts are converted separately below, or where no sub-material is
    // named or found.
    while (!mtl->IsMultiMtl()) {
        int active = mtl->VPDisplaySubMtl();
        Mtl* sub = active >= 0 ? mtl->GetSubMtl(active) : nullptr;
        if (!sub)
            break;
        mtl = sub;
    }
    auto* full = dynamic_cast<Node*>(node);
    const int n = mtl->NumSubMtls();
    // Only a Node has an array for several display materials; any other BaseNode falls through to
    // the single shared one.
    if (mtl->IsMultiMtl() && full && n > 0) {
        // The array must have its final size before the loop, because resizing replaces it and
        // would leave the address returned below pointing at freed memory.
        full->ResizeDisplayMaterials(n);
        for (int i = 0; i < n; ++i)
            ConvertNodeDisplayMaterial(node, &full->displayMaterials[i], mtl->GetSubMtl(i), withTextures, i, opacity,
                                       untiled, node, channels, gw);
        // Replaces the count of 1 that DrawObjectOnce stores before it chooses a material.
        node->m_valueE = n;
        return &full->displayMaterials[0];
    }
    Material& single = s_materials[kSingleMaterial];
    ConvertNodeDisplayMaterial(node, &single, mtl, withTextures, 0, opacity, untiled, node, channels, gw);
    return &single;
}

Material* SetupNodeDisplayMaterial(GraphicsWindow* gw, Mtl* mtl, TimeValue t, BaseNode* node, DWORD wireColour,
                                   int* untiledTexture, BitArray* channels)
{
    if (channels)
        channels->ClearAll();
    if (untiledTexture)
        *untiledTexture = 0;
    if (!gw || !node)
        return nullptr;
    const float opacity = NodeDisplayOpacity(node, t);
    const DWORD mode = gw->getRndMode();
    Scene* scene = GetScene();
    const int displayWord = scene ? scene->displayWord : 0;
    Material* chosen = nullptr;
    // Wireframe is decided first and leaves the node's opacity out: the colour materials keep the
    // 1 that ColorMaterial gives them. The scene material, if the display word asks for it, lends
    // only its diffuse colour.
    if ((mode & kGWModeKindMask) == kGWModeWireframe) {
        if (!(displayWord & kDisplayWordMaterialWire)) {
            chosen = &ColorMaterial(wireColour);
        } else if (mtl) {
            Interval valid = FOREVER;
            mtl->Update(t, valid);
            chosen = &ColorMaterial(PackColour(mtl->GetDiffuse()));
        } else {
            chosen = &ColorMaterialWithSpecular(wireColour);
        }
    } else if ((mode & kGWModeOpacityMask) == kGWModeOpacityOnly) {
        chosen = &s_materials[kOpacityMaterial];
        chosen->opacity = opacity;
    } else if (!(displayWord & kDisplayWordMaterialShaded) || !mtl) {
        // Either the shaded bit is clear, which gives the flat wire colour, or it is set but the
        // node has no scene material, which gives the wire colour with a highlight.
        chosen = (displayWord & kDisplayWordMaterialShaded) ? &ColorMaterialWithSpecular(wireColour)
                                                            : &ColorMaterial(wireColour);
        // Set after the choice, since both colour helpers reset the opacity to 1.
        chosen->opacity = opacity;
    } else {
        chosen = MaterialFromSceneMaterial(node, mtl, t, opacity, untiledTexture, channels, gw);
    }
    // This keeps a pointer and not a copy, so the recorded material lasts only until its shared
    // slot or the node's array is filled again.
    node->m_valueD = chosen;
    gw->setMaterial(*chosen);
    return chosen;
}

Material* ChooseStateMaterial(BaseNode* node, int ghostSide)
{
    const bool seeThrough = (node->m_flags & NODE_SEE_THROUGH) != 0;
    const bool looksFrozen = node->IsNodeFrozen() || ghostSide != 0;
    // A ghost is treated like a frozen node, and its side is looked at before the frozen colours.
    // With NODE_DISPLAY_FLAG19 set both are passed over, leaving the see-through material or null,
    // which sends the caller to SetupNodeDisplayMaterial.
    if (looksFrozen && !(node->m_flags & NODE_DISPLAY_FLAG19)) {
        if (ghostSide < 0)
            return &s_materials[kGhostBeforeMaterial];
        if (ghostSide > 0)
            return &s_materials[kGhostAfterMaterial];
        return &s_materials[seeThrough ? kFrozenSeeThroughMaterial : kFrozenMaterial];
    }
    return seeThrough ? &s_materials[kSeeThroughMaterial] : nullptr;
}

void Node::ResizeDisplayMaterials(int count)
{
    // With an unchanged count the array and its old contents stay, so the caller has to fill each
    // entry again. A changed count discards the contents, and pointers into the old array die with
    // it.
    if (count == displayMaterialCount)
        return;
    delete[] displayMaterials;
    displayMaterials = count > 0 ? new Material[count] : nullptr;
    displayMaterialCount = std::max(count, 0);
}

namespace {

// What one drawing of a node's object needs to know.
struct NodeDrawPass {
    Node* node;
    TimeValue t;
    ViewExp* vpt;
    Viewport* vp;
    GraphicsWindow* gw;
    int flags;
    int ghostSide;
    bool selected;
    bool noBrackets;
    NodeDisplayCallback* callback; // the scene's current one, or null
};

bool IsShaded(GraphicsWindow* gw)
{
    return (gw->getRndMode() & kGWModeKindMask) == kGWModeShaded;
}

void Brackets(const NodeDrawPass& s, const Point3& colour)
{
    DrawSelectionBrackets(s.node, s.t, s.vp, colour);
}

// Steps e and f: sub-object and selection materials or brackets.
void MarkSelection(const NodeDrawPass& s, Object* obj)
{
    Node* node = s.node;
    const bool wire = !IsShaded(s.gw);
    const bool subObject = (node->m_flags & NODE_SUBOBJECT) != 0;
    // A group member whose open bit is clear gets no brackets of its own; once the open bit is set
    // the masked value differs from NODE_GROUP_MEMBER and brackets are allowed again.
    const bool bracketsAllowed =
        !((node->m_flags & (NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN)) == NODE_GROUP_MEMBER) && !s.noBrackets &&
        obj->ShowsSelectionBrackets();
    if (subObject) {
        const Point3 c = SubObjectColour();
        s.gw->setColor(kGWColorLine, c.x, c.y, c.z);
        s.gw->setMaterial(GetNodeDisplayMaterial(kSubObjectMaterial));
    }
    // Selection wins over sub-object: in an unshaded window its material replaces the one just
    // installed, while in a shaded one the sub-object material stays and the brackets are white. A
    // ghost skips this branch.
    if (s.selected && s.ghostSide == 0) {
        if (wire)
            s.gw->setMaterial(GetNodeDisplayMaterial(kSelectedMaterial));
        else if (bracketsAllowed)
            Brackets(s, Point3(kBracketWhite, kBracketWhite, kBracketWhite));
    } else if (subObject) {
        if (wire)
            s.gw->setMaterial(GetNodeDisplayMaterial(kSubObjectMaterial));
        else if (bracketsAllowed)
            Brackets(s, SubObjectColour());
    }
}

// Step 6 once: choose the material and let the object draw itself.
// Answers false for a closed group head, which draws only its brackets.
bool DrawObjectOnce(const NodeDrawPass& s, Object* obj)
{
    Node* node = s.node;
    GraphicsWindow* gw = s.gw;
    InitNodeDisplayColors();
    const bool ghost = s.ghostSide != 0;
    const Point3 white(kBracketWhite, kBracketWhite, kBracketWhite);
    // In an unshaded window, white brackets mark a node that has a transform key at the current
    // time, whether or not it is selected.
    if (!IsShaded(gw) && HasTransformKeyNow(node) && !s.noBrackets && obj->ShowsSelectionBrackets() && !ghost)
        Brackets(s, white);
    // The head bit without the open bit means a closed group. Answering false also makes
    // NodeDisplay leave out the edged drawing and the ghost frame number.
    if ((node->m_flags & (NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN)) == NODE_GROUP_HEAD) {
        if (s.selected && IsShaded(gw) && !s.noBrackets && !ghost)
            Brackets(s, white);
        return false;
    }
    // Stored before the choice, because a multi-material raises the count to the number of its
    // parts.
    node->m_valueE = 1;
    if (Material* state = ChooseStateMaterial(node, s.ghostSide)) {
        if (ghost && GetGhostInWireframe())
            gw->setRndLimits((gw->getRndLimits() & ~kGhostWireClear) | kGWWireframe);
        gw->setMaterial(*state);
        node->m_valueD = state;
    } else {
        int untiled = 0;
        BitArray channels;
        // An xref scene drawn as boxes shows in one colour, without its
        // materials.
        DWORD colour = node->m_wireColour;
        // The override puts the xref root's colour into `colour` and drops the scene material, so
        // SetupNodeDisplayMaterial can only take one of its paths without a material.
        Mtl* mtl = GetXRefOverrideColour(&colour) ? nullptr : node->m_material;
        SetupNodeDisplayMaterial(gw, mtl, s.t, node, colour, &untiled, &channels);
    }
    // Has to follow the choice of material, since it replaces the one installed in the window for
    // selected and sub-object nodes.
    MarkSelection(s, obj);
    // The bit is up only while the object gets its flags and draws; it is cleared before the
    // extensions and the scene callback draw after it.
    node->m_flags |= NODE_OBJECT_CALL;
    HandSelDisplayFlags(node, obj);
    const bool claimed = s.callback && s.callback->ClaimsNodeDisplay(s.t, node);
    // The extension channel objects ride on the object: any of them may
    // draw in its place, and each draws after it.
    bool suppressed = false;
    // The first extension that suppresses the object ends the loop, so later ones are not asked.
    // Nobody is asked when the scene callback has claimed the node.
    for (int i = 0; !claimed && !suppressed && i < obj->NumXTCObjects(); ++i) {
        XTCObject* extension = obj->GetXTCObject(i);
        suppressed = extension && extension->SuppressesObjectDisplay(s.t, node, s.vpt, s.flags);
    }
    if (!claimed && !suppressed)
        obj->Display(s.t, node, s.vpt, s.flags);
    node->m_flags &= ~NODE_OBJECT_CALL;
    // Suppressing the object does not stop this loop, but a claim by the scene callback does.
    for (int i = 0; !claimed && i < obj->NumXTCObjects(); ++i) {
        if (XTCObject* extension = obj->GetXTCObject(i))
            extension->DisplayAfterObject(s.t, node, s.vpt, s.flags, obj);
    }
    // Called even when the callback claimed the node, which gives it the place to draw the node
    // itself.
    if (s.callback)
        s.callback->DisplayNodePart(s.t, s.vpt, s.flags, node, obj);
    return true;
}

void DrawGhostFrameNumber(const NodeDrawPass& s, DWORD limits)
{
    if (!GetGhostFrameNumbersPref() || s.ghostSide == 0)
        return;
    constexpr DWORD kZBufferLimit = 0x20;
    // Adds one limit for the text alone; the limits NodeDisplay read before drawing are put back
    // at the end.
    s.gw->setRndLimits(limits | kZBufferLimit);
    CStr text;
    TimeToString(s.t, text);
    const Point3 c = GetUIColor(kUIColorVPLabel);
    s.gw->setColor(kGWColorText, c.x, c.y, c.z);
    Point3 origin(0.0f, 0.0f, 0.0f);
    s.gw->text(&origin, text.data());
    s.gw->setRndLimits(limits);
}

} // namespace

int Node::NodeDisplay(TimeValue t, ViewExp* vpt, int flags)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    Viewport* vp = ViewportOfViewExp(vpt);
    if (CameraRefUsesNode(vp, this))
        return 0;
    const int ghostSide = GhostSide();
    const bool selected = IsSelectedNode() != FALSE;
    // While a ghost is drawn only selected nodes take part, and the others return before their
    // gizmos, links and trajectory too.
    if (ghostSide != 0 && !selected)
        return 0;
    Scene* scene = GetScene();
    NodeDisplayCallback* callback = scene ? scene->GetNodeDisplayCallback() : nullptr;
    NodeDrawPass s{this, t, vpt, vp, gw, flags, ghostSide, selected, vp && vp->suppressBrackets, callback};
    bool edged = vp && (vp->edgesOnShaded || (vp->edgesOnSelected && selected));
    // Read before any drawing, because DrawObjectOnce may change the limits for a wireframe ghost;
    // the edged drawing and the frame number start from this value.
    const DWORD limits = gw->getRndLimits();
    // Edges over shading take two drawings of the object. The first uses depth offset 0; the
    // second switches to offset 1 and draws with lighting cleared and the edged wire limits set.
    if (edged && IsShaded(gw))
        gw->setDepthOffset(0, 1, kDepthOffsetFactor);
    if (m_flags & NODE_GROUP_HEAD)
        RecalcGroupHeadBox(this);

    Object* obj = m_worldState.obj;
    // A node without an evaluated object, or whose link display replaces it, skips only this
    // block; its gizmos, links, pivot axes, manipulators and trajectory are still drawn.
    if (obj && !(m_flags & NODE_LINK_REPLACES_OBJECT)) {
        bool drawn = DrawObjectOnce(s, obj);
        if (drawn && edged && IsShaded(gw)) {
            gw->setDepthOffset(0, 0, kDepthOffsetFactor);
            gw->setRndLimits((limits & ~kGWLit) | kEdgedWireSet);
            gw->setDepthOffset(1, 1, kDepthOffsetFactor);
            DrawObjectOnce(s, obj);
            if (vp->edgesOnShaded)
                gw->setDepthOffset(1, 0, kDepthOffsetFactor);
            gw->setRndLimits(limits);
        }
        if (drawn)
            DrawGhostFrameNumber(s, limits);
    }
    // The transform controller and its parts draw their gizmos.
    ForEachGizmoController(m_tmControl, 2,
                           [this, t, vpt, flags](Control* control) { control->DisplayGizmo(t, this, vpt, flags); });
    DisplayNodeLinks(this, t, vpt, flags);
    DisplayPivotAxes(this, t, vpt);
    if (m_manipulators.manipulators && m_manipulators.manipulators->Count() > 0)
        ManipulatorsDisplay(this, t, vpt, flags);
    if (m_flags & (NODE_TRAJECTORY_DISPLAY | NODE_TRAJECTORY_MOTION)) {
        EnsureNodeTrajectory(this);
        DrawTrajectory(this, vpt, selected);
    }
    return 0;
}
