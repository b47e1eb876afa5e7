// pelixar-headless run as a program: what it says and leaves when its script
// cannot be read or is not one, and when its pictures cannot be written.
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status, or -1 when a signal ended it
    std::string out;
    std::string err;
};

// How the driver is started: its arguments, its standard input (a path, or
// closed), a file-size limit, whether it runs as an unprivileged user, and a
// program it runs under (strace, to make its system calls fail).
struct Start {
    std::vector<std::string> args;
    std::optional<std::string> input = "/dev/null";
    std::optional<rlim_t> file_size_limit;
    bool unprivileged = false;
    std::vector<std::string> wrapper;
};

constexpr uid_t nobody = 65534;
// The exit status of a child that could not become the driver.
constexpr int could_not_start = 126;

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of what a run printed, without their line ends.
std::vector<std::string> lines_of(const std::string& printed)
{
    std::istringstream stream(printed);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class HeadlessDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string base = (fs::temp_directory_path() / "pelixar-headless-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        root = base;
        folder = root / "folder";
        fs::create_directory(folder);
        // The driver, run as another user, may need to read the script and
        // enter the folder.
        fs::permissions(root, fs::perms::all);
    }
    void TearDown() override
    {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    // Runs the driver; `meanwhile` runs in the test while the driver does.
    Outcome run(const Start& start, const std::function<void()>& meanwhile = {}) const
    {
        // Standard error is a pipe, which no file-size limit stops; its one
        // line fits in the pipe's buffer, so it is read once the driver is done.
        const fs::path out = root / "stdout";
        std::array<int, 2> err{};
        if (pipe(err.data()) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        const pid_t child = fork();
        if (child == 0) {
            close(err[0]);
            become_driver(start, out, err[1]);
        }
        close(err[1]);
        if (meanwhile) {
            meanwhile();
        }
        int wait_status = 0;
        waitpid(child, &wait_status, 0);
        Outcome outcome;
        outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        outcome.out = read_all(out);
        fs::remove(out);
        std::array<char, 4096> buffer{};
        for (ssize_t got = 0; (got = read(err[0], buffer.data(), buffer.size())) > 0;) {
            outcome.err.append(buffer.data(), static_cast<std::size_t>(got));
        }
        close(err[0]);
        return outcome;
    }

    // The names in the folder the outputs go to.
    std::vector<std::string> left_in_folder() const { return names_in(folder); }

    static std::vector<std::string> names_in(const fs::path& path)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path folder;

private:
    [[noreturn]] static void become_driver(const Start& start, const fs::path& out, int err_fd)
    {
        const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out_fd < 0 || dup2(out_fd, STDOUT_FILENO) < 0 || dup2(err_fd, STDERR_FILENO) < 0) {
            _exit(could_not_start);
        }
        close(STDIN_FILENO);
        if (start.input && open(start.input->c_str(), O_RDONLY) != STDIN_FILENO) {
            _exit(could_not_start);
        }
        if (start.file_size_limit) {
            const rlimit limit{*start.file_size_limit, *start.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(could_not_start);
            }
        }
        if (start.unprivileged && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(could_not_start);
        }
        std::vector<char*> argv;
        for (const std::string& arg : start.wrapper) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(const_cast<char*>(PELIXAR_HEADLESS));
        for (const std::string& arg : start.args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv.front(), argv.data());
        _exit(could_not_start);
    }
};

// Whether err is the one line "pelixar-headless: NAME: REASON", the reason
// matching a shell pattern ("*" for any text, "?" for any character).
bool says(const std::string& err, const std::string& name, const std::string& reason)
{
    const std::string start = "pelixar-headless: " + name + ": ";
    return err.starts_with(start) && err.ends_with("\n") && err.find('\n') == err.size() - 1 &&
           fnmatch(reason.c_str(), err.substr(start.size(), err.size() - start.size() - 1).c_str(), 0) == 0;
}

// A script that cannot be read, or is not one, runs nothing: no picture is
// written, nothing is printed, and one line names the script and the reason.
TEST_F(HeadlessDriver, ABadScriptRunsNothingAndSaysWhyInOneLine)
{
    const fs::path script = root / "script";
    const std::string picture = (folder / "screen.png").string();
    const struct {
        const char* what;
        std::optional<std::string> keys_file;  // --keys, or standard input
        std::optional<std::string> input;      // standard input, or closed
        std::string script;                    // written to `script` when it is read
        std::string name;
        std::string reason;
    } cases[] = {
        {"a folder", folder.string(), "/dev/null", "", folder.string(),
         "è una cartella, non un file (Is a directory)"},
        {"a folder as standard input", std::nullopt, folder.string(), "", "ingresso standard",
         "è una cartella, non un file (Is a directory)"},
        {"standard input closed", std::nullopt, std::nullopt, "", "ingresso standard",
         "non è aperto (Bad file descriptor)"},
        {"a file that cannot be read", "/proc/self/mem", "/dev/null", "", "/proc/self/mem",
         "errore del disco (Input/output error)"},
        {"a missing file", (root / "missing").string(), "/dev/null", "", (root / "missing").string(),
         "la cartella o il file non c'è (No such file or directory)"},
        {"a lone continuation byte", script.string(), "/dev/null", "abc\x80z", script.string(),
         "il carattere 4 (byte 4, 0x80) non è UTF-8"},
        {"the byte 0xFF, after a two-byte character", std::nullopt, script.string(), "\xC3\xA8\xFFz",
         "ingresso standard", "il carattere 2 (byte 3, 0xFF) non è UTF-8"},
        {"an overlong form of '/'", script.string(), "/dev/null", "ab\xC0\xAF", script.string(),
         "il carattere 3 (byte 3, 0xC0) non è UTF-8"},
        {"a character cut short by the end", script.string(), "/dev/null", "\n1\n\xE2\x82", script.string(),
         "il carattere 4 (byte 4, 0xE2) non è UTF-8"},
        {"a character code page 437 lacks", script.string(), "/dev/null", "\n1\n\xE2\x82\xAC",
         script.string(), "il carattere 4 (U+20AC) non è nella code page 437"},
        // Characters a terminal would act on or hide are named by number, never printed.
        {"a C1 control", script.string(), "/dev/null", "\n\xC2\x9B[2J", script.string(),
         "il carattere 2 (U+009B) non è nella code page 437"},
        {"a mark that turns the text backwards", script.string(), "/dev/null", "\n1\xE2\x80\xAE\n",
         script.string(), "il carattere 3 (U+202E) non è nella code page 437"},
        {"a byte order mark", script.string(), "/dev/null", "\xEF\xBB\xBF\n", script.string(),
         "il carattere 1 (U+FEFF) non è nella code page 437"},
        {"an endless stream of random bytes", "/dev/urandom", "/dev/null", "", "/dev/urandom",
         "il carattere * (*) non è*"},
        {"an endless stream of valid keys", std::nullopt, "/dev/zero", "", "ingresso standard",
         "più lungo di 64 MiB, il massimo per uno script"},
    };
    for (const auto& c : cases) {
        write_all(script, c.script);
        Start start{{"--png", picture, "--text"}, c.input, std::nullopt, false, {}};
        if (c.keys_file) {
            start.args.insert(start.args.end(), {"--keys", *c.keys_file});
        }
        const Outcome outcome = run(start);
        EXPECT_EQ(outcome.status, 2) << c.what;
        EXPECT_TRUE(says(outcome.err, c.name, c.reason)) << c.what << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "") << c.what;
        EXPECT_TRUE(left_in_folder().empty()) << c.what;
    }
}

