/*
 * Serves the files of one folder over HTTP with libmicrohttpd, within bounds on connections, and
 * can write the teacher's settings into the page on the way out. SiteServer::start takes a port,
 * derives the bounds from the open file limit and starts the library's single internal thread,
 * whose callbacks reach the shared State by pointer. A request is first checked by answer and, at
 * the library's next call, served by file_response, which sends a made page, a stored file or its
 * .gz. The peer list, its counters and the made pages are touched only from that thread, so they
 * have no lock. What the callbacks read must be set before the daemon starts.
 */
#include "server/site_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "server/http_rules.hpp"
#include "server/open_beneath.hpp"
#include "server/page_settings.hpp"

namespace pelixar {

namespace {

// The policy every response carries: the page's own files, its WebAssembly,
// its inline icon (a data: address) and its service worker; nothing else.
constexpr std::string_view content_security_policy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";
// The one-file page carries its script and style inline; its own <meta>
// policy allows exactly those by their hashes, which the header, sent for
// every file alike, cannot know.
constexpr std::string_view single_file_page = "pelixar.html";
// A browser enforces the header's policy and the meta's together, so 'unsafe-inline' here only
// lets the meta's hashes decide; without it the header would block the inline script and style.
constexpr std::string_view single_file_policy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'unsafe-inline'; style-src 'self' "
    "'unsafe-inline'; img-src 'self' data:; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
    "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
constexpr std::string_view site_page = "index.html";

// Well below connection_memory, so that the library can still hold a header that is too long and
// answer can refuse it with this server's own 431.
constexpr std::size_t most_header_bytes = 16384;
constexpr std::size_t connection_memory = 65536;
// The library fetches a stored file in pieces of up to this size, so the memory for one response
// doesn't grow with the file.
constexpr std::size_t block_size = 32768;
// Counts the asked port too: from 8000, the last one tried is 8019.
constexpr int ports_tried = 20;
constexpr int retry_after_seconds = 2;
// The most bytes a page with settings may have: it is read whole.
constexpr off_t most_page_bytes = off_t{16} * 1024 * 1024;

struct ErrorText {
    unsigned status;
    std::string_view text;
};
// What a browser shows for an error, in the pupils' language.
constexpr ErrorText error_texts[] = {
    {400, "Richiesta non valida."},
    {404, "Pagina non trovata."},
    {405, "Metodo non consentito."},
    {431, "Richiesta troppo lunga."},
    {500, "Errore del server."},
    {503, "Il server è occupato: riprovare fra poco."},
    {505, "Versione di HTTP non supportata."},
};

// A status without an entry, such as the 301 of folder_without_slash, gets the general text at the
// end.
std::string_view error_text(unsigned status)
{
    for (const ErrorText& entry : error_texts) {
        if (entry.status == status) {
            return entry.text;
        }
    }
    return "Errore.";
}

// One connection as the server counts it.
struct Peer {
    std::string address;
    MHD_Connection* connection = nullptr;
    bool busy = false;     // a request's header is in, its response not yet done
    bool refused = false;  // past the bounds: its request gets a 503
    bool counted = true;   // still counted against the bounds (not yet being closed)
};

// One request: its target as it came, before the library decodes it, and
// where its answer stands.
struct Request {
    std::string target;
    // Moves forward only: answer sets checked when the request may be served, and handle_request
    // sets answered for a refusal, or just before it serves the file. This keeps a second response
    // from being queued when the library calls again.
    enum class Stage { new_request, checked, answered } stage = Stage::new_request;
    // Filled by answer before the stage becomes checked; handle_request dereferences it at that
    // stage without a test.
    std::optional<ParsedTarget> parsed;
    bool closing = false;
};

// A file's body, read block by block while it is sent.
struct FileBody {
    // Owned by the body, so the file stays open, and readable even if its name is replaced, until
    // the library is done with the response.
    Descriptor fd;
    struct stat status {};
};

// Whether a file's bytes are still those it had: the same file, of the same
// size, not written since. Its change time is no sign of that: it moves too
// when the file is unlinked, as a site swapped in whole removes the older
// site's files while a response may still be reading one of them.
bool same_file_state(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The library calls this with a growing position until it has the announced size. A 70000-byte
// file read in steps of 32768 is asked for at 0, 32768 and 65536, the last time for 4464 bytes.
// Ending with an error closes the connection, so the client sees fewer bytes than the header
// promised rather than taking a mixture of two files as whole.
ssize_t read_file_body(void* cls, std::uint64_t position, char* buffer, std::size_t most)
{
    auto* body = static_cast<FileBody*>(cls);
    const auto size = static_cast<std::uint64_t>(body->status.st_size);
    if (position >= size) {
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(most, size - position));
    // pread takes its position as an argument and leaves the descriptor's own offset alone. It may
    // give fewer bytes than wanted; the library then asks again from the new position.
    const ssize_t got = ::pread(body->fd.get(), buffer, wanted, static_cast<off_t>(position));
    if (got <= 0) {
        // Shorter than it was: what the browser has is not the file.
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
    if (position + static_cast<std::uint64_t>(got) == size) {
        // Every byte is read: the file must still be the one whose size and
        // tag the header gave, or the response ends short.
        struct stat now {};
        if (::fstat(body->fd.get(), &now) != 0 || !same_file_state(now, body->status)) {
            return MHD_CONTENT_READER_END_WITH_ERROR;
        }
    }
    return got;
}

// The library calls this when the last reference to the response goes, whether the file was sent
// in full or the connection broke; deleting the body closes the file.
void free_file_body(void* cls)
{
    std::unique_ptr<FileBody> owned(static_cast<FileBody*>(cls));
}

std::string hex(std::uint64_t number)
{
    // A 64-bit number has at most 16 hexadecimal digits, so the digits and the closing zero byte
    // fit.
    std::array<char, 20> text{};
    const int length =
        std::snprintf(text.data(), text.size(), "%llx", static_cast<unsigned long long>(number));
    return {text.data(), static_cast<std::size_t>(length)};
}

// Gives the settings query a short mark for the ETag. It only tells one query from another and
// protects nothing.
std::uint64_t fnv1a(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

std::optional<std::string> gzipped(std::string_view data)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own,
    // as Content-Encoding: gzip needs.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound gives the worst case for these parameters, so the single deflate call with
    // Z_FINISH has room for everything and no loop is needed.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    // zlib counts input in an unsigned int; the page limit in page_with_settings_for keeps the
    // length far below its range.
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // The length must be taken before deflateEnd releases the stream. The string was made at the
    // worst-case size and is cut here to what was written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> read_all(int fd, off_t size)
{
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    // One pread may return less than asked, so the loop goes on from what it has. Reaching the end
    // early means that the file shrank after its size was taken, and gives nothing rather than a
    // page padded with zero bytes.
    while (done < data.size()) {
        const ssize_t got = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
        if (got <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return data;
}

// Tells a passing shortage from a missing file: the process's descriptors, the system's, or the
// kernel's memory have run out. The callers answer these with a 503 that invites a retry instead
// of a 404.
bool is_out_of_descriptors(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

// Whether a .gz was written from the original as it is now: a regular file
// with its time stamp, holding its length (gzip's last four bytes).
bool made_from(int compressed_fd, const struct stat& compressed, const struct stat& original)
{
    // A gzip file has a 10-byte header and an 8-byte trailer, so nothing shorter can be one; the
    // size test also keeps the offset of the read below from going negative.
    if (!S_ISREG(compressed.st_mode) || compressed.st_mtim.tv_sec != original.st_mtim.tv_sec ||
        compressed.st_mtim.tv_nsec != original.st_mtim.tv_nsec || compressed.st_size < 18) {
        return false;
    }
    std::array<unsigned char, 4> trailer{};
    if (::pread(compressed_fd, trailer.data(), trailer.size(), compressed.st_size - 4) != 4) {
        return false;
    }
    // The trailer holds the length with its lowest byte first: 70 11 01 00 in hexadecimal is
    // 0x00011170, or 70000. It is kept modulo 2^32, hence the mask on the original's size.
    const std::uint32_t length = trailer[0] | (trailer[1] << 8U) | (trailer[2] << 16U) |
                                 (static_cast<std::uint32_t>(trailer[3]) << 24U);
    return length == static_cast<std::uint32_t>(static_cast<std::uint64_t>(original.st_size) & 0xFFFFFFFFU);
}

// Raises the soft limit of the whole process towards 8192, as far as the hard limit allows, and
// returns the number of descriptors to plan with. A soft limit of 1024 under a hard limit of
// 524288 becomes 8192. If raising fails, the old limit is returned; if the limit can't be read,
// 1024 is assumed. A higher limit is left as it is but still counted as 8192.
int open_file_limit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? 8192 : std::min<rlim_t>(limit.rlim_max, 8192);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit.rlim_cur = wanted;
        }
    }
    return limit.rlim_cur == RLIM_INFINITY ? 8192 : static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 8192));
}

// The values of every field of that name, in order.
std::vector<std::string> field_values(MHD_Connection* connection, std::string_view name)
{
    struct Wanted {
        std::string_view name;
        std::vector<std::string> values;
    } wanted{name, {}};
    // The library calls the lambda for each header field, and returning MHD_YES goes on to the
    // next. Names are compared without regard to case, as HTTP requires. A field without a value
    // is kept as an empty string, so that the callers that count fields or test for their presence
    // still see it.
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
            auto* found = static_cast<Wanted*>(cls);
            if (strcasecmp(key, std::string(found->name).c_str()) == 0) {
                found->values.emplace_back(value != nullptr ? value : "");
            }
            return MHD_YES;
        },
        &wanted);
    return std::move(wanted.values);
}

}  // namespace

