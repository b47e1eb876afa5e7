/*
 * Starts the site server from a request and words the result for the teacher. start_serving picks
 * the folder, checks its index.html, starts the server and lists the addresses; serving_text and
 * serving_notes turn the resulting Serving into sentences. serve_in_terminal ties these together
 * and then sleeps until a stop signal. The server lives as long as the Serving that owns it, so
 * letting that object go is what stops it.
 */
#include "server/serve_command.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "server/network_addresses.hpp"
#include "server/qr_code.hpp"

namespace pelixar {

std::optional<std::string> find_site(const std::string& program_path)
{
    // canonical follows symbolic links, so a link elsewhere still leads to the real installation:
    // /opt/p/bin/program gives /opt/p/share/pelixar/sito.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical(program_path, error);
    if (error) {
        return std::nullopt;
    }
    const std::filesystem::path site = program.parent_path().parent_path() / "share" / "pelixar" / "sito";
    if (std::filesystem::is_regular_file(site / "index.html", error)) {
        return site.string();
    }
    return std::nullopt;
}

Serving start_serving(const ServeRequest& request, const std::string& program_path, std::string& problem)
{
    Serving serving;
    serving.lan = request.lan;
    serving.asked_port = request.port;
    if (request.site) {
        serving.site = *request.site;
    } else if (const auto installed = find_site(program_path)) {
        serving.site = *installed;
    } else {
        problem =
            "non trovo il sito da servire (il pacchetto è stato preparato senza il sito?): indicarlo con "
            "--sito CARTELLA";
        return serving;
    }
    // Checked for an installed site as for a given one, so that a wrong folder is reported here,
    // before a port is taken.
    struct stat status {};
    if (::stat((serving.site + "/index.html").c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "nella cartella " + serving.site + " non c'è il sito (index.html)";
        return serving;
    }
    SiteSettings settings;
    settings.folder = serving.site;
    settings.page_query = settings_query(request.page);
    settings.lan = request.lan;
    settings.port = request.port;
    settings.idle_seconds = idle_seconds_from_environment(settings.idle_seconds);
    serving.server = SiteServer::start(settings, problem);
    if (!serving.server) {
        return serving;
    }
    // The port is read back from the server, since it may be a later one than the request asked
    // for.
    const std::string port = std::to_string(serving.server->port());
    if (request.lan) {
        // With no network card found this adds nothing: the server still runs, and serving_notes
        // tells the teacher that no network was found.
        for (const std::string& address : lan_addresses()) {
            serving.addresses.emplace_back(
                std::string("http://").append(address).append(":").append(port).append("/"));
        }
    } else {
        serving.addresses.push_back("http://localhost:" + port + "/");
    }
    return serving;
}

std::vector<std::string> serving_notes(const Serving& serving)
{
    // Needs a Serving whose start succeeded: the server is read without a check. serving_text
    // calls this too, so the same holds there.
    std::vector<std::string> notes;
    const int port = serving.server->port();
    if (port != serving.asked_port) {
        notes.push_back("La porta " + std::to_string(serving.asked_port) +
                        " è già in uso: il sito è servito sulla " + std::to_string(port) + ".");
    }
    if (serving.lan) {
        if (serving.addresses.empty()) {
            notes.emplace_back("Nessuna rete trovata: il computer è collegato alla rete della scuola?");
        } else {
            notes.emplace_back(
                "Gli indirizzi sono quelli delle schede di rete vere del computer, non delle reti "
                "virtuali.");
        }
        notes.emplace_back(
            "Sulla rete della scuola, in HTTP, la pagina funziona ma non senza rete: il browser la "
            "tiene per quando manca la rete solo in HTTPS o sul computer stesso (la guida, nella "
            "parte HTTPS, dice come).");
    }
    return notes;
}

std::string serving_text(const Serving& serving, bool qr_codes)
{
    std::string text;
    if (serving.lan) {
        text += "Il sito " + serving.site + " è servito sulla rete della scuola; sui tablet aprire:\n";
    } else {
        text += "Il sito " + serving.site + " è servito su questo computer: aprire\n";
    }
    for (const std::string& address : serving.addresses) {
        text += "    " + address + "\n";
        if (qr_codes) {
            text += qr_as_text(encode_qr(address));
        }
    }
    for (const std::string& note : serving_notes(serving)) {
        text += note + "\n";
    }
    text += "Ctrl+C lo ferma.\n";
    return text;
}

int serve_in_terminal(const ServeRequest& request, const std::string& program_path,
                      const std::string& program)
{
    // Blocked before the server's thread starts, so that it inherits the
    // mask and the signals reach sigwait below.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::string problem;
    const Serving serving = start_serving(request, program_path, problem);
    if (!serving.server) {
        std::cerr << program << ": --servi: " << problem << "\n";
        return 2;
    }
    // Flushed because the thread now blocks: into a pipe or a file, the addresses would otherwise
    // stay in the buffer until the end.
    std::cout << serving_text(serving, ::isatty(STDOUT_FILENO) == 1) << std::flush;
    int signal = 0;
    // sigwait returns 0 once it has taken one of the blocked signals; on an error it is called
    // again. Returning then destroys serving, which stops the server.
    while (sigwait(&stops, &signal) != 0) {
    }
    return 0;
}

}  // namespace pelixar
