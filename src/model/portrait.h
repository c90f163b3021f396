#pragma once
// A character's portrait: the bytes of a PNG or JPEG image, kept in the state as they are
// stored and written into the document as base64 text under {"type", "data"}.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"

namespace rolk {

// The most base64 text a document may carry for a portrait (1 MiB): a portrait is a picture
// on a sheet, and a document stays quick to read and to keep in the edit history.
inline constexpr std::size_t MAX_PORTRAIT_ENCODED = std::size_t{1} << 20;
// The longest side a stored portrait is scaled to.
inline constexpr int PORTRAIT_SIDE = 600;

enum class PortraitKind { None, Png, Jpeg };

// The kind of image by its first bytes.
PortraitKind portrait_kind(std::string_view bytes);
// "image/png" or "image/jpeg"; empty for None.
const char* portrait_mime(PortraitKind kind);
// How long the base64 text of `bytes` is.
std::size_t base64_size(std::size_t bytes);

std::string base64_encode(std::string_view bytes);
// The bytes of standard base64 text (padding required, no white space); nothing when the text
// is not such.
std::optional<std::string> base64_decode(std::string_view text);

// The member's value; `bytes` must not be empty.
Json portrait_to_json(const std::string& bytes);
// The image bytes of the member, "" when absent. Throws DocumentError naming what does not fit:
// an unknown type, data that is no base64 or longer than MAX_PORTRAIT_ENCODED, or bytes that
// are not an image of the type given.
std::string read_portrait(const Json& data, const char* member);

}  // namespace rolk
