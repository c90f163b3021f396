// Fuzzes character templates under the shipped English language: reading a template document,
// the cost preview, applying it to a character, and the template a character saves as.
//
// Build and run (from the repository root; needs clang and libclang-rt-14-dev):
//   cmake --preset fuzz && cmake --build --preset fuzz --target template_fuzz &&
//   mkdir -p build/fuzz/template_corpus && build/fuzz/bin/template_fuzz -max_len=65536
//   -max_total_time=600 -timeout=5 build/fuzz/template_corpus data/templates
//
// The input is the file's text. Anything other than DocumentError, a crash, a sanitizer report,
// a leak or a slow input is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "config/config_loader.h"
#include "model/character_document.h"
#include "model/character_template.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto file = std::filesystem::path(ROLK_SOURCE_DATA_DIR) / "rolk2nd_config_eng.toml";
  try {
    rolk::set_config(rolk::build_base_config(rolk::parse_toml_file(file), "eng", file.string()));
  } catch (const std::exception&) {
    std::abort();  // the shipped language must load
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const rolk::Json doc = rolk::parse_document(text);
    const rolk::CharacterTemplate tpl = rolk::read_template(rolk::config(), doc);
    const auto cs = rolk::CharacterState::create(rolk::config(), [] {});
    (void)rolk::apply_preview(*cs, doc);
    rolk::apply_template(*cs, doc);
    (void)rolk::document_text(rolk::template_document(*cs, tpl.name, tpl.desc));
  } catch (const rolk::DocumentError&) {
  }
  return 0;
}
