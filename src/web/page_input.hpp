// The page's input model (frontend/input_model.hpp): one for the page's whole
// life, fed by the page script through the functions of page_input.cpp and
// read by the page's keyboard, which takes the lesson's keys from its queue.
#pragma once

#include "frontend/input_model.hpp"

namespace pelixar {

InputModel& page_input();

}  // namespace pelixar
