// Placeholder until the view command rows land.
#include <app/commands/CommandDispatch.h>

const CommandRow kViewCommandRows[] = {{0, -1, nullptr, CommandTail::Default}};
const std::size_t kViewCommandRowCount = 0;
