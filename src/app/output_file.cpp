#include "app/output_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace pelixar {

namespace {

std::error_code last_error()
{
    return {errno, std::generic_category()};
}

std::error_code close_checked(int fd)
{
    // After an interrupted close the descriptor is gone on Linux: it is not closed again.
    return close(fd) == 0 || errno == EINTR ? std::error_code{} : last_error();
}

// A descriptor closed when it goes out of scope, for the folder.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

std::error_code write_in_place(const std::string& path, std::string_view bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return last_error();
    }
    const std::error_code written = write_all(fd, bytes);
    const std::error_code closed = close_checked(fd);
    return written ? written : closed;
}

// The new file takes the mode of the one it replaces, or the one a newly made
// file gets.
mode_t mode_for(const struct stat* replaced)
{
    if (replaced != nullptr) {
        return replaced->st_mode & 07777U;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666U & ~mask;
}

std::error_code write_and_sync(int fd, std::string_view bytes, mode_t mode)
{
    if (fchmod(fd, mode) != 0) {
        return last_error();
    }
    if (std::error_code written = write_all(fd, bytes)) {
        return written;
    }
    return fsync(fd) == 0 ? std::error_code{} : last_error();
}

struct Place {
    std::string folder;  // ends in '/', or "." for the current folder
    std::string name;
};

Place place_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Where /dev/stdout and /dev/fd/N lead: a link there names a descriptor the
// program has open, which is written to, never replaced.
bool names_a_descriptor(std::string_view path)
{
    return path.starts_with("/proc/");
}

// The file a chain of symbolic links ends at: each link's text read relative
// to the folder the link is in. The end may not exist yet.
std::optional<std::string> resolved(std::string path, std::error_code& error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat target {};
        if (names_a_descriptor(path) || lstat(path.c_str(), &target) != 0 || !S_ISLNK(target.st_mode)) {
            return path;
        }
        std::array<char, PATH_MAX> text{};
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length < 0) {
            error = last_error();
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) == text.size()) {
            error = std::make_error_code(std::errc::filename_too_long);
            return std::nullopt;
        }
        const std::string link(text.data(), static_cast<std::size_t>(length));
        const Place place = place_of(path);
        path = link.starts_with('/') || place.folder == "." ? link : place.folder + link;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

// A temporary file beside `name` in the folder, made only for this write:
// ".NAME.XXXXXX" with six random letters.
int make_temporary(int folder, const std::string& name, std::string& temporary)
{
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::array<unsigned char, 6> random{};
        if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
            return -1;
        }
        temporary = "." + name + ".";
        for (const unsigned char byte : random) {
            temporary += letters[byte % letters.size()];
        }
        const int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes a temporary file in the target's folder and renames it over the
// target, all through a descriptor of the folder: when the folder is renamed
// or moved meanwhile, the rename and the removal of the temporary file still
// happen in it. The folder is synced after the rename, so that the new name
// lasts too.
std::error_code replace(const std::string& path, std::string_view bytes, const struct stat* replaced)
{
    const Place place = place_of(path);
    const Descriptor folder(open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return last_error();
    }
    std::string temporary;
    const int fd = make_temporary(folder.get(), place.name, temporary);
    if (fd < 0) {
        return last_error();
    }
    std::error_code failure = write_and_sync(fd, bytes, mode_for(replaced));
    const std::error_code closed = close_checked(fd);
    if (!failure) {
        failure = closed;
    }
    if (!failure && renameat(folder.get(), temporary.c_str(), folder.get(), place.name.c_str()) != 0) {
        failure = last_error();
    }
    if (failure) {
        unlinkat(folder.get(), temporary.c_str(), 0);
        return failure;
    }
    // A file system whose folders cannot be synced says EINVAL; the rename stands.
    return fsync(folder.get()) == 0 || errno == EINVAL ? std::error_code{} : last_error();
}

}  // namespace

std::error_code write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return last_error();
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return {};
}

std::error_code write_whole_file(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    const std::optional<std::string> target = resolved(path, error);
    if (!target) {
        return error;
    }
    if (names_a_descriptor(*target)) {
        return write_in_place(*target, bytes);
    }
    struct stat status {};
    if (lstat(target->c_str(), &status) != 0) {
        return errno == ENOENT ? replace(*target, bytes, nullptr) : last_error();
    }
    return S_ISREG(status.st_mode) ? replace(*target, bytes, &status) : write_in_place(*target, bytes);
}

std::optional<std::string> read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string reason_in_italian(std::error_code error)
{
    struct Words {
        int value;
        const char* italian;
    };
    static constexpr std::array<Words, 13> common = {{
        {ENOENT, "la cartella o il file non c'è"},
        {EACCES, "manca il permesso"},
        {EPERM, "manca il permesso"},
        {ENOSPC, "il disco è pieno"},
        {EDQUOT, "lo spazio concesso su questo disco è finito"},
        {EROFS, "il disco si può solo leggere (una chiavetta protetta?)"},
        {EISDIR, "è una cartella, non un file"},
        {ENOTDIR, "una parte del percorso non è una cartella"},
        {EFBIG, "il file passa il limite di grandezza"},
        {EIO, "errore del disco"},
        {EBADF, "non è aperto"},
        {ENOMEM, "la memoria è finita"},
        {ELOOP, "troppi collegamenti simbolici uno dopo l'altro"},
    }};
    std::string italian = "errore del sistema";
    for (const Words& words : common) {
        if (error.value() == words.value) {
            italian = words.italian;
        }
    }
    return italian + " (" + error.message() + ")";
}

bool is_machine_fault(std::error_code error)
{
    const int value = error.value();
    return value == ENOSPC || value == EDQUOT || value == EFBIG || value == EIO || value == ENOMEM;
}

}  // namespace pelixar
