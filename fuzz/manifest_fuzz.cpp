// Fuzzes the install manifest, the file in the configuration folder that says which language
// files installation wrote: reading it and telling edited copies from shipped ones by it.
//
// Build and run (from the repository root; needs clang and libclang-rt-14-dev):
//   cmake --preset fuzz && cmake --build --preset fuzz --target manifest_fuzz &&
//   mkdir -p build/fuzz/manifest_corpus && build/fuzz/bin/manifest_fuzz -max_len=16384
//   -max_total_time=600 -timeout=5 build/fuzz/manifest_corpus fuzz/manifest_corpus
//
// The input is the file's text. Reading never throws: a crash, a sanitizer report, a leak or a
// slow input is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/install_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [file, entry] : rolk::parse_manifest(text)) {
    (void)rolk::is_earlier_shipped_version(file, entry.installed);
    (void)rolk::is_earlier_shipped_version(file, entry.shipped);
  }
  (void)rolk::rules_hash(text);
  return 0;
}
