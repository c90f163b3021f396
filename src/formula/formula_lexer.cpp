/*
 * Turns formula text into a flat token list in one pass over the bytes. tokenize builds a Lexer,
 * whose constructor indexes the line starts; run then checks the encoding, measures indentation
 * where a new statement line begins and picks a reader by the first byte of the next token. The
 * readers share the cursor pos_ and append through emit, while the stack of open brackets decides
 * whether a line break ends the statement. Faults are thrown as FormulaSyntaxError with line and
 * column, so a returned list is complete and ends with an End token.
 */
#include "formula/formula_lexer.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace rolk {
namespace {

constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

// The operators are split by length so that op can try the longest first; otherwise '**=' would
// come out as '**' and '='. A '!' occurs only in '!=', so on its own it is an invalid character.
constexpr std::array<std::string_view, 5> kOps3 = {"**=", "//=", ">>=", "<<=", "..."};
constexpr std::array<std::string_view, 19> kOps2 = {
    "**", "//", "<<", ">>", "<=", ">=", "==", "!=", "->", ":=",
    "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "@="};
constexpr std::string_view kOps1 = "+-*/%@&|^~<>()[]{},:.;=";

bool is_keyword(std::string_view s) {
  return std::find(kKeywords.begin(), kKeywords.end(), s) != kKeywords.end();
}

bool ascii_ident_start(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool ascii_ident_char(unsigned char c) { return ascii_ident_start(c) || ascii_digit(c); }

bool is_string_prefix(std::string_view p) {
  std::string lower;
  for (char c : p) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  static constexpr std::array<std::string_view, 8> kPrefixes = {"r", "u", "b", "br", "rb", "f", "fr", "rf"};
  return std::find(kPrefixes.begin(), kPrefixes.end(), lower) != kPrefixes.end();
}

std::string code_point_name(UChar32 c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Brings different spellings of an identifier to one form, such as full-width letters and their
// ASCII counterparts. If ICU reports an error, the text comes back as written and the parse goes
// on.
std::string nfkc(std::string_view s) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* norm = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return std::string(s);
  const icu::UnicodeString in =
      icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  const icu::UnicodeString out = norm->normalize(in, status);
  if (U_FAILURE(status)) return std::string(s);
  std::string result;
  out.toUTF8String(result);
  return result;
}

class Lexer {
 public:
  // Records the byte offset at which each line begins. A \r\n pair is one break, because the index
  // steps onto the \n before the offset is stored: a, \r, \n, b gives the starts 0 and 3. Only the
  // view is kept, so the source must outlive the Lexer.
  explicit Lexer(std::string_view s) : s_(s) {
    line_starts_.push_back(0);
    for (std::size_t i = 0; i < s_.size(); ++i) {
      if (s_[i] == '\r' && i + 1 < s_.size() && s_[i + 1] == '\n') ++i;
      if (s_[i] == '\n' || s_[i] == '\r') line_starts_.push_back(i + 1);
    }
  }

  std::vector<Token> run() {
    check_utf8();
    bool at_line_start = true;
    for (;;) {
      // Indentation counts only outside brackets; inside them a new line is mere spacing. After a
      // backslash continuation at_line_start is still false, so the continued line is not measured
      // either.
      if (at_line_start && brackets_.empty()) {
        if (!indentation()) {
          if (pos_ >= s_.size()) break;
          continue;  // a blank or comment-only line
        }
      }
      at_line_start = false;
      skip_blanks();
      if (pos_ >= s_.size()) break;
      const unsigned char c = static_cast<unsigned char>(s_[pos_]);
      if (c == '#') {
        while (pos_ < s_.size() && !is_newline(s_[pos_])) ++pos_;
      } else if (c == '\\') {
        continuation();
      } else if (is_newline(static_cast<char>(c))) {
        // A break yields a Newline only outside brackets and only when something stands before it,
        // so the list neither starts with a Newline nor holds two in a row.
        if (brackets_.empty() && !out_.empty() && out_.back().kind != TokenKind::Newline)
          emit(TokenKind::Newline, pos_, pos_, "");
        consume_newline();
        at_line_start = true;
      } else if (ascii_ident_start(c) || c >= 0x80) {
        name_or_string();
      } else if (ascii_digit(c) || (c == '.' && pos_ + 1 < s_.size() &&
                                    ascii_digit(static_cast<unsigned char>(s_[pos_ + 1])))) {
        number();
      } else if (c == '\'' || c == '"') {
        string(pos_, "");
      } else {
        op();
      }
    }
    // The innermost open bracket is reported, at the place where it was opened rather than at the
    // end of the text.
    if (!brackets_.empty()) {
      const Open& o = brackets_.back();
      throw FormulaSyntaxError{std::string("'") + o.c + "' was never closed", o.line, o.col};
    }
    // Ends the last line even if the text has no final line break, then closes the open blocks.
    // The parser can therefore count on a Newline, one Dedent per open level and End, in this
    // order. Text of blanks and comments alone yields just End.
    if (!out_.empty() && out_.back().kind != TokenKind::Newline)
      emit(TokenKind::Newline, s_.size(), s_.size(), "");
    while (indents_.size() > 1) {
      indents_.pop_back();
      emit(TokenKind::Dedent, s_.size(), s_.size(), "");
    }
    emit(TokenKind::End, s_.size(), s_.size(), "");
    return std::move(out_);
  }

 private:
  struct Open {
    char c;
    int line;
    int col;
  };

  static bool is_newline(char c) { return c == '\n' || c == '\r'; }

  void consume_newline() {
    if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }

  // Line and column of a byte offset. Tokens arrive in order, so counting resumes from the
  // last position asked for on the same line.
  std::pair<int, int> position(std::size_t p) {
    const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), p);
    const auto line = static_cast<std::size_t>(it - line_starts_.begin()) - 1;
    // The cached column is of use only for the same line at or after the last offset; in other
    // cases counting restarts at the start of the line. This spares a long line from being
    // recounted for each token.
    if (line != cache_line_ || p < cache_pos_) {
      cache_line_ = line;
      cache_pos_ = line_starts_[line];
      cache_col_ = 1;
    }
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are not counted, so a two-byte
    // character moves the column by one.
    for (; cache_pos_ < p && cache_pos_ < s_.size(); ++cache_pos_)
      if ((static_cast<unsigned char>(s_[cache_pos_]) & 0xC0) != 0x80) ++cache_col_;
    return {static_cast<int>(line) + 1, cache_col_};
  }

  [[noreturn]] void fail(std::string description, std::size_t at) {
    const auto [line, col] = position(at);
    throw FormulaSyntaxError{std::move(description), line, col};
  }

  void emit(TokenKind kind, std::size_t begin, std::size_t end, std::string text, char string_type = 0) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.begin = begin;
    t.end = end;
    std::tie(t.line, t.col) = position(begin);
    t.string_type = string_type;
    out_.push_back(std::move(t));
  }

