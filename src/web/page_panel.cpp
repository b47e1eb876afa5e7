// What the page asks of the key panel: its description and its layout at the
// page's size, both as JSON texts (view/key_panel.hpp), so that the page
// shows the same keys, sending the same bytes, where the same rules put them
// as the window does. Each answer stays valid until the next call.

#include <emscripten/emscripten.h>

#include "view/key_panel.hpp"
#include "view/zoomed_layout.hpp"
#include "web/page_answer.hpp"
#include "web/page_input.hpp"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pelixar_panel_description()
{
    return pelixar::page_answer(pelixar::panel_description_json());
}

// The layout of as much of the panel as the input model shows, which the
// model then finds the pointer's keys in; narrow_key is the least width of a
// phone's keys (lay_out_view), zoom the browser's zoom since the page loaded
// (lay_out_zoomed_view).
EMSCRIPTEN_KEEPALIVE const char* pelixar_panel_layout(int width, int height, int min_key, int gap,
                                                      int narrow_key, double zoom)
{
    pelixar::InputModel& input = pelixar::page_input();
    input.set_layout(
        pelixar::lay_out_zoomed_view(width, height, input.panel_view(), min_key, gap, narrow_key, zoom));
    return pelixar::page_answer(pelixar::view_layout_json(input.layout()));
}
}
