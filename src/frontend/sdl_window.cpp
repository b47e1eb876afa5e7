#include "frontend/sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/argb_image.hpp"
#include "frontend/key_panel.hpp"
#include "frontend/panel_image.hpp"
#include "frontend/sdl_voice.hpp"
#include "frontend/view_layout.hpp"
#include "screen/cp437.hpp"
#include "screen/surface.hpp"

namespace pelixar {

namespace {

constexpr Uint64 blink_period_ms = 530;
// A held Backspace of the key panel repeats as a physical key does.
constexpr Uint64 repeat_delay_ms = 500;
constexpr Uint64 repeat_period_ms = 50;

// SDL's stand-in drivers, which show nothing: with one of them the pupil
// would face a program that runs where no one can see it.
bool shows_a_display(std::string_view driver)
{
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

// Without a runtime folder or a socket path the Wayland library cannot find a
// compositor and would print a complaint of its own besides ours.
bool may_reach_wayland()
{
    const char* socket = SDL_getenv("WAYLAND_DISPLAY");
    return SDL_getenv("XDG_RUNTIME_DIR") != nullptr || SDL_getenv("WAYLAND_SOCKET") != nullptr ||
           (socket != nullptr && socket[0] == '/');
}

// SDL_Init and SDL_Quit as one object, so that the window's other resources
// are released before the library shuts down. Unless SDL_VIDEODRIVER names a
// driver, the drivers that show a display are tried in SDL's order.
class SdlLibrary {
public:
    SdlLibrary()
    {
        if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                throw WindowError(SDL_GetError());
            }
            return;
        }
        std::string failures;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (!shows_a_display(driver) || (std::string_view(driver) == "wayland" && !may_reach_wayland())) {
                continue;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_Init(SDL_INIT_VIDEO) == 0) {
                return;
            }
            failures += (failures.empty() ? "" : "; ") + std::string(driver) + ": " + SDL_GetError();
        }
        throw WindowError("no display found" + (failures.empty() ? "" : " (" + failures + ")"));
    }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary()
    {
        if (!abandoned_) {
            SDL_Quit();
        }
    }

    // Leaves the display as it is, for the end of the process to release:
    // shutting down would send requests that fail on a window that is gone.
    void abandon() { abandoned_ = true; }

private:
    bool abandoned_ = false;
};

// A window that another client destroys (xdotool windowclose, a window
// manager's "kill") makes SDL's next request on it fail, and Xlib's default
// handler prints the failure in five lines and exits 1. While a window is
// open these handlers stand in: a failure on the tutor's own window means it
// is gone, and the program ends as if the window had been closed; any other
// failure goes to the handler before (SDL's, which ends the program as
// before). A lost connection to the display ends the program with one line
// and status 1. Xlib's handlers are plain functions, hence the two globals.
std::atomic<unsigned long> watched_x_window{0};
std::atomic<bool> x_window_gone{false};
XErrorHandler earlier_x_error_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error)
{
    if (x_window_gone || (error->resourceid != 0 && error->resourceid == watched_x_window.load())) {
        // What SDL asks of a window that is gone fails in turn, on other
        // resources too (a parent it then looks for): all of it is ignored.
        x_window_gone = true;
        return 0;
    }
    return earlier_x_error_handler != nullptr ? earlier_x_error_handler(display, error) : 0;
}

[[noreturn]] int on_x_connection_lost(Display* /*display*/)
{
    constexpr std::string_view message = "pelixar: the connection to the display was lost\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(1);
}

// Watches the window for as long as the object lives, on X11 only.
class XWindowWatch {
public:
    explicit XWindowWatch(SDL_Window* window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            return;
        }
        watched_x_window = info.info.x11.window;
        earlier_x_error_handler = XSetErrorHandler(on_x_error);
        earlier_io_error_handler_ = XSetIOErrorHandler(on_x_connection_lost);
        watching_ = true;
    }
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;
    ~XWindowWatch()
    {
        if (watching_) {
            XSetErrorHandler(earlier_x_error_handler);
            XSetIOErrorHandler(earlier_io_error_handler_);
            watched_x_window = 0;
        }
    }

    [[nodiscard]] bool window_gone() const { return watching_ && x_window_gone; }

private:
    bool watching_ = false;
    XIOErrorHandler earlier_io_error_handler_ = nullptr;
};

