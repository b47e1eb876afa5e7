#include "screen/png_writer.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>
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

}  // namespace

// An indexed-colour image of four palette entries, one byte a pixel.
std::string surface_png(const Surface& screen, int scale)
{
    const int width = surface_width * scale;
    const int height = surface_height * scale;
    std::vector<std::uint8_t> raw;
    raw.reserve((static_cast<std::size_t>(width) + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type: none
        for (int x = 0; x < width; ++x) {
            raw.push_back(screen.pixel(x / scale, y / scale));
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, raw.data(),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packed_size);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter, no interlace
    put_chunk(png, "IHDR", header);
    std::string palette;
    for (const Rgb& colour : surface_palette(screen.background_colour())) {
        palette.append(reinterpret_cast<const char*>(colour.data()), colour.size());
    }
    put_chunk(png, "PLTE", palette);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    return png;
}

}  // namespace pelixar
