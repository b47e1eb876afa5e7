#include "window/sdl_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/surface.hpp"
#include "view/argb_image.hpp"
#include "view/input_model.hpp"
#include "view/key_panel.hpp"
#include "view/notice_image.hpp"
#include "view/panel_image.hpp"
#include "view/panel_marks.hpp"
#include "view/view_layout.hpp"
#include "window/sdl_voice.hpp"

namespace pelixar {

namespace {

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
        throw WindowError("non trovo uno schermo su cui aprirla" +
                          (failures.empty() ? "" : " (" + failures + ")"));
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
// layout places them, with the rings of the focus and of scanning and the
// teacher's notice over them, then hands just that box to the display.
void show_box(SDL_Window* window, SDL_Surface* output, const std::uint32_t* image, const InputModel& input,
              const PanelLook& look, const PlacedNotice& notice, ShownRect box,
              std::vector<std::uint32_t>& painted)
{
    painted.resize(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
    paint_output(image, look.background, input.layout().picture, box, painted.data());
    paint_panel(input.layout(), look, box, painted.data(), input.answer_labels());
    paint_rings(ringed_keys(input), box, painted.data());
    paint_notice(notice, box, painted.data());
    auto* const target = static_cast<std::uint8_t*>(output->pixels) +
                         static_cast<std::ptrdiff_t>(box.y) * output->pitch +
                         static_cast<std::ptrdiff_t>(box.x) * output->format->BytesPerPixel;
    SDL_ConvertPixels(box.width, box.height, SDL_PIXELFORMAT_ARGB8888, painted.data(), box.width * 4,
                      output->format->format, target, output->pitch);
    const SDL_Rect shown{box.x, box.y, box.width, box.height};
    SDL_UpdateWindowSurfaceRects(window, &shown, 1);
}

// The model's name for a key: the keypad's digits by their scancodes, so that
// they count with Num Lock off too (SDL numbers them 1..9 then 0).
InputKey input_key(const SDL_Keysym& key)
{
    if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<InputKey>(static_cast<int>(InputKey::keypad_1) +
                                     (key.scancode - SDL_SCANCODE_KP_1));
    }
    if (key.scancode == SDL_SCANCODE_KP_0) {
        return InputKey::keypad_0;
    }
    constexpr std::pair<SDL_Keycode, InputKey> named[] = {
        {SDLK_RETURN, InputKey::enter},
        {SDLK_KP_ENTER, InputKey::enter},
        {SDLK_BACKSPACE, InputKey::backspace},
        {SDLK_TAB, InputKey::tab},
        {SDLK_ESCAPE, InputKey::escape},
        {SDLK_SPACE, InputKey::space},
        {SDLK_LALT, InputKey::alt},
        {SDLK_RALT, InputKey::alt},
        {SDLK_F2, InputKey::f2},
        {SDLK_F3, InputKey::f3},
        {SDLK_F4, InputKey::f4},
        {SDLK_F6, InputKey::f6},
        {SDLK_F11, InputKey::f11},
        {SDLK_LSHIFT, InputKey::modifier},
        {SDLK_RSHIFT, InputKey::modifier},
        {SDLK_LCTRL, InputKey::modifier},
        {SDLK_RCTRL, InputKey::modifier},
        {SDLK_LGUI, InputKey::modifier},
        {SDLK_RGUI, InputKey::modifier},
        {SDLK_CAPSLOCK, InputKey::modifier},
        {SDLK_MODE, InputKey::modifier},
    };
    const auto* found = std::find_if(std::begin(named), std::end(named),
                                     [&key](const auto& entry) { return entry.first == key.sym; });
    return found == std::end(named) ? InputKey::other : found->second;
}

InputTime now()
{
    return static_cast<InputTime>(SDL_GetTicks64());
}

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
    void on_window_event(const SDL_WindowEvent& event);
    void present(const InputAnswer& answer);
    [[nodiscard]] ViewLayout layout_for(const SDL_Surface& output) const;
    void toggle_full_screen();
    [[nodiscard]] SDL_Point output_point(int x, int y) const;
    void show_notice(std::string text);
    void hide_notice();

