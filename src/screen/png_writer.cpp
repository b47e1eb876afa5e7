#include "screen/png_writer.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "screen/palette.hpp"
#include "screen/surface.hpp"

namespace pelixar {

namespace {

void put_u32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU));
    }
}

void put_chunk(std::string& out, const char* type, const std::string& data)
{
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

enum class ColourType : char { truecolour = 2, indexed = 3 };

// A PNG of 8-bit samples; `rows` holds each row's filter byte and samples,
// `palette` the PLTE chunk of an indexed image.
std::string encode_png(int width, int height, ColourType type, const std::vector<std::uint8_t>& rows,
                       const std::string& palette)
{
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    // With a buffer of compressBound's size only a lack of memory can fail it.
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, rows.data(),
                  static_cast<uLong>(rows.size()), 9) != Z_OK) {
        throw std::bad_alloc();
    }
    packed.resize(packed_size);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);  // bits a sample
    header.push_back(static_cast<char>(type));
    header += std::string(3, '\0');  // deflate, no filter, no interlace
    put_chunk(png, "IHDR", header);
    if (type == ColourType::indexed) {
        put_chunk(png, "PLTE", palette);
    }
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    return png;
}

}  // namespace

// An indexed-colour image of four palette entries, one byte a pixel.
std::string surface_png(const Surface& screen, int scale)
{
    const int width = surface_width * scale;
    const int height = surface_height * scale;
    std::vector<std::uint8_t> rows;
    rows.reserve((static_cast<std::size_t>(width) + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);  // filter type: none
        for (int x = 0; x < width; ++x) {
            rows.push_back(screen.pixel(x / scale, y / scale));
        }
    }
    std::string palette;
    for (const Rgb& colour : surface_palette(screen.background_colour())) {
        palette.append(reinterpret_cast<const char*>(colour.data()), colour.size());
    }
    return encode_png(width, height, ColourType::indexed, rows, palette);
}

std::string rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> rows;
    const auto row_bytes = static_cast<std::size_t>(width) * 3;
    for (std::size_t offset = 0; offset + row_bytes <= rgb.size(); offset += row_bytes) {
        rows.push_back(0);  // filter type: none
        rows.insert(rows.end(), rgb.begin() + static_cast<std::ptrdiff_t>(offset),
                    rgb.begin() + static_cast<std::ptrdiff_t>(offset + row_bytes));
    }
    return encode_png(width, height, ColourType::truecolour, rows, "");
}

}  // namespace pelixar
