#include <quenta/QuentaPrefs.h>

namespace {

constexpr QuentaPrefsFields kDefaultPrefs = {
    1,    // auto start
    1,    // load start-up scripts
    1,    // load and save scene scripts
    1,    // load and save persistent globals
    1,    // load controller scripts
    12,   // font size
    0,    // open listener
    7.5f, // initial heap size, MB
    0,    // enable macro recorder
    0,    // show command panel switch
    0,    // show tool selections
    0,    // show menu selections
    0,    // absolute scene names
    0,    // absolute sub-objects
    0,    // absolute transforms
    0,    // explicit coordinates
};

bool s_haveOverride = false;
QuentaPrefsFields s_override = kDefaultPrefs;

// The program's record is reached through the application interface's
// internal half once the scene core publishes it; until then the page's
// defaults apply.
bool ReadProgramRecord(QuentaPrefsFields&)
{
    return false;
}

} // namespace

void QuentaTestSetPrefsOverride(const QuentaPrefsFields* fields)
{
    s_haveOverride = fields != nullptr;
    if (fields != nullptr) {
        s_override = *fields;
    }
}

QuentaPrefsFields QuentaCurrentPrefs()
{
    if (s_haveOverride) {
        return s_override;
    }
    QuentaPrefsFields fields = kDefaultPrefs;
    ReadProgramRecord(fields);
    return fields;
}