    // How long a notice for the teacher stays unless a key or a click hides it.
    static constexpr InputTime notice_ms = 30000;

    SdlLibrary library;
    WindowPtr window;
    std::unique_ptr<XWindowWatch> watch;
    bool full_screen = true;
    bool full_screen_asked = false;
    SDL_Point windowed = windowed_size(0);  // the size to leave full screen at
    bool needs_show = true;
    InputModel input;
    std::array<std::uint32_t, argb_image_pixels> image{};
    ShownFrame shown;
    std::vector<std::uint32_t> painted;
    std::function<void()> frame_shown;
    SdlVoice* voice = nullptr;
    std::function<std::string(std::string_view)> read_back;
    PanelLook look;
    bool panel_changed = false;
    // The teacher's notice over the picture (none while empty), until a key,
    // a click or notice_until.
    std::string notice_text;
    InputTime notice_until = 0;
    PlacedNotice notice;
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
    input = InputModel({}, now());
}

// Draws the surface and the cursor. On the output last drawn, with the same
// background, only the box where they changed is drawn again; a blink redraws
// just the cursor's bar.
void SdlWindow::Impl::show(const Surface& screen)
{
    to_argb(screen, image.data());
    if (input.cursor_lit(now())) {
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
    look.shifted = input.shifted();
    look.pressed = input.pressed();
    look.scanning = input.scanning();
    // The voice's key shows whether the voice is on, however it was switched.
    const bool voice_on = voice != nullptr && voice->is_on();
    if (look.voice != voice_on) {
        look.voice = voice_on;
        panel_changed = true;
    }
    if (whole) {
        input.set_layout(layout_for(*output));
        notice = notice_text.empty() ? PlacedNotice{} : place_notice(input.layout().picture, notice_text);
        show_box(window.get(), output, image.data(), input, look, notice, {0, 0, output->w, output->h},
                 painted);
    } else {
        if (panel_changed) {
            show_box(window.get(), output, image.data(), input, look, notice, input.layout().panel, painted);
        }
        if (const std::optional<SurfaceBox> changed = changed_box(shown.image.data(), image.data())) {
            show_box(window.get(), output, image.data(), input, look, notice,
                     output_box(input.layout().picture, *changed), painted);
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

// Sleeps in SDL's wait until an event comes or the model must be woken (the
// cursor's blink, a held key's repeat), then takes every event already queued.
void SdlWindow::Impl::wait_for_events()
{
    const InputTime time = now();
    // Scanning waits while the voice speaks.
    present(input.voice_speaking(voice != nullptr && voice->is_speaking(), time));
    std::optional<InputTime> wake_at = input.next_wake(time);
    if (!notice_text.empty()) {
        wake_at = std::min(wake_at.value_or(notice_until), notice_until);
    }
    // With nothing to wake for, SDL waits for the next event however long.
    const int timeout = wake_at ? static_cast<int>(std::max<InputTime>(*wake_at - time, 0)) : -1;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) == 0) {
        present(input.wake(now()));
    } else {
        handle(event);
        while (SDL_PollEvent(&event) != 0) {
            handle(event);
        }
    }
    if (voice != nullptr) {
        if (std::optional<std::string> why = SdlVoice::why_silent()) {
            show_notice(std::move(*why));
        }
    }
    if (!notice_text.empty() && now() >= notice_until) {
        hide_notice();
    }
}

// The notice is drawn over the picture at the next show, and with every
// box drawn again after it, until hidden.
void SdlWindow::Impl::show_notice(std::string text)
{
    notice_text = std::move(text);
    notice_until = now() + notice_ms;
    needs_show = true;
}

void SdlWindow::Impl::hide_notice()
{
    notice_text.clear();
    needs_show = true;
}

void SdlWindow::Impl::handle(const SDL_Event& event)
{
    // A key or a click hides the teacher's notice, and does what it does too.
    if (!notice_text.empty() && (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN)) {
        hide_notice();
    }
    switch (event.type) {
    case SDL_QUIT:
        throw ProgramEnd{EndedBy::closed_window};
    case SDL_TEXTINPUT:
        present(input.text(event.text.text, now()));
        break;
    case SDL_KEYDOWN: {
        const KeyModifiers modifiers{(event.key.keysym.mod & KMOD_ALT) != 0,
                                     (event.key.keysym.mod & KMOD_SHIFT) != 0};
        present(input.key_down(input_key(event.key.keysym), modifiers, event.key.repeat != 0, now()));
        break;
    }
    case SDL_KEYUP:
        present(input.key_up(input_key(event.key.keysym), now()));
        break;
    case SDL_WINDOWEVENT:
        on_window_event(event.window);
        break;
    // Touches come as clicks too: SDL makes them so, and so do interactive
    // whiteboards.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const SDL_Point at = output_point(event.button.x, event.button.y);
            present(input.pointer_down(at.x, at.y, PointerKind::mouse, now()));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        present(input.pointer_up(now()));
        break;
    case SDL_MOUSEMOTION: {
        const SDL_Point at = output_point(event.motion.x, event.motion.y);
        present(input.pointer_move(at.x, at.y, now()));
        break;
    }
    default:
        break;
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
        present(input.focus_lost(now()));
        break;
    default:
        break;
    }
}

// Does at once what the model's answer asks, and marks what to draw again.
void SdlWindow::Impl::present(const InputAnswer& answer)
{
    if (answer.full_screen) {
        toggle_full_screen();
    }
    if (answer.voice && voice != nullptr) {
        voice->toggle();
    }
    if (answer.repeat && voice != nullptr) {
        voice->repeat();
    }
    if (answer.read_back && voice != nullptr && read_back) {
        voice->say_now(read_back(input.typed_line()));
    }
    if (!answer.say.empty() && voice != nullptr) {
        voice->say_now(answer.say);
    }
    needs_show = needs_show || answer.panel;
    panel_changed = panel_changed || answer.look || answer.focus || answer.highlight;
}

// Window coordinates are turned into output pixels, which differ on high-DPI
// screens.
SDL_Point SdlWindow::Impl::output_point(int x, int y) const
{
    int window_width = 0;
    SDL_GetWindowSize(window.get(), &window_width, nullptr);
    const float scale = static_cast<float>(shown.width) / static_cast<float>(std::max(1, window_width));
    return {static_cast<int>(static_cast<float>(x) * scale), static_cast<int>(static_cast<float>(y) * scale)};
}

ViewLayout SdlWindow::Impl::layout_for(const SDL_Surface& output) const
{
    float dots_per_inch = 0;
    if (SDL_GetDisplayDPI(std::max(SDL_GetWindowDisplayIndex(window.get()), 0), &dots_per_inch, nullptr,
                          nullptr) != 0) {
        dots_per_inch = x_screen_dots_per_inch(window.get());
    }
    const int min_key = min_key_pixels(dots_per_inch);
    return lay_out_view(output.w, output.h, input.panel_view(), min_key, window_key_gap(min_key));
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

void SdlWindow::read_back_with(std::function<std::string(std::string_view typed_cp437)> words)
{
    impl_->read_back = std::move(words);
}

void SdlWindow::scan(int step_ms)
{
    InputSettings settings;
    settings.scanning = true;
    settings.scan_step_ms = step_ms;
    impl_->input = InputModel(settings, now());
}

void SdlWindow::offer(const LineOffer& line)
{
    impl_->present(impl_->input.offer(line, now()));
}

Key SdlWindow::next_key(const Surface& screen)
{
    for (;;) {
        if (const std::optional<Key> key = impl_->input.take_key()) {
            return *key;
        }
        impl_->show(screen);
        impl_->wait_for_events();
        if (impl_->watch->window_gone()) {
            // Gone as if closed, but nothing more is asked of the display.
            static_cast<void>(impl_->window.release());
            impl_->library.abandon();
            throw ProgramEnd{EndedBy::closed_window};
        }
    }
}

}  // namespace pelixar
