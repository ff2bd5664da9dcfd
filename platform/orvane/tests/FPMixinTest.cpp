/*
 * Checks how published interfaces behave around their dispatch function: validation of property
 * values, mixin interfaces tied to a class, and descriptors filled in by code. An Invoke call
 * passes through the base class, which runs a property's validator before a setter reaches
 * DispatchFunction. Mixin objects answer interface queries through the descriptor they return, and
 * that descriptor is listed under its class descriptor. Descriptors enter lookup tables when they
 * are given an id and leave them on destruction, so the tests rely on object lifetimes and on the
 * order of the globals.
 */
#include <orvane/ClassDesc.h>
#include <orvane/FunctionPublishing.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const Interface_ID kRadiosityId(0x7E570F02, 0x21);
const Interface_ID kMixinId(0x7E570F03, 0x31);
const Interface_ID kCodeBuiltId(0x7E570F04, 0x41);
enum { fnShow = 0, propGet = 3, propSet = 4, fnPing = 7 };
const SClass_ID kWanted = 0x1170;

// Accepts none (0) or the wanted superclass, as a published property of
// the render environment does.
class SuperclassValidator : public FPValidator {
  public:
    bool Validate(FPInterface*, FunctionID, int, FPValue& val, CStr& msg) override
    {
        // Counted before the decision, so accepted and refused values both show up. The getter
        // check below depends on that.
        ++calls;
        if (val.AsInt() == 0 || val.AsInt() == static_cast<int>(kWanted))
            return true;
        // This text reaches the caller as the message of the KivException that Invoke throws.
        msg = "Not a radiosity plug-in";
        return false;
    }
    int calls = 0;
};

// The descriptor keeps a pointer to this object, so it needs to outlive each RadiosityOps. Static
// storage ensures that.
SuperclassValidator g_validator;

// The constructor's argument list is read by position up to p_end, so a count has to match what
// follows it. Enumeration 1, for example, announces 2 entries and then gives two name and value
// pairs, "off" 0 and "on" 1.
class RadiosityOps : public FPInterfaceDesc {
  public:
    // clang-format off
    RadiosityOps()
        : FPInterfaceDesc(kRadiosityId, "testRadiosity", 0, nullptr, 0,
                          fnShow, "showPanel", 0, TYPE_VOID, 0, 0,
                          properties,
                              propGet, propSet, "radiosity", 0, TYPE_INT, f_validator, &g_validator,
                          enums,
                              1, 2, "off", 0, "on", 1,
                          p_end)
    {
    }
    // clang-format on
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        if (fid == propSet) {
            value = FPParamsGetValue(p, 0).AsInt();
            return FPS_OK;
        }
        if (fid == propGet) {
            result.Load(TYPE_INT, value);
            return FPS_OK;
        }
        // showPanel succeeds without doing anything, and an id outside the three handled here is
        // reported as unknown.
        return fid == fnShow ? FPS_OK : FPS_NO_SUCH_FUNCTION;
    }
    int value = 0;
};

FPParams OneInt(int v)
{
    FPParams p;
    FPValue x;
    x.Load(TYPE_INT, v);
    p.Add(x);
    return p;
}

TEST(FPProperties, AValidatorRefusesWithItsMessageAndTheSetterIsNotCalled)
{
    RadiosityOps ops;
    FPParams good = OneInt(static_cast<int>(kWanted));
    FPParams bad = OneInt(0x1180);
    FPValue result;
    EXPECT_EQ(ops.Invoke(propSet, 0, result, &good), FPS_OK);
    EXPECT_EQ(ops.value, static_cast<int>(kWanted));
    try {
        // A refusal arrives as an exception and not as a return code, so the next line runs only
        // if the bad value got through.
        ops.Invoke(propSet, 0, result, &bad);
        ADD_FAILURE() << "no refusal";
    } catch (const KivException& e) {
        EXPECT_STREQ(e.message.data(), "Not a radiosity plug-in");
    }
    // The value is still 0x1170 from the first call and not 0x1180, which shows that the refused
    // call did not reach DispatchFunction.
    EXPECT_EQ(ops.value, static_cast<int>(kWanted));
    int calls = g_validator.calls;
    EXPECT_EQ(ops.Invoke(propGet, 0, result, &bad), FPS_OK); // getters are not checked
    EXPECT_EQ(g_validator.calls, calls);
    EXPECT_EQ(ops.GetPropDefByFn(propSet)->validator, &g_validator);

    const FPEnum* e = ops.GetEnum(1);
    ASSERT_NE(e, nullptr);
    int v = -1;
    // Names are matched without regard to case, so "ON" finds the entry listed as "on".
    EXPECT_TRUE(e->FindValue("ON", &v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(e->FindValue("dim", &v));
    EXPECT_STREQ(e->FindName(0), "off");
    EXPECT_EQ(e->FindName(5), nullptr);
    // Lookup by id also works for a descriptor whose flags are 0, not just for core or mixin ones.
    EXPECT_EQ(GetFPInterfaceDesc(kRadiosityId), &ops);
}

class ThingDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Thing"; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 1); }
    const char* Category() override { return ""; }
};

// Must stay above g_thingMixin, whose constructor takes this address. Globals in one source file
// are constructed in the order they are defined, so the class descriptor is complete by then.
ThingDesc g_thingDesc;

class ThingMixinDesc : public FPInterfaceDesc {
  public:
    ThingMixinDesc()
        : FPInterfaceDesc(kMixinId, "thing", 0, &g_thingDesc, FP_MIXIN, fnPing, "ping", 0, TYPE_INT, 0, 0, p_end)
    {
    }
};

ThingMixinDesc g_thingMixin;

// An object that publishes the mixin.
class Thing : public FPMixinInterface {
  public:
    ~Thing() = default;
    FPInterfaceDesc* GetDescriptor() override { return &g_thingMixin; }
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams*) override
    {
        if (fid != fnPing)
            return FPS_NO_SUCH_FUNCTION;
        result.Load(TYPE_INT, 42);
        return FPS_OK;
    }
};

