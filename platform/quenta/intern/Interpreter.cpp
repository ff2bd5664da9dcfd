// One script line, evaluated as it is parsed.  The language has no control
// flow, so a line never needs a tree: each construct is evaluated where it
// is recognised.
//
//   line     := 'persistent' IDENT '=' expr
//             | 'attributes' IDENT STRING
//             | lvalue ('=' | '+=' | '-=') expr
//             | IDENT word+            (command form: set animate on)
//             | expr
//   lvalue   := (IDENT | NODE) ('.' IDENT | '[' expr ']')*
//   expr     := sum (('==' | '!=') sum)?
//   sum      := unary (('+' | '-') unary)*
//   unary    := '-' unary | postfix
//   postfix  := primary ('.' IDENT ('(' args ')')? | '(' args ')' | '[' expr ']')*
//
// An index's '[' follows its array without blanks ("zirodMaterials[2]");
// with blanks it opens a point ("move $ [1,2,3]").
//   primary  := literal | NODE | IDENT | '[' expr, ... ']' | '(' expr ')'
//   args     := (expr | IDENT ':' expr), ...
#include "Builtins.h"
#include "Engine.h"
#include "Lexer.h"
#include "Published.h"

#include <quenta/KivException.h>

namespace quenta {

namespace {

// Evaluates one line in a single forward pass: m_pos moves through the tokens and each method
// returns the value of what it consumed. RunStatement picks the line's form, the methods from Expr
// down to Primary evaluate by rising precedence, and names, properties and calls go to the
// engine's own tables first and then to the application. An error is thrown as ScriptError, and
// effects of parts already evaluated stay in place. An object serves one line and is then
// discarded.
class Interpreter {
  public:
    // The token list must not be empty and must close with Tok::End, since Peek falls back to the
    // last token and the loops stop on that kind.
    Interpreter(Engine& engine, std::vector<Token> tokens, bool literalOnly = false)
        : m_engine(engine), m_toks(std::move(tokens)), m_literalOnly(literalOnly)
    {
    }

    void RunStatement();
    // Takes the whole text as one expression: in "1 2" the 2 is left over and ExpectEnd rejects
    // it. Meant for m_literalOnly, where the checks in Identifier, Element, Call and GetProperty
    // turn away whatever is not a literal.
    Value LiteralExpression()
    {
        Value v = Expr();
        ExpectEnd();
        return v;
    }

  private:
    const Token& Peek(size_t ahead = 0) const
    {
        // Positions past the end give the last token, so lookahead such as Peek(1) needs no bounds
        // check at the call site.
        size_t i = m_pos + ahead;
        return i < m_toks.size() ? m_toks[i] : m_toks.back();
    }
    bool IsPunct(const char* p, size_t ahead = 0) const
    {
        return Peek(ahead).kind == Tok::Punct && Peek(ahead).text == p;
    }
    bool Accept(const char* p)
    {
        if (!IsPunct(p)) {
            return false;
        }
        ++m_pos;
        return true;
    }
    void Expect(const char* p)
    {
        if (!Accept(p)) {
            throw ScriptError(std::string("'") + p + "' expected");
        }
    }
    std::string ExpectIdent()
    {
        if (Peek().kind != Tok::Ident) {
            throw ScriptError("name expected");
        }
        return m_toks[m_pos++].text;
    }
    void ExpectEnd()
    {
        if (Peek().kind != Tok::End) {
            throw ScriptError("unexpected '" + Peek().text + "'");
        }
    }

