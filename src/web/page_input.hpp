// The page's input model (view/input_model.hpp): one for the page's whole
// life, fed by the page script through the functions of page_input.cpp and
// read by the page's keyboard, which takes the lesson's keys from its queue.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "view/input_model.hpp"

namespace pelixar {

InputModel& page_input();

// A model with the page's own rules and these settings.
InputModel page_input_model(InputSettings settings, InputTime now = 0);

// What the voice says when the line typed is read back (F4, "ascolta"): the
// words for the line (code page 437); unset, nothing is said.
std::function<std::string(std::string_view)>& page_read_back();

}  // namespace pelixar
