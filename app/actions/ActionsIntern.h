// Pieces the action manager's source files share.
#pragma once

#include <pravel/ConfigManager.h>

#include <windows.h>

#include <string>
#include <vector>

// Makes one ini section current for a scope and gives the previous one
// back afterwards, so that callers that nest keep their section.
class IniSectionScope {
  public:
    IniSectionScope(ConfigManager* config, const char* section) : m_config(config), m_saved(config->getSection())
    {
        config->setSection(section);
    }
    ~IniSectionScope() { m_config->setSection(m_saved.c_str()); }
    IniSectionScope(const IniSectionScope&) = delete;
    IniSectionScope& operator=(const IniSectionScope&) = delete;

  private:
    ConfigManager* m_config;
    std::string m_saved;
};

// Text of string `id` of the default resource module.
const char* ActionString(int id);

// The entries of an accelerator table (none for null).
std::vector<ACCEL> CopyAccelEntries(HACCEL accel);

// The text one accelerator entry shows: the modifier names, then the key's
// name from the key-name table, or the key's own character.
std::string ShortcutText(const ACCEL& entry);
