#pragma once
// Texts for the numeric error codes of the PDF library (libharu).
#include <string>

namespace rolk::sheet {

// For example "not a PNG image [libharu HPDF_INVALID_PNG_IMAGE (0x103B, detail 0)]".
std::string hpdf_error_text(unsigned long code, unsigned long detail);

}  // namespace rolk::sheet
