#pragma once
// A second compiled form of a formula for the common case where every value is a whole
// number that fits 64 bits: a short list of register instructions run by one loop, with no
// Values, no virtual calls and no allocation. It gives up on anything else (an overflow, a
// division that needs the general rules, a bool result, a value that is not such a number)
// and the caller then runs the general form, which gives the same value or the failure.
// Formulas have no side effects, so trying one form and then the other is safe.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formula/value.h"

namespace rolk {

struct Node;

class FastProgram {
 public:
  // The program of a checked formula tree, or nothing when the formula uses something the
  // fast path does not handle (it then always runs in the general form).
  static std::optional<FastProgram> build(const Node& root, std::span<const std::string> params);

  // `args` are the bound values. True with the result in `out`; false to use the general form.
  // Defined below, inline, so the caller's fast path makes no further call.
  bool run(const std::int64_t* args, std::int64_t& out) const;
  // How many bound values `run` reads.
  std::size_t param_count() const { return param_count_; }

  static constexpr std::size_t kMaxRegisters = 256;

  enum class Op : std::uint8_t {
    Add,
    Sub,
    Mul,
    FloorDiv,
    Mod,
    Pow,  // dst = a op b
    Neg,
    Abs,
    Move,    // dst = op a
    Affine,  // dst = a * m + c
    Max,
    Min,          // dst = the larger (smaller) of a and b
    NonNegative,  // give up unless a >= 0
    Jump,         // to target
    JumpIfZero,
    JumpIfNonZero,  // on a
    JumpIfEq,
    JumpIfNe,
    JumpIfLt,
    JumpIfLe,
    JumpIfGt,
    JumpIfGe,  // on a compared with b
    Return,    // the result is a
    GiveUp,
  };
  // A literal operand is carried in the instruction itself (`imm`, flagged), which spares
  // copying it into a register on every run.
  static constexpr std::uint8_t kImmediateA = 1;
  static constexpr std::uint8_t kImmediateB = 2;
  // On an operation with a result (Add ... Affine, Max, Min): the result is the formula's,
  // which spares a Return after the last operation.
  static constexpr std::uint8_t kReturns = 4;
  // On a conditional jump (JumpIfZero ... JumpIfGe) followed by the return of m * x + c:
  // when the jump is not taken, the jump returns that value itself, x being register `dst`.
  // This spares a step in the usual tiers of a cost formula, `if v <= 4: return v * 2`.
  static constexpr std::uint8_t kFallsIntoReturn = 8;
  struct Instruction {
    Op op;
    std::uint8_t dst = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t flags = 0;
    std::uint16_t target = 0;
    std::int64_t imm = 0;
    std::int64_t m = 0;  // of Affine, and of a jump that falls into a return
    std::int64_t c = 0;
  };

 private:
  friend class FastCompiler;
  std::vector<Instruction> code_;
  // Registers: the bound values first, then the literals that are not immediates, then
  // temporaries.
  std::vector<std::int64_t> constants_;
  std::size_t param_count_ = 0;
};

[[gnu::always_inline]] inline bool FastProgram::run(const std::int64_t* args, std::int64_t& out) const {
  std::array<std::int64_t, kMaxRegisters> r;  // only the registers in use are written or read
  r[0] = args[0];
  if (param_count_ > 1) r[1] = args[1];
  std::copy(constants_.begin(), constants_.end(), r.begin() + static_cast<std::ptrdiff_t>(param_count_));
  const Instruction* const code = code_.data();
  const Instruction* next = code;
  for (;;) {
    const Instruction& in = *next++;
    // Both registers are read whatever the flags say (an unused operand names register 0,
    // which always holds a value), so choosing needs no branch.
    const std::int64_t ra = r[in.a];
    const std::int64_t rb = r[in.b];
    const std::int64_t a = (in.flags & kImmediateA) != 0 ? in.imm : ra;
    const std::int64_t b = (in.flags & kImmediateB) != 0 ? in.imm : rb;
    std::int64_t v = 0;
    bool taken = false;
    switch (in.op) {
      case Op::Add:
        if (!add_small(a, b, v)) return false;
        break;
      case Op::Sub:
        if (!sub_small(a, b, v)) return false;
        break;
      case Op::Mul:
        if (!mul_small(a, b, v)) return false;
        break;
      case Op::FloorDiv:
        if (!floordiv_small(a, b, v)) return false;
        break;
      case Op::Mod:
        if (!mod_small(a, b, v)) return false;
        break;
      case Op::Pow:
        if (!power_small(a, b, v)) return false;
        break;
      case Op::Neg:
        if (!sub_small(0, a, v)) return false;
        break;
      case Op::Abs:
        if (a >= 0)
          v = a;
        else if (!sub_small(0, a, v))
          return false;
        break;
      case Op::Move:
        v = a;
        break;
      case Op::Affine:
        if (!mul_small(a, in.m, v) || !add_small(v, in.c, v)) return false;
        break;
      case Op::Max:
        v = b > a ? b : a;
        break;  // the first of equal values: the same number
      case Op::Min:
        v = b < a ? b : a;
        break;
      case Op::NonNegative:
        if (a < 0) return false;
        continue;
      case Op::Jump:
        next = code + in.target;
        continue;
      case Op::JumpIfZero:
        taken = a == 0;
        break;
      case Op::JumpIfNonZero:
        taken = a != 0;
        break;
      case Op::JumpIfEq:
        taken = a == b;
        break;
      case Op::JumpIfNe:
        taken = a != b;
        break;
      case Op::JumpIfLt:
        taken = a < b;
        break;
      case Op::JumpIfLe:
        taken = a <= b;
        break;
      case Op::JumpIfGt:
        taken = a > b;
        break;
      case Op::JumpIfGe:
        taken = a >= b;
        break;
      case Op::Return:
        out = a;
        return true;
      case Op::GiveUp:
        return false;
      default:
        __builtin_unreachable();  // the compiler above emits no other operation
    }
    if (in.op >= Op::JumpIfZero) {  // a conditional jump
      if (taken)
        next = code + in.target;
      else if ((in.flags & kFallsIntoReturn) != 0)
        return mul_small(r[in.dst], in.m, out) && add_small(out, in.c, out);
      continue;
    }
    if ((in.flags & kReturns) != 0) {
      out = v;
      return true;
    }
    r[in.dst] = v;
  }
}

}  // namespace rolk
