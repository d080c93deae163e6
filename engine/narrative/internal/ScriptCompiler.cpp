/*
 * Compiles the text of a story script, one statement per line, into a StoryScript that holds flat
 * code, its globals and its tags. Each line is cut into tokens, then a recursive descent parser
 * reads the statement, types its expressions as trees and lays those out as stack steps inside the
 * emitted instructions. Jumps are written first and get their targets later: those of an if at its
 * elif, else or endif, those to sections after the last line. A problem refuses just its own line
 * and reading goes on, so one run can report several; one new error is enough for the caller to
 * get null.
 */
#include "engine/narrative/internal/ScriptCompiler.h"

#include "engine/narrative/internal/Program.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine::narrative {

namespace {

using detail::Instruction;
using detail::Operation;

/// How deep parentheses, `not` and unary minus may nest in one expression. Chains (a + b + c,
/// a and b and c) do not nest and may be as long as a line.
constexpr int kMaxNesting = 64;

/// An expression as it is parsed and typed, before it is laid out as steps.
struct Expr {
    // Negate and Not use the left operand alone, Literal and Global neither, and the others both.
    enum class Op { Literal, Global, Negate, Not, Add, Subtract, Multiply, Divide, Modulo,
                    Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, And, Or };
    Op op = Op::Literal;
    ValueKind kind = ValueKind::Int;
    // Read for Op::Literal; the other operations leave it at its default value.
    Value literal;
    // Index into the script's list of globals for Op::Global, and -1 for the other operations.
    int global = -1;
    std::unique_ptr<Expr> left;
    std::unique_ptr<Expr> right;

    Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;
    // A chain of a hundred thousand terms is that deep on its left: taken apart in a loop, as
    // freeing it node by node would run off the stack.
    ~Expr() {
        std::vector<std::unique_ptr<Expr>> pending;
        if (left) pending.push_back(std::move(left));
        if (right) pending.push_back(std::move(right));
        while (!pending.empty()) {
            // The children are moved onto the list before the node is freed, so its own destructor
            // finds both pointers null and goes no deeper.
            std::unique_ptr<Expr> node = std::move(pending.back());
            pending.pop_back();
            if (node->left) pending.push_back(std::move(node->left));
            if (node->right) pending.push_back(std::move(node->right));
        }
    }
};

// And and Or map to AndThen and OrElse, steps that LayOut places between the operands with a skip
// index, where the other operators come after their operands.
Operation::Op StepOf(Expr::Op op) {
    switch (op) {
        case Expr::Op::Literal: return Operation::Op::Push;
        case Expr::Op::Global: return Operation::Op::Global;
        case Expr::Op::Negate: return Operation::Op::Negate;
        case Expr::Op::Not: return Operation::Op::Not;
        case Expr::Op::Add: return Operation::Op::Add;
        case Expr::Op::Subtract: return Operation::Op::Subtract;
        case Expr::Op::Multiply: return Operation::Op::Multiply;
        case Expr::Op::Divide: return Operation::Op::Divide;
        case Expr::Op::Modulo: return Operation::Op::Modulo;
        case Expr::Op::Equal: return Operation::Op::Equal;
        case Expr::Op::NotEqual: return Operation::Op::NotEqual;
        case Expr::Op::Less: return Operation::Op::Less;
        case Expr::Op::LessOrEqual: return Operation::Op::LessOrEqual;
        case Expr::Op::Greater: return Operation::Op::Greater;
        case Expr::Op::GreaterOrEqual: return Operation::Op::GreaterOrEqual;
        case Expr::Op::And: return Operation::Op::AndThen;
        case Expr::Op::Or: return Operation::Op::OrElse;
    }
    // The cases above cover every Op; this gives the function a result for a value outside the
    // enum.
    return Operation::Op::Push;
}

/// Lays a typed expression out as stack steps, operands before their operation, walking the
/// tree with a list of its own rather than by recursion.
std::shared_ptr<const detail::Expression> LayOut(const Expr& root) {
    auto expression = std::make_shared<detail::Expression>();
    expression->kind = root.kind;
    std::vector<Operation>& code = expression->code;
    // Each node is visited before its operands (0), between them (1, and/or only) and after (2).
    struct Visit {
        // Borrowed from the tree, which has to stay unchanged while LayOut runs.
        const Expr* node;
        int stage;
        // Position in the code of the and/or step whose index is still to be filled in; it has
        // meaning at stage 2 of such a node.
        size_t skip;
    };
    // The list is a stack, so what must be laid out first is pushed last. For a + b * 2 the steps
    // come out as a, b, 2, Multiply, Add.
    std::vector<Visit> pending{{&root, 0, 0}};
    while (!pending.empty()) {
        Visit visit = pending.back();
        pending.pop_back();
        const Expr& node = *visit.node;
        const bool logical = node.op == Expr::Op::And || node.op == Expr::Op::Or;
        if (node.op == Expr::Op::Literal || node.op == Expr::Op::Global) {
            code.push_back(Operation{StepOf(node.op), node.literal, node.global});
        } else if (visit.stage == 0) {
            // The node goes back in beneath its operands, so it turns up again once the left one,
            // or both for an arithmetic operator, have been laid out.
            pending.push_back({&node, logical ? 1 : 2, 0});
            // Negate and Not have no right operand. That of an and/or waits for stage 1, as the
            // AndThen or OrElse step must come before it.
            if (!logical && node.right) pending.push_back({node.right.get(), 0, 0});
            pending.push_back({node.left.get(), 0, 0});
        } else if (visit.stage == 1) {
            // Remembers where the step pushed on the next line will stand, so this must come
            // before that push.
            pending.push_back({&node, 2, code.size()});
            code.push_back(Operation{StepOf(node.op), Value(), -1});
            pending.push_back({node.right.get(), 0, 0});
        } else if (logical) {
            // Points the step just past the right operand. For x and y the code is x at 0, AndThen
            // at 1, y at 2, and the index of AndThen becomes 3. No further step is laid out for
            // the and itself.
            code[visit.skip].index = static_cast<int>(code.size());
        } else {
            code.push_back(Operation{StepOf(node.op), Value(), -1});
        }
    }
    return expression;
}

// Words that TakeName refuses as the name of a global or section. A new keyword has to be added
// here too, or a global could bear its name.
constexpr std::array<std::string_view, 22> kReserved{
    "global", "section", "say", "set", "if", "elif", "else", "endif", "goto", "choice", "once",
    "always", "end", "and", "or", "not", "true", "false", "int", "float", "bool", "string"};

bool IsReserved(std::string_view word) { return std::find(kReserved.begin(), kReserved.end(), word) != kReserved.end(); }

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Lines are split at '\n' alone, so the '\r' of a Windows line ending is still there and has to
// count as blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The text holds the word, digits or symbol as written, but for a String the content with its
// escapes resolved. The integer and real fields are set for Int and Float alone, and a default
// Token is the End mark.
struct Token {
    enum class Type { Word, Int, Float, String, Symbol, End };
    Type type = Type::End;
    std::string text;
    int32_t integer = 0;
    float real = 0.0f;
};

/// One line cut into tokens, with its tags (the text after the first '@' outside a string)
/// kept apart.
struct Line {
    std::vector<Token> tokens;
    std::vector<std::string> tags;
    bool hasTags = false;
};

/// A problem of the line being read; the line is then left out.
struct LineError {
    std::string message;
};

// Reads digits from i and leaves i after the number. It takes no sign, as minus is a symbol of its
// own. Every path returns a token or throws, which lets Tokenize dereference the result unchecked.
std::optional<Token> ReadNumber(std::string_view text, size_t& i) {
    size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // The point belongs to the number just when a digit follows it. In "1." the number is 1, and
    // the point is then refused by ReadSymbol.
    bool fraction = i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]);
    if (fraction) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
    }
    std::string_view digits = text.substr(start, i - start);
    Token token;
    token.text = std::string(digits);
    if (fraction) {
        token.type = Token::Type::Float;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), token.real);
        if (ec != std::errc() || !std::isfinite(token.real)) throw LineError{"the number " + token.text + " is too large"};
        return token;
    }
    token.type = Token::Type::Int;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), token.integer);
    if (ec != std::errc()) throw LineError{"the number " + token.text + " is too large for an int"};
    return token;
}

