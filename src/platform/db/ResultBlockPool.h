#pragma once
// Blocks of the largest size a result takes: mapped with their pages in place, and when freed
// kept for the next result instead of going back to the system, which would fault them in
// again page by page at the next open. At most KeptBlocks are kept; the rest are unmapped.
// Safe from any thread.
#include <cstddef>

class ResultBlockPool final {
public:
    static constexpr std::size_t BlockSize = std::size_t(1) << 20;
    static constexpr std::size_t KeptBlocks = 64;

    // A block of BlockSize bytes, their content undefined. Raises std::bad_alloc.
    static char* Take();
    // Takes back a block that Take gave.
    static void Give(char* block);
    // Blocks kept now, and blocks given out and not yet taken back.
    static std::size_t Kept();
    static std::size_t InUse();
    // Unmaps the blocks kept (to measure what a result holds from a clean start).
    static void Release();
};
