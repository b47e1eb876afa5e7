// A text the page reads back from an exported function: kept in one buffer,
// valid until the next such answer.
#pragma once

#include <string>
#include <utility>

namespace pelixar {

inline const char* page_answer(std::string text)
{
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace pelixar
