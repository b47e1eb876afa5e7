/*
 * Opens a path one checked name at a time or, where the kernel allows, in a single openat2 call.
 * Both ways refuse the same names first, and both hand the caller a descriptor to close.
 * Descriptor owns the intermediate folders.
 */
#include "server/open_beneath.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pelixar {

namespace {

constexpr int open_flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

bool is_plain_name(const std::string& name)
{
    // A slash would smuggle in several parts, and O_NOFOLLOW guards only the last.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// Each name opened beneath the one before, never following a link.
int open_beneath_part_by_part(int folder_fd, std::span<const std::string> names)
{
    // Opening "." gives a descriptor of our own, so folder_fd stays open for the caller.
    Descriptor current(::openat(folder_fd, ".", open_flags | O_DIRECTORY));
    for (std::size_t i = 0; current && i < names.size(); ++i) {
        const std::string& name = names[i];
        if (!is_plain_name(name)) {
            errno = ENOENT;
            return -1;
        }
        const bool last = i + 1 == names.size();
        // openat runs before the assignment closes the parent. A failure leaves -1, which ends the
        // loop and is returned.
        current = Descriptor(
            ::openat(current.get(), name.c_str(), open_flags | O_NOFOLLOW | (last ? 0 : O_DIRECTORY)));
    }
    return current.release();
}

int open_beneath(int folder_fd, std::span<const std::string> names)
{
    std::string path = ".";
    for (const std::string& name : names) {
        if (!is_plain_name(name)) {
            errno = ENOENT;
            return -1;
        }
        path += '/';
        path += name;
    }
    open_how how{};
    how.flags = static_cast<__u64>(open_flags | O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder_fd, path.c_str(), &how, sizeof how);
    if (fd >= 0) {
        return static_cast<int>(fd);
    }
    // Other errors, such as ELOOP, are final answers.
    if (errno == ENOSYS || errno == EPERM) {
        return open_beneath_part_by_part(folder_fd, names);
    }
    return -1;
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // Moving onto itself would otherwise close the descriptor and keep its number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int Descriptor::release()
{
    return std::exchange(fd_, -1);
}

}  // namespace pelixar
