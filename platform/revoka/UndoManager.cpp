/*
 * Keeps undo steps on two stacks and moves a step from one to the other as it is undone or redone.
 * New steps go through Add, which empties the redo list and trims the undo list to the level
 * limit; a pair of memory blocks is first wrapped in a step that holds copies. RunStep sets m_busy
 * around the call into a step, and meanwhile adding, undoing, redoing and resetting are refused,
 * so the step cannot change the lists through them.
 */
#include <revoka/UndoManager.h>

#include <baskel/Assert.h>
#include <baskel/DebugPrint.h>

#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// A step that restores copied blocks (the viewports' view records).
class BlockUndo : public UndoObject {
  public:
    BlockUndo(UndoRestoreFn undoFn, int size, const void* before, UndoRestoreFn redoFn, int size2, const void* after,
              int arg)
        : m_undoFn(undoFn), m_redoFn(redoFn), m_before(Copy(before, size)), m_after(Copy(after, size2)),
          m_size(size + size2), m_arg(arg)
    {
    }
    ~BlockUndo() override
    {
        std::free(m_before);
        std::free(m_after);
    }
    void UndoRedo(int redo) override
    {
        UndoRestoreFn fn = redo ? m_redoFn : m_undoFn;
        // A null function makes that direction do nothing; the step still moves between the lists.
        if (fn)
            fn(redo ? m_after : m_before, m_arg);
    }
    int Size() override { return m_size; }

  private:
    static void* Copy(const void* data, int size)
    {
        // Without data or a positive size there is no copy, and the restore function later gets a
        // null data pointer.
        if (!data || size <= 0)
            return nullptr;
        void* copy = std::malloc(static_cast<size_t>(size));
        if (copy)
            std::memcpy(copy, data, static_cast<size_t>(size));
        return copy;
    }

    UndoRestoreFn m_undoFn;
    UndoRestoreFn m_redoFn;
    void* m_before;
    void* m_after;
    int m_size;
    int m_arg;
};

} // namespace

UndoObject::~UndoObject() = default;

int UndoObject::Size()
{
    return 1;
}

int UndoObject::IsStep()
{
    return 0;
}

void UndoObject::Execute() {}

UndoManager::UndoManager() = default;

UndoManager::~UndoManager()
{
    Clear(m_undo);
    Clear(m_redo);
}

void UndoManager::addOp(UndoObject* op, int nameId)
{
    Add(op, nameId, nullptr);
}

void UndoManager::addOp(UndoObject* op, const char* name)
{
    // A null text becomes an empty one, so the step still counts as named by text.
    Add(op, 0, name ? name : "");
}

void UndoManager::addOp(UndoRestoreFn undoFn, int size, const void* before, UndoRestoreFn redoFn, int size2,
                        const void* after, int arg)
{
    Add(new BlockUndo(undoFn, size, before, redoFn, size2, after, arg), arg, nullptr);
}

void UndoManager::Add(UndoObject* op, int nameId, const char* name)
{
    if (!op)
        return;
    if (m_busy) {
        DbgAssert(!"undo step added while undoing or redoing");
        delete op;
        return;
    }
    Clear(m_redo);
    Entry entry;
    entry.op = op;
    // Id and text exclude each other: a step named by text reports id 0.
    entry.nameId = name ? 0 : nameId;
    entry.name = name ? name : "";
    // Id 20012 gives "ResID:20012"; an id of 0 or less gives an empty text.
    entry.listName = name ? entry.name : (nameId > 0 ? UNDO_RESID_PREFIX + std::to_string(nameId) : std::string());
    m_undo.push_back(std::move(entry));
    // Counts added steps only; undo, redo, trimming and reset leave it alone.
    m_opCount++;
    // The limit is at least 1, so the step just added always stays.
    while (static_cast<int>(m_undo.size()) > m_maxLevels)
        DropOldest();
}

