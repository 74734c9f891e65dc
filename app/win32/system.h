// What the launcher asks of Windows itself, behind plain types: the program's headers and the
// system's cannot be included together.
#pragma once

#include <string>
#include <vector>

namespace vok::app::win32 {

// The words of the process's command line after the program's name, in UTF-8.
std::vector<std::string> CommandLineWords();
// Text for whoever started the program: on its standard error when it has one (a console, a
// pipe, a file), and otherwise, when alert is set, in a message box.
void Tell(const std::string& text, bool alert);
// Text on the standard output (--help), or in a message box when there is none.
void Print(const std::string& text);

}  // namespace vok::app::win32