  // Runs before the first token is read, so a malformed sequence is reported as an encoding fault
  // at its own position. U8_NEXT has already moved i past the sequence when c turns out negative,
  // hence the saved start in at.
  void check_utf8() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s_.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(s_.size(), INT32_MAX));
    std::int32_t i = 0;
    while (i < length) {
      const std::int32_t at = i;
      UChar32 c = 0;
      U8_NEXT(bytes, i, length, c);
      if (c < 0) fail("the text is not valid UTF-8", static_cast<std::size_t>(at));
    }
  }

  UChar32 code_point_at(std::size_t p, std::size_t& next) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(s_.data());
    auto i = static_cast<std::int32_t>(p);
    UChar32 c = 0;
    U8_NEXT(bytes, i, static_cast<std::int32_t>(s_.size()), c);
    next = static_cast<std::size_t>(i);
    return c;
  }

  void skip_blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\f')) ++pos_;
  }

  // Measures the indentation of a new line and emits INDENT or DEDENT tokens. Returns false
  // for a line that holds nothing (it is skipped whole) and at the end of the text. Tabs
  // advance to the next multiple of eight; indentation that means different things with tabs
  // of width eight and of width one is refused as ambiguous.
  bool indentation() {
    int col = 0;
    int alt = 0;
    while (pos_ < s_.size()) {
      const char ch = s_[pos_];
      if (ch == ' ') {
        ++col;
        ++alt;
      } else if (ch == '\t') {
        col = (col / 8 + 1) * 8;
        ++alt;
      } else if (ch == '\f') {
        col = alt = 0;
      } else {
        break;
      }
      ++pos_;
    }
    if (pos_ >= s_.size()) return false;
    // Blank and comment lines are dropped before the comparison below, so their indentation
    // neither opens nor closes a block.
    if (s_[pos_] == '#' || is_newline(s_[pos_])) {
      while (pos_ < s_.size() && !is_newline(s_[pos_])) ++pos_;
      if (pos_ < s_.size()) consume_newline();
      return false;
    }
    const char* const tab_error = "inconsistent use of tabs and spaces in indentation";
    // Both measures have to agree with the stack. One tab measures 8 and 1, eight spaces measure 8
    // and 8: the columns are equal but the second measure differs, so mixing these two lines in
    // one block is refused.
    if (col == indents_.back()) {
      if (alt != alt_indents_.back()) fail(tab_error, pos_);
    } else if (col > indents_.back()) {
      // The stack holds the base entry 0 as well, so its size is one more than the number of open
      // levels: level 100 is still accepted and level 101 is refused.
      if (static_cast<int>(indents_.size()) > kMaxIndentLevels) fail("too many levels of indentation", pos_);
      if (alt <= alt_indents_.back()) fail(tab_error, pos_);
      indents_.push_back(col);
      alt_indents_.push_back(alt);
      emit(TokenKind::Indent, pos_, pos_, "");
    } else {
      // One line can close several blocks, with a Dedent for each. With 0, 4 and 8 open, a line at
      // 4 pops once and a line at 0 twice; a line at 2 pops down to 0 and then fails, since 2 was
      // never opened.
      while (indents_.size() > 1 && col < indents_.back()) {
        indents_.pop_back();
        alt_indents_.pop_back();
        emit(TokenKind::Dedent, pos_, pos_, "");
      }
      if (col != indents_.back()) fail("unindent does not match any outer indentation level", pos_);
      if (alt != alt_indents_.back()) fail(tab_error, pos_);
    }
    return true;
  }

  // The backslash must be the last character of its line; even a blank after it is refused. The
  // break is consumed here so that run emits no Newline for it.
  void continuation() {
    const std::size_t at = pos_;
    ++pos_;
    if (pos_ >= s_.size()) fail("unexpected end of the formula after a line continuation character", at);
    if (!is_newline(s_[pos_])) fail("unexpected character after line continuation character", at);
    consume_newline();
    if (pos_ >= s_.size()) fail("unexpected end of the formula after a line continuation character", at);
  }

  void name_or_string() {
    const std::size_t start = pos_;
    bool ascii = true;
    bool first = true;
    while (pos_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c < 0x80) {
        if (!(first ? ascii_ident_start(c) : ascii_ident_char(c))) break;
        ++pos_;
      } else {
        std::size_t next = pos_;
        const UChar32 cp = code_point_at(pos_, next);
        // Beyond ASCII the Unicode XID properties decide, with a narrower set for the first
        // character. A later character that does not fit merely ends the word; run then meets it
        // as the first character of the next token, and it is refused there.
        const bool ok = u_hasBinaryProperty(cp, first ? UCHAR_XID_START : UCHAR_XID_CONTINUE) != 0;
        if (!ok) {
          if (first) invalid_character(cp, pos_);
          break;
        }
        ascii = false;
        pos_ = next;
      }
      first = false;
    }
    const std::string_view word = s_.substr(start, pos_ - start);
    // A prefix counts only if the quote follows directly: b'x' is one string token that starts at
    // the b, while b 'x' is a name and a string.
    if (pos_ < s_.size() && (s_[pos_] == '\'' || s_[pos_] == '"') && is_string_prefix(word)) {
      string(start, word);
      return;
    }
    // Keywords are looked up after normalising, so one written in full-width letters is still a
    // keyword. begin and end span the bytes as written, which can differ in length from the text.
    std::string text = ascii ? std::string(word) : nfkc(word);
    const TokenKind kind = is_keyword(text) ? TokenKind::Keyword : TokenKind::Name;
    emit(kind, start, pos_, std::move(text));
  }

  [[noreturn]] void invalid_character(UChar32 cp, std::size_t at) {
    if (u_isprint(cp) && cp != 0x7F) {
      std::string ch;
      std::size_t next = at;
      code_point_at(at, next);
      ch.assign(s_.substr(at, next - at));
      fail("invalid character '" + ch + "' (" + code_point_name(cp) + ")", at);
    }
    fail("invalid non-printable character " + code_point_name(cp), at);
  }

  bool digit_of(char c, int base) const {
    if (base == 16)
      return ascii_digit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (base == 8) return c >= '0' && c <= '7';
    if (base == 2) return c == '0' || c == '1';
    return ascii_digit(static_cast<unsigned char>(c));
  }

  // Digits with single underscores between them; false when an underscore is misplaced.
  bool digits(int base, std::size_t start) {
    while (pos_ < s_.size()) {
      if (digit_of(s_[pos_], base)) {
        ++pos_;
      } else if (s_[pos_] == '_') {
        // An underscore must be followed by a digit, and the two are passed together: 1_000 is
        // accepted, while 1__0 and 1_ throw. Callers can ignore the result, since a misplaced
        // underscore never returns to them.
        if (pos_ + 1 < s_.size() && digit_of(s_[pos_ + 1], base))
          pos_ += 2;
        else
          fail("invalid decimal literal", start);
      } else {
        break;
      }
    }
    return true;
  }

  void number() {
    const std::size_t start = pos_;
    // Gives a zero byte past the end of the text. The digit and letter tests below all reject it,
    // so they need no bounds check.
    auto at = [&](std::size_t p) { return p < s_.size() ? s_[p] : '\0'; };
    if (at(pos_) == '0' && std::string_view("xXoObB").find(at(pos_ + 1)) != std::string_view::npos &&
        at(pos_ + 1) != '\0') {
      const char kind = static_cast<char>(at(pos_ + 1) | 0x20);
      const int base = kind == 'x' ? 16 : (kind == 'o' ? 8 : 2);
      const char* const name = kind == 'x' ? "hexadecimal" : (kind == 'o' ? "octal" : "binary");
      pos_ += 2;
      if (at(pos_) == '_') ++pos_;
      if (!digit_of(at(pos_), base)) fail(std::string("invalid ") + name + " literal", start);
      digits(base, start);
      // Catches a digit outside the base or a letter stuck to the literal: 0b12 stops after the 1
      // and fails on the 2 instead of turning into two numbers.
      if (ascii_ident_char(static_cast<unsigned char>(at(pos_))) ||
          static_cast<unsigned char>(at(pos_)) >= 0x80)
        fail(std::string("invalid ") + name + " literal", start);
      emit(TokenKind::Number, start, pos_, std::string(s_.substr(start, pos_ - start)));
      return;
    }
    bool is_float = false;
    if (at(pos_) != '.') digits(10, start);
    const std::string_view int_part = s_.substr(start, pos_ - start);
    if (at(pos_) == '.') {
      is_float = true;
      ++pos_;
      if (ascii_digit(static_cast<unsigned char>(at(pos_)))) digits(10, start);
    }
    if (at(pos_) == 'e' || at(pos_) == 'E') {
      // The exponent is explored with p, and pos_ moves only once a digit is certain. 2e-3 is
      // taken whole; 2e and 2e+ are refused.
      std::size_t p = pos_ + 1;
      if (at(p) == '+' || at(p) == '-') ++p;
      if (!ascii_digit(static_cast<unsigned char>(at(p)))) fail("invalid decimal literal", start);
      pos_ = p;
      digits(10, start);
      is_float = true;
    }
    bool imaginary = false;
    if (at(pos_) == 'j' || at(pos_) == 'J') {
      ++pos_;
      imaginary = true;
    }
    // 007 is refused, while 00 passes because it holds only zeros. 07.5 and 07j pass too, as the
    // rule is for integers alone.
    if (!is_float && !imaginary && int_part.size() > 1 && int_part[0] == '0' &&
        int_part.find_first_not_of("0_") != std::string_view::npos)
      fail("leading zeros in decimal integer literals are not permitted", start);
    if (ascii_ident_char(static_cast<unsigned char>(at(pos_))) ||
        static_cast<unsigned char>(at(pos_)) >= 0x80)
      fail("invalid decimal literal", start);
    emit(TokenKind::Number, start, pos_, std::string(s_.substr(start, pos_ - start)));
  }

  void string(std::size_t start, std::string_view prefix) {
    char type = 0;
    for (char c : prefix) {
      if (c == 'b' || c == 'B') type = 'b';
      if (c == 'f' || c == 'F') type = 'f';
    }
    const char q = s_[pos_];
    // Two quotes without a third are an empty string: triple is false, and the loop meets the
    // closing quote at once.
    const bool triple = pos_ + 2 < s_.size() && s_[pos_ + 1] == q && s_[pos_ + 2] == q;
    pos_ += triple ? 3 : 1;
    for (;;) {
      if (pos_ >= s_.size())
        fail(triple ? "unterminated triple-quoted string literal" : "unterminated string literal", start);
      const char ch = s_[pos_];
      if (!triple && is_newline(ch)) fail("unterminated string literal", start);
      // A backslash keeps the next character from ending the string; nothing is decoded, and the
      // token holds the text as written. A line break after it is passed whole, since a \n left
      // over from \r\n would make a single-quoted string look unterminated.
      if (ch == '\\') {
        ++pos_;
        if (pos_ < s_.size()) {
          if (is_newline(s_[pos_]))
            consume_newline();
          else
            ++pos_;
        }
        continue;
      }
      if (ch == q) {
        if (!triple) {
          ++pos_;
          break;
        }
        if (pos_ + 2 < s_.size() && s_[pos_ + 1] == q && s_[pos_ + 2] == q) {
          pos_ += 3;
          break;
        }
      }
      ++pos_;
    }
    emit(TokenKind::String, start, pos_, std::string(s_.substr(start, pos_ - start)), type);
  }

  void op() {
    const std::size_t start = pos_;
    const std::string_view rest = s_.substr(pos_);
    std::string_view found;
    for (std::string_view o : kOps3)
      if (rest.starts_with(o)) found = o;
    if (found.empty())
      for (std::string_view o : kOps2)
        if (rest.starts_with(o)) found = o;
    if (found.empty() && kOps1.find(rest[0]) != std::string_view::npos) found = rest.substr(0, 1);
    if (found.empty()) {
      std::size_t next = pos_;
      invalid_character(code_point_at(pos_, next), pos_);
    }
    if (found.size() == 1) bracket(found[0], start);
    pos_ += found.size();
    emit(TokenKind::Op, start, pos_, std::string(found));
  }

  void bracket(char c, std::size_t at) {
    if (c == '(' || c == '[' || c == '{') {
      if (static_cast<int>(brackets_.size()) >= kMaxBracketDepth) fail("too many nested parentheses", at);
      const auto [line, col] = position(at);
      brackets_.push_back({c, line, col});
    } else if (c == ')' || c == ']' || c == '}') {
      if (brackets_.empty()) fail(std::string("unmatched '") + c + "'", at);
      const Open o = brackets_.back();
      const char expected = o.c == '(' ? ')' : (o.c == '[' ? ']' : '}');
      if (c != expected) {
        std::string d =
            std::string("closing parenthesis '") + c + "' does not match opening parenthesis '" + o.c + "'";
        if (o.line != position(at).first) d += " on line " + std::to_string(o.line);
        fail(d, at);
      }
      brackets_.pop_back();
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::vector<std::size_t> line_starts_;
  std::size_t cache_line_ = static_cast<std::size_t>(-1);
  std::size_t cache_pos_ = 0;
  int cache_col_ = 1;
  std::vector<Token> out_;
  // Columns of the open blocks, with tabs of width eight here and of width one in alt_indents_.
  // indentation pushes and pops both together, so their last entries describe the same block. The
  // base entry 0 stays.
  std::vector<int> indents_{0};
  std::vector<int> alt_indents_{0};
  std::vector<Open> brackets_;
};

}  // namespace

// Tokens hold their own strings and byte offsets, so the list stays usable after the source text
// is gone.
std::vector<Token> tokenize(std::string_view source) { return Lexer(source).run(); }

}  // namespace rolk