    // One step of an assignment's target: a variable, a property of a
    // value, or an element of an array (a variable or one the application
    // publishes).
    struct Place {
        // Variable uses only `name`; Property uses `base` and `name`; Element uses `key` with
        // either `base`, the array's value, or, when `published` is set, `name` alone.
        enum Kind { Variable, Property, Element } kind = Variable;
        // For an element of an array value this is filled only when the array came straight from a
        // variable. Write needs it to store the changed array, and treats an empty name as not
        // assignable.
        std::string name; // the variable, the property, or the published array
        Value base;       // the property's owner, or the array when it is a value
        Value key;        // the element's index or key
        bool published = false;
    };
    bool IsIndex(size_t ahead = 0) const { return IsPunct("[", ahead) && !Peek(ahead).spaced; }
    size_t AssignmentOperator() const;
    Value Read(const Place& place);
    void Write(const Place& place, const Value& value);
    Value Element(const std::string* published, const Value& array, const Value& key);
    bool TryAssignment();
    bool TryCommandForm();
    Value Expr();
    Value Sum();
    Value Unary();
    Value Postfix();
    Value Primary();
    Value Identifier(const std::string& name);
    void Args(std::vector<Value>& args, std::vector<KeywordArg>& keywords);
    Value Call(const std::string& iface, const std::string& fn, const std::vector<Value>& args,
               const std::vector<KeywordArg>& keywords);
    Value CallInterface(const Value& iface, const std::string& fn, const std::vector<Value>& args,
                        const std::vector<KeywordArg>& keywords);
    Value CallOnNodes(const Value& target, const std::string& fn, const std::vector<Value>& args,
                      const std::vector<KeywordArg>& keywords);
    Value GetProperty(const Value& target, const std::string& prop);
    void SetProperty(const Value& target, const std::string& prop, const Value& value);
    void AssignGlobal(const std::string& name, const Value& value);