struct SiteServer::State {
    SiteSettings settings;
    int port = 0;
    // Owned here only until the daemon has started; start then sets it to -1, so that the
    // destructor doesn't close a socket the library owns.
    int listener = -1;
    MHD_Daemon* daemon = nullptr;
    ServerBounds bounds;
    int most_refused = 0;

    // Every connection, those that have waited longest for a request first.
    std::list<Peer> peers;
    std::map<std::string, int> per_address;
    int counted = 0;
    int refused = 0;

    // The last page with settings made, for the next browser that asks.
    struct MadePage {
        struct stat status {};  // the original's, as it was read
        std::string name;
        std::string plain;
        std::string compressed;
    };
    // Holds at most one entry for a name, and only the two page names at the root ever get here.
    std::vector<MadePage> made_pages;

    ~State()
    {
        // The daemon must stop before the members are destroyed: stopping it joins its thread and
        // reports the open connections as closed, which still uses peers and the counters.
        if (daemon != nullptr) {
            MHD_stop_daemon(daemon);
        }
        if (listener >= 0) {
            ::close(listener);
        }
    }

    // The connections.

    void uncount(Peer& peer)
    {
        // Runs twice for a connection that the server closes itself: once in close_waiting and
        // again when the library reports the close. The flag makes the second call do nothing, so
        // the counters drop once.
        if (!peer.counted) {
            return;
        }
        peer.counted = false;
        if (peer.refused) {
            --refused;
            return;
        }
        --counted;
        if (--per_address[peer.address] <= 0) {
            per_address.erase(peer.address);
        }
    }

