// The viewport's life, its slot operations, its border and its view type
// names.  The projection and the mapping are in ViewportProjection.cpp.
#include <services/Viewport.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/controls/ColorMan.h>
#include <revoka/UndoManager.h>

namespace {

// The constructor post-increments this, so the first viewport gets 0 and deleting a viewport does
// not free its number for reuse.
int s_nextSerial = 0;

// Border colours: system colours of the colour manager, the graphics
// library's animate colour, and the fixed set-key colour.
constexpr int kBorderSysColor = 27;
constexpr int kActiveBorderSysColor = 28;
constexpr int kAnimateUIColor = 12;
// A COLORREF is laid out 0x00bbggrr, so this is red 0x3B, green 0x85, blue 0x3F.
constexpr COLORREF kSetKeyBorderColor = 0x3F853B;

// View type names by resource string id.
constexpr int kNameCameraNone = 20028;
constexpr int kNameSpotNone = 20305;
constexpr int kNameShape = 40051;
constexpr int kNameOther = 20027;
constexpr int kNameGridOther = 20860;
// Indexed directly by ViewType, kViewLeft (0) to kViewPerspective (7), so the order must follow
// the enum and not the ids.
constexpr int kFixedViewNames[] = {20067, 20068, 20065, 20066, 20069, 20064, 20074, 20073};
constexpr int kGridPlaneNames[] = {20849, 20857, 20858, 20855, 20856, 20859};

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

const char* NodeNameOr(INode* node, int fallbackId)
{
    return node ? node->GetNodeName() : ResString(fallbackId);
}

// The two frames one and two pixels outside the viewport.
void DrawBorderFrames(HDC dc, const Viewport& vp, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Rectangle fills with the selected brush; the null brush keeps it from painting over the
    // viewport's picture.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom coordinates, which makes the frames symmetric.
    // With x 0 and width 10, the first pass spans -1 to 11 and draws columns -1 and 10, each one
    // pixel outside columns 0 to 9.
    for (int out = 1; out <= 2; ++out)
        Rectangle(dc, vp.x - out, vp.y - out, vp.x + vp.width + out, vp.y + vp.height + out);
    // The old objects go back first, because GDI must not be asked to delete a pen that is still
    // selected into a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace

Viewport::Viewport() : serial(s_nextSerial++)
{
    // Mask 0x80 allows only level 7, so an inactive viewport falls from any level straight to the
    // box display. Mask 0x20 allows level 5: levels 0 to 4 fall to 5, while 5, 6 and 7 keep their
    // own.
    SetDegradeLevels(0, kDegradeMaskInactive);
    SetDegradeLevels(1, kDegradeMaskActive);
    ResetDegradeTimes();
    // The holders receive this while the constructor is still running: the in-class field defaults
    // are already set, but the pointers assigned further down are still null.
    cameraRef = new CameraRef(this);
    spotRef = new SpotRef(this);
    gridViewRef = new GridViewRef(this);
    shapeViewRef = new ShapeViewRef(this);
    viewUndo = new UndoManager();
    background = new ViewportBackground();
}

Viewport::~Viewport()
{
    // The graphics window is the panel's to delete: it replaces it through
    // SetViewportGraphicsWindow and deletes the last one itself.
    delete cameraRef;
    delete spotRef;
    delete gridViewRef;
    delete shapeViewRef;
    delete viewUndo;
    delete background;
    // Released with free, so whoever fills these buffers must use the malloc family. Both start as
    // null, which free accepts.
    free(frameColorBuffer);
    free(frameDepthBuffer);
}

void Viewport::SetViewportGraphicsWindow(GraphicsWindow* window)
{
    // Handing in the window already held keeps it alive; only a different one, or null, deletes
    // it.
    if (gw && gw != window)
        gw->DeleteThis();
    gw = window;
    // Must follow the assignment to gw, since this is what loads the current camera matrix into
    // the new window.
    UpdateViewportProjection();
    ::UpdateViewportBackground(this, ::GetBkgFrameAtTime(this, CmdGetTime()));
    ResetDegradeTimes();
}

void Viewport::SetViewportPosition(int xIn, int yIn, int widthIn, int heightIn)
{
    x = xIn;
    y = yIn;
    // The minimum also keeps the divisions by width and height, here and in the mapping functions,
    // away from zero.
    width = widthIn < kViewportMinSize ? kViewportMinSize : widthIn;
    height = heightIn < kViewportMinSize ? kViewportMinSize : heightIn;
    // The window gets the rectangle as asked: a tiny panel may give it less
    // than the record keeps.
    if (gw)
        gw->setPos(xIn, yIn, widthIn, heightIn);
    // The meaning of projWords depends on the projection, and the matrix built below reads it, so
    // it is refreshed first. A 640 x 480 perspective view stores the aspect 1.333; an orthographic
    // one stores 640 and 480.
    if (perspective) {
        projWords[1] = static_cast<float>(width) / static_cast<float>(height);
    } else {
        projWords[0] = static_cast<float>(width);
        projWords[1] = static_cast<float>(height);
    }
    UpdateViewportProjection();
    ViewChanged();
    ::MarkBackgroundDirty(this);
    ::UpdateViewportBackground(this, ::GetBkgFrameAtTime(this, CmdGetTime()));
    ResetDegradeTimes();
}

void Viewport::ShowViewport()
{
    if (gw)
        ShowWindow(gw->getHWnd(), SW_SHOW);
}

void Viewport::HideViewport()
{
    if (gw)
        ShowWindow(gw->getHWnd(), SW_HIDE);
}

BOOL Viewport::IsViewportVisible()
{
    return gw && IsWindowVisible(gw->getHWnd());
}

int Viewport::GetViewportPanelIndex()
{
    if (!gw)
        return -1;
    return ::FindViewportIndex(gw->getHWnd());
}

void Viewport::SetViewportActive(int on)
{
    // Also selects the fallback table that NextDegradeLevel reads.
    active = on;
    if (on)
        UpdateGridSpacingField();
}

void Viewport::UpdateViewportLabel()
{
    const int slot = GetViewportPanelIndex();
    if (slot >= 0)
        ::SetViewportLabel(slot, GetViewTypeName(this, viewType, -1));
}

void Viewport::DrawViewportBorder(HDC dc)
{
    DrawBorderFrames(dc, *this, GetColorManager()->GetSysColor(kBorderSysColor));
}

void Viewport::DrawViewportBorderAt(HDC dc, int animate)
{
    COLORREF colour;
    if (GetModeServices().GetSetKeyMode())
        colour = kSetKeyBorderColor;
    else if (animate)
        colour = UIColorToRGB(GetUIColor(kAnimateUIColor));
    else
        colour = GetColorManager()->GetSysColor(kActiveBorderSysColor);
    DrawBorderFrames(dc, *this, colour);
}

const char* Viewport::GetViewTypeName(Viewport* vp, int type, int subType)
{
    if (type >= kViewLeft && type <= kViewPerspective)
        return ResString(kFixedViewNames[type]);
    switch (type) {
    case kViewCamera:
        return NodeNameOr(vp ? vp->viewNode : nullptr, kNameCameraNone);
    case kViewSpot:
        return NodeNameOr(vp ? vp->viewNode : nullptr, kNameSpotNone);
    case kViewShape:
        return ResString(kNameShape);
    case kViewGrid: {
        if (vp) {
            // With a viewport given, its own sub-type replaces the argument, and a viewport that
            // is not a grid view gets the general grid name. The default sub-type -1 fails the
            // range test below and ends at the same name.
            if (vp->viewType != kViewGrid)
                return ResString(kNameGridOther);
            subType = vp->viewSubType;
        }
        const int count = static_cast<int>(sizeof(kGridPlaneNames) / sizeof(kGridPlaneNames[0]));
        return ResString(subType >= 0 && subType < count ? kGridPlaneNames[subType] : kNameGridOther);
    }
    default:
        return ResString(kNameOther);
    }
}

void Viewport::SetDegradeLevels(int state, int mask)
{
    if (state < 0 || state >= kDegradeStateCount || mask < 0 || mask > 0xFF) {
        DbgAssert(!"degradation state or level mask out of range");
        return;
    }
    // A zero mask is recorded, but the fallback table stays as it was.
    degradeEnabled[state] = mask;
    if (mask == 0)
        return;
    int* table = fallback[state];
    for (int i = 0; i < kDisplayLevelCount; ++i)
        table[i] = i;
    // Each allowed level takes the levels from the previous allowed one
    // (or 0) up to itself; levels from the highest allowed one on keep
    // their own.
    int from = 0;
    for (int level = 0; level < kDisplayLevelCount; ++level) {
        if (!(mask & (1 << level)))
            continue;
        // Starting at the previous allowed level overwrites that level's own entry too, which
        // chains the steps. Mask 0x24 (levels 2 and 5) gives 2, 2, 5, 5, 5, 5, 6, 7, so level 0
        // falls to 2, and 2 falls to 5.
        for (int i = from; i < level; ++i)
            table[i] = level;
        from = level;
    }
}

int Viewport::NextDegradeLevel(int level) const
{
    if (level < 0 || level >= kDisplayLevelCount) {
        DbgAssert(!"display level out of range");
        return kDisplayLevelBox;
    }
    // An entry equal to its own index means there is no further step down from that level.
    return fallback[active ? 1 : 0][level];
}

void Viewport::ResetDegradeTimes()
{
    for (long& t : redrawTimes)
        t = 0;
}
