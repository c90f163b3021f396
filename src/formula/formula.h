#pragma once
// The formula language, the layer under the configuration: checked and compiled once at load,
// then evaluated many times on the compiled form.
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_fast_path.h"
#include "formula/value.h"

namespace rolk {

// A formula that fails its check or cannot be compiled: the "formula kind" of load failure.
// The message is the exact text shown to the user.
class FormulaCheckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure while evaluating: "Formula '<key>': " and a plain description.
class FormulaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CompiledFormula {
 public:
  virtual ~CompiledFormula() = default;
  const std::string& name() const { return name_; }
  // Evaluates with the bound names in order: (v) for a stat formula, (base_cost, level) for an
  // attribute formula. Throws FormulaError.
  virtual Value operator()(std::span<const Value> args) const = 0;
  // These two run the fast form here, in the caller, when every value is a whole number in
  // 64 bits: formulas evaluate in the cost rules' innermost loops.
  [[gnu::always_inline]] Value operator()(const Value& v) const {
    std::int64_t result = 0;
    const std::int64_t* x = v.small_int();
    if (x != nullptr && fast_ && fast_->param_count() == 1 && fast_->run(x, result)) return result;
    const Value* args[] = {&v};
    return call(args, 1);
  }
  [[gnu::always_inline]] Value operator()(const Value& base_cost, const Value& level) const {
    std::int64_t result = 0;
    const std::int64_t* x = base_cost.small_int();
    const std::int64_t* y = level.small_int();
    if (x != nullptr && y != nullptr && fast_ && fast_->param_count() == 2) {
      const std::int64_t ints[] = {*x, *y};
      if (fast_->run(ints, result)) return result;
    }
    const Value* args[] = {&base_cost, &level};
    return call(args, 2);
  }

 protected:
  // `fast` is the formula's fast form (formula_fast_path.h), when it has one.
  explicit CompiledFormula(std::string name, std::optional<FastProgram> fast = std::nullopt)
      : name_(std::move(name)), fast_(std::move(fast)) {}
  const std::optional<FastProgram>& fast() const { return fast_; }
  // Evaluation with the bound values passed by address, which spares copying them, after
  // the fast form above gave up or did not apply. This default copies them and calls the
  // span form.
  virtual Value call(const Value* const* args, std::size_t count) const;

 private:
  std::string name_;
  std::optional<FastProgram> fast_;
};

using FormulaPtr = std::shared_ptr<const CompiledFormula>;

// Checks one formula against the language; throws FormulaCheckError with the exact message.
void sanitise_formula(std::string_view name, std::string_view expr, const std::vector<std::string>& params);
// Checks and compiles a stat formula (bound name v).
FormulaPtr compile_stat_formula(std::string_view name, std::string_view expr);
// Checks and compiles an attribute formula (bound names base_cost, level).
FormulaPtr compile_attr_formula(std::string_view name, std::string_view expr);

}  // namespace rolk
