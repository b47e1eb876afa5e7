// pelixar-page-rules TEMPLATE OUT: writes the page's voice script TEMPLATE
// (web/voice.js) to OUT with the voice's settings (voice/voice_settings.hpp)
// in place of its placeholder, as a JSON object:
//   {"speed": {"pattern": RE, "slowest": N, "fastest": N, "usual": N},
//    "switchedOnWords": TEXT}
// The page's build runs it, so that the page applies the tutor's own rules
// and no script of the page writes them again. Exit status 1 when a file
// cannot be read or written, or the template has no placeholder.

#include <array>
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "app/output_file.hpp"
#include "view/json_text.hpp"
#include "voice/voice_settings.hpp"

namespace {

constexpr std::string_view placeholder = "/* @PELIXAR_VOICE_RULES@ */ null";

// The shortest text that reads back as the same number.
std::string number_text(double number)
{
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), number);
    return {text.data(), written.ptr};
}

std::string voice_rules_json()
{
    std::string out = R"({"speed":{"pattern":)";
    pelixar::append_json_string(out, pelixar::speed_pattern);
    out += R"(,"slowest":)" + number_text(pelixar::speed_range.slowest);
    out += R"(,"fastest":)" + number_text(pelixar::speed_range.fastest);
    out += R"(,"usual":)" + number_text(pelixar::usual_speed);
    out += R"(},"switchedOnWords":)";
    pelixar::append_json_string(out, pelixar::switched_on_words);
    out += '}';
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "uso: pelixar-page-rules MODELLO USCITA\n";
        return 2;
    }
    std::optional<std::string> script = pelixar::read_whole_file(argv[1]);
    const std::size_t at = script ? script->find(placeholder) : std::string::npos;
    if (at == std::string::npos) {
        std::cerr << "pelixar-page-rules: " << argv[1] << ": manca " << placeholder << "\n";
        return 1;
    }
    script->replace(at, placeholder.size(), voice_rules_json());
    if (const std::error_code error = pelixar::write_whole_file(argv[2], *script)) {
        std::cerr << "pelixar-page-rules: " << argv[2] << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
