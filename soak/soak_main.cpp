// pelixar-soak: drives the whole program with a seeded pupil and checks it
// before every key.
//
//   pelixar-soak [--keys N] [--seed S] [--seeds FILE]
//
// --seeds runs each "SEED KEYS" line of FILE (text after "#" is a note) before
// the soak of --keys keys from --seed. Exit 1 on the first fault.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "soak/soak_run.hpp"

namespace {

struct SoakOrder {
    std::uint64_t seed = 0;
    long keys = 0;
};

std::optional<std::vector<SoakOrder>> read_seeds(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    std::vector<SoakOrder> orders;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        SoakOrder order;
        if (fields >> order.seed >> order.keys) {
            orders.push_back(order);
        }
    }
    return orders;
}

bool run(const SoakOrder& order)
{
    const pelixar::soak::SoakReport report = pelixar::soak::soak(order.seed, order.keys);
    std::cout << pelixar::soak::describe(report) << std::flush;
    return !report.fault;
}

}  // namespace

int main(int argc, char** argv)
{
    SoakOrder main_order{1, 100000};
    std::vector<SoakOrder> orders;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        try {
            if (arg == "--keys" && has_value) {
                main_order.keys = std::stol(argv[++i]);
            } else if (arg == "--seed" && has_value) {
                main_order.seed = std::stoull(argv[++i]);
            } else if (arg == "--seeds" && has_value) {
                const auto listed = read_seeds(argv[++i]);
                if (!listed) {
                    std::cerr << "pelixar-soak: cannot read " << argv[i] << "\n";
                    return 2;
                }
                orders.insert(orders.end(), listed->begin(), listed->end());
            } else {
                std::cerr << "usage: pelixar-soak [--keys N] [--seed S] [--seeds FILE]\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "pelixar-soak: '" << argv[i] << "' is not a number\n";
            return 2;
        }
    }
    orders.push_back(main_order);
    for (const SoakOrder& order : orders) {
        if (!run(order)) {
            return 1;
        }
    }
    return 0;
}
