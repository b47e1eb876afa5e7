/*
 * Walks the system's list of interface addresses and returns the IPv4 ones as text, leaving out
 * interfaces that are down, loopback or virtual by name. Where the list can't be read the result
 * is empty, just as when no address qualifies.
 */
#include "server/network_addresses.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <array>

namespace pelixar {

bool is_virtual_interface(std::string_view name)
{
    // Matched as prefixes, so "docker" covers "docker0"; the hyphen in "br-" lets a bridge named
    // "br0" through. "lo" is compared whole.
    static constexpr std::string_view virtual_prefixes[] = {
        "docker", "virbr", "veth",    "br-",    "lxcbr",     "lxdbr", "vboxnet",
        "vmnet",  "cni",   "flannel", "podman", "cali",      "weave", "kube",
        "tun",    "tap",   "wg",      "zt",     "tailscale", "vnet",  "incusbr",
    };
    return name == "lo" || std::any_of(std::begin(virtual_prefixes), std::end(virtual_prefixes),
                                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

std::vector<std::string> lan_addresses()
{
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return addresses;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An entry may have no address, so the pointer is tested before its family. The family
        // test is also what makes the cast to sockaddr_in below valid.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0 ||
            entry->ifa_name == nullptr || is_virtual_interface(entry->ifa_name)) {
            continue;
        }
        std::array<char, INET_ADDRSTRLEN> text{};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // An address found on two interfaces is listed once, at its first place.
        if (::inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) != nullptr &&
            std::find(addresses.begin(), addresses.end(), text.data()) == addresses.end()) {
            addresses.emplace_back(text.data());
        }
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace pelixar