    // Ends a connection that waits for a request: its socket is shut, which
    // the library sees as the browser's close. A browser opens a new one for
    // its next request.
    void close_waiting(Peer& peer)
    {
        // The place is given back at once, since the newcomer is counted before the library
        // notices the shutdown. The Peer itself stays in the list until connection_closed.
        uncount(peer);
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(peer.connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (info != nullptr) {
            ::shutdown(info->connect_fd, SHUT_RDWR);
        }
    }

    // The first match is the one that has waited longest, because new connections and those that
    // finish a request go to the back of the list. Busy peers are passed over, so no response is
    // cut off. A null address matches every address; refused_ones chooses between counted
    // connections and those bound for a 503.
    Peer* longest_waiting(const Peer& newcomer, const std::string* address, bool refused_ones)
    {
        for (Peer& peer : peers) {
            if (&peer != &newcomer && peer.counted && !peer.busy && peer.refused == refused_ones &&
                (address == nullptr || peer.address == *address)) {
                return &peer;
            }
        }
        return nullptr;
    }

    void connection_started(MHD_Connection* connection, void** socket_context)
    {
        // Added before it is counted, which is why longest_waiting is given the newcomer to skip:
        // it would otherwise look like an idle connection that can be closed.
        Peer& peer = peers.emplace_back();
        peer.connection = connection;
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        // If the address can't be read, the text stays empty, and such connections share one count
        // under the empty name.
        if (info != nullptr && info->client_addr != nullptr) {
            std::array<char, INET6_ADDRSTRLEN> text{};
            const sockaddr* address = info->client_addr;
            const void* bytes =
                address->sa_family == AF_INET6
                    ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr)
                    : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
            if (::inet_ntop(address->sa_family, bytes, text.data(), text.size()) != nullptr) {
                peer.address = text.data();
            }
        }
        *socket_context = &peer;
        // With bounds of 448 in all and 64 for an address, the 65th connection from one tablet
        // needs room among that tablet's own, which frees a place under both bounds. When only the
        // total is full, an idle connection from any address will do. If all the candidates are
        // busy, the newcomer is refused.
        const bool address_full = per_address[peer.address] >= bounds.per_address;
        if (address_full || counted >= bounds.connections) {
            Peer* room = longest_waiting(peer, address_full ? &peer.address : nullptr, false);
            if (room != nullptr) {
                close_waiting(*room);
            } else {
                peer.refused = true;
            }
        }
        if (peer.refused) {
            // A refused connection stays open so that its request can get a 503. When most_refused
            // of them are open, the one that has waited longest for a request is closed to make
            // way.
            if (refused >= most_refused) {
                if (Peer* oldest = longest_waiting(peer, nullptr, true)) {
                    close_waiting(*oldest);
                }
            }
            ++refused;
            return;
        }
        ++counted;
        ++per_address[peer.address];
    }

