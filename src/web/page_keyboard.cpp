/*
 * Draws the lesson's surface on the page and blocks the lesson until the pupil's next key. On each
 * call next_key sends the page one picture with its palette, cursor and score, then takes a key
 * from the shared input model, suspending the program whenever the queue is empty. offer passes a
 * line's answers to that same model, stamped with the browser's clock.
 */
#include "web/page_keyboard.hpp"

#include <emscripten/emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "screen/palette.hpp"
#include "screen/surface.hpp"
#include "view/argb_image.hpp"
#include "web/page_input.hpp"

// The page's host object is given to the module as Module.pelixarHost. The
// cursor's bar is the box the page fills, in its colour, while the cursor is
// lit (typing_cursor_bar); a bar of no width is none.
EM_JS(void, show_on_page,
      (const std::uint8_t* pixels, int pixel_count, const int* palette_and_bar, int cursor_row,
       int cursor_column, double points, double errors),
      {
          const numbers = HEAP32.subarray(palette_and_bar >> 2, (palette_and_bar >> 2) + 9);
          Module["pelixarHost"].show({
              pixels : HEAPU8.subarray(pixels, pixels + pixel_count),
              palette : Array.from(numbers.subarray(0, 4)),
              cursor : {row : cursor_row, column : cursor_column},
              cursorBar : {
                  // Indices follow the order of palette_and_bar in next_key: 0 to 3 palette, 4 to
                  // 7 the bar's box, 8 its colour. Change both together.
                  x : numbers[4],
                  y : numbers[5],
                  width : numbers[6],
                  height : numbers[7],
                  colour : numbers[8]
              },
              points : points,
              errors : errors
          });
      });

EM_ASYNC_JS(void, wait_for_page_keys, (), { await Module["pelixarHost"].waitForKeys(); });

namespace pelixar {

namespace {

int packed_rgb(Rgb colour)
{
    // One byte for each channel, red highest: 255, 128, 0 becomes 0xFF8000.
    return colour[0] << 16 | colour[1] << 8 | colour[2];
}

}  // namespace

void PageKeyboard::offer(const LineOffer& line)
{
    // The page's clock: its next event comes with the same one.
    page_input().offer(line, static_cast<InputTime>(std::floor(emscripten_get_now())));
}

Key PageKeyboard::next_key(const Surface& screen)
{
    const auto palette = surface_palette(screen.background_colour());
    const TextCursor cursor = typing_cursor_cell(screen);
    const SurfaceBox bar = typing_cursor_bar(cursor).value_or(SurfaceBox{});
    const std::array<int, 9> palette_and_bar = {packed_rgb(palette[0]),
                                                packed_rgb(palette[1]),
                                                packed_rgb(palette[2]),
                                                packed_rgb(palette[3]),
                                                bar.x,
                                                bar.y,
                                                bar.width,
                                                bar.height,
                                                packed_rgb(typing_cursor_colour)};
    // Until report_score_of has been called there is no state to read, so the page gets zeros.
    const double points = state_ != nullptr ? state_->points : 0.0;
    const double errors = state_ != nullptr ? state_->errors : 0.0;
    show_on_page(screen.pixels().data(), static_cast<int>(screen.pixels().size()), palette_and_bar.data(),
                 cursor.row, cursor.column, points, errors);
    // The queue is checked before waiting, so a key that is already there returns without
    // suspending. A wake that brought no key goes round and waits again, without redrawing.
    for (;;) {
        if (const std::optional<Key> key = page_input().take_key()) {
            return *key;
        }
        wait_for_page_keys();
    }
}

}  // namespace pelixar
