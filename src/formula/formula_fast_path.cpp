#include "formula/formula_fast_path.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "formula/formula_ast.h"
#include "formula/formula_checker.h"

namespace rolk {

namespace {

using Op = FastProgram::Op;

// Registers are numbered while compiling by space, and placed at the end: bound values,
// then literals, then temporaries.
enum class Space { Arg, Const, Temp };
struct Reg {
  Space space;
  int index;
};

// Unused operands name the first bound value, a register that always holds a number.
struct Pending {
  Op op;
  Reg dst{Space::Arg, 0};
  Reg a{Space::Arg, 0};
  Reg b{Space::Arg, 0};
  int label = -1;             // jump target
  std::int64_t m = 0, c = 0;  // of Affine
  bool returns = false;
};

// A part of a formula that is m * x + c for one bound value x (or the constant c alone when
// var < 0), with m and c worked out exactly while compiling.
struct Linear {
  int var = -1;
  std::int64_t m = 0;
  std::int64_t c = 0;
};

// Thrown inside the compiler when a formula needs the general form.
struct Unsupported {};

constexpr std::size_t kMaxInstructions = 65535;

Op jump_for(NodeKind compare, bool when_true) {
  switch (compare) {
    case NodeKind::Eq:
      return when_true ? Op::JumpIfEq : Op::JumpIfNe;
    case NodeKind::NotEq:
      return when_true ? Op::JumpIfNe : Op::JumpIfEq;
    case NodeKind::Lt:
      return when_true ? Op::JumpIfLt : Op::JumpIfGe;
    case NodeKind::LtE:
      return when_true ? Op::JumpIfLe : Op::JumpIfGt;
    case NodeKind::Gt:
      return when_true ? Op::JumpIfGt : Op::JumpIfLe;
    default:
      return when_true ? Op::JumpIfGe : Op::JumpIfLt;
  }
}

}  // namespace

class FastCompiler {
 public:
  explicit FastCompiler(std::span<const std::string> params) : params_(params) {}

  std::optional<FastProgram> build(const Node& root) {
    try {
      if (root.kind == NodeKind::Expression) {
        emit_return(value(*root.children.front()));
      } else {
        block(root, 0, root.children.size());
        emit(Op::GiveUp);  // the end of the body gives no value: the general form reports it
      }
      return finish();
    } catch (const Unsupported&) {
      return std::nullopt;
    }
  }

 private:
  // ---- emitting ----

  int new_label() {
    labels_.push_back(-1);
    return static_cast<int>(labels_.size()) - 1;
  }
  void place(int label) { labels_[static_cast<std::size_t>(label)] = static_cast<int>(code_.size()); }

  static constexpr Reg kUnused{Space::Arg, 0};
  void emit(Op op, Reg dst = kUnused, Reg a = kUnused, Reg b = kUnused, int label = -1) {
    code_.push_back({op, dst, a, b, label});
  }
  void jump(Op op, int label, Reg a = kUnused, Reg b = kUnused) { emit(op, kUnused, a, b, label); }

  // Returns the value in `r`. When the operation just emitted computed it, that operation
  // returns it instead, unless a jump lands between the two.
  void emit_return(Reg r) {
    if (r.space == Space::Temp && !code_.empty()) {
      Pending& last = code_.back();
      const bool computes = last.op <= Op::Affine || last.op == Op::Max || last.op == Op::Min;
      const bool jumped_to =
          std::find(labels_.begin(), labels_.end(), static_cast<int>(code_.size())) != labels_.end();
      if (computes && !jumped_to && last.dst.space == Space::Temp && last.dst.index == r.index) {
        last.returns = true;
        return;
      }
    }
    emit(Op::Return, kUnused, r);
  }

  Reg temp() { return {Space::Temp, temps_++}; }
  // The register for an operation's result: a temporary operand is used up, so it can hold it.
  Reg result_of(Reg a, Reg b = kUnused) {
    if (a.space == Space::Temp) return a;
    if (b.space == Space::Temp) return b;
    return temp();
  }

  Reg constant(std::int64_t x) {
    const auto it = std::find(constants_.begin(), constants_.end(), x);
    if (it != constants_.end()) return {Space::Const, static_cast<int>(it - constants_.begin())};
    constants_.push_back(x);
    return {Space::Const, static_cast<int>(constants_.size()) - 1};
  }

  // ---- statements ----