    void connection_closed(void** socket_context)
    {
        auto* peer = static_cast<Peer*>(*socket_context);
        if (peer == nullptr) {
            return;
        }
        uncount(*peer);
        peers.remove_if([peer](const Peer& each) { return &each == peer; });
        *socket_context = nullptr;
    }

    void request_completed(MHD_Connection* connection, void** request_context)
    {
        // Takes back the Request that request_started handed to the library, and frees it on every
        // path out of here.
        std::unique_ptr<Request> request(static_cast<Request*>(*request_context));
        *request_context = nullptr;
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info == nullptr || info->socket_context == nullptr) {
            return;
        }
        auto* peer = static_cast<Peer*>(info->socket_context);
        peer->busy = false;
        // Now it waits for its next request: the last to have waited.
        const auto at =
            std::find_if(peers.begin(), peers.end(), [peer](const Peer& each) { return &each == peer; });
        if (at != peers.end()) {
            // splice moves the node without copying it, so the library's pointer to this Peer
            // stays good.
            peers.splice(peers.end(), peers, at);
        }
    }

    // Responses.

    static void add_safety_headers(MHD_Response* response, std::string_view policy)
    {
        MHD_add_response_header(response, "Server", "Pelixar");
        MHD_add_response_header(response, "Cache-Control", "no-cache");
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(response, "Content-Security-Policy", std::string(policy).c_str());
        MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    }

    static MHD_Result queue(MHD_Connection* connection, unsigned status, MHD_Response* response)
    {
        if (response == nullptr) {
            return MHD_NO;
        }
        const MHD_Result result = MHD_queue_response(connection, status, response);
        // Drops this function's own reference; a queued response is kept alive by the library
        // until it is sent. Callers must not use the response after this call, whether it was
        // queued or not.
        MHD_destroy_response(response);
        return result;
    }

    // A short text for the browser to show, and the status; `close` ends the
    // connection after it.
    static MHD_Result error(MHD_Connection* connection, unsigned status, bool close,
                            std::initializer_list<std::pair<const char*, std::string>> headers = {})
    {
        const std::string body = std::string(error_text(status)) + "\n";
        // The text is a local string that is gone when this function returns, while the library
        // sends later, so it has to take a copy.
        MHD_Response* response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                                 MHD_RESPMEM_MUST_COPY);
        if (response == nullptr) {
            return MHD_NO;
        }
        add_safety_headers(response, content_security_policy);
        MHD_add_response_header(response, "Content-Type", "text/plain; charset=utf-8");
        for (const auto& [name, value] : headers) {
            MHD_add_response_header(response, name, value.c_str());
        }
        if (close) {
            MHD_add_response_header(response, "Connection", "close");
        }
        return queue(connection, status, response);
    }

    // Checks the request's header and either queues an error or marks the request as checked; it
    // never sends a file. The cheapest and most general refusals come first, and the target is
    // parsed only after the rest has passed. All the errors here close the connection, so a body
    // that may follow is never read as a next request.
    static MHD_Result answer(MHD_Connection* connection, Peer* peer, Request& request, const char* method,
                             const char* version)
    {
        if (peer != nullptr && peer->refused) {
            return busy(connection);
        }
        const MHD_ConnectionInfo* header_size =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        if (header_size != nullptr && header_size->header_size > most_header_bytes) {
            return error(connection, 431, true);
        }
        const std::string_view http_version = version;
        if (!http_version.starts_with("HTTP/1.")) {
            return error(connection, 505, true);
        }
        const bool version_1_0 = http_version == "HTTP/1.0";
        // HTTP/1.1 requires exactly one Host field: none, or two, gets a 400. HTTP/1.0 has no such
        // rule.
        if (!version_1_0 && field_values(connection, "Host").size() != 1) {
            return error(connection, 400, true);
        }
        // HEAD takes the same path as GET, and the library leaves out the body.
        const std::string_view verb = method;
        if (verb != "GET" && verb != "HEAD") {
            return error(connection, 405, true, {{"Allow", "GET, HEAD"}});
        }
        // A body, which no request for a file has.
        const std::vector<std::string> lengths = field_values(connection, "Content-Length");
        // Only a length of 0 passes, also when the field is repeated: each value must be the text
        // 0.
        if (!field_values(connection, "Transfer-Encoding").empty() ||
            std::any_of(lengths.begin(), lengths.end(),
                        [](const std::string& value) { return value != "0"; })) {
            return error(connection, 400, true);
        }
        request.parsed = parse_target(request.target);
        if (!request.parsed) {
            return error(connection, 400, true);
        }
        // HTTP/1.0 closes after each response here, even when the client asks to keep the
        // connection.
        request.closing = version_1_0 || has_token(field_values(connection, "Connection"), "close");
        // The file is sent at the next call, once the library has the whole
        // request: a response queued at the first call closes the connection.
        request.stage = Request::Stage::checked;
        return MHD_YES;
    }

    // Finds the file for a checked target and chooses how to send it: a redirect for a folder
    // without its slash, a page with settings, or the file as stored. Everything is decided on
    // open descriptors rather than on paths, so the size, the tag and the bytes belong to one file
    // even if the site is replaced meanwhile.
    MHD_Result file_response(MHD_Connection* connection, const ParsedTarget& parsed, bool closing)
    {
        if (parsed.unservable) {
            return error(connection, 404, closing);
        }
        const TargetPath& target = parsed.target;
        // Opened anew for each request, so a site folder swapped in under the same name is seen
        // from the next request on, while a file and its .gz are both looked up in the one folder
        // opened here.
        Descriptor root(::open(settings.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!root) {
            return is_out_of_descriptors(errno) ? busy(connection) : error(connection, 404, closing);
        }
        std::vector<std::string> names = target.names;
        if (target.folder) {
            names.emplace_back(site_page);
        }
        Descriptor file(open_beneath(root.get(), names));
        if (!file) {
            // The file is there but cannot be opened now: not a 404, which a
            // service worker would keep.
            return is_out_of_descriptors(errno) ? busy(connection) : error(connection, 404, closing);
        }
        struct stat status {};
        if (::fstat(file.get(), &status) != 0) {
            return error(connection, 500, true);
        }
        if (S_ISDIR(status.st_mode)) {
            return folder_without_slash(connection, root.get(), names, target, closing);
        }
        if (!S_ISREG(status.st_mode)) {
            return error(connection, 404, closing);
        }

        // A reference into names, which also goes into Sending; names must stay unchanged until
        // the response is queued.
        const std::string& name = names.back();
        // Built from the modification time in nanoseconds and the size, both in hexadecimal: a
        // time of exactly one second and 255 bytes give 3b9aca00-ff. The closing quote is left off
        // because the settings mark and -gzip may still be added.
        std::string etag = "\"";
        etag += hex(static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000000000ULL +
                    static_cast<std::uint64_t>(status.st_mtim.tv_nsec));
        etag += '-';
        etag += hex(static_cast<std::uint64_t>(status.st_size));
        const bool gzip = accepts_gzip(field_values(connection, "Accept-Encoding"));
        const bool at_root = names.size() == 1;
        const std::string_view policy =
            at_root && name == single_file_page ? single_file_policy : content_security_policy;
        // HTTP dates hold whole seconds, so the nanoseconds count only in the ETag.
        const time_t modified = status.st_mtim.tv_sec;

        // The page with the teacher's settings, made here.
        if (at_root && (name == site_page || name == single_file_page) && !settings.page_query.empty()) {
            // No made page is no error: a page that is too large, was changed while being read or
            // has no settings meta is sent as it is stored.
            if (const MadePage* page = page_with_settings_for(file.get(), status, name)) {
                return made_page_response(connection, *page, {name, etag, modified, policy, closing}, gzip);
            }
        }
        return stored_file_response(connection, root.get(), names, std::move(file), status,
                                    {name, etag, modified, policy, closing}, gzip);
    }

    // What every response of a file names: the file, its ETag as far as it is
    // made (its closing quote still to come), its time, its policy, and whether
    // the connection closes after it.
    struct Sending {
        const std::string& name;
        std::string etag;
        time_t modified;
        std::string_view policy;
        bool closing;
    };

    MHD_Result made_page_response(MHD_Connection* connection, const MadePage& page, Sending sending,
                                  bool gzip)
    {
        // The query's hash makes the tag change when the teacher's settings do, though the file is
        // the same; otherwise a browser would keep a page with the old settings.
        sending.etag += "-" + hex(fnv1a(settings.page_query));
        // An empty compressed text means that compression failed, and the plain page goes out
        // instead.
        const bool compressed = gzip && !page.compressed.empty();
        if (compressed) {
            sending.etag += "-gzip";
        }
        sending.etag += "\"";
        MHD_Response* response = nullptr;
        if (!not_modified_for(connection, sending.etag, sending.modified)) {
            const std::string& body = compressed ? page.compressed : page.plain;
            // Copied because this page may be replaced in made_pages while a slow client is still
            // receiving it.
            response = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                       MHD_RESPMEM_MUST_COPY);
        }
        return send(connection, response, sending.name, sending.etag, sending.modified, sending.policy,
                    compressed, sending.closing);
    }

    // The file as stored, or its FILE.gz where the client takes gzip and the
    // build wrote it from this very file.
    static MHD_Result stored_file_response(MHD_Connection* connection, int root,
                                           const std::vector<std::string>& names, Descriptor file,
                                           struct stat status, Sending sending, bool gzip)
    {
        bool compressed = false;
        if (gzip) {
            std::vector<std::string> gz_names = names;
            gz_names.back() += ".gz";
            Descriptor gz(open_beneath(root, gz_names));
            struct stat gz_status {};
            if (gz && ::fstat(gz.get(), &gz_status) == 0 && made_from(gz.get(), gz_status, status)) {
                // From here the descriptor and the size are those of the .gz, while the name, and
                // so the content type, stays the original's. The time needs no change: made_from
                // has found the two equal.
                file = std::move(gz);
                status = gz_status;
                compressed = true;
                sending.etag += "-gzip";
            }
        }
        sending.etag += "\"";
        MHD_Response* response = nullptr;
        // Asked before a body is made: when the browser's copy is still good, the response stays
        // null, which send takes as a 304, and the file closes on return.
        if (!not_modified_for(connection, sending.etag, sending.modified)) {
            auto body = std::make_unique<FileBody>();
            body->fd = std::move(file);
            body->status = status;
            response =
                MHD_create_response_from_callback(static_cast<std::uint64_t>(status.st_size), block_size,
                                                  read_file_body, body.get(), free_file_body);
            // The library frees the body only if it made the response; on failure the unique_ptr
            // still owns it and closes the file.
            if (response != nullptr) {
                (void)body.release();
            }
        }
        return send(connection, response, sending.name, sending.etag, sending.modified, sending.policy,
                    compressed, sending.closing);
    }

    static bool not_modified_for(MHD_Connection* connection, const std::string& etag, time_t modified)
    {
        const Validators validators{field_values(connection, "If-None-Match"),
                                    field_values(connection, "If-Modified-Since")};
        return not_modified(validators, etag, modified, std::time(nullptr));
    }

    // A 200 with the body, or a 304 where `response` is none.
    static MHD_Result send(MHD_Connection* connection, MHD_Response* response, const std::string& name,
                           const std::string& etag, time_t modified, std::string_view policy, bool compressed,
                           bool closing)
    {
        unsigned status = MHD_HTTP_OK;
        if (response == nullptr) {
            status = MHD_HTTP_NOT_MODIFIED;
            response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
            if (response == nullptr) {
                return MHD_NO;
            }
        }
        add_safety_headers(response, policy);
        MHD_add_response_header(response, "Content-Type", std::string(content_type(name)).c_str());
        MHD_add_response_header(response, "Last-Modified", http_date(modified).c_str());
        if (compressed) {
            MHD_add_response_header(response, "Content-Encoding", "gzip");
        }
        // The compressed and plain forms have different tags, and Vary is sent with either, so a
        // cache doesn't hand gzip bytes to a client that can't read them. A 304 carries the same
        // headers.
        MHD_add_response_header(response, "ETag", etag.c_str());
        MHD_add_response_header(response, "Vary", "Accept-Encoding");
        if (closing) {
            MHD_add_response_header(response, "Connection", "close");
        }
        return queue(connection, status, response);
    }

    // Used both for connections past the bounds and for a shortage of descriptors. Closing the
    // connection frees its socket, and Retry-After asks the client to wait 2 seconds.
    static MHD_Result busy(MHD_Connection* connection)
    {
        return error(connection, 503, true, {{"Retry-After", std::to_string(retry_after_seconds)}});
    }

    // A folder's name without its slash: the address with it, where the
    // folder has an index.html; otherwise there is nothing to show.
    static MHD_Result folder_without_slash(MHD_Connection* connection, int root,
                                           std::vector<std::string> names, const TargetPath& target,
                                           bool closing)
    {
        names.emplace_back(site_page);
        Descriptor index(open_beneath(root, names));
        struct stat status {};
        if (!index || ::fstat(index.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            return error(connection, 404, closing);
        }
        // The slash matters to the browser, which resolves a page's relative links against its
        // folder. The query is carried over: giochi with voce=1 leads to giochi/?voce=1.
        std::string location = percent_encoded_path(target.path + "/");
        if (!target.query.empty()) {
            location += "?" + target.query;
        }
        return error(connection, 301, closing, {{"Location", location}});
    }

    // Returns a kept page if it was made from the file in its present state, or else makes and
    // keeps a new one; null means that the stored file should be sent. The pointer leads into
    // made_pages and holds only until that vector next changes, so the caller uses it at once.
    const MadePage* page_with_settings_for(int fd, const struct stat& status, const std::string& name)
    {
        for (const MadePage& page : made_pages) {
            if (page.name == name && same_file_state(page.status, status)) {
                return &page;
            }
        }
        if (status.st_size > most_page_bytes) {
            return nullptr;
        }
        const std::optional<std::string> original = read_all(fd, status.st_size);
        // The state is compared again after reading: a write in between could have mixed old and
        // new bytes, and the result would then be kept under the old state. In that case nothing
        // is kept, and a later request tries again.
        struct stat after {};
        if (!original || ::fstat(fd, &after) != 0 || !same_file_state(after, status)) {
            return nullptr;
        }
        std::optional<std::string> with_settings = page_with_settings(*original, settings.page_query);
        if (!with_settings) {
            return nullptr;
        }
        MadePage page;
        page.name = name;
        page.status = status;
        // Compressed before the next line moves the text away; the two can't change places.
        page.compressed = gzipped(*with_settings).value_or(std::string());
        page.plain = std::move(*with_settings);
        // One made page for each name is kept: the newest.
        std::erase_if(made_pages, [&name](const MadePage& made) { return made.name == name; });
        made_pages.push_back(std::move(page));
        return &made_pages.back();
    }
};

