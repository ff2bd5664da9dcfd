// The rows of the Modify task's stack list.  Each row's item data is one of
// these items: a modifier or object level (ModifierStackItem), a reference
// clone's boundary (RefObjItem), or a sub-object type under an opened level
// (SubObjectStackItem).  Level items own their sub-object rows; the task
// owns the level items.
#pragma once

#include <baskel/CStr.h>
#include <orvane/BaseTypes.h>

#include <windows.h>

#include <memory>
#include <vector>

class BaseObject;
class KivBmpFileIcon;
class ModifyTask;

// What a row shows at its right: nothing, a class icon, or one of the
// stack images (the sub-object types' icons).
struct StackRowIcon {
    // Owned by the level item that made it; null for none.
    KivBmpFileIcon* classIcon = nullptr;
    // An image of the stack image list; -1 for none.
    int image = -1;

    bool IsEmpty() const { return !classIcon && image < 0; }
    bool operator==(const StackRowIcon& other) const { return classIcon == other.classIcon && image == other.image; }
};

// The state icons of a modifier row.
constexpr int kStackStateOn = 1;
constexpr int kStackStateOff = 2;
constexpr int kStackStateOffInRenderer = 3;
constexpr int kStackStateOffInViewport = 4;

// Where a row's parts go (from the row's left and top): a modifier's on/off
// box, the open box at the running x, the name 20 further right.
constexpr int kStackRowNameX = 22;
constexpr int kStackOnOffLeft = 5;
constexpr int kStackOnOffRight = 20;
constexpr int kStackRowBoxWidth = 15;
constexpr int kStackRowBoxHeight = 13;
constexpr int kSubObjectIndent = 10;
// Shift-JIS: the stack list's emphasised fonts take its character set.
constexpr UINT kShiftJisCodePage = 932;

// The text of a reference level's row, also what makes a row thin.
constexpr char kRefObjRowName[] = "RefObj";

class StackListItem {
  public:
    StackListItem(ModifyTask* owner, const char* name) : name(name ? name : ""), owner(owner) {}
    virtual ~StackListItem() = default;
    StackListItem(const StackListItem&) = delete;
    StackListItem& operator=(const StackListItem&) = delete;

    virtual bool IsSubObjectRow() const { return false; }
    // The row of this item in `list`; -1 when it has none.
    int ListRow(HWND list) const;
    virtual int LevelIndex() const { return -1; }
    virtual bool IsOpen() const { return false; }
    virtual int GetLevelValue() const { return 0; }
    virtual void SetLevelValue(int) {}
    virtual bool GetLevelFlag() const { return false; }
    virtual void SetLevelFlag(bool) {}
    virtual BaseObject* GetObject() const { return nullptr; }
    virtual int GetStateIcon() const { return kStackStateOn; }
    virtual void SetStateIcon(int) {}
    // The super class of the object, as it was when the row was made: the
    // row is drawn without reaching the object.
    virtual SClass_ID ObjectSuperClass() const { return 0; }
    // A modifier of either space (super class 0x810 or 0x820).
    bool IsModifier() const;
    bool IsWorldSpaceModifier() const;

    CStr name;
    DWORD value = 0;
    ModifyTask* owner;
    DWORD spare = 0;
    StackRowIcon icon;
    // The name did not fit in its row when last drawn: the tooltip shows it.
    bool nameCut = false;
};

class ModifierStackItem;

class SubObjectStackItem : public StackListItem {
  public:
    SubObjectStackItem(ModifyTask* owner, const char* name, ModifierStackItem* parent, int index)
        : StackListItem(owner, name), parent(parent), index(index)
    {
    }
    bool IsSubObjectRow() const override { return true; }
    int LevelIndex() const override;
    BaseObject* GetObject() const override;
    SClass_ID ObjectSuperClass() const override;

    ModifierStackItem* parent;
    // 0-based; the sub-object level is index + 1.
    int index;
};

class StackObjectItem : public StackListItem {
  public:
    StackObjectItem(ModifyTask* owner, const char* name, BaseObject* object, int level);
    ~StackObjectItem() override;

    int LevelIndex() const override { return level; }
    SClass_ID ObjectSuperClass() const override { return superClass; }
    BaseObject* GetObject() const override { return object; }
    // Frees the sub-object rows and makes one per sub-object type of the
    // object.  Only modifier and object rows have them.
    void MakeSubObjectRows();
    void ClearSubObjectRows();
    // Takes `icon` as the item's own class icon, freeing the previous one.
    void OwnClassIcon(KivBmpFileIcon* icon);

    BaseObject* object;
    SClass_ID superClass;
    int level;
    std::vector<std::unique_ptr<SubObjectStackItem>> subObjectRows;

  private:
    std::unique_ptr<KivBmpFileIcon> m_ownIcon;
};

class ModifierStackItem : public StackObjectItem {
  public:
    using StackObjectItem::StackObjectItem;
    bool IsOpen() const override { return open != 0; }
    int GetLevelValue() const override { return levelValue; }
    void SetLevelValue(int v) override { levelValue = v; }
    bool GetLevelFlag() const override { return levelFlag != 0; }
    void SetLevelFlag(bool on) override { levelFlag = on ? 1 : 0; }
    int GetStateIcon() const override { return stateIcon; }
    void SetStateIcon(int state) override { stateIcon = state; }

    BYTE open = 0;
    int stateIcon = kStackStateOn;
    int levelValue = -1;
    BYTE levelFlag = 0;
};

class RefObjItem : public StackObjectItem {
  public:
    RefObjItem(ModifyTask* owner, BaseObject* object, int level) : StackObjectItem(owner, kRefObjRowName, object, level)
    {
    }
};

// The state icon of a modifier from its flags: off (0x20) before off in
// viewport (0x100) before off in renderer (0x200).
int StackStateIconOf(BaseObject* modifier);
// The stack image of an object's sub-object type, -1 for none.
int SubObjectTypeImage(BaseObject* object, int typeIndex);

// The hit boxes and the name's x of a row drawn in `row`; a box is empty
// when the row has none.  `x` is the running x the lines are drawn from.
struct StackRowLayout {
    RECT onOffBox = {0, 0, 0, 0};
    RECT openBox = {0, 0, 0, 0};
    int x = 0;
    int nameX = 0;
};
StackRowLayout LayOutStackRow(const StackListItem& item, const RECT& row);
// A copy of the dc's font, bold and or italic, in the character set of the
// code page; the caller selects and deletes it.
HFONT CreateStackFont(HDC dc, bool bold, bool italic, UINT codePage);
