// The worksheets to print: an A4 PDF with a page for each exercise's figure
// and questions (more where they do not fit on one) and, after them, the
// answers to those pages. Drawn with cairo, which stays inside this library:
// the core and the frontends never see it.
#pragma once

#include <optional>
#include <string>

namespace pelixar {

struct WorksheetsPdf {
    std::string bytes;  // the whole PDF, when made
    std::string error;  // why not, when not
};

// The worksheets, with the class name (code page 437, as --autore checks it)
// in each page's header when one is given.
WorksheetsPdf worksheets_pdf(const std::optional<std::string>& class_name);

}  // namespace pelixar
