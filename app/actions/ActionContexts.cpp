// Action contexts: numbered groups of tables the user switches on and off.
// Their states live in the ini section "ActionContext", one key per context
// named "Context_" and the id in lower-case hexadecimal.
#include <app/actions/ActionManager.h>
#include <app/actions/ActionsIntern.h>

#include <cstdio>

namespace {

const char kContextSection[] = "ActionContext";

// Id 26 gives "Context_1a". The longest key is 8 characters of prefix, 8 hexadecimal digits of a
// 32-bit long and the terminator, 17 bytes in all, so 32 are enough.
std::string ContextKey(ActionContextId id)
{
    char key[32];
    snprintf(key, sizeof key, "Context_%lx", static_cast<unsigned long>(id));
    return key;
}

} // namespace

BOOL AppActionManager::RegisterActionContext(ActionContextId id, const char* name)
{
    // An id is registered once; a second call leaves the first context's name and state as they
    // are.
    if (FindActionContext(id))
        return FALSE;
    ActionContext* context = new ActionContext;
    context->m_id = id;
    context->m_name = name ? name : "";
    context->m_enabled = true;
    m_contexts.push_back(context);

    ConfigManager* config = getCfgMgr();
    IniSectionScope section(config, kContextSection);
    int saved = 1;
    // A new context starts enabled, and only a value found in the ini overrides that: a saved 0
    // switches it off, any other number leaves it on.
    if (config->getInt(ContextKey(id).c_str(), &saved))
        context->m_enabled = saved != 0;
    return TRUE;
}

int AppActionManager::NumActionContexts()
{
    return static_cast<int>(m_contexts.size());
}

ActionContext* AppActionManager::GetActionContext(int index)
{
    if (index < 0 || index >= NumActionContexts())
        return nullptr;
    return m_contexts[static_cast<size_t>(index)];
}

ActionContext* AppActionManager::FindActionContext(ActionContextId id)
{
    for (ActionContext* context : m_contexts) {
        if (context->m_id == id)
            return context;
    }
    return nullptr;
}

// An id that was not registered counts as disabled, so TakesPart keeps tables of such a context
// from receiving keys.
BOOL AppActionManager::IsActionContextEnabled(ActionContextId id)
{
    ActionContext* context = FindActionContext(id);
    return context && context->m_enabled ? TRUE : FALSE;
}

// Writes 1 or 0 under the keys that RegisterActionContext reads back. The answer is the number of
// contexts, not a sign that the writes succeeded.
int AppActionManager::SaveActionContextStates()
{
    ConfigManager* config = getCfgMgr();
    IniSectionScope section(config, kContextSection);
    ConfigBatch batch(*config);
    for (ActionContext* context : m_contexts)
        config->putInt(ContextKey(context->m_id).c_str(), context->m_enabled ? 1 : 0);
    return NumActionContexts();
}
