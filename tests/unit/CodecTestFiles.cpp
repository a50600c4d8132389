/*
 * Builds the picture files that the codec tests decode. TempDir makes a private folder and writes
 * byte buffers into it. The encoders return whole files as byte vectors: EncodeJpeg drives libjpeg
 * into a memory buffer, EncodePng drives libpng through a callback that appends to a vector, and
 * EncodeBmp lays out little-endian headers ahead of the given pixel data. FlatPng and TexturedJpeg
 * generate samples and pass them to those encoders, and PixelAt reads a decoded Bitmap24 back as
 * RGB so tests can compare pixels.
 */
#include "CodecTestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <png.h>

TempDir::TempDir() {
    // mkdtemp needs the pattern to end in six X characters, which it replaces in place before it
    // creates the folder, so the edited buffer becomes the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "carstyler-codec-XXXXXX");
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal into ec instead of throwing from the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

// Returns the full path so a test can hand it straight to a decoder, and throws if opening or
// writing failed.
std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
    const std::string path = File(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

Rgb PixelAt(const Bitmap24& picture, int x, int y) {
    // Pixels are packed three bytes each in B, G, R order with no row padding; at width 4, pixel
    // (1, 2) starts at (2*4+1)*3 = 27, and its bytes are reversed into Rgb.
    const uint8_t* p = picture.Bgr.data() + (size_t(y) * picture.Width + x) * 3;
    return {p[2], p[1], p[0]};
}

Bytes EncodeJpeg(int width, int height, const Bytes& samples, const JpegOptions& options) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err); // a fixture that cannot be written ends the test run
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = options.Components;
    // The input colour space must be set before jpeg_set_defaults, which chooses its defaults from
    // it; any component count other than 1 or 4 is treated as RGB.
    cinfo.in_color_space = options.Components == 1   ? JCS_GRAYSCALE
                           : options.Components == 4 ? JCS_CMYK
                                                     : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (options.Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    // This comes after jpeg_set_colorspace because that call turns the Adobe marker back on for
    // CMYK and YCCK.
    if (options.Components == 4 && !options.AdobeMarker) cinfo.write_Adobe_marker = FALSE;
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&cinfo, options.Quality, TRUE);
    if (options.Progressive) jpeg_simple_progression(&cinfo);
    if (options.Arithmetic) cinfo.arith_code = TRUE;
    // Zero, the default, writes no restart markers.
    cinfo.restart_in_rows = options.RestartRows;

    jpeg_start_compress(&cinfo, TRUE);
    // With width 10 and 3 components a row is 30 bytes, so scanline n starts at byte 30n.
    const size_t stride = size_t(width) * options.Components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated buffer with malloc and left it to the caller, so it outlives
    // jpeg_destroy_compress and is copied out before free.
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

namespace {
// libpng calls this with each piece of encoded output; the io pointer is the Bytes passed to
// png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// A vector needs no flushing.
void noFlush(png_structp) {
}
} // namespace

Bytes EncodePng(int width, int height, const std::vector<Bytes>& rows, const PngOptions& options) {
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error, which turns into an exception.
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("cannot write a PNG fixture");
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_compression_level(png, options.Compression);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), options.BitDepth,
                 options.ColourType, options.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : options.Palette)
        palette.push_back({c.R, c.G, c.B});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // Palette alpha entries apply in palette order; a list shorter than the palette leaves the
    // remaining entries opaque.
    if (!options.PaletteAlpha.empty())
        png_set_tRNS(png, info, options.PaletteAlpha.data(), int(options.PaletteAlpha.size()),
                     nullptr);
    // Grey and RGB fields are both filled; libpng takes the one that matches the colour type.
    if (options.TransparentGrey >= 0 || options.HasTransparentColour) {
        png_color_16 colour{};
        colour.gray = png_uint_16(options.TransparentGrey);
        colour.red = options.TransparentColour.R;
        colour.green = options.TransparentColour.G;
        colour.blue = options.TransparentColour.B;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // png_write_image reads one pointer per image row, so rows must hold height entries.
    std::vector<png_bytep> pointers;
    for (const Bytes& row : rows)
        pointers.push_back(const_cast<png_bytep>(row.data()));
    // png_write_image runs the Adam7 passes itself when interlacing is set.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Bytes FlatPng(int width, int height, Rgb colour) {
    Bytes row;
    // Each row is width*3 bytes; the default options give 8-bit RGB, and compression level 1 keeps
    // large fixtures quick to write.
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {colour.R, colour.G, colour.B});
    PngOptions options;
    options.Compression = 1;
    return EncodePng(width, height, std::vector<Bytes>(size_t(height), row), options);
}

Bytes TexturedJpeg(int width, int height, const JpegOptions& options) {
    Bytes samples(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = samples.data() + (size_t(y) * width + x) * 3;
            // The uint8_t casts wrap the values: at x=2, y=1 the samples are 17, 15 and 9, and at
            // x=5, y=0 the blue one is 0-5, which wraps to 251.
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t((x ^ y) * 5);
            p[2] = uint8_t(y * 11 - x);
        }
    return EncodeJpeg(width, height, samples, options);
}

Bytes EncodeBmp(int width, int height, int bitsPerPixel, int compression,
                const std::vector<uint32_t>& palette, const std::vector<uint32_t>& masks,
                const Bytes& pixelData) {
    Bytes out;
    auto u16 = [&](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto u32 = [&](uint32_t v) {
        out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    // The pixel offset counts the 14-byte file header, the 40-byte info header, then the masks and
    // palette; 8 bits with 256 colours and no masks gives 1078.
    const uint32_t offset = uint32_t(14 + 40 + masks.size() * 4 + palette.size() * 4);
    out.reserve(size_t(offset) + pixelData.size());
    out.push_back('B');
    out.push_back('M');
    // The file size field is followed by a zero reserved field and the pixel data offset.
    u32(offset + uint32_t(pixelData.size()));
    u32(0);
    u32(offset);
    u32(40);
    u32(uint32_t(width));
    // A negative height keeps its two's-complement bits through the uint32_t cast.
    u32(uint32_t(height));
    u16(1);
    u16(uint32_t(bitsPerPixel));
    u32(uint32_t(compression));
    u32(uint32_t(pixelData.size()));
    // Horizontal and vertical resolution in pixels per metre, about 72 dpi.
    u32(2835);
    u32(2835);
    // Colours used equals the palette length; the important-colours field is zero.
    u32(uint32_t(palette.size()));
    u32(0);
    for (uint32_t m : masks)
        u32(m);
    for (uint32_t c : palette)
        u32(c & 0xFFFFFF); // stored as blue, green, red, 0
    out.insert(out.end(), pixelData.begin(), pixelData.end());
    return out;
}
