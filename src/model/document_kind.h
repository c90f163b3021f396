#pragma once
// What a parsed document seems to hold, judged by its top-level members, so that a file of one
// kind opened as another is refused before anything reads it: a weapon library read as a
// character would load as a blank character, and the next save would write it over the library.
#include <string>

#include "model/document.h"

namespace rolk {

enum class DocumentKind {
  Character,      // an object holding at least one member of the character document
  WeaponLibrary,  // an object with an `arsenal` member, or an array of objects (a bare weapon list)
  Empty,          // an empty object: no member at all
  Other,          // anything else (a `package.json`, a number)
};

// An object with an `arsenal` member is a weapon library even when it also holds members a
// character has: the arsenal writes no other member, a character may carry extra ones.
DocumentKind document_kind(const Json& doc);

// A document of another kind than the one asked for. The message names the file already.
class WrongKindError : public DocumentError {
 public:
  using DocumentError::DocumentError;
};

// Throws WrongKindError naming `file` and what the document seems to be, unless it holds a
// character ("'…' is a weapon library: open it from the arsenal window", "'…' holds no
// character"). A character with members beyond its own passes.
void require_character(const Json& doc, const std::string& file);

}  // namespace rolk
