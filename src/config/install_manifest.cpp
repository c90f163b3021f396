/*
 * Keeps a record, as a small TOML file in the configuration folder, of the language files the
 * program installed, and answers whether a file's hash belongs to a shipped version. Hashes come
 * from rules_hash, which runs the text through rewrite_default and then fnv1a64; the built-in
 * table pairs file names with hashes of that form. write_manifest and parse_manifest must agree on
 * the two fields of an entry, 'installed' and 'shipped'. A manifest that is absent or broken reads
 * as empty and raises no error, so callers cannot tell the two apart.
 */
#include "config/install_manifest.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

#include "common/files.h"
#include "config/default_line.h"
#include "config/toml_nesting.h"

namespace rolk {
namespace fs = std::filesystem;
namespace {

// The rules_hash of every version of the shipped language files, the one in data/ included. When
// a shipped file changes, the hash of its new version goes here (the shipped-data test names it),
// so that copies of it installed before manifests existed are still updated later on.
// clang-format off
const std::pair<const char*, const char*> kEarlierShipped[] = {
    {"rolk2nd_config_eng.toml", "0019aa8d40d61d10"},
    {"rolk2nd_config_eng.toml", "002383766fc63061"},
    {"rolk2nd_config_eng.toml", "01ab3783bdd6776e"},
    {"rolk2nd_config_eng.toml", "091848d21342ee4c"},
    {"rolk2nd_config_eng.toml", "0ac4ce4b8153b5df"},
    {"rolk2nd_config_eng.toml", "0d4471e4315c789c"},
    {"rolk2nd_config_eng.toml", "1326a5f731f29cec"},
    {"rolk2nd_config_eng.toml", "309dc2243fe2fbc8"},
    {"rolk2nd_config_eng.toml", "312fcc9b8fda3c29"},
    {"rolk2nd_config_eng.toml", "317d7b97a3f71df5"},
    {"rolk2nd_config_eng.toml", "3b7f060157aeb10e"},
    {"rolk2nd_config_eng.toml", "408d8ba7279b417a"},
    {"rolk2nd_config_eng.toml", "43605df50d54b517"},
    {"rolk2nd_config_eng.toml", "49be706e30537537"},
    {"rolk2nd_config_eng.toml", "4dcb27c1f0114495"},
    {"rolk2nd_config_eng.toml", "4e737f24e121af64"},
    {"rolk2nd_config_eng.toml", "576b08b6b9a4f398"},
    {"rolk2nd_config_eng.toml", "5945bdac19a5cf1e"},
    {"rolk2nd_config_eng.toml", "5edde24aaa0e6853"},
    {"rolk2nd_config_eng.toml", "638f5a2f81141c84"},
    {"rolk2nd_config_eng.toml", "64b534fd470a78dd"},
    {"rolk2nd_config_eng.toml", "70efb9f7ae13d700"},
    {"rolk2nd_config_eng.toml", "72796f9436eb2b3e"},
    {"rolk2nd_config_eng.toml", "773575c75558bbf2"},
    {"rolk2nd_config_eng.toml", "80ef0c3fc067ae8b"},
    {"rolk2nd_config_eng.toml", "8834df95a8e049ca"},
    {"rolk2nd_config_eng.toml", "9ee16f8fbda90236"},
    {"rolk2nd_config_eng.toml", "a7574dc628d705cc"},
    {"rolk2nd_config_eng.toml", "c32bbdfcb066c969"},
    {"rolk2nd_config_eng.toml", "cd4907ac38196017"},
    {"rolk2nd_config_eng.toml", "cff3ae9531ae1572"},
    {"rolk2nd_config_eng.toml", "d43064a6c0128362"},
    {"rolk2nd_config_eng.toml", "e6646886183d9c17"},
    {"rolk2nd_config_eng.toml", "e69e14c5b7ced9fb"},
    {"rolk2nd_config_eng.toml", "e7cade7e029ee17c"},
    {"rolk2nd_config_eng.toml", "fdcd87950f09febd"},
    {"rolk2nd_config_fra.toml", "00fb80f1e7880719"},
    {"rolk2nd_config_fra.toml", "0cf533d2f6f76e5c"},
    {"rolk2nd_config_fra.toml", "1a35fbf499a42916"},
    {"rolk2nd_config_fra.toml", "1a60410774bd68ca"},
    {"rolk2nd_config_fra.toml", "1f58743af9e692db"},
    {"rolk2nd_config_fra.toml", "1f72c2ad7adba3ab"},
    {"rolk2nd_config_fra.toml", "283e27ebd70baabe"},
    {"rolk2nd_config_fra.toml", "2b00877265d61cec"},
    {"rolk2nd_config_fra.toml", "305c2aee14083b26"},
    {"rolk2nd_config_fra.toml", "34743e19bcdaf581"},
    {"rolk2nd_config_fra.toml", "3fdb306747fd00be"},
    {"rolk2nd_config_fra.toml", "425857c9712e8e20"},
    {"rolk2nd_config_fra.toml", "44d438d1abf3ae60"},
    {"rolk2nd_config_fra.toml", "45be331af364baee"},
    {"rolk2nd_config_fra.toml", "4d0698237bef9991"},
    {"rolk2nd_config_fra.toml", "54cfbed5fef024e1"},
    {"rolk2nd_config_fra.toml", "576a83cc36af16a1"},
    {"rolk2nd_config_fra.toml", "76e3bf6158b6a158"},
    {"rolk2nd_config_fra.toml", "793dd5b5636a00c3"},
    {"rolk2nd_config_fra.toml", "8274fd012f369fbb"},
    {"rolk2nd_config_fra.toml", "834322ea55177a3d"},
    {"rolk2nd_config_fra.toml", "842c8800e2307477"},
    {"rolk2nd_config_fra.toml", "84f46956ba6dbc0e"},
    {"rolk2nd_config_fra.toml", "94b2dc6460c922bd"},
    {"rolk2nd_config_fra.toml", "98e6f0c0bb9c5fb1"},
    {"rolk2nd_config_fra.toml", "9de720aae9a750aa"},
    {"rolk2nd_config_fra.toml", "a32c5f6da7467786"},
    {"rolk2nd_config_fra.toml", "b051973ec8aa43d6"},
    {"rolk2nd_config_fra.toml", "bc5b003a18be3bdb"},
    {"rolk2nd_config_fra.toml", "c2a2de2b6094170e"},
    {"rolk2nd_config_fra.toml", "c656c75690841e54"},
    {"rolk2nd_config_fra.toml", "c76e14f9da77e3a8"},
    {"rolk2nd_config_fra.toml", "d0c21bb1f6f9c979"},
    {"rolk2nd_config_fra.toml", "d9379d7064cc8ab4"},
    {"rolk2nd_config_fra.toml", "e612930c626cfe86"},
    {"rolk2nd_config_fra.toml", "e656a6c73888f0d2"},
    {"rolk2nd_config_fra.toml", "ed6ade2fb3c48516"},
    {"rolk2nd_config_fra.toml", "fef3c88f3dbedc56"},
};
// clang-format on

}  // namespace

// 64-bit FNV-1a: each byte is xored in first and the hash then multiplied, wrapping modulo 2^64.
// The table above holds hashes made this way, so a change to the constants or to the order of the
// two steps would stop its entries from matching.
std::uint64_t fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // The cast keeps the result from depending on whether char is signed: the byte 0xE9 as a
    // negative char would widen to 0xFFFFFFFFFFFFFFE9 and alter the upper 56 bits too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The hash is taken after rewrite_default, not from the file's raw bytes, so a plain fnv1a64 of
// the file need not match it.
std::string rules_hash(std::string_view text) {
  // Sixteen digits and the closing zero. The padding of %016llx matters because hashes are
  // compared as text: 0x19aa8d40d61d10 has to come out as "0019aa8d40d61d10", as it stands in the
  // table.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(fnv1a64(rewrite_default(std::string(text), false))));
  return hex;
}

InstallManifest parse_manifest(std::string_view text) {
  InstallManifest manifest;
  // The TOML library would recurse once per part of a key of thousands.
  if (toml_nesting_fault_line(text) != 0) return manifest;
  try {
    const toml::table doc = toml::parse(text);
    for (const auto& [name, node] : doc) {
      const toml::table* entry = node.as_table();
      // A value that is not a table is passed over, and a missing or non-text field reads as an
      // empty string, so one odd entry does not cost the rest of the manifest.
      if (entry == nullptr) continue;
      manifest[std::string(name.str())] = {(*entry)["installed"].value_or(std::string()),
                                           (*entry)["shipped"].value_or(std::string())};
    }
  } catch (const std::exception&) {
    // One the user broke: every file counts as installed before manifests.
    manifest.clear();
  }
  return manifest;
}

InstallManifest read_manifest(const fs::path& config_dir) {
  try {
    return parse_manifest(read_text_file(config_dir / MANIFEST_FILE_NAME));
  } catch (const FileError&) {
    return {};  // none
  }
}

// The file is written from `manifest` alone: an entry missing from it is gone from the file, so a
// caller that updates one language has to pass the others along as well.
void write_manifest(const fs::path& config_dir, const InstallManifest& manifest) {
  toml::table doc;
  for (const auto& [name, entry] : manifest) {
    toml::table t;
    t.insert("installed", entry.installed);
    t.insert("shipped", entry.shipped);
    // A file name holds a dot, and the library quotes such a key when printing:
    // ["rolk2nd_config_eng.toml"] reads back as one key and not as a table within a table.
    doc.insert(name, std::move(t));
  }
  std::ostringstream out;
  out << "# Written by the program: the language files it installed, so that it can update the ones\n"
         "# you did not edit. Deleting this file is safe.\n\n"
      << doc << '\n';
  write_file_atomic(config_dir / MANIFEST_FILE_NAME, out.str());
}

// Name and hash must match as a pair, so a hash listed for the English file is not recognised
// under the French file's name. `hash` has to be in the form rules_hash returns, 16 lower-case
// hexadecimal digits.
bool is_earlier_shipped_version(const std::string& file_name, const std::string& hash) {
  return std::any_of(std::begin(kEarlierShipped), std::end(kEarlierShipped),
                     [&](const auto& v) { return file_name == v.first && hash == v.second; });
}

}  // namespace rolk