namespace {

void notify_connection(void* cls, MHD_Connection* connection, void** socket_context,
                       MHD_ConnectionNotificationCode code)
{
    auto* state = static_cast<SiteServer::State*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        state->connection_started(connection, socket_context);
    } else {
        state->connection_closed(socket_context);
    }
}

// The library calls this with the target as received, before decoding, and what it returns becomes
// the request context of the later callbacks. Ownership goes with it until request_completed.
void* request_started(void* /*cls*/, const char* uri, MHD_Connection* /*connection*/)
{
    auto request = std::make_unique<Request>();
    request->target = uri != nullptr ? uri : "";
    return request.release();
}

void request_completed(void* cls, MHD_Connection* connection, void** request_context,
                       MHD_RequestTerminationCode /*code*/)
{
    static_cast<SiteServer::State*>(cls)->request_completed(connection, request_context);
}

// The library calls this at least twice for a request that is served: first with the header, when
// answer checks it, and then once the request is complete, when file_response queues the file.
// Returning MHD_NO makes the library close the connection.
MHD_Result handle_request(void* cls, MHD_Connection* connection, const char* /*url*/, const char* method,
                          const char* version, const char* /*upload_data*/, std::size_t* upload_data_size,
                          void** request_context)
{
    auto* state = static_cast<SiteServer::State*>(cls);
    auto* request = static_cast<Request*>(*request_context);
    if (request == nullptr) {
        return MHD_NO;
    }
    switch (request->stage) {
    case Request::Stage::new_request: {
        // The header is in. An error is answered at once, and closes the
        // connection; a request for a file is answered at the next call.
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        auto* peer = info != nullptr ? static_cast<Peer*>(info->socket_context) : nullptr;
        if (peer != nullptr) {
            // Set before anything is answered, so that longest_waiting doesn't choose this
            // connection for closing; request_completed clears it.
            peer->busy = true;
        }
        const MHD_Result result = SiteServer::State::answer(connection, peer, *request, method, version);
        // answer leaves the stage alone when it refuses, so a stage that hasn't moved means an
        // error is queued or the connection is to close.
        if (request->stage == Request::Stage::new_request) {
            request->stage = Request::Stage::answered;
        }
        return result;
    }
    case Request::Stage::checked:
        request->stage = Request::Stage::answered;
        return state->file_response(connection, *request->parsed, request->closing);
    case Request::Stage::answered:
        break;
    }
    // What a refused request's body still brings is dropped.
    *upload_data_size = 0;
    return MHD_YES;
}