// Starts at the opening quote and leaves i after the closing one. Within the quotes '@' and "//"
// are plain text, and bytes other than quote and backslash are copied as they are, so UTF-8 text
// comes through whole.
Token ReadString(std::string_view text, size_t& i) {
    Token token;
    token.type = Token::Type::String;
    ++i;  // the opening quote
    while (i < text.size()) {
        char c = text[i++];
        if (c == '"') return token;
        if (c != '\\') {
            token.text += c;
            continue;
        }
        // A backslash as the last character of the line has nothing to escape; the text is then
        // reported as not closed.
        if (i >= text.size()) break;
        char escaped = text[i++];
        switch (escaped) {
            case '"': token.text += '"'; break;
            case '\\': token.text += '\\'; break;
            case 'n': token.text += '\n'; break;
            case 't': token.text += '\t'; break;
            default: throw LineError{std::string("unknown escape \\") + escaped + " in a text"};
        }
    }
    throw LineError{"a text is not closed with \""};
}

Token ReadSymbol(std::string_view text, size_t& i) {
    // Pairs are tried before single characters, or "<=" would be read as "<" and "=", and the "->"
    // of a choice as a minus and a greater sign. "//" is listed so that Tokenize can see where a
    // comment begins.
    static constexpr std::array<std::string_view, 6> kPairs{"->", "==", "!=", "<=", ">=", "//"};
    for (std::string_view pair : kPairs) {
        if (text.substr(i, 2) == pair) {
            i += 2;
            return Token{Token::Type::Symbol, std::string(pair)};
        }
    }
    // A '!' is known just as part of "!=", so on its own it is refused here.
    char c = text[i];
    if (std::string_view("<>=+-*/%()").find(c) == std::string_view::npos) {
        throw LineError{std::string("unexpected character '") + c + "'"};
    }
    ++i;
    return Token{Token::Type::Symbol, std::string(1, c)};
}

