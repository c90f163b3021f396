#pragma once
// Ordering names as people of a language expect ("Électronique" between "Discrétion" and
// "Escalade" in French), not by code point.
#include <unicode/uversion.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace rolk {

class NameCollator {
 public:
  // The collation of a language code ("fra", "fr", "eng"); the root collation, which suits most
  // languages, for a code that names no known language.
  explicit NameCollator(const std::string& lang_code);
  ~NameCollator();
  NameCollator(const NameCollator&) = delete;
  NameCollator& operator=(const NameCollator&) = delete;

  bool less(std::string_view a, std::string_view b) const;

  // The positions of `names` in collation order; equal names keep their order.
  std::vector<std::size_t> order(const std::vector<std::string>& names) const;

 private:
  std::unique_ptr<icu::Collator> collator_;
};

}  // namespace rolk