// The dots per inch of the X screen the window is on, from its size in pixels
// and in millimetres, for the X servers whose outputs tell SDL no density of
// their own (a virtual or a remote display); 0 when unknown.
float x_screen_dots_per_inch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    Display* const display = info.info.x11.display;
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayHeightMM(display, screen);
    if (millimetres <= 0) {
        return 0;
    }
    constexpr float mm_per_inch = 25.4F;
    return static_cast<float>(DisplayHeight(display, screen)) * mm_per_inch / static_cast<float>(millimetres);
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

template <typename T> T* checked(T* resource)
{
    if (resource == nullptr) {
        throw WindowError(SDL_GetError());
    }
    return resource;
}

SDL_Rect display_bounds(int display)
{
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(std::max(display, 0), &bounds);
    return bounds;
}

// The size the window takes when it leaves full screen: the largest whole
// multiple of 320 x 240 that leaves a margin of the display free.
SDL_Point windowed_size(int display)
{
    const SDL_Rect bounds = display_bounds(display);
    const int scale = std::max(1, std::min(bounds.w * 9 / 10 / 320, bounds.h * 9 / 10 / 240));
    return {320 * scale, 240 * scale};
}

// To start full screen the window is made as large as the display, so that
// the picture fills the screen even where no window manager honours the
// full-screen request (a bare X server, as in a kiosk set-up). Full screen is
// asked for once the first picture is shown (SdlWindow::Impl::show). A window
// starts at the size it has after leaving full screen, in the middle.
WindowPtr open_window(WindowStart start)
{
    constexpr Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect place = display_bounds(0);
    if (start == WindowStart::window) {
        const SDL_Point size = windowed_size(0);
        place = {SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0), size.x, size.y};
    }
    WindowPtr window(checked(SDL_CreateWindow("Pelixar", place.x, place.y, place.w, place.h, flags)));
    SDL_SetWindowMinimumSize(window.get(), 320, 240);
    return window;
}

// Paints box of the window surface from the image and the key panel as the
// layout places them, then hands just that box to the display.
void show_box(SDL_Window* window, SDL_Surface* output, const std::uint32_t* image, const ViewLayout& layout,
              const PanelLook& look, ShownRect box, std::vector<std::uint32_t>& painted)
{
    painted.resize(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
    paint_output(image, look.background, layout.picture, box, painted.data());
    paint_panel(layout, look, box, painted.data());
    auto* const target = static_cast<std::uint8_t*>(output->pixels) +
                         static_cast<std::ptrdiff_t>(box.y) * output->pitch +
                         static_cast<std::ptrdiff_t>(box.x) * output->format->BytesPerPixel;
    SDL_ConvertPixels(box.width, box.height, SDL_PIXELFORMAT_ARGB8888, painted.data(), box.width * 4,
                      output->format->format, target, output->pitch);
    const SDL_Rect shown{box.x, box.y, box.width, box.height};
    SDL_UpdateWindowSurfaceRects(window, &shown, 1);
}

std::optional<int> keypad_digit(SDL_Scancode code)
{
    // The scancodes, not the key codes, so that the digits count with Num Lock
    // off too; SDL numbers them 1..9 then 0.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        return code - SDL_SCANCODE_KP_1 + 1;
    }
    if (code == SDL_SCANCODE_KP_0) {
        return 0;
    }
    return std::nullopt;
}

bool is_alt(SDL_Keycode key)
{
    return key == SDLK_LALT || key == SDLK_RALT;
}

// A byte typed as a number on the keypad while Alt is held.
class AltNumber {
public:
    [[nodiscard]] bool active() const { return active_; }
    void add_digit(int digit)
    {
        active_ = true;
        value_ = std::min(value_ * 10 + digit, 1000);
    }
    // The byte typed, if the number is one; the number is then forgotten.
    std::optional<std::uint8_t> finish()
    {
        const bool typed = active_ && value_ >= 1 && value_ <= 255;
        const int value = value_;
        *this = {};
        return typed ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(value)) : std::nullopt;
    }

private:
    bool active_ = false;
    int value_ = 0;
};

