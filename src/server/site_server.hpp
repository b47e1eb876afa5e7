// The class server: serves the web page's site folder to the browsers of a
// class, over HTTP, on libmicrohttpd's own thread (epoll), until it is
// destroyed.
//
// What it serves: the regular files beneath the folder, reached with no
// symbolic link in any part of their path (open_beneath.hpp), no hidden name,
// no folder listing; a folder's address is its index.html. The folder is
// opened by its path for every request, so a site replaced whole (a folder
// renamed over it) is what the next request gets. Where the browser takes
// gzip and FILE.gz lies beside FILE with its modification time and its length
// (gzip's trailer), it sends FILE.gz. The page's settings (the teacher's
// options) go into the root's index.html and pelixar.html as they are sent,
// compressed here where the browser takes gzip, with their own ETag; the
// folder itself is never written. Every response carries the page's security
// policy and "Cache-Control: no-cache"; an ETag and Last-Modified let an
// unchanged file cost a 304 (an If-Modified-Since in the future is ignored).
//
// A file is sent through a read callback over its descriptor, and its status
// (size and times) is read again after its last block: a file changed while
// it was sent ends its response short, so that the browser sees an error and
// never takes a mix of two versions for the file.
//
// Fair under slow clients: a connection with no traffic for the idle timeout
// is closed; the connections are bounded in all and for each address (from
// the open file limit, raised to its hard limit up to 8192: half of it less
// 128 in all, at most 4096, and a quarter of that, at most 64, for one
// address); a new connection past a bound closes the connection that has
// waited longest for a request (of the same address, where that address is
// at its bound), and where every one is busy the new one is answered 503 with
// Retry-After. No shared slot is held by a response: each sends at the pace
// of its own browser. The library's own limits sit above these, so that it
// never closes a connection silently, with descriptors kept spare for the
// 503s.
#pragma once

#include <memory>
#include <string>

namespace pelixar {

struct SiteSettings {
    std::string folder;      // the site: index.html and the page's files
    std::string page_query;  // the page's settings (settings_query), empty for none
    bool lan = false;        // every address of the computer; otherwise 127.0.0.1 only
    int port = 8000;         // the first port tried
    int idle_seconds = 10;   // how long a connection may pass with no traffic
};

struct ServerBounds {
    int connections = 0;  // in all
    int per_address = 0;  // from one address
};

class SiteServer {
public:
    // Listens on settings.port, or on the next free one above it where that
    // is in use (up to 20 ports on), and starts serving. On failure, nothing
    // and the line in Italian that says why in `problem`.
    static std::unique_ptr<SiteServer> start(const SiteSettings& settings, std::string& problem);

    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;
    ~SiteServer();

    int port() const;
    ServerBounds bounds() const;

    struct State;

private:
    explicit SiteServer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The idle timeout in seconds that PELIXAR_SERVER_IDLE_SECONDS sets (1 to
// 600), for tests that wait for it; `fallback` otherwise.
int idle_seconds_from_environment(int fallback);

}  // namespace pelixar
