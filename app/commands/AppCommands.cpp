// Placeholder until the application's command rows land.
#include <app/commands/CommandDispatch.h>

const CommandRow kAppCommandRows[] = {{0, -1, nullptr, CommandTail::Default}};
const std::size_t kAppCommandRowCount = 0;
