/*
 * Starts the class server, paints its addresses and notes into an SDL window, then blocks on
 * window events until it is told to stop. The texts and QR codes are made once, while draw works
 * out the whole layout again from the surface's current size, so a resize needs no stored
 * positions. The window is created before the server: when it cannot be had, serve_in_terminal
 * takes over with no server already running. The Serving object must outlive the event loop.
 */
#include "app/serve_window.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "screen/cp437.hpp"
#include "screen/font.hpp"
#include "screen/palette.hpp"
#include "server/qr_code.hpp"

namespace pelixar {

namespace {

// The tutor's colours (palette.hpp): its blue background, cyan, magenta
// and white.
constexpr Rgb blue = standard_colours[1];
constexpr int glyph_size = 8;
// The QR standard asks for four light modules on each side, which a camera needs to tell the code
// from the background.
constexpr int qr_quiet_zone = 4;

constexpr std::string_view window_title = "Pelixar per i tablet della classe";

// Where the drawing goes: the window's surface, locked for the frame.
class Canvas {
public:
    explicit Canvas(SDL_Surface* surface) : surface_(surface) {}

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    void fill(int x, int y, int w, int h, Rgb colour)
    {
        SDL_Rect box{x, y, w, h};
        // The surface's pixel format is known only at run time, so each colour is mapped to it.
        // SDL clips the box to the surface, so drawing past an edge of a small window is harmless.
        SDL_FillRect(surface_, &box, SDL_MapRGB(surface_->format, colour[0], colour[1], colour[2]));
    }