// Keeps the library's own messages off the terminal, where serving_text has printed its lines.
void drop_library_messages(void* /*cls*/, const char* /*format*/, va_list /*arguments*/)
{
}

// A socket listening on the address and port, or -1 with errno.
int listen_on(bool lan, int port)
{
    // The Descriptor closes the socket on each early return; release hands it to the caller only
    // when it is listening. Non-blocking, so that accepting a connection that is already gone
    // can't hold up the server's only thread.
    Descriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener) {
        return -1;
    }
    const int on = 1;
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Without lan it binds to the loopback address alone, so other computers can't connect.
    address.sin_addr.s_addr = htonl(lan ? INADDR_ANY : INADDR_LOOPBACK);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 1024) != 0) {
        return -1;
    }
    return listener.release();
}

}  // namespace

std::unique_ptr<SiteServer> SiteServer::start(const SiteSettings& settings, std::string& problem)
{
    auto state = std::make_unique<State>();
    state->settings = settings;
    if (settings.port < 1 || settings.port > 65535) {
        problem = "la porta " + std::to_string(settings.port) + " non è valida: serve un numero da 1 a 65535";
        return nullptr;
    }
    // Only a port in use leads to the next one; other errors end the search with their own
    // message. The range stops at 65535, so from 65530 just six ports are tried.
    for (int port = settings.port; port < settings.port + ports_tried && port <= 65535; ++port) {
        state->listener = listen_on(settings.lan, port);
        if (state->listener >= 0) {
            state->port = port;
            break;
        }
        if (errno == EACCES) {
            problem = "la porta " + std::to_string(port) +
                      " è riservata all'amministratore del computer: sceglierne una da 1024 in su, per "
                      "esempio 8000";
            return nullptr;
        }
        if (errno != EADDRINUSE) {
            problem = "non si può servire il sito sulla porta " + std::to_string(port) + ": " +
                      std::strerror(errno);
            return nullptr;
        }
    }
    if (state->listener < 0) {
        problem = "le porte da " + std::to_string(settings.port) + " a " +
                  std::to_string(std::min(65535, settings.port + ports_tried - 1)) +
                  " sono tutte in uso: sceglierne un'altra con --porta";
        return nullptr;
    }

    const int limit = open_file_limit();
    // A connection can hold two descriptors, its socket and the file being sent, hence the halving
    // after 128 are set aside. A limit of 1024 gives 448 connections, 64 for an address (112
    // before the clamp), 56 refused and a library limit of 512. A very low limit still gives 8, 4
    // and 4.
    state->bounds.connections = std::clamp((limit - 128) / 2, 8, 4096);
    state->bounds.per_address = std::clamp(state->bounds.connections / 4, 4, 64);
    state->most_refused = std::clamp(state->bounds.connections / 8, 4, 64);
    // The library's own bound, above the server's, so that the library never
    // closes a connection that the server would answer.
    const auto library_limit = static_cast<unsigned>(state->bounds.connections + state->most_refused + 8);

    // The State is on the heap, so this pointer stays good when its unique_ptr moves into the
    // SiteServer.
    State* raw = state.get();
    // The options are variadic, so each value must have exactly the type the library reads:
    // unsigned for the connection limit and the timeout, size_t for the memory. The timeout is at
    // least 1 because the library takes 0 as no timeout.
    state->daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG, 0, nullptr, nullptr, handle_request, raw,
        MHD_OPTION_LISTEN_SOCKET, state->listener, MHD_OPTION_CONNECTION_LIMIT, library_limit,
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(std::max(1, settings.idle_seconds)),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, connection_memory, MHD_OPTION_NOTIFY_CONNECTION,
        notify_connection, raw, MHD_OPTION_NOTIFY_COMPLETED, request_completed, raw,
        MHD_OPTION_URI_LOG_CALLBACK, request_started, raw, MHD_OPTION_EXTERNAL_LOGGER, drop_library_messages,
        nullptr, MHD_OPTION_END);
    // The listener is still owned by the State here, so returning closes it.
    if (state->daemon == nullptr) {
        problem = "non si può avviare il server del sito";
        return nullptr;
    }
    // The library closes the listening socket when it stops.
    state->listener = -1;
    return std::unique_ptr<SiteServer>(new SiteServer(std::move(state)));
}

SiteServer::SiteServer(std::unique_ptr<State> state) : state_(std::move(state))
{
}

// Defined here, where State is complete, as its unique_ptr needs; destroying it stops the daemon.
SiteServer::~SiteServer() = default;

int SiteServer::port() const
{
    return state_->port;
}

ServerBounds SiteServer::bounds() const
{
    return state_->bounds;
}

int idle_seconds_from_environment(int fallback)
{
    const char* text = std::getenv("PELIXAR_SERVER_IDLE_SECONDS");
    if (text == nullptr) {
        return fallback;
    }
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 600: 30 is taken, while an empty text, 30s, 0 and
    // 601 give the fallback. A number too large for long comes back as its limit and fails the
    // range test too.
    if (end == text || *end != '\0' || seconds < 1 || seconds > 600) {
        return fallback;
    }
    return static_cast<int>(seconds);
}

}  // namespace pelixar