  void block(const Node& parent, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const Node& s = *parent.children[i];
      switch (s.kind) {
        case NodeKind::Return:
          if (s.children.empty()) throw Unsupported{};  // no value
          emit_return(value(*s.children.front()));
          break;
        case NodeKind::If: {
          const int orelse = new_label();
          const int end = new_label();
          branch(*s.children.front(), false, orelse);
          block(s, 1, 1 + s.split);
          jump(Op::Jump, end);
          place(orelse);
          block(s, 1 + s.split, s.children.size());
          place(end);
          break;
        }
        case NodeKind::Pass:
          break;
        case NodeKind::Expr:
          value(*s.children.front());
          break;  // for its failures only
        default:
          throw Unsupported{};
      }
    }
  }

  // ---- expressions with a whole-number value ----

  // ---- sums and products by literals, folded while compiling ----

  // m * x + c with every step checked: with no overflow here, the folded form gives exactly
  // what the operations one by one give (a whole number; these operations cannot fail on
  // whole numbers this small), and on an overflow at run time it gives up like them.
  std::optional<Linear> linear(const Node& n) {
    const auto found = linear_.find(&n);
    if (found != linear_.end()) return found->second;
    std::optional<Linear> result = linear_uncached(n);
    linear_.emplace(&n, result);
    return result;
  }

  std::optional<Linear> linear_uncached(const Node& n) {
    const auto& c = n.children;
    switch (n.kind) {
      case NodeKind::Constant: {
        std::int64_t x = 0;
        if (n.const_kind != ConstKind::Int || !parse_int(n.text, x)) return std::nullopt;
        return Linear{-1, 0, x};
      }
      case NodeKind::Name:
        return Linear{param_index(n.text), 1, 0};
      case NodeKind::UnaryOp: {
        if (c[0]->kind != NodeKind::UAdd && c[0]->kind != NodeKind::USub) return std::nullopt;
        std::optional<Linear> x = linear(*c[1]);
        if (!x || c[0]->kind == NodeKind::UAdd) return x;
        if (!sub_small(0, x->m, x->m) || !sub_small(0, x->c, x->c)) return std::nullopt;
        return x;
      }
      case NodeKind::BinOp: {
        const NodeKind op = c[1]->kind;
        if (op != NodeKind::Add && op != NodeKind::Sub && op != NodeKind::Mult) return std::nullopt;
        const std::optional<Linear> l = linear(*c[0]);
        if (!l) return std::nullopt;
        const std::optional<Linear> r = linear(*c[2]);
        if (!r) return std::nullopt;
        Linear out;
        if (op == NodeKind::Mult) {
          if (l->var >= 0 && r->var >= 0) return std::nullopt;  // a product of bound values
          const Linear& x = l->var >= 0 ? *l : *r;
          const std::int64_t k = l->var >= 0 ? r->c : l->c;
          out.var = x.var;
          if (!mul_small(x.m, k, out.m) || !mul_small(x.c, k, out.c)) return std::nullopt;
          return out;
        }
        if (l->var >= 0 && r->var >= 0 && l->var != r->var) return std::nullopt;
        out.var = std::max(l->var, r->var);
        const bool ok = op == NodeKind::Add ? add_small(l->m, r->m, out.m) && add_small(l->c, r->c, out.c)
                                            : sub_small(l->m, r->m, out.m) && sub_small(l->c, r->c, out.c);
        if (!ok) return std::nullopt;
        return out;
      }
      default:
        return std::nullopt;
    }
  }

