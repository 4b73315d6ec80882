/*
 * Walks the system's list of interface addresses and stops at the first one that fits, giving it
 * in dotted text.
 */
#include "tests/support/NetworkAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace testsupport {

std::string NetworkAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return {};
    }
    std::string found;
    for (const ifaddrs* entry = interfaces; entry != nullptr && found.empty();
         entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
            found = text;
        }
    }
    // The list is the caller's to free; found holds its own copy of the text.
    freeifaddrs(interfaces);
    return found;
}

}  // namespace testsupport
