#include "server/qr_code.hpp"

#include <qrencode.h>

#include <memory>

namespace pelixar {

namespace {

constexpr int quiet_zone = 4;

}  // namespace

bool QrCode::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= width) {
        return false;
    }
    return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

QrCode encode_qr(std::string_view text)
{
    const std::string data(text);
    const std::unique_ptr<QRcode, void (*)(QRcode*)> symbol(
        QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_M), QRcode_free);
    QrCode code;
    if (!symbol) {
        return code;
    }
    code.width = symbol->width;
    code.dark.resize(static_cast<std::size_t>(code.width) * static_cast<std::size_t>(code.width));
    for (std::size_t i = 0; i < code.dark.size(); ++i) {
        // The lowest bit of each byte is the module's colour.
        code.dark[i] = (symbol->data[i] & 1U) != 0;
    }
    return code;
}

std::string qr_as_text(const QrCode& code)
{
    // The light parts are drawn, so that the code reads as dark on light
    // whatever the terminal's background.
    static constexpr std::string_view both = "\u2588";   // full block: both light
    static constexpr std::string_view upper = "\u2580";  // upper half: the upper light
    static constexpr std::string_view lower = "\u2584";  // lower half: the lower light
    std::string text;
    for (int y = -quiet_zone; y < code.width + quiet_zone; y += 2) {
        for (int x = -quiet_zone; x < code.width + quiet_zone; ++x) {
            const bool top_light = !code.at(x, y);
            const bool bottom_light = y + 1 < code.width + quiet_zone && !code.at(x, y + 1);
            text += top_light && bottom_light ? both : top_light ? upper : bottom_light ? lower : " ";
        }
        text += '\n';
    }
    return text;
}

}  // namespace pelixar
