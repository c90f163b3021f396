#include "common/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <numeric>

namespace rolk {

NameCollator::NameCollator(const std::string& lang_code) {
  icu::Locale locale(lang_code.c_str());
  // An unknown code has no ISO 639 name; it gets the root order, never the process's own locale.
  if (locale.isBogus() || *locale.getISO3Language() == '\0') locale = icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  collator_.reset(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (U_FAILURE(status)) collator_.reset();
}

NameCollator::~NameCollator() = default;

bool NameCollator::less(std::string_view a, std::string_view b) const {
  if (!collator_) return a < b;  // ICU without its data: code-point order is still an order
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                             icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  return U_SUCCESS(status) ? result == UCOL_LESS : a < b;
}

std::vector<std::size_t> NameCollator::order(const std::vector<std::string>& names) const {
  std::vector<std::size_t> positions(names.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  std::stable_sort(positions.begin(), positions.end(),
                   [&](std::size_t a, std::size_t b) { return less(names[a], names[b]); });
  return positions;
}

}  // namespace rolk
