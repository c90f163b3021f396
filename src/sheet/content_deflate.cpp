#include "sheet/content_deflate.h"

#include <hpdf_pages.h>
#include <zlib.h>

#include <string>

namespace rolk::sheet {
namespace {

// The library removes a /Filter entry from a stream it does not compress itself; this puts the
// entry back, written as the library writes it, where the dictionary's own entries end.
HPDF_STATUS write_flate_filter(HPDF_Dict /*dict*/, HPDF_Stream out) {
  return HPDF_Stream_WriteStr(out, "/Filter [ /FlateDecode ]\012");
}

}  // namespace

bool deflate_page_content(HPDF_Page page) {
  HPDF_Dict contents = static_cast<HPDF_PageAttr>(page->attr)->contents;
  if (contents == nullptr || contents->stream == nullptr || contents->write_fn != nullptr ||
      contents->stream->type != HPDF_STREAM_MEMORY) {
    return false;
  }
  HPDF_Stream stream = contents->stream;
  std::string raw(HPDF_Stream_Size(stream), '\0');
  auto read = static_cast<HPDF_UINT>(raw.size());
  if (HPDF_Stream_Seek(stream, 0, HPDF_SEEK_SET) != HPDF_OK ||
      HPDF_Stream_Read(stream, reinterpret_cast<HPDF_BYTE*>(raw.data()), &read) != HPDF_OK ||
      read != raw.size()) {
    return false;
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
    return false;
  }
  HPDF_MemStream_FreeData(stream);
  if (HPDF_Stream_Write(stream, reinterpret_cast<const HPDF_BYTE*>(packed.data()),
                        static_cast<HPDF_UINT>(size)) != HPDF_OK) {
    return false;  // the library has recorded the failure; saving reports it
  }
  contents->filter = HPDF_STREAM_FILTER_NONE;
  contents->write_fn = &write_flate_filter;
  return true;
}

}  // namespace rolk::sheet