// What was last put on the window surface, so that only what changed is drawn again.
struct ShownFrame {
    std::array<std::uint32_t, argb_image_pixels> image{};
    int background = -1;
    SDL_Surface* output = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace

struct SdlWindow::Impl {
    Impl(WindowStart start, std::function<void()> on_frame_shown);

    void show(const Surface& screen);
    void wait_for_events();
    void handle(const SDL_Event& event);
    void on_key_down(const SDL_KeyboardEvent& key);
    void on_key_up(const SDL_KeyboardEvent& key);
    void on_window_event(const SDL_WindowEvent& event);
    void on_button_down(const SDL_MouseButtonEvent& button);
    void release_panel_key();
    void press_panel_key(int index);
    void set_panel(PanelView shown);
    void repeat_held_key();
    [[nodiscard]] ViewLayout layout_for(const SDL_Surface& output) const;
    void type_text(std::string_view utf8);
    void push(Key key);
    void toggle_full_screen();
    [[nodiscard]] Uint64 blink_age() const { return SDL_GetTicks64() - blink_start; }
    [[nodiscard]] std::optional<int> key_under(int x, int y) const;

    SdlLibrary library;
    WindowPtr window;
    std::unique_ptr<XWindowWatch> watch;
    bool full_screen = true;
    bool full_screen_asked = false;
    SDL_Point windowed = windowed_size(0);  // the size to leave full screen at
    bool needs_show = true;
    std::deque<Key> keys;
    AltNumber alt_number;
    Uint64 blink_start = 0;
    std::array<std::uint32_t, argb_image_pixels> image{};
    ShownFrame shown;
    std::vector<std::uint32_t> painted;
    std::function<void()> frame_shown;
    SdlVoice* voice = nullptr;
    PanelView panel = PanelView::hidden;
    ViewLayout layout;  // where the picture and the panel were last drawn
    PanelLook look;
    bool panel_changed = false;
    Uint64 repeat_at = 0;  // when a held Backspace of the panel next repeats; 0 when none is held
};

SdlWindow::Impl::Impl(WindowStart start, std::function<void()> on_frame_shown)
    : full_screen(start == WindowStart::full_screen), full_screen_asked(start == WindowStart::window),
      frame_shown(std::move(on_frame_shown))
{
    // Nearest filtering keeps the enlarged pixels sharp wherever SDL itself
    // scales the window surface (a high-DPI output through a texture).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Without this hint SDL makes an X11 window surface a texture that OpenGL
    // (rendered in software on many school PCs) uploads and presents whole at
    // every blink; with it the surface is a shared-memory image of which only
    // the changed boxes are sent.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    window = open_window(start);
    watch = std::make_unique<XWindowWatch>(window.get());
    checked(SDL_GetWindowSurface(window.get()));
    SDL_StartTextInput();
    blink_start = SDL_GetTicks64();
}

// Draws the surface and the cursor. On the output last drawn, with the same
// background, only the box where they changed is drawn again; a blink redraws
// just the cursor's bar.
void SdlWindow::Impl::show(const Surface& screen)
{
    to_argb(screen, image.data());
    if (blink_age() / blink_period_ms % 2 == 0) {
        draw_typing_cursor(image.data(), typing_cursor_cell(screen));
    }
    SDL_Surface* const output = SDL_GetWindowSurface(window.get());
    if (output == nullptr) {
        return;
    }
    const int background = screen.background_colour();
    const bool whole = needs_show || output != shown.output || output->w != shown.width ||
                       output->h != shown.height || background != shown.background;
    look.background = background;
    // The voice's key shows whether the voice is on, however it was switched.
    const bool voice_on = voice != nullptr && voice->is_on();
    if (look.voice != voice_on) {
        look.voice = voice_on;
        panel_changed = true;
    }
    if (whole) {
        layout = layout_for(*output);
        show_box(window.get(), output, image.data(), layout, look, {0, 0, output->w, output->h}, painted);
    } else {
        if (panel_changed) {
            show_box(window.get(), output, image.data(), layout, look, layout.panel, painted);
        }
        if (const std::optional<SurfaceBox> changed = changed_box(shown.image.data(), image.data())) {
            show_box(window.get(), output, image.data(), layout, look, output_box(layout.picture, *changed),
                     painted);
        }
    }
    shown = {image, background, output, output->w, output->h};
    needs_show = false;
    panel_changed = false;
    if (frame_shown) {
        frame_shown();
    }
    if (!full_screen_asked) {
        // Asked only now because SDL then waits up to 100 ms for a window
        // manager to answer, which would hold back the title screen.
        SDL_SetWindowFullscreen(window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        full_screen_asked = true;
    }
}

// Sleeps in SDL's wait until an event comes or the cursor must blink, then
// takes every event already queued.
void SdlWindow::Impl::wait_for_events()
{
    auto timeout = static_cast<int>(blink_period_ms - blink_age() % blink_period_ms);
    if (repeat_at != 0) {
        timeout = std::min(timeout, static_cast<int>(repeat_at - std::min(repeat_at, SDL_GetTicks64())));
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) == 0) {
        repeat_held_key();
        return;
    }
    handle(event);
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
}

void SdlWindow::Impl::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramEnd{};
    case SDL_TEXTINPUT:
        // The digits of an Alt number may come as text too; the number alone counts.
        if (!alt_number.active()) {
            type_text(event.text.text);
        }
        break;
    case SDL_KEYDOWN:
        on_key_down(event.key);
        break;
    case SDL_KEYUP:
        on_key_up(event.key);
        break;
    case SDL_WINDOWEVENT:
        on_window_event(event.window);
        break;
    // Touches come as clicks too: SDL makes them so, and so do interactive
    // whiteboards.
    case SDL_MOUSEBUTTONDOWN:
        on_button_down(event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        release_panel_key();
        break;
    case SDL_MOUSEMOTION:
        // A finger that slides off a held key lets it go.
        if (look.pressed && key_under(event.motion.x, event.motion.y) != look.pressed) {
            release_panel_key();
        }
        break;
    default:
        break;
    }
}

