/*
 * Exercises function publishing from end to end: a descriptor built from a variable argument list,
 * calls by id or by name, the registry of core interfaces, and the values that carry arguments and
 * results. TestOps supplies the descriptor and records what its DispatchFunction receives. Invoke
 * fills in missing keyword arguments before dispatching, so the recorded fields show what a
 * published function really gets. The later tests cover registration over an object's lifetime and
 * how FPValue converts, copies and owns its contents.
 */
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/RawTable.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const Interface_ID kTestOpsId(0x7E570F01, 0x11);
const int kCloneTypeEnum = 3;
const int kSelMethodEnum = 4;

enum { fnCanImport = 0, fnClone = 13, fnSetSelType = 14, propTrackbar = 17 };

// The default for a point parameter is passed as a pointer to three floats, since an array cannot
// travel by value through a variable argument list.
const float kZero[3] = {0, 0, 0};

// A published interface shaped like the program's script operations.
class TestOps : public FPInterfaceDesc {
  public:
    // clang-format off
    TestOps()
        : FPInterfaceDesc(kTestOpsId, "testOps", 0, nullptr, FP_CORE,
                          fnCanImport, "canImport", 0, TYPE_BOOL, 0, 1,
                              "fileName", 0, TYPE_STRING,
                          fnClone, "cloneNodes", 0, TYPE_bool, 0, 4,
                              "nodes", 0, TYPE_INODE | TYPE_TAB | TYPE_BY_REF, f_inOut, FPP_IN_PARAM,
                              "offset", 0, TYPE_POINT3 | TYPE_BY_VAL, f_keyArgDefault, kZero,
                              "expandHierarchy", 0, TYPE_bool, f_keyArgDefault, false,
                              "cloneType", 0, TYPE_ENUM, kCloneTypeEnum, f_keyArgDefault, 1,
                          fnSetSelType, "setSelectionType", 0, TYPE_BOOL, FP_ACTION, 2,
                              "auto", 0, TYPE_BOOL,
                              "method", 0, TYPE_ENUM, kSelMethodEnum,
                          properties,
                              propTrackbar, -1, "trackbar", 0, TYPE_INTERFACE,
                          enums,
                              kCloneTypeEnum, 3, "copy", 0, "instance", 1, "reference", 2,
                              kSelMethodEnum, 2, "window", 0, "crossing", 1,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override
    {
        // Stored before the switch, so the time is recorded even for an id that is then refused.
        lastTime = t;
        switch (fid) {
        case fnCanImport:
            result.Load(TYPE_BOOL, std::strcmp(FPParamsGetValue(p, 0).AsString(), "a.bmp") == 0);
            return FPS_OK;
        case fnClone:
            lastCloneType = FPParamsGetValue(p, 3).AsInt();
            lastExpand = FPParamsGetValue(p, 2).b;
            result.Load(TYPE_bool, true);
            return FPS_OK;
        case propTrackbar:
            // The cast settles which base class the stored pointer refers to. The test compares
            // against the same cast, and code reading fpi has to use that type too.
            result.Load(TYPE_INTERFACE, static_cast<BaseInterface*>(this));
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    // The starting values differ from what a call with defaults should deliver (time 0, clone type
    // 1, expand false), so a value that was not passed on is noticed.
    TimeValue lastTime = -1;
    int lastCloneType = -1;
    bool lastExpand = true;
};

TEST(FunctionPublishing, DescriptorIsBuiltFromTheArgumentList)
{
    TestOps ops;
    // The count is 3 and not 4 because the trackbar getter is listed under props, although it
    // shares the range of function ids.
    ASSERT_EQ(ops.functions.size(), 3u);
    EXPECT_TRUE(ops.ID == kTestOpsId);
    EXPECT_EQ(ops.internal_name, "testOps");

    FPFunctionDef* clone = ops.GetFnDef("CLONENODES");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->ID, fnClone);
    EXPECT_EQ(clone->result_type, TYPE_bool);
    ASSERT_EQ(clone->params.size(), 4u);
    // Three of the four parameters carry f_keyArgDefault. Only nodes is positional and must come
    // from the caller.
    EXPECT_EQ(clone->keyparam_count, 3);
    EXPECT_EQ(clone->params[0].flags, FPP_IN_PARAM);
    EXPECT_EQ(clone->params[0].type, TYPE_INODE | TYPE_TAB | TYPE_BY_REF);
    EXPECT_EQ(clone->params[1].defaultValue.p3[0], 0.0f);
    EXPECT_EQ(clone->params[2].defaultValue.b, false);
    // A TYPE_ENUM parameter is followed in the list by the id of its enumeration, which is kept
    // here to link it to the table found by GetEnum.
    EXPECT_EQ(clone->params[3].enumID, kCloneTypeEnum);
    EXPECT_EQ(clone->params[3].defaultValue.AsInt(), 1);

    FPFunctionDef* sel = ops.GetFnDef(fnSetSelType);
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->flags, FP_ACTION);
    EXPECT_EQ(sel->params[1].enumID, kSelMethodEnum);
    EXPECT_EQ(sel->keyparam_count, 0);

    ASSERT_EQ(ops.props.size(), 1u);
    EXPECT_EQ(ops.props[0].getter_ID, propTrackbar);
    // A setter id of -1 marks a property that can only be read.
    EXPECT_EQ(ops.props[0].setter_ID, -1);
    EXPECT_EQ(ops.props[0].prop_type, TYPE_INTERFACE);

    ASSERT_EQ(ops.enumerations.size(), 2u);
    FPEnum* cloneType = ops.GetEnum(kCloneTypeEnum);
    ASSERT_NE(cloneType, nullptr);
    ASSERT_EQ(cloneType->enumeration.size(), 3u);
    EXPECT_EQ(cloneType->enumeration[2].first, "reference");
    EXPECT_EQ(cloneType->enumeration[2].second, 2);
    EXPECT_EQ(ops.GetEnum(kSelMethodEnum)->enumeration[1].first, "crossing");
}

TEST(FunctionPublishing, DispatchByIdAndNameWithKeywordDefaults)
{
    TestOps ops;
    FPParams params;
    FPValue file;
    file.Load(TYPE_STRING, "a.bmp");
    params.Add(file);
    FPValue result;
    EXPECT_EQ(ops.Invoke(fnCanImport, 160, result, &params), FPS_OK);
    EXPECT_EQ(result.AsInt(), 1);
    EXPECT_EQ(ops.lastTime, 160);

    FPParams nodes;
    FPValue table;
    table.Load(TYPE_INODE | TYPE_TAB | TYPE_BY_REF, nullptr);
    nodes.Add(table);
    // Only nodes is supplied, so Invoke has to add the values at indexes 1 to 3. DispatchFunction
    // reads index 2 and index 3 without checking how many arguments came in.
    EXPECT_EQ(ops.Invoke(ops.FindFn("cloneNodes"), result, &nodes), FPS_OK);
    EXPECT_EQ(ops.lastCloneType, 1); // keyword parameters took their defaults
    EXPECT_FALSE(ops.lastExpand);
    // The Invoke overload without a time passes 0, which replaces the 160 left by the earlier
    // call.
    EXPECT_EQ(ops.lastTime, 0);

    EXPECT_EQ(ops.Invoke(99, result, &params), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(ops.FindFn("noSuchFunction"), FP_NO_FUNCTION);
    EXPECT_EQ(ops.Invoke(propTrackbar, result, nullptr), FPS_OK);
    EXPECT_EQ(result.fpi, static_cast<BaseInterface*>(&ops));

    // The scripting engine calls position 11 directly.
    EXPECT_EQ((orvane::CallRaw<int, BaseInterface, FunctionID, TimeValue, FPValue*, FPParams*>(
                  static_cast<BaseInterface*>(&ops), 11, 98, 0, &result, &params)),
              FPS_NO_SUCH_FUNCTION);
}

TEST(FunctionPublishing, CoreInterfacesRegisterThemselves)
{
    // Other interfaces may be registered already, so counts are compared with this starting value
    // and not with fixed numbers.
    int before = NumCOREInterfaces();
    {
        TestOps ops;
        EXPECT_EQ(GetCOREInterface(kTestOpsId), &ops);
        EXPECT_EQ(FindCOREInterfaceByName("TESTOPS"), &ops);
        EXPECT_EQ(NumCOREInterfaces(), before + 1);
        // New interfaces are appended, so the latest one is at the last index.
        EXPECT_EQ(GetCOREInterfaceAt(NumCOREInterfaces() - 1), &ops);
        TestOps second; // same id: refused, the first stays
        EXPECT_EQ(GetCOREInterface(kTestOpsId), &ops);
        EXPECT_EQ(ops.GetInterface(FPINTERFACEDESC_ID), &ops);
        EXPECT_EQ(ops.GetInterface(Interface_ID(5, 5)), nullptr);
    }
    EXPECT_EQ(GetCOREInterface(kTestOpsId), nullptr);
    // The count is back to where it started after both objects are gone, so the refused second one
    // did not disturb it either.
    EXPECT_EQ(NumCOREInterfaces(), before);
    EXPECT_EQ(GetCOREInterfaceAt(-1), nullptr);
}

TEST(FunctionPublishing, ValuesConvertByTypeCode)
{
    struct Case {
        ParamType2 type;
        int asInt;
        float asFloat;
    };
    const Case numbers[] = {
        {TYPE_INT, 7, 7.0f},   {TYPE_BOOL, 1, 1.0f}, {TYPE_TIMEVALUE, 4800, 4800.0f},
        {TYPE_INDEX, 2, 2.0f}, {TYPE_ENUM, 3, 3.0f}, {TYPE_DWORD, 9, 9.0f},
    };
    for (const Case& c : numbers) {
        FPValue v;
        // The integer goes through the variable argument list for each type in the table, and the
        // type code alone decides how it is stored and read back.
        LoadFPValueVarArgs(v, c.type, c.asInt);
        EXPECT_EQ(v.AsInt(), c.asInt) << c.type;
        EXPECT_EQ(v.AsFloat(), c.asFloat) << c.type;
        // A number gives null when asked for a pointer, so it cannot be mistaken for an address.
        EXPECT_EQ(v.AsPointer(), nullptr) << c.type;
    }
    FPValue f;
    f.Load(TYPE_FLOAT, 2.5);
    EXPECT_EQ(f.AsFloat(), 2.5f);
    // Reading a float as an integer drops the fraction: 2.5 becomes 2.
    EXPECT_EQ(f.AsInt(), 2);
    FPValue b8;
    b8.Load(TYPE_bool, true);
    EXPECT_EQ(b8.AsInt(), 1);

    int anything = 0;
    for (ParamType2 t : {TYPE_INODE, TYPE_REFTARG, TYPE_MTL, TYPE_INTERFACE, TYPE_VALUE, TYPE_INODE | TYPE_TAB}) {
        FPValue v;
        v.Load(t, &anything);
        EXPECT_EQ(v.AsPointer(), &anything) << t;
        // The reverse holds for pointer types: AsInt gives 0 and not part of the address.
        EXPECT_EQ(v.AsInt(), 0) << t;
    }

    // By-value texts and points are copies owned by the value.
    char text[] = "box01";
    float point[3] = {1, 2, 3};
    FPValue name, p3;
    name.Load(TYPE_TSTR_BV, text);
    p3.Load(TYPE_POINT3 | TYPE_BY_VAL, point);
    // The sources are changed after loading. A value that only pointed at them would now read
    // "Xox01" and 9.
    text[0] = 'X';
    point[0] = 9;
    FPValue copy = name;
    // Loading a number makes name give up its text. The copy must still read "box01", so copying
    // has to duplicate the string and not share it.
    name.Load(TYPE_INT, 1);
    EXPECT_STREQ(copy.AsString(), "box01");
    EXPECT_EQ(p3.p3[0], 1.0f);
    FPValue pointCopy(p3);
    // The copied point has its own array. With a shared one, the two values would both own the
    // same memory.
    EXPECT_NE(pointCopy.p3, p3.p3);
    EXPECT_EQ(pointCopy.p3[2], 3.0f);

    FPValue unset;
    EXPECT_TRUE(unset.IsUnset());
    // A null parameter list is accepted and gives an unset value, so a dispatch function can read
    // an argument without testing the pointer first.
    EXPECT_TRUE(FPParamsGetValue(nullptr, 0).IsUnset()); // a missing parameter: neutral value
}

} // namespace
