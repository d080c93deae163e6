/*
 * Runs a compiled story program one line at a time. Continue drives Run, which executes steps on a
 * State until it meets a line, a wait, the end or a fault; Finish then turns that stop into
 * offered choices or an ended story. ChooseChoiceIndex only moves the position, so the caller must
 * call Continue again to run on from there. Expressions are evaluated on a small value stack, and
 * their faults are thrown as Fault and caught inside Run.
 */
#include "engine/narrative/Story.h"

#include "engine/Log.h"
#include "engine/narrative/internal/Program.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::narrative {

namespace {

using detail::Instruction;
using Op = detail::Operation::Op;

/// More steps than this without reaching a line, a choice or the end is a loop.
constexpr int kMaxSteps = 100000;

/// How long a text may grow: a text that doubles itself a few dozen times would take all the
/// memory there is.
constexpr size_t kMaxTextBytes = 1 << 20;

/// A fault found while evaluating; the story ends with it.
struct Fault {
    std::string message;
};

// Takes the result in 64 bits, where the sum, product or quotient of two 32-bit ints fits, so
// overflow is seen before narrowing: 2147483647 + 1 arrives as 2147483648 and faults instead of
// wrapping.
Value CheckedInt(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw Fault{"an int went out of range (" + std::to_string(value) + ")"};
    }
    return Value(static_cast<int32_t>(value));
}

Value CheckedFloat(float value) {
    if (!std::isfinite(value)) throw Fault{"a float went out of range"};
    return Value(value);
}

Value Joined(const Value& a, const Value& b) {
    if (a.AsString().size() + b.AsString().size() > kMaxTextBytes) {
        throw Fault{"a text grew past " + std::to_string(kMaxTextBytes) + " bytes"};
    }
    return Value(a.AsString() + b.AsString());
}

// Two ints stay ints, so 7 / 2 is 3 and -7 / 2 is -3; with a float on either side the operation
// runs in float, so 7 / 2.0 is 3.5. Modulo has no float case and ends in the fault at the bottom.
Value Arithmetic(Op op, const Value& a, const Value& b) {
    if (a.Kind() == ValueKind::Int && b.Kind() == ValueKind::Int) {
        const int64_t x = a.AsInt(), y = b.AsInt();
        switch (op) {
            case Op::Add: return CheckedInt(x + y);
            case Op::Subtract: return CheckedInt(x - y);
            case Op::Multiply: return CheckedInt(x * y);
            case Op::Divide:
                if (y == 0) throw Fault{"division by zero"};
                return CheckedInt(x / y);
            case Op::Modulo:
                if (y == 0) throw Fault{"remainder of a division by zero"};
                return CheckedInt(x % y);
            default: break;
        }
    }
    const float x = a.AsFloat(), y = b.AsFloat();
    switch (op) {
        case Op::Add: return CheckedFloat(x + y);
        case Op::Subtract: return CheckedFloat(x - y);
        case Op::Multiply: return CheckedFloat(x * y);
        case Op::Divide:
            if (y == 0.0f) throw Fault{"division by zero"};
            return CheckedFloat(x / y);
        default: break;
    }
    throw Fault{"an operation the compiler should have refused"};
}

// Numbers of different kinds are compared as floats, so int 1 equals float 1.0; the plain Value
// comparison would call them different because their kinds differ.
bool Equal(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) {
        if (a.Kind() == ValueKind::Int && b.Kind() == ValueKind::Int) return a.AsInt() == b.AsInt();
        return a.AsFloat() == b.AsFloat();
    }
    return a == b;
}

bool Compare(Op op, const Value& a, const Value& b) {
    const bool whole = a.Kind() == ValueKind::Int && b.Kind() == ValueKind::Int;
    const double x = whole ? a.AsInt() : a.AsFloat();
    const double y = whole ? b.AsInt() : b.AsFloat();
    switch (op) {
        case Op::Less: return x < y;
        case Op::LessOrEqual: return x <= y;
        case Op::Greater: return x > y;
        // Combined sends only the four ordering operations here, so what remains is
        // GreaterOrEqual.
        default: return x >= y;
    }
}

Value Negated(const Value& operand) {
    // Widening comes first because -(-2147483648) does not fit 32 bits; it then faults as out of
    // range.
    if (operand.Kind() == ValueKind::Int) return CheckedInt(-static_cast<int64_t>(operand.AsInt()));
    return CheckedFloat(-operand.AsFloat());
}

Value Combined(Op op, const Value& a, const Value& b) {
    switch (op) {
        case Op::Add:
            // The left operand's kind alone picks joining over adding; a right operand that is not
            // a text would join as an empty one.
            if (a.Kind() == ValueKind::String) return Joined(a, b);
            return Arithmetic(op, a, b);
        case Op::Equal: return Value(Equal(a, b));
        case Op::NotEqual: return Value(!Equal(a, b));
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual: return Value(Compare(op, a, b));
        default: return Arithmetic(op, a, b);
    }
}

