/*
 * Builds one HTML page as a string from a character report. html_export() has the report laid out
 * into sections, then appends the head, the inlined style, the portrait and the sections to that
 * string in page order; append_section() writes a section's facts, tables and text, append_table()
 * the rows and append_cell() one cell. The helpers only append and close the elements they open,
 * so the order of calls is the order on the page. Texts from the layout stay raw until they are
 * written and pass through html_escaped() once there, so no caller escapes beforehand.
 */
#include "model/html_export.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <array>

#include "config/config.h"
#include "model/export_layout.h"
#include "model/portrait.h"

namespace rolk {
namespace {

// Light colours, dark ones when the reader prefers them, and light again on paper. On a narrow
// screen each row of a wide table becomes a card of labelled values, so nothing is wider than
// the screen; a table of three columns or fewer stays a table. A heading breaks only where its
// words do not fit, so a long cell beside it cannot squeeze it to a letter a line.
constexpr std::string_view STYLE = R"(
:root{color-scheme:light dark;--bg:#fff;--fg:#1a1a2e;--dim:#555;--rule:#ccc;--bar:#344060;--barfg:#fff;--alt:#f3f3f3;--accent:#c0392b}
@media (prefers-color-scheme:dark){:root{--bg:#16171d;--fg:#e8e8ec;--dim:#a4a4ae;--rule:#3b3e4b;--bar:#2b3554;--barfg:#f2f2f2;--alt:#1f2129;--accent:#ff7a6b}}
*{box-sizing:border-box}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.45 system-ui,"Segoe UI",Roboto,"DejaVu Sans",sans-serif}
main{max-width:62rem;margin:0 auto;padding:1rem}
header{display:flex;flex-wrap:wrap;align-items:center;gap:1rem;border-bottom:3px solid var(--accent);padding-bottom:.5rem}
header img{max-width:min(40vw,10rem);height:auto;border-radius:4px}
h1{font-size:1.8rem;margin:.3rem 0;overflow-wrap:anywhere;min-width:0}
h2{background:var(--bar);color:var(--barfg);font-size:1.05rem;padding:.3rem .6rem;margin:1.5rem 0 .5rem;border-radius:3px;overflow-wrap:anywhere}
h3{font-size:1rem;margin:1rem 0 .4rem;border-bottom:1px solid var(--rule);overflow-wrap:anywhere}
dl{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,15rem),1fr));gap:.2rem 1.5rem;margin:.5rem 0}
dl div{display:flex;justify-content:space-between;gap:.5rem;border-bottom:1px dotted var(--rule);min-width:0}
dt{color:var(--dim);overflow-wrap:anywhere;min-width:0}
dd{margin:0;font-weight:600;text-align:right;overflow-wrap:anywhere;min-width:0}
.over{color:var(--accent)}
table{border-collapse:collapse;width:100%;margin:.5rem 0}
th,td{padding:.25rem .5rem;text-align:left;vertical-align:top;overflow-wrap:anywhere;border-bottom:1px solid var(--rule)}
th{font-size:.85rem;color:var(--dim);font-weight:600;overflow-wrap:break-word}
tbody tr:nth-child(even){background:var(--alt)}
.num{text-align:right;font-variant-numeric:tabular-nums}
.text{white-space:pre-wrap;overflow-wrap:anywhere}
@media (max-width:40rem){
main{padding:.6rem}
.wide thead{display:none}
.wide,.wide tbody,.wide tr,.wide td{display:block;width:100%}
.wide tr{border:1px solid var(--rule);border-radius:4px;margin:.5rem 0;padding:.2rem .4rem}
.wide td{display:flex;justify-content:space-between;gap:.75rem;text-align:right;border-bottom:1px dotted var(--rule)}
.wide td:last-child{border-bottom:0}
.wide td::before{content:attr(data-label);color:var(--dim);font-size:.85rem;text-align:left;flex:none;max-width:45%}
.wide td:empty{display:none}
}
@media print{
:root{--bg:#fff;--fg:#000;--dim:#444;--rule:#999;--bar:#344060;--barfg:#fff;--alt:#f0f0f0;--accent:#c0392b}
body{font-size:10pt}
header img{max-width:35mm}
main{max-width:none;padding:0}
h2{-webkit-print-color-adjust:exact;print-color-adjust:exact;break-after:avoid}
h3{break-after:avoid}
tr,dl div{break-inside:avoid}
}
)";

// `tag` goes out as it stands, for opening and closing alike, so it must be a plain element name;
// `text` and `label` are escaped here.
void append_cell(std::string& out, const char* tag, const std::string& text, bool numeric,
                 const std::string& label) {
  out += '<';
  out += tag;
  if (numeric) {
    out += " class=\"num\"";
  }
  // The narrow-screen style prints this attribute in front of the value. Heading cells pass an
  // empty label and get no attribute.
  if (!label.empty()) {
    out += " data-label=\"" + html_escaped(label) + '"';
  }
  out += '>' + html_escaped(text) + "</" + tag + '>';
}

// Columns are matched by index with no check here: `numeric` needs an entry for each heading, and
// no row may be longer than `headings` or `numeric`. A shorter row simply ends early.
void append_table(std::string& out, const ExportTable& t) {
  // The style's card rules select on this class, so the count here and those rules belong
  // together: four headings get the class, three do not.
  out += t.headings.size() > 3 ? "<table class=\"wide\">\n<thead><tr>" : "<table>\n<thead><tr>";
  for (std::size_t i = 0; i < t.headings.size(); ++i) {
    append_cell(out, "th", t.headings[i], t.numeric[i], {});
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const auto& row : t.rows) {
    out += "<tr>";
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Each cell carries its heading because the card layout hides the header row.
      append_cell(out, "td", row[i], t.numeric[i], t.headings[i]);
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

// Sections are written side by side, not nested: a sub-section belongs to the one before it only
// by its order in the layout and its smaller heading. Facts and text leave no empty element behind
// when there are none, but the heading is written regardless.
void append_section(std::string& out, const ExportSection& s) {
  out += "<section>\n";
  out += (s.sub ? "<h3>" : "<h2>") + html_escaped(s.title) + (s.sub ? "</h3>\n" : "</h2>\n");
  if (!s.facts.empty()) {
    out += "<dl>\n";
    for (const ExportFact& f : s.facts) {
      out += "<div><dt>" + html_escaped(f.label) + "</dt><dd" + (f.over ? " class=\"over\"" : "") + '>' +
             html_escaped(f.value) + "</dd></div>\n";
    }
    out += "</dl>\n";
  }
  for (const ExportTable& t : s.tables) {
    append_table(out, t);
  }
  if (!s.text.empty()) {
    // Line breaks in the text need no markup of their own, since the `text` class keeps white
    // space as typed.
    out += "<p class=\"text\">" + html_escaped(s.text) + "</p>\n";
  }
  out += "</section>\n";
}

}  // namespace

// Works byte by byte in a single pass. UTF-8 sequences come through whole because their bytes are
// all above 0x7F and match no case. The result must not be escaped again: the ampersands written
// here would be escaped in turn and show up as text.
std::string html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      // Carriage returns are dropped, so a CR LF pair leaves one line break.
      case '\r':
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string language_tag(const std::string& code) {
  // Language files are named by an ISO 639 code; any other name says nothing of the language.
  const bool letters = std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // The length test also catches the empty code, for which all_of() is true. "english" fails on
  // its length, "pt_br" on the underscore.
  if (!letters || code.size() < 2 || code.size() > 3) {
    return "und";
  }
  std::array<char, ULOC_FULLNAME_CAPACITY> canonical{};
  std::array<char, ULOC_FULLNAME_CAPACITY> tag{};
  UErrorCode status = U_ZERO_ERROR;
  // Both ICU calls share `status`: the second does nothing once the first has failed, so one check
  // after them covers both.
  uloc_canonicalize(code.c_str(), canonical.data(), static_cast<int32_t>(canonical.size()), &status);
  uloc_toLanguageTag(canonical.data(), tag.data(), static_cast<int32_t>(tag.size()), /*strict=*/true,
                     &status);
  // A tag that exactly fills the buffer is only a warning to ICU, not a failure, yet it has no
  // terminating zero, and returning it as a C string would read past the array.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || tag[0] == '\0') {
    return "und";
  }
  return tag.data();
}

std::string html_export(const CharacterReport& report) {
  const ExportLayout layout = export_layout(report);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"" + html_escaped(language_tag(lang_of(report))) + "\">\n<head>\n";
  out +=
      "<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  out += "<meta name=\"generator\" content=\"ROLK Character Creator\">\n";
  out += "<title>" + html_escaped(layout.title) + " \xE2\x80\x94 ROLK 2E</title>\n";  // " — "
  out += "<style>";
  // The style goes in unescaped: a browser does not decode character references inside a style
  // element, so escaped quotes would break the font names.
  out += STYLE;
  out += "</style>\n</head>\n<body>\n<main>\n<header>\n";
  // An empty type means the bytes are no image kind known to portrait_mime(), and the page then
  // has no image element at all. Base64 has no quotes or angle brackets, so the data fits the
  // attribute as it is.
  if (const char* mime = portrait_mime(portrait_kind(layout.portrait)); *mime != '\0') {
    out += "<img alt=\"" + html_escaped(t("label_portrait", "Portrait")) + "\" src=\"data:" + mime +
           ";base64," + base64_encode(layout.portrait) + "\">\n";
  }
  out += "<h1>" + html_escaped(layout.title) + "</h1>\n</header>\n";
  for (const ExportSection& s : layout.sections) {
    append_section(out, s);
  }
  out += "</main>\n</body>\n</html>\n";
  return out;
}

}  // namespace rolk