// Takes the text after the first '@' and splits it at each further one, so "calm @slow walk" gives
// "calm" and "slow walk". Blanks are trimmed at the ends and kept inside a tag.
std::vector<std::string> SplitTags(std::string_view rest) {
    std::vector<std::string> tags;
    size_t start = 0;
    // The loop also runs with start at the very end, so "calm @" is refused for its empty second
    // tag, and so is a lone '@'.
    while (start <= rest.size()) {
        size_t next = rest.find('@', start);
        std::string_view tag = Trim(rest.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (tag.empty()) throw LineError{"a tag is empty"};
        tags.emplace_back(tag);
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    return tags;
}

Line Tokenize(std::string_view text) {
    Line line;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '@') {
            std::string_view rest = text.substr(i + 1);
            // Tags are raw text and not tokens, so a comment after them has to be cut off here. A
            // tag can therefore not contain "//".
            if (size_t comment = rest.find("//"); comment != std::string_view::npos) rest = rest.substr(0, comment);
            line.tags = SplitTags(rest);
            line.hasTags = true;
            break;
        } else if (IsNameStart(c)) {
            size_t start = i;
            while (i < text.size() && IsNameChar(text[i])) ++i;
            line.tokens.push_back(Token{Token::Type::Word, std::string(text.substr(start, i - start))});
        } else if (IsDigit(c)) {
            line.tokens.push_back(*ReadNumber(text, i));
        } else if (c == '"') {
            line.tokens.push_back(ReadString(text, i));
        } else {
            Token symbol = ReadSymbol(text, i);
            if (symbol.text == "//") break;  // the rest is a comment
            line.tokens.push_back(std::move(symbol));
        }
    }
    // The End mark closes every token list, even that of a blank line, which is what lets Peek
    // read without a bounds check.
    line.tokens.push_back(Token{});
    return line;
}

std::string KindName(ValueKind kind) { return std::string(Value::KindName(kind)); }

bool IsNumeric(ValueKind kind) { return kind == ValueKind::Int || kind == ValueKind::Float; }

/// Whether a value of kind `from` may be stored in a global of kind `to`.
bool Assignable(ValueKind to, ValueKind from) { return to == from || (to == ValueKind::Float && from == ValueKind::Int); }

// Builds a node from operands the caller has already checked, as no kinds are compared here.
// Negate and Not use it too, with null on the right.
std::unique_ptr<Expr> Binary(Expr::Op op, ValueKind kind, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right) {
    auto expr = std::make_unique<Expr>();
    expr->op = op;
    expr->kind = kind;
    expr->left = std::move(left);
    expr->right = std::move(right);
    return expr;
}

}  // namespace

/// The compiler's working state for one script.
class ScriptParser {
public:
    // Keeps a reference to the caller's error list, which must outlive the parser. The source name
    // goes into the script first, as Error reads it back from there.
    ScriptParser(std::string source, std::vector<std::string>& errors) : _errors(errors) {
        _script.reset(new StoryScript());
        _script->_source = std::move(source);
        _script->_program = std::make_unique<detail::Program>();
    }

    // Gives up the script on success, so a parser serves for one call.
    std::shared_ptr<const StoryScript> Run(std::string_view text) {
        size_t start = 0;
        int number = 0;
        // The caller's list may already hold errors from elsewhere; what counts is whether this
        // run added some.
        const size_t errorsBefore = _errors.size();
        // With <= an empty text is still read as one line, and a text that ends in a newline has
        // an empty last line, which counts in the numbering.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++number;
            ReadLine(raw, number);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        // The last section has no section line after it to close it. Targets are resolved after
        // this, when every section is known, so their errors come last in the list, out of line
        // order.
        CloseSection(number);
        ResolveTargets();
        if (_errors.size() != errorsBefore) return nullptr;
        return std::shared_ptr<const StoryScript>(std::move(_script));
    }

private:
    // One if that still waits for its endif. Jumps are kept as indexes and not as pointers,
    // because the code vector moves its elements as it grows.
    struct IfFrame {
        int line = 0;
        // The JumpUnless of the latest if or elif, whose target is not yet known; -1 once an else
        // has given it one.
        int falseJump = -1;
        // The jumps that leave a finished branch; EndIf points them all past the whole if.
        std::vector<int> endJumps;
        bool hasElse = false;
    };
    // A goto or choice whose section may be written further down. The line is kept so that an
    // unknown name is reported where it was used.
    struct PendingTarget {
        int instruction = 0;
        std::string section;
        int line = 0;
    };

