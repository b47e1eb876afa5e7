#include "support/screen_checks.hpp"

#include <filesystem>
#include <fstream>

#include "screen/cp437.hpp"
#include "screen/png_writer.hpp"

namespace pelixar::testing {

ScriptedRun run_keys(std::string_view keys)
{
    return run_script(keys_from_bytes(keys));
}

std::string text_at(const Surface& screen, int row, int first_column, int last_column)
{
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
        text.push_back(static_cast<char>(screen.char_at(row, column)));
    }
    return text;
}

std::string row_text(const Surface& screen, int row)
{
    std::string text = screen.text_row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string to_exercise(int choice, bool demo)
{
    return "\n" + std::to_string(choice) + "\n" + (demo ? "s" : "n") + "\n";
}

int count_colour(const Surface& screen, int x1, int y1, int x2, int y2, int colour)
{
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += screen.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

std::string save_picture(const Surface& screen, const std::string& name)
{
    const std::filesystem::path folder = PELIXAR_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / (name + ".png");
    std::ofstream out(path, std::ios::binary);
    const std::string png = surface_png(screen, 2);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    return path.string();
}

std::string cp437(std::string_view utf8)
{
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const DecodedChar c = decode_utf8(utf8.substr(at));
        bytes.push_back(static_cast<char>(unicode_to_cp437(c.code_point).value_or('?')));
        at += c.length;
    }
    return bytes;
}

}  // namespace pelixar::testing
