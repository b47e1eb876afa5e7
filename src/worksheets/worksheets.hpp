// The worksheets to print: an A4 PDF with the pages of each exercise, its
// figures and questions, and, after them, the answers to those pages. Drawn with cairo, which stays inside
// this library: the core and the frontends never see it.
#pragma once

#include <optional>
#include <string>

namespace pelixar {

struct WorksheetsPdf {
    std::string bytes;  // the whole PDF, when made
    std::string error;  // why not, when not
};

// The worksheets, with the class name (code page 437, as --autore checks it)
// in each page's header when one is given; with an exercise's number, only
// that exercise's pages and their answers.
WorksheetsPdf worksheets_pdf(const std::optional<std::string>& class_name,
                             std::optional<int> exercise = std::nullopt);

}  // namespace pelixar
