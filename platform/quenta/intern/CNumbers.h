// Numbers in script text always use the C form ("2.5"), whatever decimal
// separator the process locale has.
#pragma once

#include <string>

namespace quenta {

double ParseCDouble(const std::string& text);
float ParseCFloat(const std::string& text);
// printf-style "%.*g" in the C form.
std::string FormatCGeneral(double value, int precision);

} // namespace quenta
