// The class server's rules that need no connection: which network cards'
// addresses the tablets are shown, which file a request's target names, how
// a field's tokens are read, and the QR code drawn in a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/http_rules.hpp"
#include "server/network_addresses.hpp"
#include "server/open_beneath.hpp"
#include "server/qr_code.hpp"

namespace pelixar {
namespace {

TEST(ClassServerAddresses, OnlyTheRealNetworkCardsAreListed)
{
    struct Case {
        const char* name;
        bool virtual_one;
    };
    // The first letter cannot decide alone: wlan0 and wlp2s0 are real cards but wg0 is not.
    // Loopback counts as virtual along with the bridges and tunnels.
    const Case cases[] = {
        {"eth0", false},      {"enp3s0", false},   {"wlan0", false},  {"wlp2s0", false},
        {"eno1", false},      {"lo", true},        {"docker0", true}, {"virbr0", true},
        {"veth1a2b3c", true}, {"br-4f2a9c", true}, {"lxcbr0", true},  {"lxdbr0", true},
        {"vboxnet0", true},   {"tun0", true},      {"wg0", true},     {"tailscale0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_virtual_interface(c.name), c.virtual_one) << c.name;
    }
}

// Both ways of opening, openat2's and the part-by-part one that stands in
// where the kernel refuses openat2, reach the same files and no others.
TEST(ClassServerFiles, NoPartOfAPathMayBeALinkEitherWay)
{
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's folder, and remove_all
    // clears what a run with the same id may have left.
    const fs::path scratch = fs::temp_directory_path() / ("pelixar-beneath-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "sito/sezione");
    // This name begins with that of the site, so a check that only compared the start of the path
    // text would let the folder through.
    fs::create_directories(scratch / "sito-vecchio");
    std::ofstream(scratch / "sito/page.js") << "page";
    std::ofstream(scratch / "sito/sezione/index.html") << "index";
    std::ofstream(scratch / "sito-vecchio/vecchio.js") << "segreto";
    // A link's relative target counts from the folder that holds the link. The first two links
    // lead to things inside the site and the third leads out, so the refusals below are for the
    // link itself, not for where it ends.
    fs::create_symlink("page.js", scratch / "sito/dentro.js");
    fs::create_symlink("sezione", scratch / "sito/collegata");
    fs::create_symlink("../sito-vecchio", scratch / "sito/archivio");
    struct Case {
        std::vector<std::string> names;
        bool opens;
    };
    // Folders open as well as files, and an empty list of names is the site itself. A ".." is
    // refused even where the path would come back inside, as sezione/../page.js does. False also
    // covers a file that does not exist.
    const Case cases[] = {
        {{"page.js"}, true},
        {{"sezione", "index.html"}, true},
        {{"sezione"}, true},
        {{}, true},
        {{"dentro.js"}, false},
        {{"collegata", "index.html"}, false},
        {{"archivio", "vecchio.js"}, false},
        {{"..", "sito-vecchio", "vecchio.js"}, false},
        {{"sezione", "..", "page.js"}, false},
        {{"nessuno.js"}, false},
    };
    const Descriptor site(::open((scratch / "sito").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(site);
    for (const Case& c : cases) {
        // An empty list has no front() to read, hence its own label.
        const std::string path = c.names.empty() ? "(the site)" : c.names.front() + "/...";
        const Descriptor whole(open_beneath(site.get(), c.names));
        const Descriptor parts(open_beneath_part_by_part(site.get(), c.names));
        EXPECT_EQ(static_cast<bool>(whole), c.opens) << path;
        EXPECT_EQ(static_cast<bool>(parts), c.opens) << path;
    }
    fs::remove_all(scratch);
}

TEST(ClassServerTargets, EachTargetNamesItsFileOrIsRefused)
{
    struct Case {
        const char* target;
        bool refused;     // 400
        bool unservable;  // 404
        std::vector<std::string> names;
        bool folder;
        const char* query;
    };
    // A broken escape (%zz, %4) or a raw byte beyond ASCII makes the request malformed, while %00
    // and %ff%fe decode but give a name that is not served. Escapes are decoded before the names
    // are judged, so %2e%2e ends the same way as "..". The query is split off at the question
    // mark, a fragment is dropped, and a trailing slash makes the target a folder.
    const Case cases[] = {
        {"/", false, false, {}, true, ""},
        {"/page.js?v=2", false, false, {"page.js"}, false, "v=2"},
        {"/sezione/", false, false, {"sezione"}, true, ""},
        {"/a%20b.js", false, false, {"a b.js"}, false, ""},
        {"http://127.0.0.1:8000/page.js", false, false, {"page.js"}, false, ""},
        {"http://127.0.0.1:8000", false, false, {}, true, ""},
        {"/page.js#x", false, false, {"page.js"}, false, ""},
        {"page.js", true, false, {}, false, ""},
        {"ftp://host/page.js", true, false, {}, false, ""},
        {"/%zz", true, false, {}, false, ""},
        {"/a%4", true, false, {}, false, ""},
        {"/\xe8", true, false, {}, false, ""},
        {"/%00", false, true, {}, false, ""},
        {"/%ff%fe", false, true, {}, false, ""},
        {"/.nascosto.js", false, true, {}, false, ""},
        {"/../segreto.txt", false, true, {}, false, ""},
        {"/%2e%2e/segreto.txt", false, true, {}, false, ""},
        {"//", false, true, {}, false, ""},
        {"/a//b", false, true, {}, false, ""},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_target(c.target);
        // This must stop the test rather than just note a failure: the checks below read through
        // parsed, which holds nothing when the target is refused.
        ASSERT_EQ(!parsed, c.refused) << c.target;
        if (!parsed) {
            continue;
        }
        EXPECT_EQ(parsed->unservable, c.unservable) << c.target;
        // In an unservable row the names, folder and query are placeholders, so they are not
        // compared.
        if (!c.unservable) {
            EXPECT_EQ(parsed->target.names, c.names) << c.target;
            EXPECT_EQ(parsed->target.folder, c.folder) << c.target;
            EXPECT_EQ(parsed->target.query, c.query) << c.target;
        }
    }
}

TEST(ClassServerFields, ATokenIsFoundInAnyFieldAndAnyCase)
{
    struct Case {
        std::vector<std::string> fields;
        bool close;
    };
    // Tokens are split at commas, stripped of spaces and tabs, and compared whole: "closed" does
    // not match, and the empty tokens after "upgrade" match nothing.
    const Case cases[] = {
        {{}, false},
        {{"close"}, true},
        {{"Keep-Alive, CLOSE"}, true},
        {{"keep-alive", " close\t"}, true},
        {{"closed, keep-alive"}, false},
        {{"upgrade,,"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(has_token(c.fields, "close"), c.close) << ::testing::PrintToString(c.fields);
    }
}

TEST(ClassServerDates, TheThreeFormsReadAsTheSameSecond)
{
    const std::time_t second = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
    // The second form has a two-digit year, 94 for 1994; the third pads the day with a space and
    // names no zone, yet is still read as GMT.
    for (const char* text :
         {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"}) {
        EXPECT_EQ(parse_http_date(text), second) << text;
    }
    EXPECT_EQ(http_date(second), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_FALSE(parse_http_date("ieri"));
    // A date after now says nothing about the copy; a tag decides before a date.
    const Validators future{{}, {"Sun, 06 Nov 1994 08:49:37 GMT"}};
    EXPECT_TRUE(not_modified(future, "\"t\"", second, second));
    // The last argument is the present time. Here it is one second before the date, so the date is
    // ignored and the copy is not confirmed.
    EXPECT_FALSE(not_modified(future, "\"t\"", second, second - 1));
    // The date alone would give true, as in the first check; the tag that does not match overrules
    // it.
    EXPECT_FALSE(not_modified({{"\"x\""}, {"Sun, 06 Nov 1994 08:49:37 GMT"}}, "\"t\"", second, second));
}

TEST(ClassServerQrCode, TheTerminalDrawsTwoRowsOfModulesALine)
{
    const QrCode code = encode_qr("http://192.168.1.20:8000/");
    ASSERT_EQ(code.width, 25);  // version 2
    const std::string text = qr_as_text(code);
    const int side = code.width + 8;  // the quiet zone of four modules all round
    int lines = 0;
    // Counting bytes is enough, since no byte of a multi-byte UTF-8 character equals a newline.
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    // With 25 modules the side is 33, which makes 17 lines: sixteen of two rows each and a last
    // one for the odd row. The last line needs its newline too, or the count falls short.
    EXPECT_EQ(lines, (side + 1) / 2);
    // The first line is the quiet zone, light over light: full blocks only.
    std::string full_line;
    for (int i = 0; i < side; ++i) {
        full_line += "\u2588";
    }
    EXPECT_EQ(text.substr(0, text.find('\n')), full_line);
    // The finder pattern's dark top row shows as blank or half blocks.
    EXPECT_TRUE(code.at(0, 0) && code.at(6, 0) && !code.at(7, 0));
}

}  // namespace
}  // namespace pelixar
