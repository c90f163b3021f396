/*
 * Recognises portrait images by their first bytes and carries them through JSON as base64 text.
 * Writing derives the type from the bytes themselves; reading takes the declared type, limits and
 * decodes the text, and then checks that the decoded bytes are of that type. Both directions of
 * base64 rest on one alphabet, from which the decoding table is computed at compile time.
 */
#include "model/portrait.h"

#include <array>
#include <cstdint>

namespace rolk {
namespace {

constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decode_table() {
  // Every byte outside the alphabet stays -1, '=' included, so the decoder has to deal with
  // padding before it looks a character up.
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < ALPHABET.size(); ++i) {
    table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}
constexpr std::array<std::int8_t, 256> DECODE = decode_table();

}  // namespace

PortraitKind portrait_kind(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) {
    return PortraitKind::Png;
  }
  if (bytes.starts_with("\xFF\xD8\xFF")) {
    return PortraitKind::Jpeg;
  }
  return PortraitKind::None;
}

const char* portrait_mime(PortraitKind kind) {
  switch (kind) {
    case PortraitKind::Png:
      return "image/png";
    case PortraitKind::Jpeg:
      return "image/jpeg";
    case PortraitKind::None:
      break;
  }
  return "";
}

// Rounds up to whole groups of three: 0 bytes give 0, 1 to 3 give 4, and 4 give (4 + 2) / 3 * 4 =
// 8.
std::size_t base64_size(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

std::string base64_encode(std::string_view bytes) {
  std::string out;
  out.reserve(base64_size(bytes.size()));
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over its
    // neighbours.
    const auto n = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                   static_cast<unsigned char>(bytes[i + 2]);
    for (const int shift : {18, 12, 6, 0}) {
      out += ALPHABET[(n >> shift) & 0x3F];
    }
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    // One or two bytes are left, placed at the top of the 24 bits as in a full group. The single
    // byte 0x4D gives the indexes 19 and 16, hence "TQ==".
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) {
      n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    }
    out += ALPHABET[(n >> 18) & 0x3F];
    out += ALPHABET[(n >> 12) & 0x3F];
    out += rest == 2 ? ALPHABET[(n >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::uint32_t n = 0;
    int pads = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char ch = text[i + k];
      // Padding counts only in the last group, as its fourth character or as its third and fourth
      // together: "TQ==" passes, while in "TQ=A" the '=' falls through to the table and is
      // refused.
      if (ch == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
        ++pads;
        // A pad still shifts, so the bytes lie at the same places as in a full group.
        n <<= 6;
        continue;
      }
      const std::int8_t v = DECODE[static_cast<unsigned char>(ch)];
      if (v < 0 || pads > 0) {
        return std::nullopt;
      }
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pads < 2) {
      out += static_cast<char>((n >> 8) & 0xFF);
    }
    if (pads < 1) {
      out += static_cast<char>(n & 0xFF);
    }
  }
  return out;
}

Json portrait_to_json(const std::string& bytes) {
  Json obj = Json::object();
  // Bytes of neither kind would get an empty type, which read_portrait refuses.
  obj["type"] = portrait_mime(portrait_kind(bytes));
  obj["data"] = base64_encode(bytes);
  return obj;
}

std::string read_portrait(const Json& data, const char* member) {
  const Json* obj = doc::object_member(data, member, "");
  if (obj == nullptr) {
    return {};
  }
  const std::string where = member;
  const auto type = doc::text_member(*obj, "type", where);
  PortraitKind kind = PortraitKind::None;
  // A missing type compares unequal to both names and so ends in the failure below.
  if (type == portrait_mime(PortraitKind::Png)) {
    kind = PortraitKind::Png;
  } else if (type == portrait_mime(PortraitKind::Jpeg)) {
    kind = PortraitKind::Jpeg;
  } else {
    doc::fail(where, "type must be \"image/png\" or \"image/jpeg\"");
  }
  const auto it = obj->find("data");
  if (it == obj->end() || !it->is_string()) {
    doc::fail(where, "data must be a string of base64 text");
  }
  const auto& text = it->get_ref<const std::string&>();
  // Checked before decoding, so an oversized text costs no further memory.
  if (text.size() > MAX_PORTRAIT_ENCODED) {
    doc::fail(where, "data is longer than " + std::to_string(MAX_PORTRAIT_ENCODED) + " characters");
  }
  auto bytes = base64_decode(text);
  if (!bytes) {
    doc::fail(where, "data is not base64 text");
  }
  if (portrait_kind(*bytes) != kind) {
    doc::fail(where, "data is not an image of type " + *type);
  }
  return std::move(*bytes);
}

}  // namespace rolk
