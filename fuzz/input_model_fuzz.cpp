// The input model on any events: physical keys down and up (held, repeated,
// with any modifiers), typed text, pointers pressed, moved and lifted
// anywhere, the panel's keys pressed with no pointer, the focus lost, the
// voice speaking or not, scanning switched, the clock jumping ahead, and
// layouts of any size, also ones far larger than any screen. After every
// event the key with the focus, the key held down, scanning's highlight and
// its row are keys and rows of the panel as laid out, and the next wake is
// never in the past; under the sanitizers no size overflows.
//
// Input: a settings byte (bit 0 scanning, bit 1 blinking, bit 2 the page's
// hidden view, bit 3 a pointer shows the panel at the first touch only) and
// the scanning step's two bytes, then events, each an operation byte followed
// by its arguments (see the switch below); what is missing reads as 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "view/input_model.hpp"
#include "view/key_panel.hpp"

namespace {

using pelixar::fuzz::check;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    [[nodiscard]] bool empty() const { return at_ >= size_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    // Four bytes as any int, negative and huge ones included.
    int any_int()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8U) | byte();
        }
        return static_cast<int>(value);
    }

    // A small int most of the time, any int when the first byte says so.
    int size_like()
    {
        const std::uint8_t kind = byte();
        if (kind < 200) {
            return kind * 8 + byte();
        }
        return any_int();
    }

    std::string text()
    {
        const std::size_t length = std::min<std::size_t>(byte() % 16, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool in_layout(const pelixar::ViewLayout& layout, int key)
{
    return std::any_of(layout.keys.begin(), layout.keys.end(),
                       [key](const pelixar::PlacedKey& placed) { return placed.key == key; });
}

void check_state(const pelixar::InputModel& model, pelixar::InputTime now)
{
    const auto key_count = static_cast<int>(pelixar::panel_keys().size());
    const pelixar::ViewLayout& layout = model.layout();
    for (const pelixar::PlacedKey& placed : layout.keys) {
        check(placed.key >= 0 && placed.key < key_count, "a laid out key is a key of the panel");
        check(placed.rect.width >= 0 && placed.rect.height >= 0, "a laid out key has a size");
    }
    if (const std::optional<int> focused = model.focused()) {
        check(*focused >= 0 && *focused < key_count, "the focused key is a key of the panel");
        check(in_layout(layout, *focused), "the focused key is laid out");
    }
    if (const std::optional<int> pressed = model.pressed()) {
        check(*pressed >= 0 && *pressed < key_count, "the key held down is a key of the panel");
    }
    const auto& rows = model.rows();
    const pelixar::ScanHighlight highlight = model.highlight();
    if (highlight.kind != pelixar::ScanHighlight::Kind::none) {
        check(model.scanning(), "only scanning highlights");
        check(highlight.row >= 0 && highlight.row < static_cast<int>(rows.size()),
              "the highlighted row is a row of the layout");
    }
    if (highlight.kind == pelixar::ScanHighlight::Kind::key) {
        const auto& row = rows[static_cast<std::size_t>(highlight.row)];
        check(std::find(row.begin(), row.end(), highlight.key) != row.end(),
              "the highlighted key stands in the highlighted row");
    }
    if (const std::optional<pelixar::InputTime> wake = model.next_wake(now)) {
        check(*wake >= now, "the next wake is not in the past");
    }
}

pelixar::InputKey any_key(std::uint8_t byte)
{
    return static_cast<pelixar::InputKey>(byte % (static_cast<int>(pelixar::InputKey::keypad_9) + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    const std::uint8_t mode = in.byte();
    pelixar::InputSettings settings;
    settings.scanning = (mode & 1U) != 0;
    settings.blink = (mode & 2U) != 0;
    settings.hidden_view = (mode & 4U) != 0 ? pelixar::PanelView::toggle_only : pelixar::PanelView::hidden;
    settings.pointer_shows_panel =
        (mode & 8U) != 0 ? pelixar::PointerShowsPanel::first_touch : pelixar::PointerShowsPanel::every_press;
    const int step = (in.byte() << 8U) | in.byte();
    // The frontends take a step only where it is valid; otherwise their default.
    settings.scan_step_ms = pelixar::valid_scan_step(step) ? step : settings.scan_step_ms;

    pelixar::InputTime now = 0;
    pelixar::InputModel model(settings, now);
    const auto key_count = static_cast<int>(pelixar::panel_keys().size());
    for (int events = 0; !in.empty() && events < 2000; ++events) {
        const std::uint8_t operation = in.byte();
        switch (operation % 16) {
        case 0: {
            const std::uint8_t how = in.byte();
            model.key_down(any_key(in.byte()), {(how & 1U) != 0, (how & 2U) != 0}, (how & 4U) != 0, now);
            break;
        }
        case 1:
            model.key_up(any_key(in.byte()), now);
            break;
        case 2:
            model.text(in.text(), now);
            break;
        case 3: {
            const std::uint32_t high = in.byte();
            model.character(static_cast<char32_t>((high << 8U) | in.byte()), now);
            break;
        }
        case 4: {
            const int x = in.size_like();
            const int y = in.size_like();
            model.pointer_down(
                x, y, (operation & 16U) != 0 ? pelixar::PointerKind::touch : pelixar::PointerKind::mouse,
                now);
            break;
        }
        case 5: {
            const int x = in.size_like();
            const int y = in.size_like();
            model.pointer_move(x, y, now);
            break;
        }
        case 6:
            model.pointer_up(now);
            break;
        case 7:
            model.press_panel_key(in.byte() % key_count, now);
            break;
        case 8:
            model.focus_lost(now);
            break;
        case 9:
            model.wake(now);
            break;
        case 10:
            model.show_panel((operation & 16U) != 0, now);
            break;
        case 11:
            model.set_scanning((operation & 16U) != 0, now);
            break;
        case 12:
            model.voice_speaking((operation & 16U) != 0, now);
            break;
        case 13: {
            // The clock goes on by up to some 50 days at once.
            const std::uint32_t jump = (static_cast<std::uint32_t>(in.byte()) << 24U) |
                                       (static_cast<std::uint32_t>(in.byte()) << 8U) | in.byte();
            now += jump;
            break;
        }
        case 14: {
            const int width = in.size_like();
            const int height = in.size_like();
            const int min_key = in.size_like();
            const int gap = in.size_like();
            const int narrow_key = in.size_like();
            model.set_layout(
                pelixar::lay_out_view(width, height, model.panel_view(), min_key, gap, narrow_key));
            break;
        }
        default:
            // The next wake, as a frontend's timer would come then.
            if (const std::optional<pelixar::InputTime> wake = model.next_wake(now)) {
                now = *wake;
                model.wake(now);
            }
            break;
        }
        check_state(model, now);
        while (model.take_key()) {
        }
    }
    return 0;
}
