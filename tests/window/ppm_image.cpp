/*
 * Turns the bytes of a binary PPM file into an Image with one byte per sample. read_file loads the
 * file whole, then read_ppm steps through the header with header_number, which moves a shared
 * position forward, and copies the samples that follow. Failures come back as nullopt.
 */
#include "ppm_image.hpp"

#include <cctype>
#include <fstream>
#include <iterator>

namespace pelixar::window_test {

std::optional<std::string> read_file(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

// The next header field of a PPM, past blanks and # comments.
std::optional<int> header_number(const std::string& bytes, std::size_t& at)
{
    for (;;) {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])) != 0) {
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '#') {
            at = bytes.find('\n', at);
            if (at == std::string::npos) {
                return std::nullopt;
            }
            continue;
        }
        break;
    }
    int value = 0;
    const std::size_t start = at;
    // Reading stops once the value reaches 1,000,000, so it can be at most 9,999,999 and never
    // overflows an int.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && value < 1000000) {
        value = value * 10 + (bytes[at++] - '0');
    }
    return at > start ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<Image> read_ppm(const std::string& bytes)
{
    if (bytes.rfind("P6", 0) != 0) {
        return std::nullopt;
    }
    std::size_t at = 2;
    const auto width = header_number(bytes, at);
    const auto height = header_number(bytes, at);
    const auto maximum = header_number(bytes, at);
    // An empty maximum differs from both numbers, so a missing field is turned away here too.
    if (!width || !height || (maximum != 255 && maximum != 65535) || at >= bytes.size()) {
        return std::nullopt;
    }
    ++at;  // the one blank after the header
    const std::size_t sample_size = maximum == 255 ? 1 : 2;
    const auto samples = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 3;
    // The length is checked before the image is allocated, so a short file with a huge stated size
    // costs no memory.
    if ((bytes.size() - at) / sample_size < samples) {
        return std::nullopt;
    }
    Image image{*width, *height, std::vector<std::uint8_t>(samples)};
    for (std::size_t i = 0; i < samples; ++i) {
        image.rgb[i] = static_cast<std::uint8_t>(bytes[at + i * sample_size]);
    }
    return image;
}

}  // namespace pelixar::window_test
