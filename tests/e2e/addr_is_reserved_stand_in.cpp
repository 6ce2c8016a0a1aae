// The tests' stand-in for miniupnpc's addr_is_reserved, preloaded into a host
// whose router has a link-local outer address: it takes every address but
// none at all for a public one, as a router on the internet would give.
#include <cstring>

extern "C" __attribute__((visibility("default"))) int addr_is_reserved(const char* address)
{
    return address == nullptr || *address == '\0' || std::strcmp(address, "0.0.0.0") == 0;
}
