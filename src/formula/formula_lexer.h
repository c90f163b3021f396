#pragma once
// Splits formula text into tokens: names, keywords, numbers, quoted text, operators, and the
// line structure of statement bodies (NEWLINE, INDENT, DEDENT). Line breaks inside brackets
// and after a backslash continue the line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rolk {

// A fault in the formula's syntax, with its position: line and column both count from 1,
// columns in characters.
struct FormulaSyntaxError {
  std::string description;
  int line = 1;
  int col = 1;
};

enum class TokenKind { Name, Keyword, Number, String, Op, Newline, Indent, Dedent, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;       // identifier (NFKC-normalised), keyword, operator, or the literal as written
  std::size_t begin = 0;  // byte span in the source
  std::size_t end = 0;
  int line = 1;
  int col = 1;
  char string_type = 0;  // for String: 'b' bytes, 'f' formatted, 0 plain text

  bool is(std::string_view op_or_keyword) const {
    return (kind == TokenKind::Op || kind == TokenKind::Keyword) && text == op_or_keyword;
  }
};

// Brackets may nest this deep, and blocks be indented this many levels; deeper input is
// refused rather than risking the parser's stack.
inline constexpr int kMaxBracketDepth = 200;
inline constexpr int kMaxIndentLevels = 100;

// Throws FormulaSyntaxError.
std::vector<Token> tokenize(std::string_view source);

}  // namespace rolk
