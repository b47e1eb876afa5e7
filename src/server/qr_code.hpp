// A QR code of a short text (an address), as modules a screen can draw: the
// terminal's half blocks here, the window's squares in its own file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelixar {

struct QrCode {
    int width = 0;                // modules on a side, without the quiet zone
    std::vector<bool> dark;       // width * width, row by row
    bool at(int x, int y) const;  // false outside the code: the quiet zone
};

// The code of the text at error correction level M, in byte mode; nothing
// (width 0) where the text does not fit one.
QrCode encode_qr(std::string_view text);

// The code drawn with UTF-8 half blocks, two rows of modules in each line of
// text, dark modules as blanks on a light quiet zone of four modules, which
// phones read from a dark or a light terminal alike.
std::string qr_as_text(const QrCode& code);

}  // namespace pelixar
