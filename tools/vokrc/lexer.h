// Tokens of a resource script, with the line each starts on.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vokrc {

// A mistake in a script: what() reads "file:line: message".
class ScriptError : public std::runtime_error {
  public:
    ScriptError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

struct Token {
    enum class Kind { Name, Number, String, Punct, Directive, EndOfLine, End };
    Kind kind = Kind::End;
    std::string text;  // name, punctuation, directive word, or the string's decoded bytes
    long long value = 0;
    int line = 0;
    int depth = 0;  // how many #define expansions made this token
};

// Splits a script into tokens. Lines matter only for directives (#define runs to the end of
// its line), so end-of-line tokens are kept just after a directive's words.
std::vector<Token> Tokenize(const std::string& text, const std::string& file);

}  // namespace vokrc
