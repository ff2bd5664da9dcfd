// Scripts calling an interface published in the scene core's registry: the
// descriptor and its dispatch live in this test program, the registry in
// the scene core's DLL, the caller in the engine's DLL.
#include "QuentaTestSupport.h"

#include <quenta/KivException.h>
#include <quenta/KivScriptPrefs.h>

#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/RawTable.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

const Interface_ID kTestPanelId(0x51A70001, 0x2B);
const int kPickModeEnum = 5;
const float kOrigin[3] = {0, 0, 0};

enum {
    fnSetVisible = 0,
    fnIsVisible = 1,
    fnPick = 2,
    fnFail = 3,
    fnAskName = 4,
    fnScale = 5,
    propGetThreshold = 10,
    propSetThreshold = 11,
    propGetVersion = 12,
    propGetSelf = 13,
};

class TestPanel : public FPInterfaceDesc {
  public:
    // clang-format off
    TestPanel()
        : FPInterfaceDesc(kTestPanelId, "testPanel", 0, nullptr, FP_CORE,
                          fnSetVisible, "setVisible", 0, TYPE_VOID, 0, 1,
                              "visible", 0, TYPE_BOOL,
                          fnIsVisible, "isVisible", 0, TYPE_BOOL, 0, 0,
                          fnPick, "pickItem", 0, TYPE_INDEX, 0, 2,
                              "index", 0, TYPE_INDEX,
                              "mode", 0, TYPE_ENUM, kPickModeEnum, f_keyArgDefault, 0,
                          fnFail, "failWith", 0, TYPE_VOID, 0, 1,
                              "message", 0, TYPE_STRING,
                          fnAskName, "askName", 0, TYPE_STRING, 0, 0,
                          fnScale, "scaleBy", 0, TYPE_FLOAT, 0, 2,
                              "factor", 0, TYPE_FLOAT,
                              "offset", 0, TYPE_POINT3 | TYPE_BY_VAL, f_keyArgDefault, kOrigin,
                          properties,
                              propGetThreshold, propSetThreshold, "threshold", 0, TYPE_INT,
                              propGetVersion, -1, "version", 0, TYPE_INT,
                              propGetSelf, -1, "self", 0, TYPE_INTERFACE,
                          enums,
                              kPickModeEnum, 2, "window", 0, "crossing", 1,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case fnSetVisible:
            visible = FPParamsGetValue(p, 0).AsInt() != 0;
            return FPS_OK;
        case fnIsVisible:
            result.Load(TYPE_BOOL, visible ? 1 : 0);
            return FPS_OK;
        case fnPick:
            lastIndex = FPParamsGetValue(p, 0).AsInt();
            lastMode = FPParamsGetValue(p, 1).AsInt();
            result.Load(TYPE_INDEX, lastIndex);
            return FPS_OK;
        case fnFail:
            throw KivException(FPParamsGetValue(p, 0).AsString(), 0);
        case fnAskName:
            return FPS_OK; // cancelled: the result is never loaded
        case fnScale: {
            const float* off = FPParamsGetValue(p, 1).p3;
            lastOffset[0] = off[0];
            lastOffset[1] = off[1];
            lastOffset[2] = off[2];
            result.Load(TYPE_FLOAT, double(FPParamsGetValue(p, 0).AsFloat() * 2.0f));
            return FPS_OK;
        }
        case propGetThreshold:
            result.Load(TYPE_INT, threshold);
            return FPS_OK;
        case propSetThreshold:
            threshold = FPParamsGetValue(p, 0).AsInt();
            return FPS_OK;
        case propGetVersion:
            result.Load(TYPE_INT, 3);
            return FPS_OK;
        case propGetSelf:
            result.Load(TYPE_INTERFACE, static_cast<BaseInterface*>(this));
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    bool visible = true;
    int lastIndex = -1;
    int lastMode = -1;
    float lastOffset[3] = {-1, -1, -1};
    int threshold = 30;
};

TestPanel s_panel;

struct ScriptCase {
    const char* script;
    int status;
    const char* text; // printed output, or the error
};

TEST(QuentaPublished, FunctionsAndPropertiesAreCalledWithTheirDeclaredTypes)
{
    const ScriptCase cases[] = {
        {"testPanel.setVisible(false)\nprint(TESTPANEL.isVisible())", 0, "false\n"},
        {"print(testPanel.pickItem(3, mode:#Crossing))", 0, "3\n"},
        {"print(testPanel.scaleBy(1.5, offset:[1, 2, 3]))", 0, "3.0\n"},
        {"print(testPanel.askName())", 0, "undefined\n"},
        {"testPanel.threshold = 60\nprint testPanel.threshold", 0, "60\n"},
        {"testPanel.threshold += 5\nprint(testPanel.threshold)", 0, "65\n"},
        {"print testPanel.version", 0, "3\n"},
        {"print(testPanel.self.self.threshold)", 0, "65\n"},
        {"testPanel.version = 4", 1, "read-only property: version"},
        {"testPanel.pickItem(0)", 1, "pickItem: cannot convert argument 1"},
        {"testPanel.pickItem(1, mode:#diagonal)", 1, "pickItem: cannot convert keyword argument mode"},
        {"testPanel.pickItem(1, 2)", 1, "pickItem: too many arguments"},
        {"testPanel.pickItem(1, style:1)", 1, "pickItem: unknown keyword argument style"},
        {"testPanel.setVisible(1)", 1, "setVisible: cannot convert argument 1"},
        {"testPanel.noSuch()", 1, "no such function: testPanel.noSuch"},
        {"testPanel.failWith(\"no object was found\")", 1, "no object was found"},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
    }
    EXPECT_FALSE(s_panel.visible);
    EXPECT_EQ(65, s_panel.threshold);
    EXPECT_EQ(1.0f, s_panel.lastOffset[0]);
    EXPECT_EQ(3.0f, s_panel.lastOffset[2]);
}

TEST(QuentaPublished, IndicesAreOneBasedInScriptsAndKeywordsTakeTheirDefaults)
{
    ASSERT_EQ(0, RunQuenta("testPanel.pickItem(1)").status);
    EXPECT_EQ(0, s_panel.lastIndex);
    EXPECT_EQ(0, s_panel.lastMode);
    ASSERT_EQ(0, RunQuenta("testPanel.pickItem(2, mode:1)").status);
    EXPECT_EQ(1, s_panel.lastIndex);
    EXPECT_EQ(1, s_panel.lastMode);
    ASSERT_EQ(0, RunQuenta("testPanel.scaleBy(2)").status);
    EXPECT_EQ(0.0f, s_panel.lastOffset[1]);
}

// The program's preference record, as the engine reads it in place.
class ProgramPrefs : public KivScriptPrefs {
  public:
    int Load() override { return 17; }
    void Save() override { ++saves; }
    int saves = 0;
};

TEST(QuentaPublished, PreferenceRecordKeepsItsFixedLayout)
{
    ProgramPrefs prefs;
    const char* base = reinterpret_cast<const char*>(&prefs);
    auto at = [base](const void* field) { return size_t(static_cast<const char*>(field) - base); };
    const size_t p = sizeof(void*);
    const size_t font = (p + 5 * sizeof(int) + p - 1) / p * p; // after the operation table and five ints
    const struct {
        const void* field;
        size_t offset;
    } fields[] = {
        {&prefs.autoStart, p},
        {&prefs.loadControllerScripts, p + 16},
        {&prefs.font, font},
        {&prefs.fontSize, font + p},
        {&prefs.openListener, font + p + 4},
        {&prefs.initialHeapSize, font + p + 8},
        {&prefs.enableMacroRecorder, font + p + 12},
        {&prefs.absoluteTransforms, font + p + 36},
        {&prefs.explicitCoordinates, font + p + 40},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(f.offset, at(f.field));
    }
    EXPECT_EQ(sizeof(void*), sizeof(CStr));
    // The operation table: load first, save second.
    EXPECT_EQ(17, (orvane::CallRaw<int, KivScriptPrefs>(&prefs, 0)));
    orvane::CallRaw<void, KivScriptPrefs>(&prefs, 1);
    EXPECT_EQ(1, prefs.saves);
    EXPECT_STREQ("Courier New", prefs.font.data());
    EXPECT_EQ(7.5f, prefs.initialHeapSize);
}

} // namespace