// Runs the operations in order on a local stack. The code must leave a value on the stack, which
// becomes the result; a malformed sequence would read an empty stack.
Value Evaluate(const detail::Expression& expression, const std::vector<Value>& globals) {
    const std::vector<detail::Operation>& code = expression.code;
    std::vector<Value> stack;
    for (size_t step = 0; step < code.size(); ++step) {
        const detail::Operation& operation = code[step];
        switch (operation.op) {
            case Op::Push: stack.push_back(operation.literal); break;
            case Op::Global: stack.push_back(globals[static_cast<size_t>(operation.index)]); break;
            case Op::Negate: stack.back() = Negated(stack.back()); break;
            case Op::Not: stack.back() = Value(!stack.back().AsBool()); break;
            case Op::AndThen:
            case Op::OrElse:
                // A false left side decides an AndThen and a true one an OrElse; that value then
                // stays as the result. Otherwise it is dropped and the right side supplies the
                // result.
                if (stack.back().AsBool() == (operation.op == Op::OrElse)) {
                    // One less than the target, because the loop's ++step follows: with index 3,
                    // step becomes 2 and the next operation is 3.
                    step = static_cast<size_t>(operation.index) - 1;
                } else {
                    stack.pop_back();
                }
                break;
            default: {
                // The right operand was pushed last, so it comes off first; the result then
                // replaces the left one in place.
                Value right = std::move(stack.back());
                stack.pop_back();
                stack.back() = Combined(operation.op, stack.back(), right);
                break;
            }
        }
    }
    return std::move(stack.back());
}

/// A value of another kind as the global's own kind, or none when it does not fit.
std::optional<Value> AsKind(const Value& value, ValueKind kind) {
    if (value.Kind() == kind) return value;
    if (kind == ValueKind::Float && value.Kind() == ValueKind::Int) return Value(value.AsFloat());
    return std::nullopt;
}

}  // namespace

// Holds what Run reads and changes while stepping, so that a copy can be run ahead without
// touching the real story. Keep it copyable, and put new run-time data here if a look-ahead could
// change it.
struct Story::State {
    int pc = 0;
    std::vector<Value> globals;
    /// Steps of once-choices already taken.
    std::vector<int> taken;
    /// Choices met on the way to the next wait: their text, target and step.
    std::vector<Choice> gathered;
    // Parallel to gathered: entry i of each list belongs to the same choice.
    std::vector<int> targets;
    std::vector<int> steps;
    int faultLine = 0;
    std::string fault;
};

Story::Story(std::shared_ptr<const StoryScript> script) : _script(std::move(script)), _state(std::make_unique<State>()) {
    if (!_script) {
        _error = "the story has no compiled script";
        Log::Error("A story without a compiled script cannot run");
        return;
    }
    // Values are stored in declaration order, so one index serves both the declarations and the
    // current values.
    for (const GlobalDeclaration& global : _script->Globals()) _state->globals.push_back(global.initial);
    const detail::Program& program = _script->Program();
    _ended = program.code.empty();
    _canContinue = !_ended;
    _state->pc = program.start;
}

Story::~Story() = default;

const std::string& Story::Source() const {
    // The function returns a reference, so the fallback text must outlive the call.
    static const std::string kNone = "(no script)";
    return _script ? _script->Source() : kNone;
}

// Steps until something stops it, leaving pc on the Say or Wait it stopped at; the caller moves
// past it. The step limit counts for each call, not for the whole story. With live false no event
// is raised.
Story::Stop Story::Run(State& state, bool live) {
    const std::vector<Instruction>& code = _script->Program().code;
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        // Running past the last step ends the story, as does a jump to a negative target.
        if (state.pc < 0 || state.pc >= static_cast<int>(code.size())) return Stop::End;
        const Instruction& step = code[static_cast<size_t>(state.pc)];
        try {
            switch (step.kind) {
                case Instruction::Kind::Say: return Stop::Line;
                case Instruction::Kind::Set: {
                    // AsKind turns an int result into a float for a float global, so the global
                    // keeps its declared kind.
                    Value value = *AsKind(Evaluate(*step.expr, state.globals), _script->Globals()[static_cast<size_t>(step.global)].kind);
                    state.globals[static_cast<size_t>(step.global)] = value;
                    // Value and position are updated before the event, so a handler that calls
                    // GetGlobal reads the new value.
                    ++state.pc;
                    if (live) VariableChanged.Raise(_script->Globals()[static_cast<size_t>(step.global)].name, value);
                    break;
                }
                case Instruction::Kind::Jump: state.pc = step.target; break;
                case Instruction::Kind::JumpUnless:
                    state.pc = Evaluate(*step.expr, state.globals).AsBool() ? state.pc + 1 : step.target;
                    break;
                case Instruction::Kind::Choice: {
                    const bool taken = step.once && std::find(state.taken.begin(), state.taken.end(), state.pc) != state.taken.end();
                    const bool shown = !step.expr || Evaluate(*step.expr, state.globals).AsBool();
                    if (!taken && shown) {
                        // Numbers count only the choices shown: if the second of three is hidden,
                        // the first and third become 0 and 1, and the lists of targets and steps
                        // stay in line with them.
                        state.gathered.push_back(Choice{static_cast<int>(state.gathered.size()), step.text});
                        state.targets.push_back(step.target);
                        state.steps.push_back(state.pc);
                    }
                    ++state.pc;
                    break;
                }
                case Instruction::Kind::Wait: return Stop::Wait;
                case Instruction::Kind::End: return Stop::End;
            }
        } catch (const Fault& fault) {
            state.faultLine = step.line;
            state.fault = fault.message;
            return Stop::Fault;
        }
    }
    // The last step may have moved pc outside the program, so it is clamped before its line is
    // looked up.
    state.faultLine = code[static_cast<size_t>(std::clamp(state.pc, 0, static_cast<int>(code.size()) - 1))].line;
    state.fault = "the story ran " + std::to_string(kMaxSteps) + " steps without reaching a line, a choice or its end";
    return Stop::Fault;
}

