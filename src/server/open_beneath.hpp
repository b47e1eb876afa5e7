// Opening a file of the site so that nothing outside the site's folder can be
// reached: the path is taken beneath the folder's descriptor, and no part of
// it may be a symbolic link (not even one that points inside), nor "..".
// Where the kernel offers openat2 it resolves the whole path at once with
// RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS; where it, or a seccomp filter,
// refuses the call (ENOSYS, EPERM), each part is opened in turn with
// O_NOFOLLOW beneath the one before.
#pragma once

#include <span>
#include <string>

namespace pelixar {

// The descriptor of folder/names[0]/names[1]/..., opened read-only,
// close-on-exec and without blocking on a FIFO (a folder opens too: fstat
// tells); -1 with errno set where it is not there or may not be reached
// (ELOOP for a link). An empty `names` opens the folder itself again.
int open_beneath(int folder_fd, std::span<const std::string> names);

// The part-by-part way alone, which open_beneath takes where openat2 is
// refused; tests call it to hold it to the same rules.
int open_beneath_part_by_part(int folder_fd, std::span<const std::string> names);

// A whole descriptor that closes itself.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

}  // namespace pelixar
