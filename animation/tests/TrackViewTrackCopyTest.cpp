// Copying a track to the program's clipboard and pasting it onto a view's
// selected tracks (as a copy or an instance, onto this reference or every
// one), where a paste may go, the loop warning, and making shared tracks
// unique; with the tips and the enable rules of the three buttons.
#include <animation/intern/TrackClipboard.h>
#include <animation/tests/TrackViewFixture.h>

#include <modal/ModalQuestion.h>
#include <services/AnimationServices.h>
#include <services/testing/RecordingCmdPanelServices.h>
#include <services/testing/RecordingModeServices.h>

#include <holdra/ParamBlock.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <quenta/MacroRecorder.h>
#include <quenta/testing/NodeNamingHost.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCopyTrackCommand = 610;
constexpr int kPasteTrackCommand = 620;
constexpr int kMakeUniqueCommand = 450;
// The two radio ids are the ends of the range that AnswerPaste gives to CheckRadioButton, which
// clears every button between them. The check box id has to stay outside that range.
constexpr int kPasteCopyRadio = 1207;
constexpr int kPasteInstanceRadio = 1208;
constexpr int kPasteAllCheck = 1209;

// A track of a given superclass and class that copies itself.
class KindTrack : public ReferenceTarget {
  public:
    // The superclass and class are plain values given by the test, so one type can play a
    // controller, an object or a modifier in the paste rules without being one.
    explicit KindTrack(SClass_ID s, Class_ID c = Class_ID(0x7101, 0)) : m_super(s), m_class(c) {}
    SClass_ID SuperClassID() override { return m_super; }
    Class_ID ClassID() override { return m_class; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // The copy is a new heap object of the same kind. The track has no references of its own, so
    // the directory isn't needed.
    RefTargetHandle Clone(RemapDir&) override { return new KindTrack(m_super, m_class); }
    // Tests keep it on the stack.
    void MaybeAutoDelete() override {}

  private:
    SClass_ID m_super;
    Class_ID m_class;
};

// A float controller that may refuse to be replaced; with a sub-controller
// it copies that through the clone's directory.
class SubControl : public Control {
  public:
    // The sub-controller is taken through MakeRefByID, not stored directly, so that it is a real
    // reference that the system knows about. MakeRefByID then fills m_sub through SetReference.
    explicit SubControl(Control* sub = nullptr, bool replaceable = true) : m_replaceable(replaceable)
    {
        if (sub)
            MakeRefByID(FOREVER, 0, sub);
    }
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Empty together with SetValue, because the tests compare which controllers are referenced and
    // not what they yield.
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    // Answering false makes IsPasteCompatible refuse this track even when the superclasses match.
    BOOL IsReplaceable() override { return m_replaceable; }
    void MaybeAutoDelete() override {}
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_sub; }
    void SetReference(int, RefTargetHandle target) override { m_sub = target; }
    // The sub-controller is cloned through the directory and not by a direct call. Two clones made
    // with one directory then get the same copy of a shared sub-controller, and two made with
    // separate directories get one each. The make-unique test tells its two answers apart by this.
    RefTargetHandle Clone(RemapDir& remap) override
    {
        // The copy starts without a sub-controller, so it never refers to the original's.
        auto* copy = new SubControl(nullptr, m_replaceable);
        if (m_sub)
            copy->ReplaceReference(0, remap.CloneRef(m_sub));
        BaseClone(this, copy, remap);
        return copy;
    }
    RefTargetHandle Sub() const { return m_sub; }

  private:
    bool m_replaceable;
    RefTargetHandle m_sub = nullptr;
};

// Holds its tracks as references and sub-animatables of the same numbers;
// `unreferenced` sub-animatables come after them, listed but held by no
// reference.
class RefHolder : public ReferenceTarget {
  public:
    // m_refs is sized with nulls before the body runs, because MakeRefByID ends in SetReference,
    // which writes into an existing slot. The same track may be given to several holders, which is
    // how the tests build shared tracks.
    explicit RefHolder(std::vector<ReferenceTarget*> tracks, SClass_ID super = REF_TARGET_CLASS_ID,
                       std::vector<Animatable*> unreferenced = {})
        : m_super(super), m_refs(tracks.size(), nullptr), m_unreferenced(std::move(unreferenced))
    {
        for (size_t i = 0; i < tracks.size(); ++i)
            MakeRefByID(FOREVER, static_cast<int>(i), tracks[i]);
    }
    // The references are dropped here and not left to a base destructor, since by then m_refs
    // would be gone and the virtual calls would no longer reach this class.
    ~RefHolder() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return m_super; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[static_cast<size_t>(i)]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[static_cast<size_t>(i)] = target; }
    int NumSubs() override { return NumRefs() + static_cast<int>(m_unreferenced.size()); }
    Animatable* SubAnim(int i) override
    {
        // Sub numbers first run through the references and then go on into the others. With one of
        // each, SubAnim(0) is reference 0 and SubAnim(1) is m_unreferenced[0], because 1 - 1 is 0.
        return i < NumRefs() ? GetReference(i) : m_unreferenced[static_cast<size_t>(i - NumRefs())];
    }
    // The -1 marks a sub-animatable that no reference holds. Copy is not offered for such a row,
    // and a plain controller can't be pasted there.
    int SubNumToRefNum(int subNum) override { return subNum < NumRefs() ? subNum : -1; }
    void MaybeAutoDelete() override {}

  private:
    SClass_ID m_super;
    std::vector<RefTargetHandle> m_refs;
    // Borrowed pointers: the holder neither refers to these nor deletes them, so the test has to
    // keep them alive.
    std::vector<Animatable*> m_unreferenced;
};