// A picture that cannot be written whole is not written at all: one line names
// the file and the reason, the exit status is 1 for a fault of the machine (a
// full disk, a file-size limit) and 2 for a path that cannot be written, and
// nothing is left behind, neither a cut file nor a temporary one.
TEST_F(HeadlessDriver, AnOutputThatCannotBeWrittenWholeLeavesNoFileAndSaysWhy)
{
    const std::string picture = (folder / "screen.png").string();
    const std::string raw = (folder / "screen.raw").string();
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::optional<rlim_t> file_size_limit;
        int status;
        std::string name;
        std::string reason;
    } cases[] = {
        {"a full disk, a picture",
         {"--png", "/dev/full"},
         std::nullopt,
         1,
         "/dev/full",
         "il disco è pieno (No space left on device)"},
        {"a full disk, the raw screen",
         {"--raw", "/dev/full"},
         std::nullopt,
         1,
         "/dev/full",
         "il disco è pieno (No space left on device)"},
        {"no file size allowed",
         {"--png", picture},
         0,
         1,
         picture,
         "il file passa il limite di grandezza (File too large)"},
        {"less than the picture allowed",
         {"--png", picture, "--scale", "16"},
         100,
         1,
         picture,
         "il file passa il limite di grandezza (File too large)"},
        {"less than the raw screen allowed",
         {"--raw", raw},
         63999,
         1,
         raw,
         "il file passa il limite di grandezza (File too large)"},
        {"a folder",
         {"--png", folder.string()},
         std::nullopt,
         2,
         folder.string(),
         "è una cartella, non un file (Is a directory)"},
        {"a missing folder",
         {"--raw", (folder / "missing" / "screen.raw").string()},
         std::nullopt,
         2,
         (folder / "missing" / "screen.raw").string(),
         "la cartella o il file non c'è (No such file or directory)"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run({c.args, "/dev/null", c.file_size_limit, false, {}});
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_TRUE(says(outcome.err, c.name, c.reason)) << c.what << ": " << outcome.err;
        EXPECT_TRUE(left_in_folder().empty()) << c.what;
    }
}