    std::vector<Instruction>& Code() { return _script->_program->code; }
    // Index that the next emitted instruction will get, and so also the target for a jump to what
    // comes next.
    int Here() { return static_cast<int>(Code().size()); }

    void Error(int line, const std::string& message) {
        _errors.push_back(_script->_source + ":" + std::to_string(line) + ": " + message);
    }

    void ReadLine(std::string_view raw, int number) {
        _line = number;
        Line line;
        // Tokenizing has its own try block: when it fails there are no complete tokens, so no
        // statement is attempted.
        try {
            line = Tokenize(raw);
        } catch (const LineError& error) {
            Error(number, error.message);
            return;
        }
        // Blank and comment lines end here without effect. A line with tags alone also has no
        // tokens and is refused.
        if (line.tokens.front().type == Token::Type::End) {
            if (line.hasTags) Error(number, "tags belong after the text of a say line");
            return;
        }
        // Points into the local line, so Peek and Take, and the references they return, are good
        // for this one statement.
        _tokens = &line.tokens;
        _next = 0;
        try {
            Statement(line);
        } catch (const LineError& error) {
            Error(number, error.message);
        }
        _tokens = nullptr;
    }

    // ---- tokens ----

    const Token& Peek() const { return (*_tokens)[_next]; }
    // Stays on the End mark once it is reached, so reading on past the last token yields End
    // again.
    const Token& Take() { return (*_tokens)[_next < _tokens->size() - 1 ? _next++ : _next]; }
    // The type is compared as well, so the quoted text "if" is not taken for the keyword.
    bool IsWord(std::string_view word) const { return Peek().type == Token::Type::Word && Peek().text == word; }
    bool IsSymbol(std::string_view symbol) const { return Peek().type == Token::Type::Symbol && Peek().text == symbol; }
    bool TakeWord(std::string_view word) {
        if (!IsWord(word)) return false;
        Take();
        return true;
    }
    bool TakeSymbol(std::string_view symbol) {
        if (!IsSymbol(symbol)) return false;
        Take();
        return true;
    }
    static std::string Describe(const Token& token) {
        switch (token.type) {
            case Token::Type::End: return "the end of the line";
            case Token::Type::String: return "a text";
            default: return "'" + token.text + "'";
        }
    }
    void Expect(std::string_view symbol) {
        if (!TakeSymbol(symbol)) throw LineError{"expected '" + std::string(symbol) + "', found " + Describe(Peek())};
    }
    void ExpectEnd() {
        if (Peek().type != Token::Type::End) throw LineError{"unexpected " + Describe(Peek()) + " at the end of the line"};
    }
    // Takes a word that is not reserved. This is why a choice can test for "end" before it reads a
    // section name: no section can be called end.
    std::string TakeName(std::string_view what) {
        const Token& token = Peek();
        if (token.type != Token::Type::Word) throw LineError{"expected " + std::string(what) + ", found " + Describe(token)};
        if (IsReserved(token.text)) throw LineError{"'" + token.text + "' is a keyword, not " + std::string(what)};
        return Take().text;
    }
    std::string TakeText(std::string_view what) {
        if (Peek().type != Token::Type::String) throw LineError{"expected " + std::string(what) + " in double quotes, found " + Describe(Peek())};
        return Take().text;
    }

    // ---- statements ----

    void Statement(const Line& line) {
        // Methods called from here finish their checks before they emit, so a refused statement
        // adds no half-built instruction. Keep that order when adding one.
        const Token& first = Peek();
        if (first.type != Token::Type::Word) {
            if (first.type == Token::Type::String) throw LineError{"a line of text is written: say \"...\""};
            throw LineError{"a statement starts with a keyword, not " + Describe(first)};
        }
        const std::string keyword = Take().text;
        if (line.hasTags && keyword != "say") throw LineError{"only a say line carries tags"};
        // These two come before the check for an open section, as a global must stand outside one
        // and a section line opens one.
        if (keyword == "global") return Global();
        if (keyword == "section") return Section();
        if (!_inSection) throw LineError{"'" + keyword + "' must be inside a section"};
        const bool structure = keyword == "choice" || keyword == "if" || keyword == "elif" || keyword == "else" || keyword == "endif";
        // Choices close a section. The if family is still let through so that choices can be
        // wrapped in conditions, but say, set, goto and end are refused.
        if (_sawChoice && !structure) throw LineError{"only more choices may follow the choices of a section"};
        if (keyword == "say") return Say(line);
        if (keyword == "set") return Set();
        if (keyword == "if") return If();
        if (keyword == "elif") return Elif();
        if (keyword == "else") return Else();
        if (keyword == "endif") return EndIf();
        if (keyword == "goto") return Goto();
        if (keyword == "choice") return Choice();
        if (keyword == "end") return End();
        throw LineError{"unknown statement '" + keyword + "'"};
    }