void SdlWindow::Impl::on_key_down(const SDL_KeyboardEvent& key)
{
    // A physical key means a keyboard is there: the panel makes room again.
    if (panel == PanelView::shown) {
        set_panel(PanelView::hidden);
    }
    const bool alt_held = (key.keysym.mod & KMOD_ALT) != 0;
    if (alt_held && key.repeat == 0) {
        if (const auto digit = keypad_digit(key.keysym.scancode)) {
            alt_number.add_digit(*digit);
            return;
        }
    }
    switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (!alt_held) {
            push(Key::enter());
        } else if (key.repeat == 0) {
            toggle_full_screen();
        }
        break;
    case SDLK_BACKSPACE:
        push(Key::backspace());
        break;
    case SDLK_F11:
        if (key.repeat == 0) {
            toggle_full_screen();
        }
        break;
    case SDLK_F2:
        if (key.repeat == 0 && voice != nullptr) {
            voice->toggle();
        }
        break;
    case SDLK_F3:
        if (key.repeat == 0 && voice != nullptr) {
            voice->repeat();
        }
        break;
    default:
        break;
    }
}

void SdlWindow::Impl::on_key_up(const SDL_KeyboardEvent& key)
{
    if (is_alt(key.keysym.sym)) {
        if (const auto byte = alt_number.finish()) {
            push(Key::character(*byte));
        }
    }
}

void SdlWindow::Impl::on_window_event(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        needs_show = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release of Alt may never reach a window without focus.
        alt_number = {};
        break;
    default:
        break;
    }
}

// A click or a touch shows the panel; once shown, it presses the key under it.
void SdlWindow::Impl::on_button_down(const SDL_MouseButtonEvent& button)
{
    if (button.button != SDL_BUTTON_LEFT) {
        return;
    }
    if (panel == PanelView::hidden) {
        set_panel(PanelView::shown);
        return;
    }
    if (const auto index = key_under(button.x, button.y)) {
        press_panel_key(*index);
    }
}

// Window coordinates are turned into output pixels, which differ on high-DPI
// screens.
std::optional<int> SdlWindow::Impl::key_under(int x, int y) const
{
    int window_width = 0;
    SDL_GetWindowSize(window.get(), &window_width, nullptr);
    const float scale = static_cast<float>(shown.width) / static_cast<float>(std::max(1, window_width));
    return key_at(layout, static_cast<int>(static_cast<float>(x) * scale),
                  static_cast<int>(static_cast<float>(y) * scale));
}

