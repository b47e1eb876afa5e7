// Recorded runs: key scripts through every exercise (answered right, wrong,
// in demo mode, with "*" and "-" at many points, and random pupils), each run
// whole, with a fingerprint of what the pupil sees at every eighth key the
// program asks for and of the screen, cursor and lesson state where it stops.
// The fingerprints were taken from the program as it is; a change of a single
// pixel, text, cursor or score anywhere on these runs changes one of them.
// This guards reworks of the code that must change nothing; it proves nothing
// by itself, which the rules checked in the other tests do.
//
// After a change that is meant to change what is shown, write the fingerprints
// anew with PELIXAR_RECORD_RUNS=1 and say why in the commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "program/scripted_run.hpp"

namespace pelixar {
namespace {

const std::filesystem::path runs_folder = PELIXAR_RECORDED_RUNS_DIR;
const std::filesystem::path fingerprints_file = runs_folder / "fingerprints.txt";

// FNV-1a over 64-bit words (the tail byte by byte): fast enough to take the
// whole surface at every eighth key, and the same on every machine.
class Fingerprint {
public:
    void add(std::string_view bytes)
    {
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, 8);
            mix(word);
        }
        for (; i < bytes.size(); ++i) {
            mix(static_cast<unsigned char>(bytes[i]));
        }
        mix(bytes.size());
    }
    void add(const Surface& screen)
    {
        const auto& pixels = screen.pixels();
        add(std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
        const TextCursor cursor = screen.cursor();
        mix(static_cast<std::uint64_t>(cursor.row) << 32U | static_cast<std::uint32_t>(cursor.column));
    }
    [[nodiscard]] std::string hex() const
    {
        std::ostringstream out;
        out << std::hex << value_;
        return out.str();
    }

private:
    void mix(std::uint64_t word)
    {
        value_ ^= word;
        value_ *= 0x100000001b3U;
    }
    std::uint64_t value_ = 0xcbf29ce484222325U;
};

std::string fingerprint_of_run(const std::filesystem::path& script_file)
{
    std::ifstream in(script_file, std::ios::binary);
    const std::string script(std::istreambuf_iterator<char>(in), {});
    ParsedScript parsed = keys_from_script(script);
    EXPECT_FALSE(parsed.error) << script_file;
    Fingerprint print;
    std::size_t asked = 0;
    const ScriptedRun run = run_script(std::move(parsed.keys), [&](const Surface& screen) {
        if (asked++ % 8 == 0) {
            print.add(screen);
        }
    });
    print.add(run.lesson->screen);
    print.add(describe_text(run.lesson->screen));
    print.add(describe_state(run.lesson->state));
    print.add(run.status == RunStatus::ended ? "ended" : "waiting");
    return print.hex();
}

std::map<std::string, std::string> read_fingerprints()
{
    std::map<std::string, std::string> prints;
    std::ifstream in(fingerprints_file);
    std::string name;
    std::string print;
    while (in >> name >> print) {
        prints[name] = print;
    }
    return prints;
}

TEST(RecordedRuns, EveryRunShowsWhatItShowedWhenRecorded)
{
    std::map<std::string, std::string> taken;
    for (const auto& entry : std::filesystem::directory_iterator(runs_folder)) {
        if (entry.path().extension() == ".keys") {
            taken[entry.path().stem().string()] = fingerprint_of_run(entry.path());
        }
    }
    ASSERT_FALSE(taken.empty());
    if (std::getenv("PELIXAR_RECORD_RUNS") != nullptr) {
        std::ofstream out(fingerprints_file);
        for (const auto& [name, print] : taken) {
            out << name << ' ' << print << '\n';
        }
        GTEST_SKIP() << "fingerprints written to " << fingerprints_file;
    }
    const std::map<std::string, std::string> recorded = read_fingerprints();
    EXPECT_EQ(recorded.size(), taken.size())
        << "a script has no recorded fingerprint, or one has lost its script";
    for (const auto& [name, print] : taken) {
        const auto found = recorded.find(name);
        ASSERT_NE(found, recorded.end()) << name << ".keys has no recorded fingerprint";
        EXPECT_EQ(found->second, print) << "the run of " << name << ".keys no longer shows what it showed";
    }
}

}  // namespace
}  // namespace pelixar