    void Global() {
        // The second test matters after a section name was used twice: the old section is then
        // closed and no new one open, yet there is code already.
        if (_inSection || !Code().empty()) throw LineError{"globals are declared before the first section"};
        // Anything but a word leaves this empty, which matches no kind and is refused below.
        const std::string kindWord = Peek().type == Token::Type::Word ? Take().text : "";
        std::optional<ValueKind> kind;
        if (kindWord == "int") kind = ValueKind::Int;
        if (kindWord == "float") kind = ValueKind::Float;
        if (kindWord == "bool") kind = ValueKind::Bool;
        if (kindWord == "string") kind = ValueKind::String;
        if (!kind) throw LineError{"a global is int, float, bool or string"};
        std::string name = TakeName("the global's name");
        if (GlobalIndex(name) >= 0) throw LineError{"the global '" + name + "' is declared twice"};
        Expect("=");
        Value initial = Literal();
        ExpectEnd();
        if (!Assignable(*kind, initial.Kind())) {
            throw LineError{"the " + kindWord + " global '" + name + "' cannot start as " + KindName(initial.Kind())};
        }
        // An int start value is turned into a float, so "global float x = 1" stores 1.0 and the
        // value has the declared kind.
        if (*kind == ValueKind::Float) initial = Value(initial.AsFloat());
        _script->_globals.push_back(GlobalDeclaration{name, *kind, initial, _line});
    }

    // Reads one constant with an optional minus, not an expression. The minus is accepted before
    // numbers alone.
    Value Literal() {
        const bool negative = TakeSymbol("-");
        const Token token = Take();
        // ReadNumber takes no sign, so the integer lies between 0 and 2147483647 and can be
        // negated without overflow.
        if (token.type == Token::Type::Int) return Value(negative ? -token.integer : token.integer);
        if (token.type == Token::Type::Float) return Value(negative ? -token.real : token.real);
        if (!negative && token.type == Token::Type::String) return Value(token.text);
        if (!negative && token.type == Token::Type::Word && (token.text == "true" || token.text == "false")) {
            return Value(token.text == "true");
        }
        throw LineError{"a global starts as a number, true, false or a text, not " + Describe(token)};
    }

    void Section() {
        std::string name = TakeName("the section's name");
        ExpectEnd();
        // Closing comes before the new entry is made, so that the closing instruction still
        // belongs to the old section and Here() below is the first index of the new one.
        CloseSection(_line);
        auto& sections = _script->_program->sections;
        if (sections.count(name)) throw LineError{"the section '" + name + "' is written twice"};
        // The story starts at the section written first, whatever its name.
        if (sections.empty()) _script->_program->start = Here();
        sections.emplace(name, Here());
        _inSection = true;
        _sawChoice = false;
    }

    void CloseSection(int line) {
        if (!_inSection) return;
        // An if cannot reach across sections. Each open one is reported at its own line, and the
        // list is cleared so that it does not affect the next section.
        for (const IfFrame& frame : _ifs) Error(frame.line, "this if has no endif");
        _ifs.clear();
        Instruction close;
        // Every section gets a closing instruction: Wait if it has a choice, End if not. An endif
        // on the last line of a section points its jumps at this index, so they stay inside the
        // section.
        close.kind = _sawChoice ? Instruction::Kind::Wait : Instruction::Kind::End;
        close.line = line;
        Code().push_back(std::move(close));
        _inSection = false;
    }

    // The reference returned is good until the next instruction is added, as that may move the
    // vector. Callers fill it in at once.
    Instruction& Emit(Instruction::Kind kind) {
        Instruction instruction;
        instruction.kind = kind;
        instruction.line = _line;
        Code().push_back(std::move(instruction));
        return Code().back();
    }

    void Say(const Line& line) {
        std::string text = TakeText("the line's text");
        ExpectEnd();
        Instruction& say = Emit(Instruction::Kind::Say);
        say.text = std::move(text);
        say.tags = line.tags;
        // Tags go on the instruction and also into one list for the whole script, there with their
        // line.
        for (const std::string& tag : line.tags) _script->_tags.push_back(TagUse{tag, _line});
    }

    void Set() {
        std::string name = TakeName("the global to set");
        const int global = GlobalIndex(name);
        if (global < 0) throw LineError{"no global is named '" + name + "'"};
        Expect("=");
        std::unique_ptr<Expr> value = Expression();
        ExpectEnd();
        const ValueKind kind = _script->_globals[static_cast<size_t>(global)].kind;
        if (!Assignable(kind, value->kind)) {
            throw LineError{"the " + KindName(kind) + " global '" + name + "' cannot be set to " + KindName(value->kind)};
        }
        Instruction& set = Emit(Instruction::Kind::Set);
        set.global = global;
        // An int expression passes for a float global, but no conversion step is laid out: the
        // expression keeps Int as its kind.
        set.expr = LayOut(*value);
    }