void SdlWindow::Impl::press_panel_key(int index)
{
    const PanelKey& key = panel_keys()[static_cast<std::size_t>(index)];
    look.pressed = index;
    panel_changed = true;
    switch (key.kind) {
    case PanelKeyKind::shift:
        look.shifted = !look.shifted;
        return;
    case PanelKeyKind::toggle:
        look.pressed.reset();
        set_panel(PanelView::hidden);
        return;
    case PanelKeyKind::voice:
        if (voice != nullptr) {
            voice->toggle();
        }
        return;
    case PanelKeyKind::repeat:
        if (voice != nullptr) {
            voice->repeat();
        }
        return;
    case PanelKeyKind::read_back:
    case PanelKeyKind::scan:
        return;
    case PanelKeyKind::backspace:
        repeat_at = SDL_GetTicks64() + repeat_delay_ms;
        break;
    case PanelKeyKind::character:
    case PanelKeyKind::enter:
        break;
    }
    if (const auto sent = key_sent(index, look.shifted)) {
        push(*sent);
    }
    // Shift holds for one character, as on a phone.
    if (key.kind == PanelKeyKind::character) {
        look.shifted = false;
    }
}

void SdlWindow::Impl::release_panel_key()
{
    repeat_at = 0;
    if (look.pressed) {
        look.pressed.reset();
        panel_changed = true;
    }
}

void SdlWindow::Impl::repeat_held_key()
{
    if (repeat_at != 0 && SDL_GetTicks64() >= repeat_at) {
        push(Key::backspace());
        repeat_at += repeat_period_ms;
    }
}

void SdlWindow::Impl::set_panel(PanelView shown_view)
{
    panel = shown_view;
    release_panel_key();
    look.shifted = false;
    needs_show = true;
}

ViewLayout SdlWindow::Impl::layout_for(const SDL_Surface& output) const
{
    float dots_per_inch = 0;
    if (SDL_GetDisplayDPI(std::max(SDL_GetWindowDisplayIndex(window.get()), 0), &dots_per_inch, nullptr,
                          nullptr) != 0) {
        dots_per_inch = x_screen_dots_per_inch(window.get());
    }
    const int min_key = min_key_pixels(dots_per_inch);
    return lay_out_view(output.w, output.h, panel, min_key, window_key_gap(min_key));
}

void SdlWindow::Impl::type_text(std::string_view utf8)
{
    while (!utf8.empty()) {
        // A text that is not empty decodes to a character of one byte or more.
        const DecodedChar c = decode_utf8(utf8);
        utf8.remove_prefix(c.length);
        if (const auto byte = typed_text_byte(c.code_point)) {
            push(Key::character(*byte));
        }
    }
}

void SdlWindow::Impl::push(Key key)
{
    keys.push_back(key);
    // The cursor stays lit while the pupil types.
    blink_start = SDL_GetTicks64();
}

// Besides asking for full screen, the window is itself sized to cover the
// display, and sized back on leaving, for the same bare X servers as in
// open_window.
void SdlWindow::Impl::toggle_full_screen()
{
    SDL_Window* w = window.get();
    const int display = std::max(SDL_GetWindowDisplayIndex(w), 0);
    full_screen = !full_screen;
    if (full_screen) {
        SDL_GetWindowSize(w, &windowed.x, &windowed.y);
        const SDL_Rect bounds = display_bounds(display);
        SDL_SetWindowPosition(w, bounds.x, bounds.y);
        SDL_SetWindowSize(w, bounds.w, bounds.h);
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowSize(w, windowed.x, windowed.y);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    needs_show = true;
}

SdlWindow::SdlWindow(WindowStart start, std::function<void()> frame_shown)
    : impl_(std::make_unique<Impl>(start, std::move(frame_shown)))
{
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::use_voice(SdlVoice& voice)
{
    impl_->voice = &voice;
}

Key SdlWindow::next_key(const Surface& screen)
{
    while (impl_->keys.empty()) {
        impl_->show(screen);
        impl_->wait_for_events();
        if (impl_->watch->window_gone()) {
            // Gone as if closed, but nothing more is asked of the display.
            static_cast<void>(impl_->window.release());
            impl_->library.abandon();
            throw ProgramEnd{};
        }
    }
    const Key key = impl_->keys.front();
    impl_->keys.pop_front();
    return key;
}

}  // namespace pelixar
