// Plug-ins call the application interfaces by position: these tests reach
// named positions through the raw table.
#include <orvane/IAppInternal.h>
#include <orvane/Interface.h>
#include <orvane/RawTable.h>

#include <gtest/gtest.h>

using orvane::CallRaw;

namespace {

class AppInterface : public Interface {
  public:
    // The bitmap records belong to the bitmap library; never called here.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    HFONT GetMainFont() override { return reinterpret_cast<HFONT>(29); }
    TimeValue GetTime() override { return 179; }
    LogSys* GetLogObject() override { return reinterpret_cast<LogSys*>(443); }
    BOOL CloneNodes(INodeTab&, const Point3&, BOOL, int cloneType, INodeTab&, INodeTab&) override
    {
        return cloneType == 538;
    }
    int ConvertNode(INode*, int arg) override { return arg + 1; }
    // A function declared after the interface takes the first free position.
    virtual int NextFree() { return 542; }

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

TEST(InterfaceOrder, NamedPositionsReachTheirOperations)
{
    AppInterface ip;
    Interface* p = &ip;
    EXPECT_EQ((CallRaw<HFONT, Interface>(p, 29)), reinterpret_cast<HFONT>(29));
    EXPECT_EQ((CallRaw<TimeValue, Interface>(p, 179)), 179);
    EXPECT_EQ((CallRaw<LogSys*, Interface>(p, 443)), reinterpret_cast<LogSys*>(443));
    EXPECT_EQ((CallRaw<BOOL, Interface, void*, void*, BOOL, int, void*, void*>(p, 538, nullptr, nullptr, FALSE, 538,
                                                                               nullptr, nullptr)),
              TRUE);
    EXPECT_EQ((CallRaw<int, Interface, INode*, int>(p, 541, nullptr, 40)), 41);
    EXPECT_TRUE(p->GetTransformAxis(nullptr, 0, nullptr).IsIdentity());
    EXPECT_EQ((CallRaw<int, Interface>(p, 542)), 542); // 29 + 513 positions, nothing more
    // Placeholders keep their place and their trivial answers.
    EXPECT_EQ((CallRaw<int, Interface>(p, 506)), 0);
    EXPECT_EQ((CallRaw<BOOL, Interface>(p, 517)), FALSE);
    // The function-publishing base: 1 answers the object itself for (0,4).
    EXPECT_EQ((CallRaw<BaseInterface*, Interface, Interface_ID>(p, 1, FPINTERFACEDESC_ID)),
              static_cast<BaseInterface*>(p));
}

class AppInternal : public IAppInternal {
  public:
    BOOL OpenTrackViewByName(const char* name) override { return name[0] == 'T'; }
    KivScriptPrefs* GetScriptPrefs() override { return reinterpret_cast<KivScriptPrefs*>(34); }
    void PlayWithMode(int mode) override { played = mode; }
    virtual int NextFree() { return 127; }
    int played = -1;
};

TEST(InterfaceOrder, AppInternalPositions)
{
    AppInternal ai;
    IAppInternal* p = &ai;
    EXPECT_EQ((CallRaw<BOOL, IAppInternal, const char*>(p, 4, "Track View 1")), TRUE);
    EXPECT_EQ((CallRaw<KivScriptPrefs*, IAppInternal>(p, 34)), reinterpret_cast<KivScriptPrefs*>(34));
    CallRaw<void, IAppInternal, int>(p, 126, 3);
    EXPECT_EQ(ai.played, 3);
    EXPECT_EQ((CallRaw<int, IAppInternal>(p, 127)), 127);
}

} // namespace
