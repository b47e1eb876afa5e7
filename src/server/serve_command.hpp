// `--servi`: the class server started as the teacher asks for it, with the
// lines a terminal prints, shared by both programs (and the window's text).
//
// The site is the folder of --sito, or the one the package installs beside
// the program (share/pelixar/sito of its prefix). The page's settings go into
// what every tablet gets (site_server.hpp). A port in use is replaced by the
// next free one, which is said.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/page_settings.hpp"
#include "server/site_server.hpp"

namespace pelixar {

struct ServeRequest {
    std::optional<std::string> site;  // --sito
    bool lan = false;                 // --lan
    int port = 8000;                  // --porta
    PageSettings page;
};

struct Serving {
    std::unique_ptr<SiteServer> server;
    std::string site;
    int asked_port = 0;
    std::vector<std::string> addresses;  // "http://192.168.1.20:8000/", one for each card
    bool lan = false;
};

// The installed site beside the program, or nothing.
std::optional<std::string> find_site(const std::string& program_path);

// Starts serving; on failure the server is none and `problem` says why, in
// Italian.
Serving start_serving(const ServeRequest& request, const std::string& program_path, std::string& problem);

// The lines for the teacher in Italian, each a sentence: where the site is
// served, the addresses, a port replaced by another, why the page does not
// work offline over plain HTTP, how to stop. With `qr_codes`, each address's
// QR code after it, drawn in text.
std::string serving_text(const Serving& serving, bool qr_codes);

// What the window says besides the addresses, one sentence an item.
std::vector<std::string> serving_notes(const Serving& serving);

// Serves until SIGINT, SIGTERM or SIGHUP; prints serving_text first (with the
// QR codes where standard output is a terminal). Returns the exit status.
int serve_in_terminal(const ServeRequest& request, const std::string& program_path,
                      const std::string& program);

}  // namespace pelixar
