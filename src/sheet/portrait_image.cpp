/*
 * Turns a portrait's bytes into plain samples, picking the decoder by the kind found in the bytes.
 * Both paths read the size from the image header and check it before sample memory is set aside.
 * libjpeg's errors travel by longjmp to the reading helpers, which return false, and their caller
 * then throws.
 */
#include "sheet/portrait_image.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "model/portrait.h"
#include "model/portrait_cost.h"
#include "sheet/sheet_error.h"

namespace rolk::sheet {
namespace {

[[noreturn]] void refuse(const std::string& why) {
  throw SheetError(SheetError::Kind::Other, "Cannot draw the portrait: " + why);
}

void check_side(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0 || width > MAX_PORTRAIT_PIXELS_SIDE || height > MAX_PORTRAIT_PIXELS_SIDE) {
    refuse("the image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
           std::to_string(MAX_PORTRAIT_PIXELS_SIDE) + " a side is drawn");
  }
}

std::uint32_t be32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and overwrite the
    // higher bits. Bytes 00 00 02 58 give 600.
    v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return v;
}

// The first chunk of a PNG file is its header, whose first fields are the width and height.
DecodedPng decode_png_portrait(const std::string& bytes) {
  // 8 signature bytes, 4 of length, 4 of type and two 4-byte sides make 24, so the reads at 12, 16
  // and 20 stay inside the string.
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) {
    refuse("the PNG image has no header");
  }
  check_side(be32(bytes, 16), be32(bytes, 20));
  return decode_png(bytes, "portrait");
}

struct JpegError {
  jpeg_error_mgr mgr{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg ends the process on an error unless the handler leaves by a jump.
void on_jpeg_error(j_common_ptr info) {
  // The cast holds because mgr is the first member of JpegError; it must stay first.
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Replaces libjpeg's printing of warnings and traces. Damage it merely warns about does not stop
// the decoding.
void on_jpeg_message(j_common_ptr /*info*/, int /*level*/) {}

// Each step runs under its own setjmp; only C objects live between it and a jump.
bool read_jpeg_header(const std::string& bytes, jpeg_decompress_struct& info, JpegError& err) {
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = on_jpeg_error;
  err.mgr.emit_message = on_jpeg_message;
  if (setjmp(err.jump) != 0) {
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  // Must follow jpeg_read_header, which sets the default colour space, and precede the start of
  // decompression.
  info.out_color_space = JCS_RGB;
  return true;
}

bool read_jpeg_samples(jpeg_decompress_struct& info, JpegError& err, unsigned char* samples) {
  // The jump target is set anew because read_jpeg_header has returned, and jumping into a finished
  // function is undefined.
  if (setjmp(err.jump) != 0) {
    return false;
  }
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    std::snprintf(err.message, sizeof err.message, "unexpected colour layout");
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = samples + static_cast<std::size_t>(info.output_scanline) * info.output_width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

DecodedPng decode_jpeg_portrait(const std::string& bytes) {
  jpeg_decompress_struct info{};
  JpegError err;
  struct Destroy {
    jpeg_decompress_struct& info;
    // Runs when refuse throws as well. Being declared after info and err, it is destroyed before
    // them, while both are still valid.
    ~Destroy() { jpeg_destroy_decompress(&info); }
  } destroy{info};
  if (!read_jpeg_header(bytes, info, err)) {
    refuse(std::string("the JPEG image is damaged (") + err.message + ")");
  }
  check_side(info.image_width, info.image_height);
  if (const auto refusal = portrait_decode_refusal(bytes)) refuse(*refusal);
  DecodedPng out;
  out.width = info.image_width;
  out.height = info.image_height;
  // Allocated before decoding starts: nothing may be allocated where a jump can land.
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, '\0');
  if (!read_jpeg_samples(info, err, reinterpret_cast<unsigned char*>(out.rgb.data())) ||
      info.output_width != out.width || info.output_height != out.height) {
    refuse(std::string("the JPEG image is damaged (") + err.message + ")");
  }
  return out;
}

}  // namespace

DecodedPng decode_portrait(const std::string& bytes) {
  switch (portrait_kind(bytes)) {
    case PortraitKind::Png:
      return decode_png_portrait(bytes);
    case PortraitKind::Jpeg:
      return decode_jpeg_portrait(bytes);
    case PortraitKind::None:
      break;
  }
  // refuse never returns, so no return value is needed here.
  refuse("it is neither a PNG nor a JPEG image");
}

}  // namespace rolk::sheet