    std::unique_ptr<Expr> Condition(std::string_view what) {
        std::unique_ptr<Expr> condition = Expression();
        if (condition->kind != ValueKind::Bool) {
            throw LineError{"the condition of " + std::string(what) + " must be bool, not " + KindName(condition->kind)};
        }
        return condition;
    }

    void If() {
        std::unique_ptr<Expr> condition = Condition("an if");
        ExpectEnd();
        IfFrame frame;
        frame.line = _line;
        // Taken before Emit, so it is the index of the JumpUnless itself. With it at 5, a branch
        // at 6, the else jump at 7 and the else branch at 8, the target of 5 becomes 8 and that of
        // 7 becomes 9.
        frame.falseJump = Here();
        Emit(Instruction::Kind::JumpUnless).expr = LayOut(*condition);
        _ifs.push_back(std::move(frame));
    }

    // Finds the innermost if for an elif or else. After its else no other branch may follow, since
    // there is no false jump left to point at it.
    IfFrame& OpenIf(std::string_view keyword) {
        if (_ifs.empty()) throw LineError{std::string(keyword) + " without an if"};
        if (_ifs.back().hasElse) throw LineError{std::string(keyword) + " after the else of its if"};
        return _ifs.back();
    }

    void Elif() {
        std::unique_ptr<Expr> condition = Condition("an elif");
        ExpectEnd();
        IfFrame& frame = OpenIf("elif");
        // The branch above ends in a jump past the whole if, or it would run on into this one.
        frame.endJumps.push_back(Here());
        Emit(Instruction::Kind::Jump);
        // Set after that jump is emitted, so a false condition lands on the test of this elif and
        // not on the jump.
        Code()[static_cast<size_t>(frame.falseJump)].target = Here();
        frame.falseJump = Here();
        Emit(Instruction::Kind::JumpUnless).expr = LayOut(*condition);
    }

    void Else() {
        ExpectEnd();
        IfFrame& frame = OpenIf("else");
        frame.endJumps.push_back(Here());
        Emit(Instruction::Kind::Jump);
        Code()[static_cast<size_t>(frame.falseJump)].target = Here();
        // The false jump now leads to the else branch; -1 keeps EndIf from sending it past that
        // branch.
        frame.falseJump = -1;
        frame.hasElse = true;
    }

    void EndIf() {
        ExpectEnd();
        if (_ifs.empty()) throw LineError{"endif without an if"};
        IfFrame frame = std::move(_ifs.back());
        _ifs.pop_back();
        // Without an else the last condition still needs a place to go when false, which is just
        // past the if.
        if (frame.falseJump >= 0) Code()[static_cast<size_t>(frame.falseJump)].target = Here();
        for (int jump : frame.endJumps) Code()[static_cast<size_t>(jump)].target = Here();
    }

    void Goto() {
        std::string section = TakeName("the section to go to");
        ExpectEnd();
        // Here() is the index of the Jump emitted next, so nothing may be emitted between the two
        // lines.
        _targets.push_back(PendingTarget{Here(), section, _line});
        Emit(Instruction::Kind::Jump);
    }

    void Choice() {
        bool once = false;
        if (TakeWord("once")) {
            once = true;
        } else if (!TakeWord("always")) {
            throw LineError{"a choice is 'choice once' (gone once taken) or 'choice always' (stays)"};
        }
        std::string text = TakeText("the choice's text");
        std::unique_ptr<Expr> condition;
        if (TakeWord("if")) condition = Condition("a choice");
        Expect("->");
        // The condition before the arrow stops by itself, because "->" is one token and no
        // operator of an expression.
        const bool ends = TakeWord("end");
        std::string section = ends ? std::string() : TakeName("the section the choice leads to");
        ExpectEnd();
        if (!ends) _targets.push_back(PendingTarget{Here(), section, _line});
        Instruction& choice = Emit(Instruction::Kind::Choice);
        choice.text = std::move(text);
        choice.once = once;
        if (condition) choice.expr = LayOut(*condition);
        // Stands for good when the choice leads to end. For a named section it is a placeholder
        // that ResolveTargets overwrites.
        choice.target = detail::kEndTarget;
        // Holds for the rest of the section, not just the branch: after a choice inside an if, a
        // say below the endif is refused too.
        _sawChoice = true;
    }

    // Puts an End where the line stands, so it can sit in one branch of an if. CloseSection adds
    // its own closing instruction all the same.
    void End() {
        ExpectEnd();
        Emit(Instruction::Kind::End);
    }

    // Runs after the last line, which is what allows a goto or choice to name a section further
    // down. An unknown name is reported and the others are still looked up.
    void ResolveTargets() {
        const auto& sections = _script->_program->sections;
        for (const PendingTarget& pending : _targets) {
            auto found = sections.find(pending.section);
            if (found == sections.end()) {
                Error(pending.line, "no section is named '" + pending.section + "'");
                continue;
            }
            Code()[static_cast<size_t>(pending.instruction)].target = found->second;
        }
    }

