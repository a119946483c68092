#include "db/DbInterrupt.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A signal handler can reach nothing but data of this kind.
std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct WakePipe {
    int ends[2] = {-1, -1};
    WakePipe() {
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            ends[0] = ends[1] = -1;
    }
};

// Made when the library loads, before any handler can write to it.
const WakePipe wake;

}  // namespace

void DbInterrupt::Request() {
    requests.fetch_add(1, std::memory_order_relaxed);
    const char byte = 1;
    if (wake.ends[1] >= 0) {
        const ssize_t written = write(wake.ends[1], &byte, 1);
        static_cast<void>(written);
    }
}

int DbInterrupt::Requests() { return requests.load(std::memory_order_relaxed); }

int DbInterrupt::WakeDescriptor() { return wake.ends[0]; }

void DbInterrupt::Drain() {
    char bytes[64];
    while (wake.ends[0] >= 0 && read(wake.ends[0], bytes, sizeof bytes) > 0) {
    }
}