  static bool parse_int(const std::string& text, std::int64_t& x) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    return ec == std::errc() && ptr == text.data() + text.size();
  }

  int param_index(const std::string& name) const {
    return static_cast<int>(std::find(params_.begin(), params_.end(), name) - params_.begin());
  }

  Reg value(const Node& n) {
    const auto& c = n.children;
    if (n.kind == NodeKind::BinOp || n.kind == NodeKind::UnaryOp) {
      if (const std::optional<Linear> l = linear(n)) {
        if (l->var < 0 || l->m == 0) return constant(l->c);
        if (l->m == 1 && l->c == 0) return {Space::Arg, l->var};
        const Reg dst = temp();
        code_.push_back({Op::Affine, dst, {Space::Arg, l->var}, kUnused, -1, l->m, l->c});
        return dst;
      }
    }
    switch (n.kind) {
      case NodeKind::Constant: {
        std::int64_t x = 0;
        // bools, None, floats and whole numbers beyond 64 bits
        if (n.const_kind != ConstKind::Int || !parse_int(n.text, x)) throw Unsupported{};
        return constant(x);
      }
      case NodeKind::Name:
        return {Space::Arg, param_index(n.text)};
      case NodeKind::BinOp: {
        Op op;
        switch (c[1]->kind) {
          case NodeKind::Add:
            op = Op::Add;
            break;
          case NodeKind::Sub:
            op = Op::Sub;
            break;
          case NodeKind::Mult:
            op = Op::Mul;
            break;
          case NodeKind::FloorDiv:
            op = Op::FloorDiv;
            break;
          case NodeKind::Mod:
            op = Op::Mod;
            break;
          case NodeKind::Pow:
            op = Op::Pow;
            break;
          default:
            throw Unsupported{};  // `/` gives floating-point
        }
        const Reg a = value(*c[0]);
        const Reg b = value(*c[2]);
        const Reg dst = result_of(a, b);
        emit(op, dst, a, b);
        return dst;
      }
      case NodeKind::UnaryOp: {
        if (c[0]->kind == NodeKind::UAdd) return value(*c[1]);
        if (c[0]->kind != NodeKind::USub) throw Unsupported{};  // `not` gives a bool
        const Reg a = value(*c[1]);
        const Reg dst = result_of(a);
        emit(Op::Neg, dst, a);
        return dst;
      }
      case NodeKind::IfExp: {
        const Reg dst = temp();
        const int orelse = new_label();
        const int end = new_label();
        branch(*c[0], false, orelse);
        emit(Op::Move, dst, value(*c[1]));
        jump(Op::Jump, end);
        place(orelse);
        emit(Op::Move, dst, value(*c[2]));
        place(end);
        return dst;
      }
      case NodeKind::BoolOp: {  // the operand that decides, unchanged
        const Reg dst = temp();
        const int end = new_label();
        const Op stop = c[0]->kind == NodeKind::And ? Op::JumpIfZero : Op::JumpIfNonZero;
        for (std::size_t i = 1; i < c.size(); ++i) {
          emit(Op::Move, dst, value(*c[i]));
          if (i + 1 < c.size()) jump(stop, end, dst);
        }
        place(end);
        return dst;
      }
      case NodeKind::Call:
        return call(n);
      default:
        throw Unsupported{};  // comparisons give bools
    }
  }

  Reg call(const Node& n) {
    const std::string& fn = n.children[0]->text;
    const std::size_t count = n.children.size() - 1;
    auto arg = [&](std::size_t i) { return value(*n.children[1 + i]); };
    if (fn == "max" || fn == "min") {
      if (count < 2) throw Unsupported{};
      Reg best = arg(0);
      for (std::size_t i = 1; i < count; ++i) {
        const Reg next = arg(i);
        const Reg dst = result_of(best, next);
        emit(fn == "max" ? Op::Max : Op::Min, dst, best, next);
        best = dst;
      }
      return best;
    }
    if (fn == "round" && count == 2) {
      const Reg x = arg(0);
      emit(Op::NonNegative, kUnused, arg(1));  // a whole number with n >= 0 places is unchanged
      return x;
    }
    if (count != 1 || fn == "float") throw Unsupported{};
    const Reg x = arg(0);
    if (fn != "abs") return x;  // int(x) and round(x) of a whole number
    const Reg dst = result_of(x);
    emit(Op::Abs, dst, x);
    return dst;
  }

  // ---- conditions ----

  // Jumps to `label` when the truth of `n` is `when`; falls through otherwise.
  void branch(const Node& n, bool when, int label) {
    const auto& c = n.children;
    switch (n.kind) {
      case NodeKind::Compare: {
        const std::size_t count = (c.size() - 1) / 2;
        // a < b <= c is true when every link is; operands are evaluated once, left to right.
        const int skip = new_label();
        Reg left = value(*c[0]);
        for (std::size_t i = 0; i < count; ++i) {
          const Reg right = value(*c[1 + count + i]);
          const NodeKind op = c[1 + i]->kind;
          if (i + 1 < count)
            jump(jump_for(op, false), when ? skip : label, left, right);
          else
            jump(jump_for(op, when), label, left, right);
          left = right;
        }
        place(skip);
        return;
      }
      case NodeKind::UnaryOp:
        if (c[0]->kind == NodeKind::Not) return branch(*c[1], !when, label);
        break;
      case NodeKind::BoolOp: {
        const bool is_and = c[0]->kind == NodeKind::And;
        // `and` is false as soon as one operand is, `or` true as soon as one is.
        const int skip = new_label();
        for (std::size_t i = 1; i < c.size(); ++i) {
          if (i + 1 == c.size())
            branch(*c[i], when, label);
          else if (is_and)
            branch(*c[i], false, when ? skip : label);
          else
            branch(*c[i], true, when ? label : skip);
        }
        place(skip);
        return;
      }
      case NodeKind::Constant:
        if (n.const_kind == ConstKind::True || n.const_kind == ConstKind::False ||
            n.const_kind == ConstKind::None) {
          if ((n.const_kind == ConstKind::True) == when) jump(Op::Jump, label);
          return;
        }
        break;
      case NodeKind::IfExp: {
        const int orelse = new_label();
        const int end = new_label();
        branch(*c[0], false, orelse);
        branch(*c[1], when, label);
        jump(Op::Jump, end);
        place(orelse);
        branch(*c[2], when, label);
        place(end);
        return;
      }
      default:
        break;
    }
    jump(when ? Op::JumpIfNonZero : Op::JumpIfZero, label, value(n));
  }

  // ---- placing registers and jump targets ----

  std::optional<FastProgram> finish() {
    // One literal operand per instruction becomes an immediate; literals still read from a
    // register keep one.
    std::vector<std::uint8_t> flags(code_.size(), 0);
    std::vector<int> kept(constants_.size(), -1);
    std::vector<std::int64_t> kept_values;
    for (std::size_t i = 0; i < code_.size(); ++i) {
      Pending& in = code_[i];
      if (in.b.space == Space::Const)
        flags[i] = FastProgram::kImmediateB;
      else if (in.a.space == Space::Const)
        flags[i] = FastProgram::kImmediateA;
      if (in.a.space == Space::Const && flags[i] != FastProgram::kImmediateA) {
        auto& slot = kept[static_cast<std::size_t>(in.a.index)];
        if (slot < 0) {
          slot = static_cast<int>(kept_values.size());
          kept_values.push_back(constants_[static_cast<std::size_t>(in.a.index)]);
        }
      }
    }
    const std::size_t params = params_.size();
    const std::size_t registers = params + kept_values.size() + static_cast<std::size_t>(temps_);
    if (params < 1 || params > 2 || registers > FastProgram::kMaxRegisters || code_.size() > kMaxInstructions)
      return std::nullopt;
    const std::size_t first_temp = params + kept_values.size();
    auto place_reg = [&](Reg r) -> std::uint8_t {
      switch (r.space) {
        case Space::Arg:
          return static_cast<std::uint8_t>(r.index);
        case Space::Const: {
          const int k = kept[static_cast<std::size_t>(r.index)];
          return static_cast<std::uint8_t>(k < 0 ? 0 : params + static_cast<std::size_t>(k));
        }
        case Space::Temp:
          break;
      }
      return static_cast<std::uint8_t>(first_temp + static_cast<std::size_t>(r.index));
    };
    FastProgram p;
    p.param_count_ = params;
    p.constants_ = std::move(kept_values);
    for (std::size_t i = 0; i < code_.size(); ++i) {
      const Pending& in = code_[i];
      FastProgram::Instruction out{
          in.op, place_reg(in.dst), place_reg(in.a), place_reg(in.b), flags[i], 0, 0, 0, 0};
      if (flags[i] == FastProgram::kImmediateA) out.imm = constants_[static_cast<std::size_t>(in.a.index)];
      if (flags[i] == FastProgram::kImmediateB) out.imm = constants_[static_cast<std::size_t>(in.b.index)];
      if (in.op == Op::Affine) {
        out.m = in.m;
        out.c = in.c;
      }
      if (in.returns) out.flags |= FastProgram::kReturns;
      if (in.label >= 0) out.target = static_cast<std::uint16_t>(labels_[static_cast<std::size_t>(in.label)]);
      p.code_.push_back(out);
    }
    fall_into_returns(p.code_);
    return p;
  }

  // A conditional jump followed by the return of a whole number of the form m * x + c
  // returns it itself when not taken. The return stays in place for other jumps to it.
  static void fall_into_returns(std::vector<FastProgram::Instruction>& code) {
    for (std::size_t i = 0; i + 1 < code.size(); ++i) {
      FastProgram::Instruction& jump = code[i];
      const FastProgram::Instruction& next = code[i + 1];
      if (jump.op < Op::JumpIfZero || jump.op > Op::JumpIfGe) continue;
      if (next.op == Op::Affine && (next.flags & FastProgram::kReturns) != 0) {
        jump.dst = next.a;
        jump.m = next.m;
        jump.c = next.c;
      } else if (next.op == Op::Return && (next.flags & FastProgram::kImmediateA) != 0) {
        jump.m = 0;
        jump.c = next.imm;
      } else if (next.op == Op::Return) {
        jump.dst = next.a;
        jump.m = 1;
        jump.c = 0;
      } else {
        continue;
      }
      jump.flags |= FastProgram::kFallsIntoReturn;
    }
  }

  std::span<const std::string> params_;
  std::vector<Pending> code_;
  std::vector<int> labels_;
  std::vector<std::int64_t> constants_;
  int temps_ = 0;
  std::unordered_map<const Node*, std::optional<Linear>> linear_;
};

std::optional<FastProgram> FastProgram::build(const Node& root, std::span<const std::string> params) {
  return FastCompiler(params).build(root);
}

}  // namespace rolk
