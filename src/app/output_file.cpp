#include "app/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

std::error_code replace(const std::string& path, std::string_view bytes, const struct stat* replaced)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return last_error();
    }
    std::error_code failure = write_and_sync(fd, bytes, mode_for(replaced));
    const std::error_code closed = close_checked(fd);
    if (!failure) {
        failure = closed;
    }
    if (!failure && rename(temporary.c_str(), path.c_str()) != 0) {
        failure = last_error();
    }
    if (failure) {
        unlink(temporary.c_str());
    }
    return failure;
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
    struct stat target {};
    if (lstat(path.c_str(), &target) != 0) {
        return errno == ENOENT ? replace(path, bytes, nullptr) : last_error();
    }
    return S_ISREG(target.st_mode) ? replace(path, bytes, &target) : write_in_place(path, bytes);
}

bool is_machine_fault(std::error_code error)
{
    const int value = error.value();
    return value == ENOSPC || value == EDQUOT || value == EFBIG || value == EIO || value == ENOMEM;
}

}  // namespace pelixar
