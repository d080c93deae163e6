#pragma once

#include "engine/narrative/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::narrative::detail {

/// An expression, typed when it is compiled: evaluation only meets the kinds it was checked for.
struct Expr {
    enum class Op { Literal, Global, Negate, Not, Add, Subtract, Multiply, Divide, Modulo,
                    Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, And, Or };
    Op op = Op::Literal;
    ValueKind kind = ValueKind::Int;
    Value literal;
    int global = -1;
    std::unique_ptr<Expr> left;
    std::unique_ptr<Expr> right;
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
    std::shared_ptr<const Expr> expr;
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