// Refers to a holder, so that pasting it into that holder closes a loop.
// Counts the live ones.
class LoopTrack : public ReferenceTarget {
  public:
    explicit LoopTrack(ReferenceTarget* owner)
    {
        // Counted before the reference is made, and for clones too, since Clone goes through this
        // constructor.
        ++live;
        if (owner)
            MakeRefByID(FOREVER, 0, owner);
    }
    // Unlike the stack tracks here, this type keeps the inherited MaybeAutoDelete, so a copy that
    // loses its last reference can be deleted, and the count shows it.
    ~LoopTrack() override { --live; }
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_owner; }
    void SetReference(int, RefTargetHandle target) override { m_owner = target; }
    // The copy refers to the same holder.
    RefTargetHandle Clone(RemapDir&) override { return new LoopTrack(m_owner); }
    static int live;

  private:
    RefTargetHandle m_owner = nullptr;
};
// Tests compare it with a value read at their start and don't rely on the number itself.
int LoopTrack::live = 0;

// Lives on the stack in the tests, so losing its last reference must not delete it.
class NoOpModifier : public Modifier {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    void MaybeAutoDelete() override {}
};

// Created with new and left to the reference system, in contrast to the stack tracks above.
class PlainObject : public GeomObject {};

// Resets what outlives a single test, namely the clipboard, the remembered paste choice and the
// dialog transcript, and collects the undo steps.
class TrackViewTrackCopyTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        SetTrackClipboardTrack(nullptr);
        ResetTrackPasteChoice();
        Modal::TakeTranscript();
        // The callback captures nothing, so the fixture reaches it through the context pointer.
        // Each step is taken over by a unique_ptr, and a missing label is stored as an empty
        // string so that both vectors keep the same length.
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                auto* self = static_cast<TrackViewTrackCopyTest*>(context);
                self->labels.push_back(label ? label : "");
                self->steps.emplace_back(step);
            },
            this);
    }
    void TearDown() override
    {
        // The sink goes first, so that nothing is pushed into the vectors while they are emptied.
        // Steps and views follow before the base fixture takes away what they were made on.
        theHold.SetStepSink(nullptr, nullptr);
        steps.clear();
        handles.clear();
        SetTrackClipboardTrack(nullptr);
        Modal::ClearAnswers();
        TrackViewWindowTest::TearDown();
    }
    // Answers the next paste dialog with these choices, reporting what it
    // showed on opening.
    void AnswerPaste(int button, int mode, bool all)
    {
        // Nothing happens yet: the dialog opens later, inside OnCommand. The choices are therefore
        // captured by value, as this call has returned by then.
        ModalAnswer answer;
        answer.drive = [this, button, mode, all](HWND dialog) {
            // These three are read before the controls are touched, so they show what the program
            // set up. The lines after them overwrite the checks.
            shown.instanceEnabled = IsWindowEnabled(GetDlgItem(dialog, kPasteInstanceRadio)) != FALSE;
            shown.instanceChecked = IsDlgButtonChecked(dialog, kPasteInstanceRadio) == BST_CHECKED;
            shown.allChecked = IsDlgButtonChecked(dialog, kPasteAllCheck) == BST_CHECKED;
            CheckRadioButton(dialog, kPasteCopyRadio, kPasteInstanceRadio,
                             mode == kPasteAsInstance ? kPasteInstanceRadio : kPasteCopyRadio);
            CheckDlgButton(dialog, kPasteAllCheck, all ? BST_CHECKED : BST_UNCHECKED);
            // Sent as a WM_COMMAND with the button's id, the way a pressed button reports itself.
            // With IDCANCEL the controls have been changed all the same, so a cancelled paste is
            // tested with altered choices.
            SendMessageA(dialog, WM_COMMAND, button, 0);
        };
        Modal::QueueAnswer(answer);
    }
    // Describes the most recent dialog. Nothing resets it between pastes, so it is meaningful just
    // after a command that opened one.
    struct Shown {
        bool instanceEnabled = false;
        bool instanceChecked = false;
        bool allChecked = false;
    } shown;
    RecordingCmdPanelServices panel;
    std::vector<std::string> labels;
    std::vector<std::unique_ptr<HoldStep>> steps;
};