    Engine& m_engine;
    std::vector<Token> m_toks;
    size_t m_pos = 0;
    // Stored values are read back with nothing but literals and the value
    // makers: no variable, property or call may run.
    bool m_literalOnly = false;
};

// The only functions Call lets through in literal-only mode, compared without regard to case. A
// further maker used in stored text has to be added here, or ParseLiteral refuses that text.
bool IsValueMaker(const std::string& fn)
{
    std::string name = Engine::Lower(fn);
    return name == "quat" || name == "angleaxis" || name == "color";
}

// Turns a missing application into a script error, so callers can use the reference without a null
// check. The ScriptError passes through the handlers around these calls, which catch only
// KivException.
IScriptHost& HostOf(Engine& engine)
{
    if (engine.Host() == nullptr) {
        throw ScriptError("no application is connected");
    }
    return *engine.Host();
}

// Here `what` is the complete message for Unknown, while a Failed call prefers its own `error`. A
// failure without text becomes, for example, "failed: no such property: height". Any other status
// returns quietly.
void CheckStatus(CallStatus status, const std::string& what, const std::string& error)
{
    if (status == CallStatus::Unknown) {
        throw ScriptError(what);
    }
    if (status == CallStatus::Failed) {
        throw ScriptError(error.empty() ? "failed: " + what : error);
    }
}

// A call into an interface: its exception and its status become script
// errors, `unknown` naming what was not found.
template <typename Calling> Value CallGuarded(const Calling& call, const std::string& unknown)
{
    Value result;
    std::string error;
    CallStatus status;
    try {
        status = call(result, error);
    } catch (const KivException& e) {
        throw ScriptError(e.message.data());
    }
    CheckStatus(status, unknown, error);
    return result;
}

// The result type follows the operands: a Float on either side gives Float, otherwise a Time on
// either side gives Time, and two Ints give Int. Points combine only with points of the same type,
// so a point plus a number is an error.
Value Arith(const Value& a, const Value& b, bool add)
{
    double sign = add ? 1.0 : -1.0;
    if (a.IsNumber() && b.IsNumber()) {
        if (a.type == ValueType::Float || b.type == ValueType::Float) {
            return Value::Float(a.AsReal() + sign * b.AsReal());
        }
        // Worked out in 64 bits so that the range test sees the true result: 2147483647 + 1 gives
        // 2147483648 here and is reported, where int arithmetic would already have overflowed.
        long long r = (long long)a.number + (add ? 1 : -1) * (long long)b.number;
        if (r > 2147483647LL || r < -2147483647LL - 1) {
            throw ScriptError("integer overflow");
        }
        Value out = a.type == ValueType::Time || b.type == ValueType::Time ? Value::TimeOf(int(r)) : Value::Int(int(r));
        return out;
    }
    if (a.type == b.type && (a.type == ValueType::Point3 || a.type == ValueType::Point2)) {
        // Starting from a copy of `a` keeps the point type; the loop then replaces the three
        // components, for a Point2 as well.
        Value out = a;
        for (int i = 0; i < 3; ++i) {
            out.v[i] = float(a.v[i] + sign * b.v[i]);
        }
        return out;
    }
    throw ScriptError("cannot add or subtract these values");
}

// The place in `array.items` of a 1-based script index.
size_t ElementIndex(const Value& array, const Value& key)
{
    if (key.type != ValueType::Int) {
        throw ScriptError("an array index must be an integer");
    }
    // The test against 1 comes first, so a negative index never reaches the cast to size_t, where
    // it would turn into a huge number. With three items, index 3 gives place 2 and index 4 is an
    // error; an empty array rejects every index.
    if (key.number < 1 || size_t(key.number) > array.items.size()) {
        throw ScriptError("index " + std::to_string(key.number) + " out of range 1 to " +
                          std::to_string(array.items.size()));
    }
    return size_t(key.number - 1);
}

// The parts of a picked track, by the names scripts read them with.
Value TrackPickPart(const Value& pick, const std::string& prop)
{
    // The order matches pick.items: "client" reads items[1]. The names must stay in lower case
    // because `prop` is lowered before the comparison. A part the pick does not hold is reported
    // as an unknown property.
    const char* const parts[] = {"anim", "client", "subnum"};
    for (size_t i = 0; i < pick.items.size() && i < 3; ++i) {
        if (Engine::Lower(prop) == parts[i]) {
            return pick.items[i];
        }
    }
    throw ScriptError("no such property: " + prop);
}

} // namespace

void Interpreter::RunStatement()
{
    // A line without tokens does nothing and leaves the last result as it was.
    if (Peek().kind == Tok::End) {
        return;
    }
    // The word counts as a keyword only when a name follows, so "persistent = 3" still assigns an
    // ordinary variable of that name.
    if (Peek().kind == Tok::Ident && Engine::Lower(Peek().text) == "persistent" && Peek(1).kind == Tok::Ident) {
        ++m_pos;
        std::string name = ExpectIdent();
        Expect("=");
        Value v = Expr();
        ExpectEnd();
        // Reached only after the value is computed and the line has ended, so a faulty line
        // neither sets nor marks the name. The value goes directly into the engine's variables,
        // without offering the name to the application as AssignGlobal does.
        m_engine.SetVariable(name, v);
        m_engine.MakePersistent(name);
        return;
    }
    if (Peek().kind == Tok::Ident && Engine::Lower(Peek().text) == "attributes" && Peek(1).kind == Tok::Ident) {
        ++m_pos;
        std::string name = ExpectIdent();
        if (Peek().kind != Tok::String) {
            throw ScriptError("attribute definition text expected");
        }
        std::string text = m_toks[m_pos++].text;
        ExpectEnd();
        m_engine.DefineAttributes(name, text);
        return;
    }
    // Both attempts either return false before moving m_pos, or consume the whole line or throw.
    // That is why the next form can start from the same token.
    if (TryAssignment() || TryCommandForm()) {
        return;
    }
    Value v = Expr();
    ExpectEnd();
    // Only an expression line gets here; assignments and command lines leave the previous result
    // in place.
    m_engine.SetVariable(kResultVariable, v);
}

// The position of the line's assignment operator, outside brackets; 0
// when the line assigns nothing.
size_t Interpreter::AssignmentOperator() const
{
    // Counts brackets so that an operator inside an index or an argument list is passed over. The
    // result is an offset from m_pos: "a[i] = 5" gives 4. Comparisons are not mistaken for
    // assignments, because "==" is a token text of its own.
    int depth = 0;
    for (size_t i = m_pos; i < m_toks.size() && m_toks[i].kind != Tok::End; ++i) {
        const Token& t = m_toks[i];
        if (t.kind != Tok::Punct) {
            continue;
        }
        if (t.text == "(" || t.text == "[") {
            ++depth;
        } else if (t.text == ")" || t.text == "]") {
            --depth;
        } else if (depth == 0 && (t.text == "=" || t.text == "+=" || t.text == "-=")) {
            return i - m_pos;
        }
    }
    return 0;
}

bool Interpreter::TryAssignment()
{
    const size_t opAt = AssignmentOperator();
    // An operator as the first token also yields 0, so such a line is no assignment either and is
    // left to the later forms, which report it.
    if (opAt == 0 || (Peek().kind != Tok::Ident && Peek().kind != Tok::Node)) {
        return false;
    }
    const size_t opPos = m_pos + opAt;
    Place place;
    if (Peek().kind == Tok::Ident) {
        place.name = m_toks[m_pos++].text;
    } else {
        // For now the place has a base but no property name, so it must not be read or written
        // before a step completes it.
        place.kind = Place::Property; // completed by the first step below
        place.base = Primary();
        if (m_pos == opPos) {
            throw ScriptError("a node cannot be assigned");
        }
    }
    // While `first`, the place is the node alone, before any step.
    bool first = place.kind == Place::Property;
    // Each turn makes the place found so far the base of the next one, reading it only when
    // another step follows. In "$Box01.a.b = 5" the node is the base of a, then a is read and
    // becomes the base of b; b itself is only written.
    while (m_pos < opPos) {
        Place next;
        if (Accept(".")) {
            next.kind = Place::Property;
            next.name = ExpectIdent();
            // A node, or a track reached from it, is used as it stands, because that place has no
            // property name for Read to look up.
            next.base = first ? place.base : Read(place);
        } else if (IsIndex() && first) {
            // A track of the node ($Box01[1][2]): still the owner of the
            // property to come.
            ++m_pos;
            Value key = Expr();
            Expect("]");
            // Narrows the base and leaves `first` true, so a line that ends after the index is
            // refused below instead of writing to a property without a name.
            place.base = Element(nullptr, place.base, key);
            continue;
        } else if (IsIndex()) {
            ++m_pos;
            next.kind = Place::Element;
            if (place.kind == Place::Variable) {
                next.name = place.name;
                // A name that holds no variable may name an array the
                // application publishes.
                next.published = m_engine.FindVariable(place.name) == nullptr;
            }
            // A published array has no value to fetch; it is reached by name and key, one element
            // at a time.
            if (!next.published) {
                next.base = Read(place);
            }
            next.key = Expr();
            Expect("]");
        } else {
            throw ScriptError("unexpected '" + Peek().text + "'");
        }
        first = false;
        place = next;
    }
    if (first) {
        throw ScriptError("a track cannot be assigned");
    }
    const std::string op = m_toks[m_pos++].text;
    // The right side is evaluated and the end of the line checked before the target changes, so an
    // error in either leaves the target unwritten.
    Value v = Expr();
    ExpectEnd();
    // A compound assignment reads the target now and combines it: with x at 5, "x += 2" writes 7.
    // The base and key were evaluated once in the loop above and serve both the read and the
    // write.
    if (op != "=") {
        v = Arith(Read(place), v, op == "+=");
    }
    Write(place, v);
    return true;
}

Value Interpreter::Read(const Place& place)
{
    switch (place.kind) {
    case Place::Variable:
        // Goes through Identifier, so "+=" also works on a global that belongs to the application
        // and not only on engine variables.
        return Identifier(place.name);
    case Place::Property:
        return GetProperty(place.base, place.name);
    case Place::Element:
        break;
    }
    return Element(place.published ? &place.name : nullptr, place.base, place.key);
}

void Interpreter::Write(const Place& place, const Value& value)
{
    if (place.kind == Place::Variable) {
        AssignGlobal(place.name, value);
        return;
    }
    if (place.kind == Place::Property) {
        SetProperty(place.base, place.name, value);
        return;
    }
    if (place.published) {
        std::string error;
        CallStatus status;
        try {
            status = HostOf(m_engine).SetElement(place.name, place.key, value, error);
        } catch (const KivException& e) {
            throw ScriptError(e.message.data());
        }
        CheckStatus(status, "undefined variable: " + place.name, error);
        return;
    }
    // An element of an array value: the array held by a variable is
    // changed; an element of any other value goes nowhere.
    if (place.name.empty() || place.base.type != ValueType::Array) {
        throw ScriptError("only an array's elements can be assigned");
    }
    // Changes a copy and stores the whole array back under the variable's name. ElementIndex
    // throws before SetVariable is reached, so a bad index leaves the variable as it was.
    Value array = place.base;
    array.items[ElementIndex(array, place.key)] = value;
    m_engine.SetVariable(place.name, array);
}

Value Interpreter::Element(const std::string* published, const Value& array, const Value& key)
{
    // With `published` set the application looks up the element by name and `array` is ignored;
    // the key is passed on unchecked, so it need not be an Int from 1 upwards as for array values.
    if (published != nullptr) {
        if (m_literalOnly) {
            throw ScriptError("literal expected: " + *published);
        }
        Value result;
        std::string error;
        CallStatus status;
        try {
            status = HostOf(m_engine).GetElement(*published, key, result, error);
        } catch (const KivException& e) {
            throw ScriptError(e.message.data());
        }
        CheckStatus(status, "undefined variable: " + *published, error);
        return result;
    }
    // On nodes and tracks an index selects a track through TrackElement, which receives the key as
    // written; ElementIndex applies only to array values.
    if (array.type == ValueType::Node || array.type == ValueType::Track) {
        if (m_literalOnly) {
            throw ScriptError("literal expected: " + ValueToText(array));
        }
        return CallGuarded([&](Value& result, std::string& error) { return TrackElement(array, key, result, error); },
                           "only an array has elements");
    }
    if (array.type != ValueType::Array) {
        throw ScriptError("only an array has elements");
    }
    return array.items[ElementIndex(array, key)];
}

// Declines when punctuation follows the first word, so "a - b", "a.b" and "f(x)" remain
// expressions. A '[' is the exception: after a blank it opens a point argument, and without one it
// is an index, which is declined too.
bool Interpreter::TryCommandForm()
{
    // A command word followed directly by a bare word or literal, with no
    // operator in between: "set animate on", "unhide objects", "print 3";
    // keyword arguments may follow ("copy $Box01 name:\"Copy\"").
    if (Peek().kind != Tok::Ident || Peek(1).kind == Tok::End || (Peek(1).kind == Tok::Punct && !IsPunct("[", 1)) ||
        IsIndex(1)) {
        return false;
    }
    std::string command = m_toks[m_pos++].text;
    std::vector<Value> args;
    std::vector<KeywordArg> keywords;
    while (Peek().kind != Tok::End) {
        // "name:value" is a keyword argument, as in a call with parentheses
        // ("copy $Box01 name:\"Copy\"").
        if (Peek().kind == Tok::Ident && IsPunct(":", 1)) {
            KeywordArg kw;
            kw.name = m_toks[m_pos].text;
            m_pos += 2;
            // Postfix stops at the next blank-separated argument and takes no operators. A plain
            // word here must resolve through Identifier; unlike a positional bare word, it does
            // not fall back to a name literal.
            kw.value = Postfix();
            keywords.push_back(kw);
            continue;
        }
        // A bare word is a variable's value when one exists by that name,
        // else a name literal (the "animate", "on" of "set animate on").
        if (Peek().kind == Tok::Ident && !IsPunct("(", 1) && !IsPunct(".", 1) && !IsIndex(1)) {
            const std::string& word = m_toks[m_pos++].text;
            // Looks only among the engine's variables. A variable called "on" would therefore
            // replace the literal in "set animate on".
            const Value* variable = m_engine.FindVariable(word);
            args.push_back(variable != nullptr ? *variable : Value::NameOf(word));
            continue;
        }
        // Arguments stand side by side without commas, so each is a Postfix and not a full
        // expression: "print a + b" stops at the '+' with an error.
        args.push_back(Postfix());
    }
    // The returned value is dropped, so a command line does not change the last result.
    Call("", command, args, keywords);
    return true;
}

// Takes at most one comparison; in "a == b == c" the second operator stays unread and the caller's
// check for the end rejects it.
Value Interpreter::Expr()
{
    Value a = Sum();
    if (IsPunct("==") || IsPunct("!=")) {
        bool equal = m_toks[m_pos++].text == "==";
        Value b = Sum();
        // Comparing with `equal` serves both operators: for "2 != 3" Equals is false and `equal`
        // is false, which gives true.
        return Value::Bool(a.Equals(b) == equal);
    }
    return a;
}

Value Interpreter::Sum()
{
    Value a = Unary();
    while (IsPunct("+") || IsPunct("-")) {
        bool add = m_toks[m_pos++].text == "+";
        // Folding into `a` makes the operators group from the left: 10 - 3 - 2 becomes 7 and then
        // 5.
        a = Arith(a, Unary(), add);
    }
    return a;
}

Value Interpreter::Unary()
{
    if (Accept("-")) {
        // Negation is subtraction from Int 0, so Arith keeps the type of an Int, Time or Float and
        // refuses a point. The operand takes its property and index steps first: "-a.b" negates
        // the value of b.
        return Arith(Value::Int(0), Unary(), false);
    }
    return Postfix();
}

Value Interpreter::Postfix()
{
    std::string calleeName;
    if (Peek().kind == Tok::Ident && IsPunct("(", 1)) {
        calleeName = m_toks[m_pos].text;
        m_pos += 2;
        std::vector<Value> args;
        std::vector<KeywordArg> keywords;
        Args(args, keywords);
        Value v = Call("", calleeName, args, keywords);
        return v;
    }
    Value v;
    // Decided before Primary runs, because Identifier would look for a whole value under this
    // name. An engine variable of the same name wins, the same rule TryAssignment uses for the
    // target.
    if (Peek().kind == Tok::Ident && IsIndex(1) && m_engine.FindVariable(Peek().text) == nullptr) {
        // An array the application publishes, read one element at a time.
        const std::string array = m_toks[m_pos].text;
        m_pos += 2;
        Value key = Expr();
        Expect("]");
        v = Element(&array, Value(), key);
    } else {
        v = Primary();
    }
    // Each step replaces `v` with its result, so a chain is worked off from left to right and a
    // failing step stops the rest.
    while (IsPunct(".") || IsIndex()) {
        if (Accept("[")) {
            Value key = Expr();
            Expect("]");
            v = Element(nullptr, v, key);
            continue;
        }
        ++m_pos;
        std::string member = ExpectIdent();
        if (Accept("(")) {
            std::vector<Value> args;
            std::vector<KeywordArg> keywords;
            Args(args, keywords);
            // The arguments have been evaluated by now, so their effects remain even when the
            // value turns out to have no functions. Only nodes, the selection and interfaces
            // accept a call.
            if (v.type == ValueType::Node || v.type == ValueType::Selection) {
                v = CallOnNodes(v, member, args, keywords);
                continue;
            }
            if (v.type != ValueType::Interface) {
                throw ScriptError("no such function: " + member);
            }
            v = CallInterface(v, member, args, keywords);
        } else {
            v = GetProperty(v, member);
        }
    }
    return v;
}

// Expects the opening parenthesis to be consumed already and consumes the closing one itself. A
// name followed by ':' starts a keyword argument.
void Interpreter::Args(std::vector<Value>& args, std::vector<KeywordArg>& keywords)
{
    if (Accept(")")) {
        return;
    }
    do {
        if (Peek().kind == Tok::Ident && IsPunct(":", 1)) {
            KeywordArg kw;
            kw.name = m_toks[m_pos].text;
            m_pos += 2;
            kw.value = Expr();
            keywords.push_back(kw);
        } else {
            // Positional arguments must come first: "f(1, a:2)" is accepted and "f(a:2, 1)" is an
            // error. The command form has no such restriction.
            if (!keywords.empty()) {
                throw ScriptError("positional argument after a keyword argument");
            }
            args.push_back(Expr());
        }
    } while (Accept(","));
    Expect(")");
}

Value Interpreter::Primary()
{
    const Token tok = Peek();
    // Steps over the token before looking at its kind, so the nested Expr calls below start just
    // inside the bracket.
    ++m_pos;
    switch (tok.kind) {
    case Tok::Int:
        return Value::Int(int(tok.integer));
    case Tok::Float:
        return Value::Float(tok.real);
    case Tok::Time:
        return Value::TimeOf(int(tok.integer));
    case Tok::String:
        return Value::String(tok.text);
    case Tok::NameLit:
        return Value::NameOf(tok.text);
    case Tok::Node:
        // A '$' with no name stands for the current selection.
        return tok.text.empty() ? Value::SelectionValue() : Value::NodeOf(tok.text);
    case Tok::Ident:
        return Identifier(tok.text);
    case Tok::Punct:
        break;
    case Tok::End:
        // An operand missing at the end of a line, as in "a +", ends up here.
        throw ScriptError("unexpected end of line");
    }
    if (tok.text == "(") {
        Value v = Expr();
        Expect(")");
        return v;
    }
    if (tok.text == "[") {
        std::vector<Value> parts;
        // At least one part is required, so "[]" fails on its closing bracket. How many parts make
        // a point is left to MakePoint.
        do {
            parts.push_back(Expr());
        } while (Accept(","));
        Expect("]");
        return MakePoint(parts);
    }
    throw ScriptError("unexpected '" + tok.text + "'");
}

// Resolution order is constants, engine variables, published interfaces, the application's
// interfaces and finally its globals. A variable thus hides an interface of the same name, but no
// variable can hide true, false, undefined or ok.
Value Interpreter::Identifier(const std::string& name)
{
    std::string lower = Engine::Lower(name);
    if (lower == "true" || lower == "false") {
        return Value::Bool(lower == "true");
    }
    if (lower == "undefined") {
        return Value::Undefined();
    }
    if (lower == "ok") {
        return Value::OkValue();
    }
    // Placed after the constants so that a stored "true" or "undefined" can be read back, while
    // other names are refused before a lookup.
    if (m_literalOnly) {
        throw ScriptError("literal expected: " + name);
    }
    if (const Value* v = m_engine.FindVariable(name)) {
        return *v;
    }
    if (IsPublishedInterface(name)) {
        return Value::InterfaceOf(name);
    }
    IScriptHost* host = m_engine.Host();
    if (host != nullptr) {
        if (host->HasInterface(name)) {
            return Value::InterfaceOf(name);
        }
        Value result;
        if (host->GetGlobal(name, result) == CallStatus::Done) {
            return result;
        }
    }
    throw ScriptError("undefined variable: " + name);
}

// An empty `iface` means a plain function, tried as a builtin, a track function, an application
// function and last a controller class. A named interface is tried among the published ones and
// then in the application. Only Unknown passes the call on; Failed ends the search.
Value Interpreter::Call(const std::string& iface, const std::string& fn, const std::vector<Value>& args,
                        const std::vector<KeywordArg>& keywords)
{
    Value result;
    if (m_literalOnly && !(iface.empty() && IsValueMaker(fn))) {
        throw ScriptError("literal expected: " + fn);
    }
    if (iface.empty() && CallBuiltin(m_engine, fn, args, keywords, result)) {
        return result;
    }
    std::string error;
    CallStatus status;
    try {
        status = iface.empty() ? CallStatus::Unknown
                               : CallPublished(Value::InterfaceOf(iface), fn, args, keywords, result, error);
        if (status == CallStatus::Unknown && iface.empty()) {
            status = CallTrackFunction(fn, args, result, error);
        }
        if (status == CallStatus::Unknown) {
            status = HostOf(m_engine).Call(iface, fn, args, keywords, result, error);
        }
        // Comes after the application, so one of its functions takes precedence over a controller
        // class of the same name.
        if (status == CallStatus::Unknown && iface.empty()) {
            status = NewControllerOfClass(fn, args, keywords, result, error);
        }
    } catch (const KivException& e) {
        throw ScriptError(e.message.data());
    }
    CheckStatus(status, "no such function: " + (iface.empty() ? fn : iface + "." + fn), error);
    return result;
}

// A function of an interface value: a core interface goes by its name as
// any call does; a mixin has only its own functions.
Value Interpreter::CallInterface(const Value& iface, const std::string& fn, const std::vector<Value>& args,
                                 const std::vector<KeywordArg>& keywords)
{
    // Call passes the interface on by name only, which would lose the mixin pointer. A mixin
    // therefore goes to CallPublished as the value itself, and its unknown functions are not
    // offered to the application.
    if (iface.mixin == nullptr) {
        return Call(iface.text, fn, args, keywords);
    }
    if (m_literalOnly) {
        throw ScriptError("literal expected: " + fn);
    }
    return CallGuarded(
        [&](Value& result, std::string& error) { return CallPublished(iface, fn, args, keywords, result, error); },
        "no such function: " + iface.text + "." + fn);
}

// A function of the interface the nodes publish: `$Bone01.resetBoneStretch()`.
Value Interpreter::CallOnNodes(const Value& target, const std::string& fn, const std::vector<Value>& args,
                               const std::vector<KeywordArg>& keywords)
{
    // CallGuarded makes no literal-only check, so it has to happen here before the nodes are
    // touched.
    if (m_literalOnly) {
        throw ScriptError("literal expected: " + fn);
    }
    return CallGuarded(
        [&](Value& result, std::string& error) { return CallNodeFunction(target, fn, args, keywords, result, error); },
        "no such function: " + fn);
}

Value Interpreter::GetProperty(const Value& target, const std::string& prop)
{
    if (m_literalOnly) {
        throw ScriptError("literal expected: " + prop);
    }
    // A pick carries its parts in itself, so neither the scene nor the application is asked.
    if (target.type == ValueType::TrackPick) {
        return TrackPickPart(target, prop);
    }
    Value result;
    std::string error;
    CallStatus status;
    try {
        if (target.type == ValueType::Track) {
            status = GetTrackProperty(target, prop, result, error);
        } else {
            status = target.type == ValueType::Interface ? GetPublishedProperty(target, prop, result, error)
                                                         : GetNodeProperty(target, prop, result, error);
        }
        // The application is asked only when the engine does not know the property. A Failed
        // status keeps its own message and goes straight to CheckStatus.
        if (status == CallStatus::Unknown) {
            status = HostOf(m_engine).GetProperty(target, prop, result, error);
        }
    } catch (const KivException& e) {
        throw ScriptError(e.message.data());
    }
    CheckStatus(status, "no such property: " + prop, error);
    return result;
}

// Follows the same route as GetProperty, engine first and application second. It needs no
// literal-only check, because LiteralExpression never reaches an assignment.
void Interpreter::SetProperty(const Value& target, const std::string& prop, const Value& value)
{
    std::string error;
    CallStatus status;
    try {
        if (target.type == ValueType::Track) {
            status = SetTrackProperty(target, prop, value, error);
        } else {
            status = target.type == ValueType::Interface ? SetPublishedProperty(target, prop, value, error)
                                                         : SetNodeProperty(target, prop, value, error);
        }
        if (status == CallStatus::Unknown) {
            status = HostOf(m_engine).SetProperty(target, prop, value, error);
        }
    } catch (const KivException& e) {
        throw ScriptError(e.message.data());
    }
    CheckStatus(status, "no such property: " + prop, error);
}

// An existing engine variable is updated directly. Any other name is first offered to the
// application, and becomes a new engine variable only if the application does not know it or none
// is connected.
void Interpreter::AssignGlobal(const std::string& name, const Value& value)
{
    if (m_engine.FindVariable(name) == nullptr && m_engine.Host() != nullptr) {
        std::string error;
        CallStatus status;
        try {
            status = m_engine.Host()->SetGlobal(name, value, error);
        } catch (const KivException& e) {
            throw ScriptError(e.message.data());
        }
        if (status == CallStatus::Done) {
            return;
        }
        // A refused value must stop the line: falling through would create an engine variable that
        // hides the application's global in later reads.
        if (status == CallStatus::Failed) {
            throw ScriptError(error.empty() ? "cannot assign " + name : error);
        }
    }
    m_engine.SetVariable(name, value);
}

// Runs on a fresh Interpreter, so no parse state carries over between lines; what lasts is held by
// the engine. Tokenizer errors are thrown in the same form as evaluation errors.
void RunLine(Engine& engine, const std::string& line)
{
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) {
        throw ScriptError(error);
    }
    Interpreter(engine, std::move(tokens)).RunStatement();
}

bool ParseLiteral(const std::string& text, Value& out)
{
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(text, tokens, error)) {
        return false;
    }
    try {
        // `out` is assigned only after the whole text has been accepted, so it keeps its old value
        // when the result is false. "[1,2,3]" and "-5" pass, while a variable's name throws in
        // Identifier and yields false.
        out = Interpreter(Engine::Get(), std::move(tokens), true).LiteralExpression();
    } catch (const ScriptError&) {
        return false;
    }
    return true;
}

} // namespace quenta
