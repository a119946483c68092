#include "db/ResultBlockPool.h"

#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace {

// Mapped with its pages in place: one call instead of a fault for every page at first use.
char* MapBlock() {
    void* block = mmap(nullptr, ResultBlockPool::BlockSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<char*>(block);
}

void UnmapBlock(char* block) { munmap(block, ResultBlockPool::BlockSize); }

struct Pool {
    std::mutex mutex;
    std::vector<char*> blocks;
    std::size_t inUse = 0;
};

// Never destroyed: a result that outlives the statics (one a library keeps until it is
// unloaded) still gives its blocks back. The system takes the blocks at exit.
Pool& ThePool() {
    static Pool* const pool = new Pool;
    return *pool;
}

}  // namespace

char* ResultBlockPool::Take() {
    Pool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        ++pool.inUse;
        if (!pool.blocks.empty()) {
            char* block = pool.blocks.back();
            pool.blocks.pop_back();
            return block;
        }
    }
    try {
        return MapBlock();
    } catch (...) {
        const std::lock_guard lock(pool.mutex);
        --pool.inUse;
        throw;
    }
}

void ResultBlockPool::Give(char* block) {
    Pool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        --pool.inUse;
        if (pool.blocks.size() < KeptBlocks) {
            pool.blocks.reserve(KeptBlocks);
            pool.blocks.push_back(block);
            return;
        }
    }
    UnmapBlock(block);
}

std::size_t ResultBlockPool::InUse() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    return pool.inUse;
}

void ResultBlockPool::Release() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    for (char* block : pool.blocks)
        UnmapBlock(block);
    pool.blocks.clear();
}

std::size_t ResultBlockPool::Kept() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    return pool.blocks.size();
}