// Records who announced its deletion and can unregister another listener from inside the callback,
// so the list of callbacks changes while it is being walked.
struct Listener : FPInterfaceCallback {
    void InterfaceDeleted(FPMixinInterface* fpi) override
    {
        told.push_back(fpi);
        if (other)
            fpi->UnRegisterNotifyCallback(other);
    }
    std::vector<FPMixinInterface*> told;
    Listener* other = nullptr;
};

TEST(FPMixins, ObjectsAnswerTheirMixinAndClassesListIt)
{
    EXPECT_EQ(NumClassInterfaces(&g_thingDesc), 1);
    EXPECT_EQ(GetClassInterfaceAt(&g_thingDesc, 0), &g_thingMixin);
    // An index past the last interface gives null, so callers can probe without checking the count
    // first.
    EXPECT_EQ(GetClassInterfaceAt(&g_thingDesc, 1), nullptr);
    EXPECT_EQ(GetClassInterface(&g_thingDesc, kMixinId), &g_thingMixin);
    EXPECT_EQ(GetClassInterface(&g_thingDesc, kRadiosityId), nullptr);
    EXPECT_EQ(GetFPInterfaceDesc(kMixinId), &g_thingMixin);
    EXPECT_EQ(GetCOREInterface(kMixinId), nullptr); // a mixin is no core interface

    Listener first, second, third;
    first.other = &second; // told first, it drops the second listener
    {
        // The listeners are declared outside this block so that they are still alive when the
        // closing brace destroys thing and sends the notifications.
        Thing thing;
        // The object answers to its descriptor's id as well as to the general mixin ids, and gives
        // null for an interface it does not publish.
        EXPECT_EQ(thing.GetInterface(kMixinId), &thing);
        EXPECT_EQ(thing.GetInterface(FPMIXININTERFACE_ID), &thing);
        EXPECT_EQ(thing.GetInterface(Interface_ID(0, 3)), &thing);
        EXPECT_EQ(thing.GetInterface(kRadiosityId), nullptr);
        EXPECT_EQ(MixinGetInterface(nullptr, kMixinId), nullptr);
        EXPECT_EQ(thing.GetInterfaceID(), kMixinId);
        FPValue result;
        EXPECT_EQ(thing.Invoke(fnPing, result, nullptr), FPS_OK);
        EXPECT_EQ(result.AsInt(), 42);
        EXPECT_EQ(thing.Invoke(99, result, nullptr), FPS_NO_SUCH_FUNCTION);
        thing.RegisterNotifyCallback(&first);
        thing.RegisterNotifyCallback(&second);
        thing.RegisterNotifyCallback(&third);
        // Registering the same listener twice has no further effect: third is told once, not
        // twice.
        thing.RegisterNotifyCallback(&third);
    }
    EXPECT_EQ(first.told.size(), 1u);
    // Second was registered but dropped by first before its turn came, so it must not be called.
    // Third, which comes after it, must still be reached.
    EXPECT_TRUE(second.told.empty());
    EXPECT_EQ(third.told.size(), 1u);
}

TEST(FPDescriptors, ADescriptorBuiltInCodeRegistersLikeAListedOne)
{
    {
        FPInterfaceDesc desc;
        EXPECT_EQ(GetFPInterfaceDesc(kCodeBuiltId), nullptr);
        // A default-built descriptor cannot be found until this call gives it an id. FP_CORE also
        // puts it among the core interfaces, which the mixin above is not.
        InitFPInterfaceDescBase(&desc, kCodeBuiltId, "codeBuilt", 0, nullptr, FP_CORE);
        EXPECT_EQ(GetFPInterfaceDesc(kCodeBuiltId), &desc);
        EXPECT_EQ(GetCOREInterface(kCodeBuiltId), &desc);
        FPFunctionDef fn;
        fn.ID = 2;
        fn.internal_name = "go";
        // Functions may be added after registration, because FindFn looks at the current contents
        // of the vector.
        desc.functions.push_back(fn);
        EXPECT_EQ(desc.FindFn("GO"), 2);
    }
    // Destroying the descriptor at the end of the block takes it out of both lookups, so no
    // dangling pointer stays behind.
    EXPECT_EQ(GetFPInterfaceDesc(kCodeBuiltId), nullptr);
    EXPECT_EQ(GetCOREInterface(kCodeBuiltId), nullptr);
}

} // namespace
