// The author line's check for the page, asked before the run so that the page
// can show a teacher why a class name in its settings (?autore=) is not on the
// title screen. The page itself refuses, before asking, a text of more than
// 1,024 bytes or one holding a NUL, which the C string handed over here could
// not carry whole.

#include <emscripten/emscripten.h>

#include "lesson/author_text.hpp"
#include "web/page_answer.hpp"

extern "C" {

// Why the author line's rule refuses UTF-8 `text` (one line in Italian), or
// an empty text when the rule takes it. The answer stays valid until the next
// call.
EMSCRIPTEN_KEEPALIVE const char* pelixar_author_refusal(const char* text)
{
    return pelixar::page_answer(pelixar::check_author_line(text).refusal);
}
}