    // Searches in order of declaration and returns -1 if there is none. Globals are added at the
    // end and not removed, so an index stored in an instruction keeps its meaning.
    int GlobalIndex(std::string_view name) const {
        const auto& globals = _script->_globals;
        for (size_t i = 0; i < globals.size(); ++i) {
            if (globals[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // ---- expressions, loosest first ----

    std::unique_ptr<Expr> Expression() { return Or(); }

    // Each level reads its operands from the next tighter one, and the loop makes chains lean
    // left: a or b or c is (a or b) or c. The loop is also why a long chain needs no deeper
    // recursion.
    std::unique_ptr<Expr> Or() {
        auto left = And();
        while (TakeWord("or")) left = Logical(Expr::Op::Or, "or", std::move(left), And());
        return left;
    }

    std::unique_ptr<Expr> And() {
        auto left = Not();
        while (TakeWord("and")) left = Logical(Expr::Op::And, "and", std::move(left), Not());
        return left;
    }

    std::unique_ptr<Expr> Logical(Expr::Op op, std::string_view word, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right) {
        if (left->kind != ValueKind::Bool || right->kind != ValueKind::Bool) {
            throw LineError{"'" + std::string(word) + "' joins bool values, not " + KindName(left->kind) + " and " + KindName(right->kind)};
        }
        return Binary(op, ValueKind::Bool, std::move(left), std::move(right));
    }

    /// One more level of nesting while it lives; past the limit the line is refused.
    class Nesting {
    public:
        // Not, Unary and Primary share one count, so not (-x) uses three levels: the not, the
        // parenthesis and the minus. It bounds the recursion of the parser, which would otherwise
        // grow with the input.
        explicit Nesting(ScriptParser& parser) : _parser(parser) {
            if (++_parser._nesting > kMaxNesting) {
                throw LineError{"the expression nests deeper than " + std::to_string(kMaxNesting) +
                                " levels of parentheses, not and -"};
            }
        }
        ~Nesting() { --_parser._nesting; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        ScriptParser& _parser;
    };

    std::unique_ptr<Expr> Not() {
        // A not stands above comparisons, so not a == b means not (a == b), while not a and b
        // means (not a) and b.
        if (!TakeWord("not")) return Comparison();
        Nesting nesting(*this);
        auto operand = Not();
        if (operand->kind != ValueKind::Bool) throw LineError{"'not' takes a bool value, not " + KindName(operand->kind)};
        return Binary(Expr::Op::Not, ValueKind::Bool, std::move(operand), nullptr);
    }

    std::unique_ptr<Expr> Comparison() {
        auto left = Sum();
        // Tokenize has already settled on whole symbols, so "<" standing before "<=" in this table
        // cannot match half of it.
        static constexpr std::array<std::pair<std::string_view, Expr::Op>, 6> kOps{{
            {"==", Expr::Op::Equal}, {"!=", Expr::Op::NotEqual}, {"<", Expr::Op::Less},
            {"<=", Expr::Op::LessOrEqual}, {">", Expr::Op::Greater}, {">=", Expr::Op::GreaterOrEqual}}};
        for (const auto& [symbol, op] : kOps) {
            if (!TakeSymbol(symbol)) continue;
            auto right = Sum();
            // Int and float may be compared with each other in all six ways. Texts and bools allow
            // == and != alone, and just with their own kind.
            const bool numbers = IsNumeric(left->kind) && IsNumeric(right->kind);
            const bool equality = op == Expr::Op::Equal || op == Expr::Op::NotEqual;
            if (!numbers && !(equality && left->kind == right->kind)) {
                throw LineError{"'" + std::string(symbol) + "' cannot compare " + KindName(left->kind) + " with " + KindName(right->kind)};
            }
            // Returns after one comparison, so in a < b < c the second "<" is left over and the
            // caller refuses it. With parentheses, (a < b) == true is accepted.
            return Binary(op, ValueKind::Bool, std::move(left), std::move(right));
        }
        return left;
    }

    // Works from the left, so 10 - 3 - 2 is (10 - 3) - 2, which is 5.
    std::unique_ptr<Expr> Sum() {
        auto left = Term();
        while (true) {
            if (TakeSymbol("+")) {
                // Held in a variable because both kinds must be known before the operator is
                // chosen: two texts are joined, while a text and a number go on to Arithmetic,
                // which refuses them.
                auto right = Term();
                if (left->kind == ValueKind::String && right->kind == ValueKind::String) {
                    left = Binary(Expr::Op::Add, ValueKind::String, std::move(left), std::move(right));
                } else {
                    left = Arithmetic(Expr::Op::Add, "+", std::move(left), std::move(right));
                }
            } else if (TakeSymbol("-")) {
                left = Arithmetic(Expr::Op::Subtract, "-", std::move(left), Term());
            } else {
                return left;
            }
        }
    }

    std::unique_ptr<Expr> Term() {
        auto left = Unary();
        while (true) {
            if (TakeSymbol("*")) {
                left = Arithmetic(Expr::Op::Multiply, "*", std::move(left), Unary());
            } else if (TakeSymbol("/")) {
                left = Arithmetic(Expr::Op::Divide, "/", std::move(left), Unary());
            } else if (TakeSymbol("%")) {
                auto right = Unary();
                if (left->kind != ValueKind::Int || right->kind != ValueKind::Int) {
                    throw LineError{"'%' takes int values, not " + KindName(left->kind) + " and " + KindName(right->kind)};
                }
                left = Binary(Expr::Op::Modulo, ValueKind::Int, std::move(left), std::move(right));
            } else {
                return left;
            }
        }
    }

    // The result is Int when both sides are, and Float as soon as one is: 7 / 2 is typed Int and 7
    // / 2.0 Float.
    std::unique_ptr<Expr> Arithmetic(Expr::Op op, std::string_view symbol, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right) {
        if (!IsNumeric(left->kind) || !IsNumeric(right->kind)) {
            throw LineError{"'" + std::string(symbol) + "' takes numbers, not " + KindName(left->kind) + " and " + KindName(right->kind)};
        }
        const bool whole = left->kind == ValueKind::Int && right->kind == ValueKind::Int;
        return Binary(op, whole ? ValueKind::Int : ValueKind::Float, std::move(left), std::move(right));
    }

    // Binds tighter than * and /, so -a * b is (-a) * b. A negative number in an expression
    // becomes a Negate step on a positive literal; it is not folded as in Literal.
    std::unique_ptr<Expr> Unary() {
        if (!TakeSymbol("-")) return Primary();
        Nesting nesting(*this);
        auto operand = Unary();
        if (!IsNumeric(operand->kind)) throw LineError{"'-' takes a number, not " + KindName(operand->kind)};
        const ValueKind kind = operand->kind;
        return Binary(Expr::Op::Negate, kind, std::move(operand), nullptr);
    }

    std::unique_ptr<Expr> Primary() {
        // Taken before it is checked, and copied, so that the error at the end can still name it
        // after the position has moved on.
        const Token token = Take();
        auto expr = std::make_unique<Expr>();
        switch (token.type) {
            case Token::Type::Int:
                expr->literal = Value(token.integer);
                expr->kind = ValueKind::Int;
                return expr;
            case Token::Type::Float:
                expr->literal = Value(token.real);
                expr->kind = ValueKind::Float;
                return expr;
            case Token::Type::String:
                expr->literal = Value(token.text);
                expr->kind = ValueKind::String;
                return expr;
            case Token::Type::Symbol:
                if (token.text == "(") {
                    // Lives until the closing parenthesis has been read, so everything inside
                    // counts as one level deeper.
                    Nesting nesting(*this);
                    auto inner = Expression();
                    Expect(")");
                    return inner;
                }
                break;
            case Token::Type::Word: {
                if (token.text == "true" || token.text == "false") {
                    expr->literal = Value(token.text == "true");
                    expr->kind = ValueKind::Bool;
                    return expr;
                }
                // Without this a keyword such as goto in place of a value would be reported as an
                // unknown global.
                if (IsReserved(token.text)) break;
                const int global = GlobalIndex(token.text);
                if (global < 0) throw LineError{"no global is named '" + token.text + "'"};
                expr->op = Expr::Op::Global;
                expr->global = global;
                expr->kind = _script->_globals[static_cast<size_t>(global)].kind;
                return expr;
            }
            case Token::Type::End: break;
        }
        throw LineError{"expected a value, found " + Describe(token)};
    }

    std::vector<std::string>& _errors;
    std::unique_ptr<StoryScript> _script;
    // Null between statements; Peek and Take need it set by ReadLine.
    std::vector<Token>* _tokens = nullptr;
    size_t _next = 0;
    // Line being read, stamped on instructions, globals, tags and pending targets.
    int _line = 0;
    int _nesting = 0;
    bool _inSection = false;
    // Cleared by Section for each new section; CloseSection reads it to choose between Wait and
    // End.
    bool _sawChoice = false;
    // Innermost if last. It is empty whenever no section is open.
    std::vector<IfFrame> _ifs;
    std::vector<PendingTarget> _targets;
};

// The parser lives for this one call, so compiling a script leaves no state for the next. New
// errors are appended to the list, each as source:line: message.
std::shared_ptr<const StoryScript> ScriptCompiler::Compile(std::string_view text, std::string source,
                                                          std::vector<std::string>& errors) {
    return ScriptParser(std::move(source), errors).Run(text);
}

}  // namespace engine::narrative