    // Code page 437 text at (x, y), each font pixel scale x scale.
    void text(int x, int y, std::string_view cp437, int scale, Rgb colour)
    {
        for (const char c : cp437) {
            // A char may be signed: without the cast, codes from 128 up would become negative
            // indexes.
            const Glyph& glyph = font_glyphs[static_cast<std::uint8_t>(c)];
            for (int row = 0; row < glyph_size; ++row) {
                for (int column = 0; column < glyph_size; ++column) {
                    // The top bit is the leftmost pixel: column 0 tests 0x80 and column 7 tests
                    // 0x01. Clear bits paint nothing, so the background shows through.
                    if ((glyph[static_cast<std::size_t>(row)] & (0x80U >> static_cast<unsigned>(column))) !=
                        0) {
                        fill(x + column * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
            x += glyph_size * scale;
        }
    }

    // The code with its quiet zone, light in white and dark in the
    // background's blue, each module `module` pixels wide.
    void qr(int x, int y, const QrCode& code, int module)
    {
        const int side = (code.width + 2 * qr_quiet_zone) * module;
        // One white square gives both the quiet zone and the light modules; the loops then paint
        // only the dark ones. A code 25 modules wide at 4 pixels each takes (25 + 8) x 4 = 132
        // pixels a side.
        fill(x, y, side, side, white);
        for (int row = 0; row < code.width; ++row) {
            for (int column = 0; column < code.width; ++column) {
                if (code.at(column, row)) {
                    fill(x + (column + qr_quiet_zone) * module, y + (row + qr_quiet_zone) * module, module,
                         module, blue);
                }
            }
        }
    }

private:
    SDL_Surface* surface_;
};

// The text broken into lines of at most `columns` characters, at blanks.
std::vector<std::string> wrapped(const std::string& text, std::size_t columns)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // The 1 is the blank that would join the word to the line. With 10 columns, "uno due tre"
        // breaks after "uno due", since 7 + 1 + 3 = 11. A word longer than the limit is not cut
        // but gets a line of its own. Sizes are in bytes, so the text must already be in code page
        // 437, one byte a character.
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Neither form depends on the window's size, so both are kept between redraws.
struct ShownAddress {
    std::string cp437;
    QrCode code;
};

// The title is placed from the top and the notes from the bottom; the addresses get the height
// left between them. The worked numbers below are for a surface of 1024 x 720 pixels.
void draw(SDL_Window* window, const std::vector<ShownAddress>& addresses,
          const std::vector<std::string>& notes)
{
    // The surface belongs to the window and a resize makes the old one invalid, so it is asked for
    // at each draw and never freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        return;
    }
    Canvas canvas(surface);
    canvas.fill(0, 0, canvas.width(), canvas.height(), blue);
    // The text scale grows with the tighter of the two directions: 1024 / 720 and 720 / 400 both
    // give 1, plus 1 makes 2. Lines are then 24 pixels apart and the margin is 32.
    const int small =
        std::max(1, std::min(canvas.width() / (glyph_size * 90), canvas.height() / (glyph_size * 50)) + 1);
    const int line_height = glyph_size * small * 3 / 2;
    const int margin = glyph_size * small * 2;

    const std::string title = utf8_to_cp437(window_title);
    // Twice the small scale, unless the title would not fit: 33 characters in 960 pixels allow 960
    // / 264 = 3, which is less than 4.
    const int title_scale =
        std::max(1, std::min(small * 2,
                             (canvas.width() - 2 * margin) / (glyph_size * static_cast<int>(title.size()))));
    canvas.text((canvas.width() - static_cast<int>(title.size()) * glyph_size * title_scale) / 2, margin,
                title, title_scale, magenta);

    // The notes at the bottom, as many lines as they take.
    const auto columns =
        static_cast<std::size_t>(std::max(20, (canvas.width() - 2 * margin) / (glyph_size * small)));
    // The floor of 20 columns also keeps a very narrow window's negative width from turning into a
    // huge unsigned number.
    std::vector<std::pair<std::string, Rgb>> note_lines;
    for (const std::string& note : notes) {
        for (const std::string& line : wrapped(utf8_to_cp437(note), columns)) {
            note_lines.emplace_back(line, cyan);
        }
    }
    note_lines.emplace_back(utf8_to_cp437("Chiudere questa finestra (o Ctrl+C) ferma il server."), white);
    // The notes grow upwards from the bottom margin: five lines start at 720 - 32 - 120 = 568.
    const int notes_top = canvas.height() - margin - static_cast<int>(note_lines.size()) * line_height;
    for (std::size_t i = 0; i < note_lines.size(); ++i) {
        canvas.text(margin, notes_top + static_cast<int>(i) * line_height, note_lines[i].first, small,
                    note_lines[i].second);
    }

    // The addresses side by side, each its QR code over its address.
    const int top = margin + glyph_size * title_scale + margin;
    const int bottom = notes_top - margin;
    // Also guards the division by count below.
    if (addresses.empty()) {
        return;
    }
    const int count = static_cast<int>(addresses.size());
    // One margin goes before each cell and one after the last: two addresses get (1024 - 32) / 2 -
    // 32 = 464 pixels each, starting at 32 and 528.
    const int cell_width = (canvas.width() - margin) / count - margin;
    for (int i = 0; i < count; ++i) {
        const ShownAddress& shown = addresses[static_cast<std::size_t>(i)];
        const int left = margin + i * (cell_width + margin);
        // The address must not be empty, since its length divides here.
        const int address_scale =
            std::clamp(cell_width / (glyph_size * static_cast<int>(shown.cp437.size())), 1, 6);
        const int address_height = glyph_size * address_scale;
        const int sides = shown.code.width + 2 * qr_quiet_zone;
        // The largest whole number of pixels that fits both the cell's width and the height left
        // over the address; whole modules keep the code's edges sharp. With 464 by 400 pixels free
        // and 33 modules a side, it is 400 / 33 = 12. When no height is left it stays 1.
        const int module = std::max(1, std::min(cell_width, bottom - top - address_height - margin) / sides);
        const int qr_side = sides * module;
        canvas.qr(left + (cell_width - qr_side) / 2, top, shown.code, module);
        canvas.text(left +
                        (cell_width - static_cast<int>(shown.cp437.size()) * glyph_size * address_scale) / 2,
                    top + qr_side + margin / 2, shown.cp437, address_scale, white);
    }
}

// Whether a display may be there to open: without one, SDL would try the
// console's own drivers.
bool display_named()
{
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Ties SDL_Quit to the scope, and cannot be copied, so that it runs once. SDL allows the call
// after a failed SDL_Init too.
struct SdlVideo {
    bool ready = false;
    SdlVideo() : ready(SDL_Init(SDL_INIT_VIDEO) == 0) {}
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    ~SdlVideo() { SDL_Quit(); }
};

}  // namespace

int serve_for_the_class(const ServeRequest& request, const std::string& program_path)
{
    if (!display_named()) {
        return serve_in_terminal(request, program_path, "pelixar");
    }
    // Declared before the window, so that it is destroyed after it: the window must be gone before
    // SDL_Quit.
    SdlVideo video;
    const std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window(
        video.ready ? SDL_CreateWindow(std::string(window_title).c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, 1024, 720,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)
                    : nullptr,
        SDL_DestroyWindow);
    // Reached both when SDL did not start and when the window was not created.
    if (!window) {
        std::cerr << "pelixar: no window (" << SDL_GetError() << "): the addresses are in the terminal\n";
        return serve_in_terminal(request, program_path, "pelixar");
    }
    std::string problem;
    const Serving serving = start_serving(request, program_path, problem);
    if (!serving.server) {
        std::cerr << "pelixar: --servi: " << problem << "\n";
        const std::string message = "Pelixar non può servire la pagina:\n\n" + problem;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelixar", message.c_str(), window.get());
        return 2;
    }
    // Flushed now, because the event loop below may block for hours.
    std::cout << serving_text(serving, false) << std::flush;

    std::vector<ShownAddress> addresses;
    for (const std::string& address : serving.addresses) {
        // The QR code holds the address as it came; only the drawn text is converted for the font.
        addresses.push_back({utf8_to_cp437(address), encode_qr(address)});
    }
    const std::vector<std::string> notes = serving_notes(serving);
    draw(window.get(), addresses, notes);
    SDL_UpdateWindowSurface(window.get());
    SDL_Event event;
    // A failed wait returns 0 and ends the serving too. By default SDL reports SIGINT and SIGTERM
    // as SDL_QUIT, so Ctrl+C leaves by the same way as closing the window.
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            break;
        }
        // A new size needs a new layout on a new surface, and an exposed window may have lost its
        // pixels.
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            draw(window.get(), addresses, notes);
            SDL_UpdateWindowSurface(window.get());
        }
    }
    return 0;
}

}  // namespace pelixar
