#pragma once
// A page's drawing compressed at zlib's fastest level instead of the PDF library's own default
// level, which took two thirds of the time of a long sheet. The file comes out about a tenth
// larger; what it draws is the same, operator for operator.
#include <hpdf.h>

namespace rolk::sheet {

// Replaces the page's content stream with its deflated bytes, marked /FlateDecode as the library
// marks it. Returns false, with the stream left for the library to compress, when it cannot.
bool deflate_page_content(HPDF_Page page);

}  // namespace rolk::sheet
