/*
 * Fills a buffer from getrandom, calling it until no byte is left.
 */
#include "boxstore/secure_random.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace kopa {

void secureRandom(std::uint8_t* out, std::size_t n)
{
    while (n > 0) {
        const ssize_t r = ::getrandom(out, n, 0);
        if (r < 0) {
            // Interrupted by a signal before any byte came: ask again.
            if (errno == EINTR)
                continue;
            throw std::runtime_error("The secure random source failed.");
        }
        // A call may deliver fewer bytes than asked for.
        out += r;
        n -= static_cast<std::size_t>(r);
    }
}

} // namespace kopa