// Returns the line's text even if a fault or the end comes right after it; the caller learns of
// that from HasEnded and Error.
std::string Story::Continue() {
    if (!_canContinue) {
        Log::Error("Story '{}': Continue was asked of a story that {}", Source(), _ended ? "has ended" : "waits for a choice");
        return {};
    }
    _text.clear();
    _tags.clear();
    State& state = *_state;
    Stop stop = Run(state, true);
    if (stop == Stop::Line) {
        const Instruction& say = _script->Program().code[static_cast<size_t>(state.pc)];
        _text = say.text;
        _tags = say.tags;
        ++state.pc;
        // Looking ahead on a copy tells whether another line follows; when none does, what is
        // left before the choices or the end runs now, as part of this line.
        State ahead = state;
        ahead.gathered.clear();
        // When another line follows, the copy is thrown away and the real state stays just after
        // this line. Assignments in between then run, and raise their events, in the next
        // Continue.
        if (Run(ahead, false) == Stop::Line) return _text;
        stop = Run(state, true);
    }
    Finish(stop);
    return _text;
}

// Settles the story after a stop with no further line: it faults, offers choices or ends.
void Story::Finish(Stop stop) {
    State& state = *_state;
    _canContinue = false;
    if (stop == Stop::Fault) {
        Fail(state.faultLine, state.fault);
        return;
    }
    if (stop == Stop::Wait) {
        _choices = std::move(state.gathered);
        _choiceTargets = std::move(state.targets);
        _choiceSteps = std::move(state.steps);
    }
    // Also drops choices gathered before an end that no wait offered.
    state.gathered.clear();
    state.targets.clear();
    state.steps.clear();
    // No earlier choices can be left in _choices, since Continue is refused while any are offered.
    // A wait that gathered none therefore ends the story.
    _ended = _choices.empty();
}

// Leaves the globals and the current text alone, so both can still be read after the fault.
void Story::Fail(int line, const std::string& message) {
    _error = message;
    _ended = true;
    _canContinue = false;
    _choices.clear();
    _choiceTargets.clear();
    _choiceSteps.clear();
    Log::Error("Story '{}' line {}: {}; the story ends", Source(), line, message);
}

bool Story::ChooseChoiceIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_choices.size())) {
        Log::Error("Story '{}': there is no choice {} to take ({} offered)", Source(), index, _choices.size());
        return false;
    }
    const size_t i = static_cast<size_t>(index);
    // Target and step are copied out before the lists they come from are cleared.
    const int target = _choiceTargets[i];
    const int step = _choiceSteps[i];
    const bool once = _script->Program().code[static_cast<size_t>(step)].once;
    // Only a choice that is taken is remembered; a once-choice that was offered and passed over
    // can be offered again. The step index is what Run looks up.
    if (once) _state->taken.push_back(step);
    _choices.clear();
    _choiceTargets.clear();
    _choiceSteps.clear();
    _ended = target == detail::kEndTarget;
    _canContinue = !_ended;
    if (!_ended) _state->pc = target;
    return true;
}

std::vector<std::string> Story::GlobalNames() const {
    std::vector<std::string> names;
    if (!_script) return names;
    for (const GlobalDeclaration& global : _script->Globals()) names.push_back(global.name);
    return names;
}

std::optional<Value> Story::GetGlobal(std::string_view name) const {
    if (!_script) return std::nullopt;
    const auto& globals = _script->Globals();
    for (size_t i = 0; i < globals.size(); ++i) {
        if (globals[i].name == name) return _state->globals[i];
    }
    return std::nullopt;
}

// Works between lines and after the end alike; without a script it returns false and logs nothing.
bool Story::SetGlobal(std::string_view name, const Value& value) {
    if (!_script) return false;
    const auto& globals = _script->Globals();
    for (size_t i = 0; i < globals.size(); ++i) {
        if (globals[i].name != name) continue;
        std::optional<Value> fitted = AsKind(value, globals[i].kind);
        if (!fitted) {
            Log::Error("Story '{}': the {} global '{}' cannot take the {} value {}", Source(), Value::KindName(globals[i].kind),
                       name, Value::KindName(value.Kind()), value.ToText());
            return false;
        }
        _state->globals[i] = std::move(*fitted);
        return true;
    }
    Log::Error("Story '{}' declares no global '{}'", Source(), name);
    return false;
}

}  // namespace engine::narrative
