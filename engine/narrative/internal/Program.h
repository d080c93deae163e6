#pragma once

#include "engine/narrative/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::narrative::detail {

/// One step of a compiled expression, run on a stack of values: operands are pushed, an
/// operation takes its operands off the top and pushes its result. Chains of any length run in
/// a loop, never by recursion.
struct Operation {
    enum class Op { Push, Global, Negate, Not, Add, Subtract, Multiply, Divide, Modulo,
                    Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual,
                    // The left side of `and`/`or` is on the stack: when it decides the result
                    // it stays and the right side is skipped (to target), else it goes.
                    AndThen, OrElse };
    Op op = Op::Push;
    Value literal;
    /// The global of Global; the step after the right side for AndThen and OrElse.
    int index = -1;
};

/// An expression, typed when it is compiled: evaluation only meets the kinds it was checked for.
struct Expression {
    ValueKind kind = ValueKind::Int;
    std::vector<Operation> code;
};

/// One step of a compiled story. Sections are ranges of steps; if-blocks are jumps.
struct Instruction {
    enum class Kind {
        Say,         // a line: text and tags
        Set,         // global := expr (the story's observer hears it)
        Jump,        // to target
        JumpUnless,  // to target unless expr holds
        Choice,      // offer text (when expr holds, and not taken if once) leading to target
        Wait,        // the choices gathered so far are offered; none left ends the story
        End,         // the story is over
    };
    Kind kind = Kind::End;
    int line = 0;
    std::string text;
    std::vector<std::string> tags;
    int global = -1;
    std::shared_ptr<const Expression> expr;
    /// A step index; kEndTarget for a choice that ends the story.
    int target = -1;
    bool once = false;
};

inline constexpr int kEndTarget = -1;

struct Program {
    std::vector<Instruction> code;
    /// Section names to their first step.
    std::map<std::string, int, std::less<>> sections;
    int start = 0;
};

}  // namespace engine::narrative::detail
