// Splits one script line into tokens.
#pragma once

#include <string>
#include <vector>

namespace quenta {

enum class Tok {
    End,
    Ident,
    Int,
    Float,
    Time,    // integer followed by 't'
    String,  // already unescaped
    NameLit, // #name
    Node,    // $name; empty text = the selection
    Punct,   // one of ( ) [ ] , . : = += -= == != + -
};

struct Token {
    Tok kind = Tok::End;
    std::string text;
    double real = 0.0;
    long long integer = 0;
    // Blanks stood before the token: "a[1]" indexes a, "move $ [1,2,3]"
    // passes a point.
    bool spaced = false;
};

// False with an error text when the line holds a malformed literal.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error);

// The comment mark: a line whose first non-blank characters are these is
// skipped.
constexpr const char* kCommentMark = "--";

} // namespace quenta
