// Fuzzes the readers of outside files: JSON documents and TOML language files.
//
// Build and run (from the repository root; needs clang and libclang-rt-14-dev):
//   cmake --preset fuzz && cmake --build --preset fuzz --target reader_fuzz && mkdir -p
//   build/fuzz/reader_corpus && build/fuzz/bin/reader_fuzz -max_len=65536 -max_total_time=300 -timeout=2
//   build/fuzz/reader_corpus fuzz/reader_corpus
//
// The first byte of an input picks the reader (even: JSON document, odd: TOML); the rest is the
// file's text. Anything other than the readers' own errors, a crash, a sanitizer report, a leak
// or a slow input is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/config_loader.h"
#include "formula/formula.h"
#include "model/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0) {
    try {
      const rolk::Json doc = rolk::parse_document(text);
      (void)rolk::document_text(doc);
    } catch (const rolk::DocumentError&) {
    }
  } else {
    try {
      (void)rolk::parse_toml_text(text, "fuzz.toml");
    } catch (const rolk::FormulaCheckError&) {
    }
  }
  return 0;
}
