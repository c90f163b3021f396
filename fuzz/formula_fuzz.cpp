// Fuzzes the formula language end to end: check, compile, evaluate, display.
//
// Build and run (from the repository root; needs clang and libclang-rt-14-dev):
//   cmake --preset fuzz && cmake --build --preset fuzz --target formula_fuzz && mkdir -p build/fuzz/corpus &&
//   build/fuzz/bin/formula_fuzz -dict=fuzz/formula.dict -max_len=2048 -max_total_time=300 -timeout=2
//   build/fuzz/corpus fuzz/corpus
//
// The first byte of an input picks the kind of formula (stat or attribute); the rest is the
// formula text. Anything other than the documented exceptions, a crash, a sanitizer report,
// a leak or a slow input is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formula/formula.h"

namespace {

// The only failures allowed carry the formula's key first.
void expect_message(const char* what) {
  if (std::string_view(what).rfind("Formula 'k': ", 0) != 0) std::abort();
}

void evaluate(const rolk::CompiledFormula& f, bool stat) {
  const rolk::Value values[] = {
      rolk::Value(0),  rolk::Value(1),         rolk::Value(7),
      rolk::Value(-5), rolk::Value(INT64_MAX), rolk::Value(mpz_class("1267650600228229401496703205376"))};
  for (const rolk::Value& a : values) {
    try {
      const rolk::Value r = stat ? f(a) : f(rolk::Value(4), a);
      if (r.is_none()) std::abort();  // a formula never yields no value; it fails instead
      (void)r.text();
      (void)r.signed_text();
    } catch (const rolk::FormulaError& e) {
      expect_message(e.what());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool stat = (data[0] & 1) == 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  bool checked = false;
  try {
    rolk::sanitise_formula(
        "k", text, stat ? std::vector<std::string>{"v"} : std::vector<std::string>{"base_cost", "level"});
    checked = true;
  } catch (const rolk::FormulaCheckError& e) {
    expect_message(e.what());
  }
  try {
    const rolk::FormulaPtr f =
        stat ? rolk::compile_stat_formula("k", text) : rolk::compile_attr_formula("k", text);
    if (!checked || !f) std::abort();  // nothing compiles that the check refused
    evaluate(*f, stat);
  } catch (const rolk::FormulaCheckError& e) {
    expect_message(e.what());
  }
  return 0;
}