int UndoManager::canUndo() const
{
    return !m_undo.empty() && !m_busy;
}

int UndoManager::canRedo() const
{
    return !m_redo.empty() && !m_busy;
}

bool UndoManager::RunStep(Entry& entry, int redo)
{
    m_busy = true;
    bool ok = true;
    // An exception must not escape, or m_busy would stay set and the manager would refuse all
    // further work. It is printed, and the changed callback still runs.
    try {
        entry.op->UndoRedo(redo);
    } catch (const std::exception& e) {
        DebugPrint("undo step failed: %s\n", e.what());
        ok = false;
    } catch (...) {
        DebugPrint("undo step failed\n");
        ok = false;
    }
    m_busy = false;
    if (m_changed)
        m_changed(m_changedContext);
    return ok;
}

int UndoManager::undo()
{
    if (!canUndo())
        return 0;
    // Moved out of the list before it runs, so the running step is in neither list until RunStep
    // returns.
    Entry entry = std::move(m_undo.back());
    m_undo.pop_back();
    RunStep(entry, 0);
    m_redo.push_back(std::move(entry));
    return 1;
}

int UndoManager::redo()
{
    if (!canRedo())
        return 0;
    Entry entry = std::move(m_redo.back());
    m_redo.pop_back();
    RunStep(entry, 1);
    m_undo.push_back(std::move(entry));
    return 1;
}

void UndoManager::reset(int, int)
{
    if (m_busy) {
        DbgAssert(!"undo lists reset while undoing or redoing");
        return;
    }
    Clear(m_undo);
    Clear(m_redo);
}

void UndoManager::setMaxLevels(int n)
{
    m_maxLevels = n < kMinLevels ? static_cast<int>(kMinLevels) : (n > kMaxLevels ? static_cast<int>(kMaxLevels) : n);
    while (static_cast<int>(m_undo.size()) > m_maxLevels)
        DropOldest();
}

// The undo list must not be empty; both callers loop only while it is longer than the limit.
void UndoManager::DropOldest()
{
    UndoObject* op = m_undo.front().op;
    // Removed before the delete, so the list holds no dead pointer while the destructor runs.
    m_undo.erase(m_undo.begin());
    delete op;
}

void UndoManager::Clear(std::vector<Entry>& list)
{
    // Newest first, so that a step never outlives the steps recorded after it.
    while (!list.empty()) {
        UndoObject* op = list.back().op;
        list.pop_back();
        delete op;
    }
}

int UndoManager::getUndoNameId() const
{
    return m_undo.empty() ? 0 : m_undo.back().nameId;
}

int UndoManager::getRedoNameId() const
{
    return m_redo.empty() ? 0 : m_redo.back().nameId;
}

// The pointer belongs to the top entry and is good only until the undo list changes.
const char* UndoManager::getUndoName() const
{
    return m_undo.empty() ? "" : m_undo.back().name.c_str();
}

const char* UndoManager::getRedoName() const
{
    return m_redo.empty() ? "" : m_redo.back().name.c_str();
}

const char* UndoManager::NameAt(const std::vector<Entry>& list, int i)
{
    if (i < 0 || i >= static_cast<int>(list.size()))
        return nullptr;
    // The newest entry is at the back: with three entries, i = 0 reads index 2 and i = 2 reads
    // index 0.
    return list[list.size() - 1 - static_cast<size_t>(i)].listName.c_str();
}

const char* UndoManager::undoNameStr(int i) const
{
    return NameAt(m_undo, i);
}

const char* UndoManager::redoNameStr(int i) const
{
    return NameAt(m_redo, i);
}

void UndoManager::setChangedCallback(UndoChangedFn fn, void* context)
{
    m_changed = fn;
    m_changedContext = context;
}

UndoManager* getUndoMgr()
{
    // Built on the first call and destroyed at exit, together with the steps it still holds.
    static UndoManager s_sceneUndo;
    return &s_sceneUndo;
}