TEST_F(HeadlessDriver, AFailedWriteLeavesTheFileItWouldReplaceAsItWas)
{
    const fs::path picture = folder / "screen.png";
    write_all(picture, "the older picture");
    const Outcome outcome = run({{"--png", picture.string()}, "/dev/null", 1000, false, {}});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(says(outcome.err, picture.string(), "il file passa il limite di grandezza (File too large)"))
        << outcome.err;
    EXPECT_EQ(read_all(picture), "the older picture");
    EXPECT_EQ(left_in_folder(), std::vector<std::string>{"screen.png"});
}

TEST_F(HeadlessDriver, AReadOnlyFolderIsNotWrittenIn)
{
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string picture = (folder / "screen.png").string();
    // The superuser writes in any folder; the driver then runs as nobody.
    const Outcome outcome = run({{"--png", picture}, "/dev/null", std::nullopt, geteuid() == 0, {}});
    if (outcome.status == could_not_start) {
        GTEST_SKIP() << "running as root, and the driver could not be started as the user nobody, "
                        "for whom a read-only folder stops a write";
    }
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(says(outcome.err, picture, "manca il permesso (Permission denied)")) << outcome.err;
    EXPECT_TRUE(left_in_folder().empty());
}

// The outputs that work: a new file, a file replaced, and devices and pipes
// written in place, /dev/stdout among them.
TEST_F(HeadlessDriver, WritesNewFilesReplacesOldOnesAndWritesDevicesInPlace)
{
    const fs::path picture = folder / "screen.png";
    const fs::path raw = folder / "screen.raw";
    write_all(raw, std::string(70000, 'x'));
    const Outcome outcome =
        run({{"--png", picture.string(), "--raw", raw.string()}, "/dev/null", std::nullopt, false, {}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(read_all(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
    const std::string screen = read_all(raw);
    ASSERT_EQ(screen.size(), 64000U) << "the older, longer file is replaced whole";
    EXPECT_EQ(screen.find_first_not_of(std::string("\0\1\2\3", 4)), std::string::npos);
    std::vector<std::string> names = left_in_folder();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"screen.png", "screen.raw"}));

    const Outcome to_stdout =
        run({{"--raw", "/dev/stdout", "--png", "/dev/null"}, "/dev/null", std::nullopt, false, {}});
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
    EXPECT_EQ(to_stdout.out, screen) << "the same title screen, through standard output";
    EXPECT_TRUE(fs::is_character_file("/dev/null")) << "a device is written in place, never renamed over";
}

// A script may hold 64 MiB: one of exactly that size is taken whole (the keys
// after the "-" that ends the program are never needed), and one byte more is
// refused before anything runs.
TEST_F(HeadlessDriver, AScriptOfExactly64MiBIsTakenAndOneByteMoreIsNot)
{
    constexpr std::size_t limit = std::size_t{64} << 20U;
    const fs::path script = root / "script";
    const struct {
        std::size_t size;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {limit, 0, "status=ended\n", ""},
        {limit + 1, 2, "",
         "pelixar-headless: " + script.string() + ": più lungo di 64 MiB, il massimo per uno script\n"},
    };
    for (const auto& c : cases) {
        std::string keys = "\n-\n";
        keys.resize(c.size, 'a');
        write_all(script, keys);
        ASSERT_EQ(fs::file_size(script), c.size);
        const Outcome outcome =
            run({{"--keys", script.string(), "--state"}, "/dev/null", std::nullopt, false, {}});
        EXPECT_EQ(outcome.status, c.status) << c.size;
        EXPECT_EQ(outcome.out.substr(0, c.out.size()), c.out) << c.size;
        EXPECT_EQ(outcome.err, c.err) << c.size;
    }
}

// Whether strace can run a program here, to inject faults into its calls.
bool strace_runs()
{
    return std::system("strace -qq -o /dev/null -e trace=none true >/dev/null 2>&1") == 0;
}

// The driver under strace with these options. A sanitized build's leak
// check cannot run under ptrace, so it is off there (the other tests keep it).
std::vector<std::string> under_strace(std::initializer_list<std::string> options)
{
    std::vector<std::string> command{"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq"};
    command.insert(command.end(), options);
    command.emplace_back("--");
    return command;
}

// The driver under strace with every fsync failing as a broken disk does,
// after `delay` microseconds.
std::vector<std::string> fsync_fails(int delay = 0)
{
    std::string inject = "inject=fsync:error=EIO";
    if (delay > 0) {
        inject += ":delay_enter=" + std::to_string(delay);
    }
    return under_strace({"-o", "/dev/null", "-e", "trace=fsync", "-e", inject});
}

bool is_png(const std::string& bytes)
{
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

// Outputs that try the writer: symbolic links to new and older files, a limit
// of 8 KiB (ulimit -f 8) on a file reached through a link, a file whose mode
// is kept, a disk whose sync fails. Each is written whole or left as it was,
// links stay links, and no temporary file is left in any folder.
TEST_F(HeadlessDriver, HostileOutputsAreWrittenWholeOrLeftAsTheyWere)
{
    const fs::path other = root / "other";
    const fs::path link = folder / "screen.png";
    const fs::path target = other / "target.png";
    const std::string older = "the older picture";
    const bool fault_injection = strace_runs();
    const auto link_to_older = [&] {
        write_all(target, older);
        fs::create_symlink(target, link);
    };
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> args;  // after the output's option
        std::optional<rlim_t> file_size_limit;
        bool fsync_fails;
        int status;
        std::string reason;                  // empty when the write works
        std::vector<std::string> in_folder;  // what folder holds after
        std::vector<std::string> in_other;   // what other holds after
        std::optional<fs::perms> mode;       // of the file written, or left
    } cases[] = {
        {"a link to a file not there yet",
         [&] { fs::create_symlink("../other/target.png", link); },
         {"--png", link.string()},
         std::nullopt,
         false,
         0,
         "",
         {"screen.png"},
         {"target.png"},
         std::nullopt},
        {"a link to an older file, replaced and keeping its mode",
         [&] {
             write_all(target, older);
             fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             fs::create_symlink(target, link);
         },
         {"--png", link.string()},
         std::nullopt,
         false,
         0,
         "",
         {"screen.png"},
         {"target.png"},
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"a chain of two links",
         [&] {
             write_all(target, older);
             fs::create_symlink(target, other / "second.png");
             fs::create_symlink(other / "second.png", link);
         },
         {"--png", link.string()},
         std::nullopt,
         false,
         0,
         "",
         {"screen.png"},
         {"second.png", "target.png"},
         std::nullopt},
        {"a link under a limit of 8 KiB, the raw screen being 64,000 bytes",
         link_to_older,
         {"--raw", link.string()},
         8 * 1024,
         false,
         1,
         "il file passa il limite di grandezza (File too large)",
         {"screen.png"},
         {"target.png"},
         std::nullopt},
        {"a loop of links",
         [&] {
             fs::create_symlink(other / "loop.png", link);
             fs::create_symlink(link, other / "loop.png");
         },
         {"--png", link.string()},
         std::nullopt,
         false,
         2,
         "troppi collegamenti simbolici uno dopo l'altro (Too many levels of symbolic links)",
         {"screen.png"},
         {"loop.png"},
         std::nullopt},
        {"a file of mode 0600, replaced",
         [&] {
             write_all(folder / "screen.png", older);
             fs::permissions(folder / "screen.png", fs::perms::owner_read | fs::perms::owner_write);
         },
         {"--png", (folder / "screen.png").string()},
         std::nullopt,
         false,
         0,
         "",
         {"screen.png"},
         {},
         fs::perms::owner_read | fs::perms::owner_write},
        {"a failing sync, a new file",
         [] {},
         {"--png", (folder / "screen.png").string()},
         std::nullopt,
         true,
         1,
         "errore del disco (Input/output error)",
         {},
         {},
         std::nullopt},
        {"a failing sync, through a link to an older file",
         link_to_older,
         {"--png", link.string()},
         std::nullopt,
         true,
         1,
         "errore del disco (Input/output error)",
         {"screen.png"},
         {"target.png"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.fsync_fails && !fault_injection) {
            ADD_FAILURE()
                << c.what
                << ": strace (a test package) cannot run the driver here, so no fault can be injected";
            continue;
        }
        fs::remove_all(folder);
        fs::remove_all(other);
        fs::create_directory(folder);
        fs::create_directory(other);
        c.prepare();
        Start start{c.args, "/dev/null", c.file_size_limit, false, {}};
        if (c.fsync_fails) {
            start.wrapper = fsync_fails();
        }
        const Outcome outcome = run(start);
        EXPECT_EQ(outcome.status, c.status) << c.what << ": " << outcome.err;
        if (c.reason.empty()) {
            EXPECT_EQ(outcome.err, "") << c.what;
        } else {
            EXPECT_TRUE(says(outcome.err, c.args.at(1), c.reason)) << c.what << ": " << outcome.err;
        }
        EXPECT_EQ(names_in(folder), c.in_folder) << c.what;
        EXPECT_EQ(names_in(other), c.in_other) << c.what;
        if (fs::is_symlink(link)) {
            EXPECT_TRUE(fs::is_symlink(link)) << c.what << ": the link stays a link";
        }
        const fs::path written = c.in_other.empty() ? folder / "screen.png" : target;
        if (c.status == 0) {
            EXPECT_TRUE(is_png(read_all(written))) << c.what;
        } else if (fs::exists(written)) {
            EXPECT_TRUE(read_all(written) == older) << c.what << ": the older file stays as it was";
        }
        if (c.mode) {
            EXPECT_EQ(fs::status(written).permissions(), *c.mode) << c.what;
        }
    }
}

// The folder renamed while the driver's sync waits, and then the sync failing:
// the temporary file is removed from the folder under its new name too.
TEST_F(HeadlessDriver, AFolderRenamedDuringAFailedWriteKeepsNoTemporaryFile)
{
    ASSERT_TRUE(strace_runs())
        << "strace (a test package) cannot run the driver here, so no fault can be injected";
    const fs::path renamed = root / "renamed";
    const Outcome outcome = run({{"--png", (folder / "screen.png").string()},
                                 "/dev/null",
                                 std::nullopt,
                                 false,
                                 fsync_fails(1'500'000)},
                                [&] {
                                    // The temporary file shows once the picture is being written.
                                    for (int i = 0; i < 500 && fs::is_empty(folder); ++i) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                    }
                                    ASSERT_FALSE(fs::is_empty(folder)) << "no temporary file was made";
                                    fs::rename(folder, renamed);
                                });
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_TRUE(says(outcome.err, (folder / "screen.png").string(), "errore del disco (Input/output error)"))
        << outcome.err;
    EXPECT_EQ(names_in(renamed), std::vector<std::string>{});
    fs::create_directory(folder);
}

// The order of the calls that make a file last: the file synced, renamed in
// its folder, and the folder synced after the rename, so that the new name is
// on the disk too. strace records the calls.
TEST_F(HeadlessDriver, TheFileIsSyncedThenRenamedThenItsFolderIsSynced)
{
    ASSERT_TRUE(strace_runs())
        << "strace (a test package) cannot run the driver here, so its calls cannot be seen";
    const fs::path calls = root / "calls";
    const Outcome outcome =
        run({{"--png", (folder / "screen.png").string()},
             "/dev/null",
             std::nullopt,
             false,
             under_strace({"-o", calls.string(), "-e", "trace=fsync,fdatasync,rename,renameat,renameat2"})});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> made;
    for (std::string line : lines_of(read_all(calls))) {
        line.erase(0, line.find_first_not_of("0123456789 "));
        made.push_back(line.substr(0, line.find(')') + 1));
    }
    ASSERT_EQ(made.size(), 3U) << read_all(calls);
    EXPECT_TRUE(made.at(0).starts_with("fsync(")) << made.at(0);
    // renameat(FOLDER, ".screen.png.XXXXXX", FOLDER, "screen.png")
    const std::string& rename = made.at(1);
    ASSERT_TRUE(rename.starts_with("renameat(")) << rename;
    const std::string folder_fd = rename.substr(9, rename.find(',') - 9);
    EXPECT_TRUE(rename.ends_with(", " + folder_fd + ", \"screen.png\")")) << rename;
    EXPECT_EQ(made.at(2), "fsync(" + folder_fd + ")") << "the folder, after the rename";
    EXPECT_EQ(left_in_folder(), std::vector<std::string>{"screen.png"});
}

// --text prints the 25 rows of 40 characters first, then --state its lines,
// whatever the order of the options.
TEST_F(HeadlessDriver, PrintsTheTextRowsBeforeTheStateLines)
{
    const fs::path script = root / "script";
    write_all(script, "\n");
    for (const auto& args :
         {std::vector<std::string>{"--text", "--state"}, std::vector<std::string>{"--state", "--text"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--keys", script.string()});
        const Outcome outcome = run({all, "/dev/null", std::nullopt, false, {}});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::vector<std::string> printed = lines_of(outcome.out);
        ASSERT_GT(printed.size(), 27U);
        for (std::size_t row = 0; row < 25; ++row) {
            const auto characters = std::count_if(printed[row].begin(), printed[row].end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
            });
            EXPECT_EQ(characters, 40) << "row " << row + 1;
        }
        EXPECT_EQ(printed[15], "    fai la tua scelta                   ") << "the menu's row 16";
        EXPECT_EQ(printed[25], "status=waiting");
        EXPECT_EQ(printed[26], "cursor=16,23");
        EXPECT_EQ(printed[27].substr(0, 7), "answer=");
    }
}

// --voce prints what the voice reads aloud at each line the program waits
// for, one "voce: " line each, after the text rows and before the state.
TEST_F(HeadlessDriver, PrintsTheUtterancesBetweenTheTextRowsAndTheState)
{
    const fs::path script = root / "script";
    write_all(script, "\n4\nn\n");
    const Outcome outcome = run(
        {{"--state", "--voce", "--text", "--keys", script.string()}, "/dev/null", std::nullopt, false, {}});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> printed = lines_of(outcome.out);
    ASSERT_GT(printed.size(), 30U);
    const std::vector<std::string> said(printed.begin() + 25, printed.begin() + 29);
    EXPECT_EQ(
        said,
        (std::vector<std::string>{
            "voce: progetto lumia, didattica della matematica, autore, gruppo pelixar, premi invio",
            "voce: nomi delle figure del pelixar, 1, aree delle figure, 2, basi e altezze delle "
            "figure, 3, frazioni, 4, angoli, 5, nomi di tutte le figure, 6, fai la tua scelta: scrivi il "
            "numero dell'esercizio e premi invio",
            "voce: demo, vuoi vedere la dimostrazione? scrivi esse per sì o enne per no, poi premi invio",
            "voce: un quarto, numeratore della frazione, numero? il pezzo a sinistra",
        }));
    EXPECT_EQ(printed[29], "status=waiting");
    const Outcome quiet = run({{"--text", "--keys", script.string()}, "/dev/null", std::nullopt, false, {}});
    EXPECT_EQ(quiet.out.find("voce: "), std::string::npos) << "without --voce nothing is said";
}

}  // namespace
