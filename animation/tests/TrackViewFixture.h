// The track view tests' host window, fixture (a world node with one child,
// open in every view) and small tracks.
#pragma once

#include <animation/AnimationSubsystem.h>
#include <animation/intern/TrackViewLayout.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/Node.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/TreeEntries.h>
#include <orvane/services/TrackView.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The time axis's origin while its scroll bar is at 0: the pixel of time 0.
constexpr int kFirstTimeOrigin = -7;

// A plain top-level window that records the activation messages views send.
class HostWindow {
  public:
    HostWindow()
    {
        static const bool registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "TrackViewTestHost";
            return RegisterClassA(&wc) != 0;
        }();
        (void)registered;
        window = CreateWindowExA(0, "TrackViewTestHost", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~HostWindow() { DestroyWindow(window); }
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrA(w, GWLP_USERDATA));
        if (self && msg == kTrackViewActivatedMessage)
            self->activations.push_back(static_cast<int>(wp));
        return DefWindowProcA(w, msg, wp, lp);
    }
    HWND window = nullptr;
    std::vector<int> activations;
};

class TrackViewWindowTest : public testing::Test {
  protected:
    void SetUp() override
    {
        InstallAnimationSubsystem();
        ResetTrackViewLayoutTable();
        world = NewNode("world");
        a = NewNode("a");
        world->LinkChild(a);
        OpenTreeEntry(world, 0, 0xFFFF);
    }
    void TearDown() override
    {
        handles.clear();
        DestroyAllTrackViewPopUps();
        ResetTrackViewLayoutTable();
        a->DeleteThis();
        world->DeleteThis();
        ShutdownAnimationSubsystem();
    }
    Node* NewNode(const char* name)
    {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        node->SetNodeNameRaw(name);
        return node;
    }
    ITrackView* Embed(DWORD flags = 0, int layout = -2)
    {
        ITrackView* view = CreateEmbeddedTrackViewHandle(world, host.window, flags, 7, layout);
        if (view)
            handles.emplace_back(view);
        return view;
    }

    // An embedded view on `root`, its tracks open, that shows every kind of
    // track (and the filter bits `moreFilter0`).
    TVWindow* ShowAllOf(ReferenceTarget* root, DWORD moreFilter0 = 0)
    {
        OpenTreeEntry(root, 1, 0xFFFF);
        ITrackView* handle = CreateEmbeddedTrackViewHandle(root, host.window, 0, 7, -2);
        if (!handle)
            return nullptr;
        handles.emplace_back(handle);
        TVWindow* tv = TrackViewFromWindow(handle->GetHWnd());
        tv->filter[0] = 0x01F7FFF8 | moreFilter0;
        tv->filter[1] = 0x0000FFC0 & ~TVF_VISIBLE_OBJECTS;
        tv->GetTrackList().RebuildTrackList();
        return tv;
    }
    // Selects the rows of these tracks alone.
    static void SelectRows(TVWindow* tv, std::initializer_list<Animatable*> tracks)
    {
        TrackList& list = tv->GetTrackList();
        list.DeselectAllTracks();
        for (Animatable* track : tracks) {
            const int row = list.FindTrackRow(track, 0);
            ASSERT_GE(row, 0);
            list.SelectTrackRow(row);
        }
    }

    HostWindow host;
    Node *world, *a;
    std::vector<std::unique_ptr<ITrackView>> handles;
};

// A track whose range and keys the test sets.
class RangedTrack : public ReferenceTarget {
  public:
    RangedTrack(Interval range, std::vector<TimeValue> keys) : m_range(range), m_keys(std::move(keys)) {}
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    Interval GetTimeRange(DWORD) override { return m_range; }
    int NumKeys() override { return static_cast<int>(m_keys.size()); }
    TimeValue GetKeyTime(int i) override { return m_keys[static_cast<size_t>(i)]; }

  private:
    Interval m_range;
    std::vector<TimeValue> m_keys;
};

// Holds its tracks as sub-animatables.
class TrackHolder : public ReferenceTarget {
  public:
    explicit TrackHolder(std::vector<Animatable*> subs) : m_subs(std::move(subs)) {}
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumSubs() override { return static_cast<int>(m_subs.size()); }
    Animatable* SubAnim(int i) override { return m_subs[static_cast<size_t>(i)]; }

  private:
    std::vector<Animatable*> m_subs;
};

// A core interface whose class directory the test fills; the test installs
// it with SetCOREInterface.
class ClassDirCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    DllDir* GetDllDir() override { return &dir; }
    DllDir dir;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// Finds the test's nodes by name, as scripts name them.
class ScriptNodesCore : public ClassDirCore {
  public:
    INode* GetINodeByName(const char* name) override
    {
        for (INode* node : nodes) {
            if (name && std::string(node->GetNodeName()) == name)
                return node;
        }
        return nullptr;
    }
    std::vector<INode*> nodes;
};

// The core interface while it lives.
class CoreInterfaceSwap {
  public:
    explicit CoreInterfaceSwap(Interface* core) : m_previous(GetCOREInterface()) { SetCOREInterface(core); }
    ~CoreInterfaceSwap() { SetCOREInterface(m_previous); }
    CoreInterfaceSwap(const CoreInterfaceSwap&) = delete;
    CoreInterfaceSwap& operator=(const CoreInterfaceSwap&) = delete;

  private:
    Interface* m_previous;
};
