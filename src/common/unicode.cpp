/*
 * Case mapping and search folding convert UTF-8 to ICU's UTF-16 strings and back, while
 * validation, counting and trimming walk the bytes directly. matches_search builds on the other
 * helpers: it trims the query, then folds both sides with search_fold. Nothing is kept between
 * calls.
 */
#include "common/unicode.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace rolk {
namespace {

icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string to_utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    // U8_NEXT moves i past what it read and sets c negative on an ill-formed sequence.
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string to_upper(std::string_view text) {
  return to_utf8(from_utf8(text).toUpper(icu::Locale::getRoot()));
}

std::string case_fold(std::string_view text) {
  return to_utf8(from_utf8(text).foldCase(U_FOLD_CASE_DEFAULT));
}

std::string search_fold(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString decomposed = from_utf8(text);
  if (U_SUCCESS(status)) decomposed = nfd->normalize(decomposed, status);
  // If ICU cannot normalize, precomposed accents stay, but case is still folded.
  if (U_FAILURE(status)) decomposed = from_utf8(text);
  icu::UnicodeString bare;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    // A precomposed é is by now e plus U+0301, so dropping the mark leaves e.
    if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
    // Characters beyond U+FFFF take two UTF-16 units.
    i += U16_LENGTH(c);
  }
  return to_utf8(bare.foldCase(U_FOLD_CASE_DEFAULT));
}

bool matches_search(std::string_view name, std::string_view query) {
  const std::string needle = search_fold(strip_unicode_space(query));
  // A query of nothing but combining marks also folds to empty and so matches every name.
  return needle.empty() || search_fold(name).find(needle) != std::string::npos;
}

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so é, stored as C3 A9, counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string pad_right(std::string_view text, std::size_t width) {
  std::string out(text);
  const std::size_t n = char_count(text);
  if (n < width) out.append(width - n, ' ');
  return out;
}

std::string strip_unicode_space(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c = 0;
    U8_NEXT(s, next, length, c);
    // An ill-formed sequence ends the trimming and is kept.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  // Stopping at begin makes an all-blank text come out empty.
  while (end > begin) {
    int32_t prev = end;
    UChar32 c = 0;
    U8_PREV(s, 0, prev, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = prev;
  }
  return std::string(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

}  // namespace rolk
