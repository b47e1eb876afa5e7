// What the page asks of the key panel: its description and its layout at the
// page's size, both as JSON texts (frontend/key_panel.hpp), so that the page
// shows the same keys, sending the same bytes, where the same rules put them
// as the window does. Each answer stays valid until the next call.

#include <emscripten/emscripten.h>

#include <string>

#include "frontend/key_panel.hpp"

namespace {

const char* kept(std::string text)
{
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pelixar_panel_description()
{
    return kept(pelixar::panel_description_json());
}

// view: 0 hidden, 1 only the key that shows the panel, 2 the whole panel;
// narrow_key: the least width of a phone's keys (lay_out_view).
EMSCRIPTEN_KEEPALIVE const char* pelixar_panel_layout(int width, int height, int view, int min_key, int gap,
                                                      int narrow_key)
{
    const auto panel_view = view == 2   ? pelixar::PanelView::shown
                            : view == 1 ? pelixar::PanelView::toggle_only
                                        : pelixar::PanelView::hidden;
    return kept(pelixar::view_layout_json(
        pelixar::lay_out_view(width, height, panel_view, min_key, gap, narrow_key)));
}
}
