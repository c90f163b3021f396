#pragma once
// The formula language, the layer under the configuration: checked and compiled once at load,
// then evaluated many times on the compiled form.
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  Value operator()(const Value& v) const {
    const Value* args[] = {&v};
    return call(args, 1);
  }
  Value operator()(const Value& base_cost, const Value& level) const {
    const Value* args[] = {&base_cost, &level};
    return call(args, 2);
  }

 protected:
  explicit CompiledFormula(std::string name) : name_(std::move(name)) {}
  // Evaluation with the bound values passed by address, which spares copying them on every
  // call. This default copies them and calls the span form.
  virtual Value call(const Value* const* args, std::size_t count) const;

 private:
  std::string name_;
};

using FormulaPtr = std::shared_ptr<const CompiledFormula>;

// Checks one formula against the language; throws FormulaCheckError with the exact message.
void sanitise_formula(std::string_view name, std::string_view expr, const std::vector<std::string>& params);
// Checks and compiles a stat formula (bound name v).
FormulaPtr compile_stat_formula(std::string_view name, std::string_view expr);
// Checks and compiles an attribute formula (bound names base_cost, level).
FormulaPtr compile_attr_formula(std::string_view name, std::string_view expr);

}  // namespace rolk
