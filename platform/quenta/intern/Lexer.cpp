/*
 * Cuts one script line into a flat list of tokens. Tokenize walks the line with one position,
 * picks a branch by the first character of each token, and hands that position by reference to a
 * helper, which moves it past what it reads. A helper that fails sets the error text and Tokenize
 * returns false at once, with the tokens read so far still in the list. A line that succeeds, even
 * a blank one, ends with an End token, so a reader of the list finds its end by kind.
 */
#include "Lexer.h"

#include "CNumbers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace quenta {

namespace {

bool IsIdentStart(char c)
{
    // The cast matters: isalpha and its kin are undefined for a negative char, which bytes above
    // 127 become where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Enters with pos on the opening quote and, on success, leaves it just past the closing one.
bool ReadString(const std::string& line, size_t& pos, std::string& out, char quote, std::string& error)
{
    ++pos;
    while (pos < line.size() && line[pos] != quote) {
        char c = line[pos++];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape; leaving the loop here ends in
        // the unterminated error below.
        if (pos >= line.size()) {
            break;
        }
        char e = line[pos++];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += e; // \\ \" \' and any other character stand for themselves
            break;
        }
    }
    if (pos >= line.size()) {
        error = "unterminated string";
        return false;
    }
    ++pos;
    return true;
}

// Numbers are read by hand in the C locale's form, whatever the process
// locale says about the decimal separator.
bool ReadNumber(const std::string& line, size_t& pos, Token& tok, std::string& error)
{
    size_t start = pos;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
        ++pos;
    }
    bool isFloat = false;
    // A point belongs to the number only when a digit follows, so "1.x" gives the integer 1, then
    // "." and x.
    if (pos < line.size() && line[pos] == '.' && pos + 1 < line.size() &&
        std::isdigit(static_cast<unsigned char>(line[pos + 1]))) {
        isFloat = true;
        ++pos;
        while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
            ++pos;
        }
    }
    if (pos < line.size() && (line[pos] == 'e' || line[pos] == 'E')) {
        // pos moves only once a digit is seen after the e: "2e+5" is a float, while "2e" stops at
        // the e and is refused as malformed below.
        size_t exp = pos + 1;
        if (exp < line.size() && (line[exp] == '+' || line[exp] == '-')) {
            ++exp;
        }
        if (exp < line.size() && std::isdigit(static_cast<unsigned char>(line[exp]))) {
            isFloat = true;
            pos = exp;
            while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
                ++pos;
            }
        }
    }
    std::string text = line.substr(start, pos - start);
    if (isFloat) {
        tok.kind = Tok::Float;
        tok.real = ParseCDouble(text);
    } else {
        tok.kind = Tok::Int;
        // The largest accepted value, 2147483647, has ten digits. Length is tested first and
        // counts leading zeros, so eleven characters are refused even when they spell 1.
        if (text.size() > 10 || std::strtoll(text.c_str(), nullptr, 10) > 2147483647LL) {
            error = "integer too large: " + text;
            return false;
        }
        tok.integer = std::strtoll(text.c_str(), nullptr, 10);
        // "10t" becomes a Time, but in "10th" the t is left in place and the check below reports a
        // malformed number.
        if (pos < line.size() && (line[pos] == 't' || line[pos] == 'T') &&
            (pos + 1 >= line.size() || !IsIdentChar(line[pos + 1]))) {
            tok.kind = Tok::Time;
            ++pos;
        }
    }
    if (pos < line.size() && IsIdentChar(line[pos])) {
        error = "malformed number: " + line.substr(start, pos - start + 1);
        return false;
    }
    tok.text = text;
    return true;
}

bool ReadNode(const std::string& line, size_t& pos, Token& tok, std::string& error)
{
    ++pos;
    tok.kind = Tok::Node;
    // The quoted form admits blanks, as in $'Tea Pot'.
    if (pos < line.size() && line[pos] == '\'') {
        return ReadString(line, pos, tok.text, '\'', error);
    }
    while (pos < line.size() && IsIdentChar(line[pos])) {
        tok.text += line[pos++];
    }
    return true;
}

const char* const kTwoCharPuncts[] = {"+=", "-=", "==", "!="};
const char kOneCharPuncts[] = "()[],.:=+-";

} // namespace

bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error)
{
    tokens.clear();
    size_t pos = 0;
    while (true) {
        const size_t blanksFrom = pos;
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) {
            ++pos;
        }
        // The mark ends the line wherever a token could begin, so "a = 1 -- note" yields a, = and
        // 1.
        if (pos >= line.size() || line.compare(pos, std::strlen(kCommentMark), kCommentMark) == 0) {
            break;
        }
        Token tok;
        tok.spaced = pos > blanksFrom;
        char c = line[pos];
        if (IsIdentStart(c)) {
            tok.kind = Tok::Ident;
            while (pos < line.size() && IsIdentChar(line[pos])) {
                tok.text += line[pos++];
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A sign is never part of a number: "-3" becomes the punctuation "-" and the integer
            // 3.
            if (!ReadNumber(line, pos, tok, error)) {
                return false;
            }
        } else if (c == '"') {
            tok.kind = Tok::String;
            if (!ReadString(line, pos, tok.text, '"', error)) {
                return false;
            }
        } else if (c == '#') {
            tok.kind = Tok::NameLit;
            ++pos;
            while (pos < line.size() && IsIdentChar(line[pos])) {
                tok.text += line[pos++];
            }
            if (tok.text.empty()) {
                error = "name expected after #";
                return false;
            }
        } else if (c == '$') {
            if (!ReadNode(line, pos, tok, error)) {
                return false;
            }
        } else {
            tok.kind = Tok::Punct;
            // Pairs go first, or "+=" would come out as two tokens.
            for (const char* two : kTwoCharPuncts) {
                if (line.compare(pos, 2, two) == 0) {
                    tok.text = two;
                }
            }
            if (tok.text.empty()) {
                if (std::strchr(kOneCharPuncts, c) == nullptr) {
                    error = std::string("unexpected character '") + c + "'";
                    return false;
                }
                tok.text = std::string(1, c);
            }
            pos += tok.text.size();
        }
        tokens.push_back(tok);
    }
    tokens.push_back(Token());
    return true;
}

} // namespace quenta