// Asks the rule directly without a view, hence no fixture, and the clipboard has to be emptied by
// hand.
TEST(TrackPasteRules, WhereTheCopiedTrackMayGo)
{
    const Class_ID kPlainDerived = derivObjClassID;
    const Class_ID kWarpDerived = WSMDerivObjClassID;
    const Class_ID kOther(0x7101, 0);
    // Equal superclasses are one way in but not the only one. Compare the two rows where an object
    // is pasted below a derived object: onto a geometry object it is allowed, because it can
    // become the base, and onto a modifier it is refused.
    struct Case {
        const char* what;
        SClass_ID copied;
        SClass_ID track;
        Class_ID trackClass;
        SClass_ID client;
        bool clientRefers;
        bool expected;
    } cases[] = {
        {"same superclass", CTRL_FLOAT_CLASS_ID, CTRL_FLOAT_CLASS_ID, kOther, REF_TARGET_CLASS_ID, true, true},
        {"other superclass", CTRL_FLOAT_CLASS_ID, CTRL_POSITION_CLASS_ID, kOther, REF_TARGET_CLASS_ID, true, false},
        {"client holds no reference", CTRL_FLOAT_CLASS_ID, CTRL_FLOAT_CLASS_ID, kOther, REF_TARGET_CLASS_ID, false,
         false},
        {"a modifier onto a derived object", OSM_CLASS_ID, GEN_DERIVOB_CLASS_ID, kPlainDerived, NODE_CLASS_ID, false,
         true},
        {"an object under a derived object", SHAPE_CLASS_ID, GEOMOBJECT_CLASS_ID, kOther, GEN_DERIVOB_CLASS_ID, false,
         true},
        {"an object onto another kind of object", LIGHT_CLASS_ID, GEOMOBJECT_CLASS_ID, kOther, NODE_CLASS_ID, true,
         true},
        {"an object onto a plain derived object", GEOMOBJECT_CLASS_ID, GEN_DERIVOB_CLASS_ID, kPlainDerived,
         NODE_CLASS_ID, true, true},
        {"an object onto a space-warp binding", GEOMOBJECT_CLASS_ID, GEN_DERIVOB_CLASS_ID, kWarpDerived, NODE_CLASS_ID,
         true, false},
        {"a modifier onto an object", OSM_CLASS_ID, CAMERA_CLASS_ID, kOther, NODE_CLASS_ID, true, true},
        {"a modifier onto a modifier", OSM_CLASS_ID, OSM_CLASS_ID, kOther, GEN_DERIVOB_CLASS_ID, false, true},
        {"an object onto a modifier", GEOMOBJECT_CLASS_ID, OSM_CLASS_ID, kOther, GEN_DERIVOB_CLASS_ID, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KindTrack copied(c.copied), track(c.track, c.trackClass);
        // Declared after the tracks, so it is destroyed before them and drops its reference while
        // the track still exists.
        RefHolder client({&track}, c.client);
        SetTrackClipboardTrack(&copied);
        // The last argument is a sub number. The client has one reference, so 0 maps to reference
        // 0, while 1 maps to -1 and stands for a client that doesn't refer to the track.
        EXPECT_EQ(IsPasteCompatible(&client, &track, c.clientRefers ? 0 : 1), c.expected);
        // The copied track is local to this turn of the loop, so the clipboard must let go of it
        // here.
        SetTrackClipboardTrack(nullptr);
    }

    // A controller that refuses replacement, no client, an empty clipboard.
    KindTrack copied(CTRL_FLOAT_CLASS_ID);
    SubControl fixed(nullptr, false), free(nullptr, true);
    RefHolder client({&fixed, &free});
    // The loop left the clipboard empty, and a target that accepts a float controller further down
    // is refused for that reason alone.
    EXPECT_FALSE(IsPasteCompatible(&client, &free, 1)) << "nothing copied";
    SetTrackClipboardTrack(&copied);
    EXPECT_FALSE(IsPasteCompatible(&client, &fixed, 0));
    EXPECT_TRUE(IsPasteCompatible(&client, &free, 1));
    EXPECT_FALSE(IsPasteCompatible(nullptr, &free, 1));

    // A parameter block takes a controller of the kind its parameter
    // wants; two new-kind blocks must share their description.
    ParamBlockDesc desc(PARAMETER_BLOCK_CLASS_ID, {{0, TYPE_FLOAT, "f"}, {1, TYPE_POINT3, "p"}});
    ParamBlock block(&desc);
    // The clipboard still holds a float controller, which suits parameter 0 of type float and not
    // parameter 1 of type point.
    EXPECT_TRUE(IsPasteCompatible(&block, block.SubAnim(0), 0));
    EXPECT_FALSE(IsPasteCompatible(&block, block.SubAnim(1), 1));
    // The two descriptions have equal contents but are separate objects. The refusal below shows
    // that sharing a description means the same object, not equal fields.
    ParamBlockDesc one(PARAMETER_BLOCK2_CLASS_ID, {{0, TYPE_FLOAT, "f"}});
    ParamBlockDesc two(PARAMETER_BLOCK2_CLASS_ID, {{0, TYPE_FLOAT, "f"}});
    auto* sameKind = new ParamBlock(&one);
    auto* otherKind = new ParamBlock(&two);
    RefHolder blocks({sameKind, otherKind});
    SetTrackClipboardTrack(new ParamBlock(&one));
    EXPECT_TRUE(IsPasteCompatible(&blocks, sameKind, 0));
    EXPECT_FALSE(IsPasteCompatible(&blocks, otherKind, 1));
    EXPECT_FALSE(TrackClipboardOffersInstance()) << "a parameter block is always copied";
    // The copied block points to a description on this stack, so it must leave the clipboard
    // before the test ends.
    SetTrackClipboardTrack(nullptr);
}

// Copy is offered when the last selected row qualifies, and takes the
// first that does; the clipboard keeps a replaced track alive, drops a
// deleted one, and empties when every view goes.  The tips name the kind
// of the selected track.
TEST_F(TrackViewTrackCopyTest, CopyTakesOneTrackThatTheClipboardKeepsUntilItGoes)
{
    Control* held = NewDefaultFloatController();
    KindTrack unreferenced(CTRL_FLOAT_CLASS_ID);
    // Sub 0 is held by a reference and sub 1 is merely listed, which gives one row that can be
    // copied and one that can't.
    RefHolder holder({held}, REF_TARGET_CLASS_ID, {&unreferenced});
    TVWindow* tv = ShowAllOf(&holder);
    ASSERT_NE(tv, nullptr);
    TrackList& list = tv->GetTrackList();
    // Which selected row counts as last depends on the row order, so the order is checked before
    // the selections rely on it.
    ASSERT_LT(list.FindTrackRow(&holder, 0), list.FindTrackRow(held, 0));
    ASSERT_LT(list.FindTrackRow(held, 0), list.FindTrackRow(&unreferenced, 0));

    SelectRows(tv, {held, &unreferenced});
    EXPECT_FALSE(tv->CanCopyTracks()) << "the qualifying row is not the last selected";
    EXPECT_STREQ(tv->ToolTipText(kCopyTrackCommand), "Copy Controller");
    list.DeselectAllTracks();
    EXPECT_STREQ(tv->ToolTipText(kCopyTrackCommand), "Copy Track");
    EXPECT_STREQ(tv->ToolTipText(kPasteTrackCommand), "Paste Track");
    SelectRows(tv, {&holder, held});
    EXPECT_TRUE(tv->CanCopyTracks()) << "rows before the last do not matter";
    EXPECT_STREQ(tv->ToolTipText(kPasteTrackCommand), "Paste Controller");
    SelectRows(tv, {held});
    tv->OnCommand(0, kCopyTrackCommand, 0);
    EXPECT_EQ(TrackClipboardTrack(), held);
    EXPECT_TRUE(steps.empty()) << "a copy is no undo step";
    // The track can be pasted onto its own row, as the superclasses match and the holder refers to
    // it.
    EXPECT_TRUE(tv->CanPasteTracks());

    // Replaced in the scene, the copied track lives on in the clipboard.
    holder.ReplaceReference(0, NewDefaultFloatController());
    ASSERT_EQ(TrackClipboardTrack(), held);
    // Asks the replaced controller a question to show that it is still a live object and not just
    // a remembered address.
    EXPECT_EQ(held->NumKeys(), 0);
    held->DeleteMe();
    EXPECT_EQ(TrackClipboardTrack(), nullptr) << "a deleted track drops out";

    // The clipboard was just emptied by the deletion, so it is filled again. Otherwise the null
    // after closing the views would prove nothing.
    SetTrackClipboardTrack(static_cast<ReferenceTarget*>(holder.GetReference(0)));
    GetAnimationServices().DestroyAllTrackViewWindows();
    EXPECT_EQ(TrackClipboardTrack(), nullptr);
}

// Copies into two tracks, one step that Undo takes back; an instance onto
// every user of the old track or onto this reference only; the dialog
// remembers its choice until a scene reset; Cancel pastes nothing.
TEST_F(TrackViewTrackCopyTest, PasteReplacesTheSelectedTracksAsCopiesOrInstances)
{
    Control* copied = NewDefaultFloatController();
    Control* b = NewDefaultFloatController();
    Control* c = NewDefaultFloatController();
    RefHolder source({copied});
    // b is held by two holders and c by one, so replacing b tells "this reference" from "every
    // user" while c serves for the plain cases.
    RefHolder first({b, c});
    RefHolder second({b});
    RefHolder top({&first, &second, &source});
    TVWindow* tv = ShowAllOf(&top);
    ASSERT_NE(tv, nullptr);
    OpenTreeEntry(&first, 1, 0xFFFF);
    OpenTreeEntry(&source, 1, 0xFFFF);
    // The tree entries were opened after the view was shown, so the list is rebuilt before rows
    // are looked up in it.
    tv->GetTrackList().RebuildTrackList();
    SetTrackClipboardTrack(copied);

    SelectRows(tv, {c});
    AnswerPaste(IDOK, kPasteAsCopy, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_TRUE(shown.instanceEnabled);
    EXPECT_FALSE(shown.instanceChecked) << "a copy at first";
    EXPECT_FALSE(shown.allChecked);
    ASSERT_NE(first.GetReference(1), c);
    EXPECT_NE(first.GetReference(1), copied) << "a copy of its own";
    EXPECT_EQ(first.GetReference(0), b);
    ASSERT_EQ(labels, std::vector<std::string>{"Paste Track"});
    // Editing in the command panel is ended before the paste and begun again after it, once for
    // the whole command.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"TaskEndEditing", "TaskBeginEditing"}));
    steps[0]->Undo();
    EXPECT_EQ(first.GetReference(1), c);
    // The undo ran outside the view's command, so the list is rebuilt before the row of b is
    // looked up.
    tv->GetTrackList().RebuildTrackList();

    // The old track's other users follow only with "replace all".
    SelectRows(tv, {b});
    AnswerPaste(IDOK, kPasteAsInstance, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_EQ(first.GetReference(0), copied);
    // The second holder still has the old track, since the check box was off. The same paste is
    // repeated below with it on, and then both holders change.
    EXPECT_EQ(second.GetReference(0), b);
    steps.back()->Undo();
    tv->GetTrackList().RebuildTrackList();
    SelectRows(tv, {b});
    AnswerPaste(IDOK, kPasteAsInstance, true);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_EQ(first.GetReference(0), copied);
    EXPECT_EQ(second.GetReference(0), copied);
    EXPECT_EQ(TrackClipboardTrack(), copied) << "a paste leaves the clipboard";

    SelectRows(tv, {c});
    AnswerPaste(IDCANCEL, kPasteAsCopy, false);
    // Taken before the command runs. An unchanged number of labels shows that Cancel made no undo
    // step.
    const size_t before = labels.size();
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_TRUE(shown.instanceChecked && shown.allChecked) << "the last choice";
    EXPECT_EQ(labels.size(), before);
    EXPECT_EQ(first.GetReference(1), c);

    GetAnimationServices().ResetTrackViewLayouts();
    EXPECT_EQ(TrackClipboardTrack(), nullptr) << "a scene reset empties the clipboard";
    // The reset emptied the clipboard. Without a copied track there would be no paste dialog to
    // read the forgotten choice from, so it is filled again.
    SetTrackClipboardTrack(copied);
    tv = ShowAllOf(&top);
    ASSERT_NE(tv, nullptr);
    OpenTreeEntry(&first, 1, 0xFFFF);
    tv->GetTrackList().RebuildTrackList();
    SelectRows(tv, {c});
    AnswerPaste(IDCANCEL, kPasteAsCopy, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_FALSE(shown.instanceChecked || shown.allChecked) << "a scene reset forgets the choice";
    // The steps recorded changes to holders on this stack, and TearDown would drop them after
    // those holders are gone.
    steps.clear();
}

// A parameter without a controller takes the pasted one as its block's
// controller; a copied parameter block is never offered as an instance.
TEST_F(TrackViewTrackCopyTest, AParameterBlockTakesThePasteAsItsController)
{
    ParamBlockDesc desc(PARAMETER_BLOCK_CLASS_ID, {{0, TYPE_FLOAT, "f"}});
    auto* block = new ParamBlock(&desc);
    Control* copied = NewDefaultFloatController();
    RefHolder source({copied});
    RefHolder top({block, &source});
    TVWindow* tv = ShowAllOf(&top);
    ASSERT_NE(tv, nullptr);
    OpenTreeEntry(block, 1, 0xFFFF);
    tv->GetTrackList().RebuildTrackList();
    SetTrackClipboardTrack(copied);
    // The row belongs to the parameter itself, which has no controller yet, so the block's
    // sub-animatable is used to find it.
    SelectRows(tv, {block->SubAnim(0)});
    ASSERT_TRUE(tv->CanPasteTracks());
    AnswerPaste(IDOK, kPasteAsInstance, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    // Pasted as an instance, so it is the very controller that was copied and not a clone.
    EXPECT_EQ(block->GetController(0), copied);

    // Built on the same description as the copied block, so that the paste isn't refused for a
    // mismatch.
    auto* other = new ParamBlock(&desc);
    RefHolder blocks({other});
    SetTrackClipboardTrack(block);
    tv = ShowAllOf(&blocks);
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {other});
    AnswerPaste(IDOK, kPasteAsInstance, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_FALSE(shown.instanceEnabled);
    EXPECT_FALSE(shown.instanceChecked) << "copy is checked";
    // Even an instance radio checked behind the user's back copies.

    EXPECT_NE(blocks.GetReference(0), other);
    EXPECT_NE(blocks.GetReference(0), block);
    EXPECT_EQ(RememberedPasteMode(), kPasteAsCopy) << "the remembered mode became copy";
    steps.clear();
}

// A modifier pasted onto a node's object puts a new derived object, the
// old object under the modifier, in the object's place.
TEST_F(TrackViewTrackCopyTest, AModifierPastedOntoAnObjectWrapsItInADerivedObject)
{
    auto* object = new PlainObject;
    a->SetObjectRef(object);
    NoOpModifier modifier;
    RefHolder source({&modifier});
    SetTrackClipboardTrack(&modifier);
    TVWindow* tv = ShowAllOf(world);
    ASSERT_NE(tv, nullptr);
    OpenTreeEntry(a, 1, 0xFFFF);
    tv->GetTrackList().RebuildTrackList();
    SelectRows(tv, {object});
    ASSERT_TRUE(tv->CanPasteTracks());
    AnswerPaste(IDOK, kPasteAsInstance, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    // The cast gives null for any other kind of object, so this also fails when the modifier
    // merely took the object's place.
    auto* derived = dynamic_cast<DerivedObject*>(a->GetObjectRef());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->GetObjRef(), object);
    ASSERT_EQ(derived->NumModifiers(), 1);
    // An instance was chosen, so the derived object holds the stack modifier itself. That is why
    // the steps, the node's object and the clipboard are all released at the end.
    EXPECT_EQ(derived->GetModifier(0), &modifier);
    steps.back()->Undo();
    EXPECT_EQ(a->GetObjectRef(), object);
    steps.clear();
    a->SetObjectRef(nullptr);
    SetTrackClipboardTrack(nullptr);
}

// Under a derived object a modifier is inserted at its row's place, the
// others kept, and an object takes the base object's place after them.
TEST_F(TrackViewTrackCopyTest, UnderADerivedObjectAModifierIsInsertedAndAnObjectReplacesTheBase)
{
    auto* base = new PlainObject;
    NoOpModifier below, pasted;
    DerivedObject* derived = CreateDerivedObject(base);
    derived->AddModifier(&below, nullptr, 0);
    // Holds the derived object by a reference while the pastes work on it.
    RefHolder owner({derived});
    SetTrackClipboardTrack(&pasted);
    // PasteClipboardTrack is called without the command around it, so the test opens and accepts
    // the undo step that OnCommand would otherwise provide.
    theHold.Begin();
    // The row named is sub 0, where `below` sits. The pasted modifier takes position 0 and pushes
    // `below` to 1.
    EXPECT_TRUE(PasteClipboardTrack(kPasteAsInstance, kPasteAllInstances, derived, &below, 0));
    theHold.Accept("paste");
    ASSERT_EQ(derived->NumModifiers(), 2);
    EXPECT_EQ(derived->GetModifier(0), &pasted);
    EXPECT_EQ(derived->GetModifier(1), &below);

    auto* other = new PlainObject;
    SetTrackClipboardTrack(other);
    theHold.Begin();
    // With two modifiers the subs are 0 and 1 for them and 2 for the base object, so 1 is a
    // modifier's place.
    EXPECT_FALSE(PasteClipboardTrack(kPasteAsInstance, kPasteThisReference, derived, base, 1))
        << "not the base object's row";
    EXPECT_FALSE(PasteClipboardTrack(kPasteAsInstance, kPasteThisReference, derived, base, 2));
    theHold.Accept("paste");
    // The last call answered false and the base object was replaced nevertheless, so the result
    // must be read from the derived object and not from the return value.
    EXPECT_EQ(derived->GetObjRef(), other);
    EXPECT_EQ(derived->NumModifiers(), 2);
    // The modifiers are on the stack, so the steps, the owner's reference and the clipboard are
    // released before they go.
    steps.clear();
    owner.DeleteAllRefsFromMe();
    SetTrackClipboardTrack(nullptr);
}

// An object with one animated parameter, as a primitive is.
class OneTrackObject : public GeomObject {
  public:
    // The reference is made in the body, after `track` has been set to null by its initializer.
    // MakeRefByID then stores the controller through this class's SetReference.
    OneTrackObject() { MakeRefByID(FOREVER, 0, NewDefaultFloatController()); }
    void GetClassName(CStr& name) override { name = "One Track"; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return track; }
    void SetReference(int, RefTargetHandle target) override { track = target; }
    int NumSubs() override { return 1; }
    // Sub 0 is also reference 0, and any other number gives null here and -1 in SubNumToRefNum.
    Animatable* SubAnim(int i) override { return i == 0 ? track : nullptr; }
    CStr SubAnimName(int) override { return CStr("Height"); }
    int SubNumToRefNum(int i) override { return i == 0 ? 0 : -1; }
    RefTargetHandle track = nullptr;
};

class BendModifier : public NoOpModifier {
  public:
    // The class name is what the modifier's row shows in the list.
    void GetClassName(CStr& name) override { name = "Bend"; }
};

// A modified object lists its modifier, then its object with the object's
// parameter, under the node's object row.  A pasted object takes the
// object's place below the modifier; a copied modifier row wraps another
// node's object; a modifier deleted from the stack leaves the open view.
TEST_F(TrackViewTrackCopyTest, AModifiedObjectListsItsModifiersThenItsObjectWithItsParameters)
{
    // Starts with one modifier over the base on node a, and a plain object on node b for the later
    // paste of a modifier.
    auto* base = new OneTrackObject;
    BendModifier bend;
    DerivedObject* derived = CreateDerivedObject(base);
    derived->AddModifier(&bend, nullptr, 0);
    a->SetObjectRef(derived);
    Node* b = NewNode("b");
    world->LinkChild(b);
    auto* plain = new PlainObject;
    b->SetObjectRef(plain);
    TVWindow* tv = ShowAllOf(world);
    ASSERT_NE(tv, nullptr);
    // The base object has to be opened as well, because its parameter is listed one level below
    // it.
    for (Animatable* open : std::initializer_list<Animatable*>{a, b, derived, base})
        OpenTreeEntry(open, 1, 0xFFFF);
    TrackList& list = tv->GetTrackList();
    list.RebuildTrackList();

    const int derivedRow = list.FindTrackRow(derived, 0);
    ASSERT_GE(derivedRow, 0);
    ASSERT_EQ(list.FindTrackRow(&bend, 0), derivedRow + 1);
    ASSERT_EQ(list.FindTrackRow(base, 0), derivedRow + 2);
    EXPECT_EQ(list.FindTrackRow(base->track, 0), derivedRow + 3);
    // Depths are relative to the derived object's row, so the test doesn't depend on how deep the
    // node itself sits. "Height", for example, must be two levels further in.
    const struct {
        int row;
        const char* name;
        int depth;
    } rows[] = {{derivedRow, "Modified Object", 0},
                {derivedRow + 1, "Bend", 1},
                {derivedRow + 2, "Object (One Track)", 1},
                {derivedRow + 3, "Height", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(list.GetTrackItem(row.row).Name(false).data(), row.name);
        EXPECT_EQ(list.GetTrackItem(row.row).depth, list.GetTrackItem(derivedRow).depth + row.depth);
    }

    auto* replacement = new PlainObject;
    // Holds a reference to the replacement apart from the clipboard, which is given the modifier
    // later in the test.
    RefHolder source({replacement});
    SetTrackClipboardTrack(replacement);
    SelectRows(tv, {base});
    ASSERT_TRUE(tv->CanPasteTracks());
    AnswerPaste(IDOK, kPasteAsInstance, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    EXPECT_EQ(derived->GetObjRef(), replacement);
    // The object went in below the modifier, so the stack must still have its one entry.
    EXPECT_EQ(derived->NumModifiers(), 1);

    SelectRows(tv, {&bend});
    ASSERT_TRUE(tv->CanCopyTracks());
    tv->OnCommand(0, kCopyTrackCommand, 0);
    EXPECT_EQ(TrackClipboardTrack(), &bend);
    SelectRows(tv, {plain});
    ASSERT_TRUE(tv->CanPasteTracks());
    AnswerPaste(IDOK, kPasteAsInstance, false);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    auto* wrapped = dynamic_cast<DerivedObject*>(b->GetObjectRef());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->GetObjRef(), plain);
    // The same modifier now sits in both nodes' stacks, as it was pasted as an instance.
    EXPECT_EQ(wrapped->GetModifier(0), &bend);

    const int before = list.Count();
    // Brings the scroll bar up to date first, so the later comparison shows the effect of the
    // deletion and not of an old paint.
    tv->RepaintTrackView();
    auto rowRange = [tv] {
        int low = 0, high = 0;
        // The row bar is a control of its own, which is why SB_CTL is used. Its upper end is the
        // value compared with the line count.
        GetScrollRange(tv->RowScroll(0), SB_CTL, &low, &high);
        return high;
    };
    ASSERT_EQ(rowRange(), list.GetTrackListLineCount());
    derived->DeleteModifier(0);
    // The modifier object itself survives on the other node, and one row disappears because it
    // left this stack.
    EXPECT_EQ(list.Count(), before - 1);
    EXPECT_EQ(rowRange(), list.GetTrackListLineCount()) << "the row bar follows a change made outside the view";
    // The object's row moves up from two below the derived object to one below it.
    EXPECT_EQ(list.FindTrackRow(replacement, 0), list.FindTrackRow(derived, 0) + 1);

    steps.clear();
    SetTrackClipboardTrack(nullptr);
    a->SetObjectRef(nullptr);
    b->SetObjectRef(nullptr);
    // Node b was made by this test and is deleted by it, after its object reference has been
    // cleared. Node a belongs to the fixture.
    b->DeleteThis();
    source.DeleteAllRefsFromMe();
}

// A paste that would make a client depend on itself warns and frees its
// copy; the other track takes the paste, in one accepted step.
TEST_F(TrackViewTrackCopyTest, ALoopWarnsFreesTheCopyAndTheOtherTracksArePasted)
{
    KindTrack x(CTRL_FLOAT_CLASS_ID), y(CTRL_FLOAT_CLASS_ID);
    RefHolder looping({&x});
    RefHolder plain({&y});
    RefHolder top({&looping, &plain});
    // The copied track refers to `looping`, and so does its clone. Putting the clone into
    // `looping` would make that holder depend on itself, while `plain` has no such path.
    auto* copied = new LoopTrack(&looping);
    SetTrackClipboardTrack(copied);
    TVWindow* tv = ShowAllOf(&top);
    ASSERT_NE(tv, nullptr);
    OpenTreeEntry(&looping, 1, 0xFFFF);
    OpenTreeEntry(&plain, 1, 0xFFFF);
    tv->GetTrackList().RebuildTrackList();
    SelectRows(tv, {&x, &y});
    const int liveBefore = LoopTrack::live;
    AnswerPaste(IDOK, kPasteAsCopy, false);
    // A second answer is queued for the warning, which comes after the paste dialog has been
    // answered.
    Modal::QueueAnswer(IDOK);
    tv->OnCommand(0, kPasteTrackCommand, 0);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // One paste dialog and one warning, so the second track was pasted without a question of its
    // own.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].caption, L"Paste Track");
    EXPECT_NE(asked[1].style & MB_ICONWARNING, 0u);
    EXPECT_EQ(looping.GetReference(0), &x);
    EXPECT_NE(plain.GetReference(0), &y);
    // Two clones are made, one for each selected row. The refused one is deleted again, which
    // leaves one more than before.
    EXPECT_EQ(LoopTrack::live, liveBefore + 1) << "the refused copy is freed, the other kept";
    EXPECT_EQ(labels, std::vector<std::string>{"Paste Track"});
    steps.clear();
    // Putting y back drops the last use of the pasted copy, as the steps are already gone.
    // Emptying the clipboard then frees the copied track, so the count goes from one above the
    // start to one below it.
    plain.ReplaceReference(0, &y);
    SetTrackClipboardTrack(nullptr);
    EXPECT_EQ(LoopTrack::live, liveBefore - 1);
}

// Two controllers shared by two holders and sharing one sub-controller:
// No keeps one copy of the sub-controller for the new copies, Yes gives
// each its own.  Either way the undo list goes.
TEST_F(TrackViewTrackCopyTest, MakeUniqueSharesWhatTheTracksSharedOnlyWhenAnsweredNo)
{
    struct Case {
        int answer;
        bool subShared;
    } cases[] = {{IDNO, true}, {IDYES, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == IDYES ? "yes" : "no");
        RecordingModeServices modes;
        // Everything is built anew for each answer, because making tracks unique changes the
        // holders for good.
        Control* sub = NewDefaultFloatController();
        auto* p = new SubControl(sub);
        // p and q refer to the same sub-controller, and that sharing is what the question is
        // about.
        auto* q = new SubControl(sub);
        RefHolder first({p, q});
        RefHolder second({p, q});
        RefHolder top({&first, &second});
        TVWindow* tv = ShowAllOf(&top);
        ASSERT_NE(tv, nullptr);
        OpenTreeEntry(&first, 1, 0xFFFF);
        tv->GetTrackList().RebuildTrackList();
        // The button is offered for one selected track, as p has a second user in the other
        // holder.
        SelectRows(tv, {p});
        EXPECT_TRUE(tv->CanMakeSelectedTracksUnique());
        EXPECT_STREQ(tv->ToolTipText(kMakeUniqueCommand), "Make Unique");
        SelectRows(tv, {p, q});
        Modal::QueueAnswer(c.answer);
        tv->OnCommand(0, kMakeUniqueCommand, 0);
        // Clone returns another SubControl, so the new references can be cast back to read their
        // sub-controllers.
        auto* newP = static_cast<SubControl*>(first.GetReference(0));
        auto* newQ = static_cast<SubControl*>(first.GetReference(1));
        ASSERT_NE(newP, p);
        ASSERT_NE(newQ, q);
        // With either answer the new copies leave the original sub-controller. The answer decides
        // whether they share the copy of it.
        EXPECT_NE(newP->Sub(), sub);
        EXPECT_EQ(newP->Sub() == newQ->Sub(), c.subShared);
        EXPECT_EQ(modes.undoResets, 1);
        EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
        EXPECT_EQ(second.GetReference(0), p) << "the row's client alone changes";
        // Closes the view before the holders it shows go out of scope at the end of this turn.
        handles.clear();
    }
}

// Made unique, a node's shared position is recorded on the track as
// scripts name it from the node; the other node keeps the shared one.
TEST_F(TrackViewTrackCopyTest, MakeUniqueRecordsTheNewControllerOnTheNodesTrack)
{
    RecordingModeServices modes;
    Control* shared = NewDefaultPositionController();
    // The same position controller is assigned to both nodes, which is what makes it shared and
    // lets it be made unique.
    ASSERT_TRUE(world->GetTMController()->AssignController(shared, 0));
    ASSERT_TRUE(a->GetTMController()->AssignController(shared, 0));
    OpenTreeEntry(a->GetTMController(), 1, 0xFFFF);
    TVWindow* tv = ShowAllOf(a);
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {shared});

    // Set up before the recording, because the recorded path begins with the node's name.
    InstalledNodeNamingHost names;
    MacroRecorder recorder;
    recorder.SetEnabled(TRUE);
    // The recorder is a program-wide pointer to an object on this stack. It is swapped in for the
    // one call and put back before the checks.
    MacroRecorder* previous = macroRecorder;
    macroRecorder = &recorder;
    tv->MakeSelectedTracksUnique();
    macroRecorder = previous;
    EXPECT_NE(a->GetTMController()->GetPositionController(), shared);
    EXPECT_EQ(world->GetTMController()->GetPositionController(), shared);
    const std::string line = recorder.TakeLines();
    // rfind with position 0 asks whether the line starts with this text. What follows the equals
    // sign is left open.
    EXPECT_EQ(line.rfind("$a[3][1].controller = ", 0), 0u) << line;
    handles.clear();
}

} // namespace
