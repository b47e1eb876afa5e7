// `pelixar --servi`: the class server with a window in the tutor's look (its
// colours and its 8 x 8 type) that shows each address for the tablets in
// large type with its QR code, so that a tablet opens it by pointing its
// camera, and says in Italian what the teacher must know. Closing the window,
// Ctrl+C or SIGTERM stops the server. With no display to open, it serves for
// the terminal alone, the QR codes drawn there.
#pragma once

#include <string>

#include "server/serve_command.hpp"

namespace pelixar {

// Serves until the window is closed or a stop signal comes; returns the exit
// status (2 when the server cannot start, with the line on standard error).
int serve_for_the_class(const ServeRequest& request, const std::string& program_path);

}  // namespace pelixar
