// The reserve: a mapped block and blocks in malloc's heap, taken back in small steps, and
// handed out a part at a time to an allocator that finds no memory.

#include "memoryreserve.h"

#include "heaptuning.h"
#include "mallocretry.h"
#include "memoryblock.h"

#include <QThread>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The allocator's new handler runs on whichever thread ran short, while the main thread may
// refill. A spin lock, since any other lock may itself allocate on some platform; it is held
// for no longer than a refill.
std::atomic_flag busy = ATOMIC_FLAG_INIT;
// Whether this thread holds the lock: a malloc that fails inside a refill must not wait for
// it. Constant-initialized and in the program itself, so asking costs no allocation.
constinit thread_local bool holding = false;

class Lock {
public:
    Lock() noexcept
    {
        while (busy.test_and_set(std::memory_order_acquire))
            QThread::yieldCurrentThread();
        holding = true;
    }
    ~Lock()
    {
        holding = false;
        busy.clear(std::memory_order_release);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

MemoryReserve* lender = nullptr; // under the lock
// The thread that takes its own failures, if one does: a thread id, which asking for costs
// no memory.
std::atomic<void*> withholding{nullptr};

void* thisThread() noexcept
{
    return QThread::currentThreadId();
}

// Freed at once, the blocks stay in the heap (platform::tuneHeap) for whatever asks next.
bool heapBlocksCanBeHad() noexcept
{
    void* blocks[MemoryReserve::HeapRoomBlocks] = {};
    bool had = true;
    for (void*& block : blocks) {
        if (!(block = std::malloc(MemoryReserve::HeapBlockSize))) {
            had = false;
            break;
        }
    }
    for (void* block : blocks)
        std::free(block);
    return had;
}

} // namespace

MemoryReserve::~MemoryReserve()
{
    const Lock lock;
    // The handlers stay, since the program may have put its own in their place by now; with
    // no lender they find no room, as if there were none.
    if (lender == this)
        lender = nullptr;
    releaseHeld();
}

void MemoryReserve::refill() noexcept
{
    const Lock lock;
    refillHeld();
}

void MemoryReserve::release() noexcept
{
    const Lock lock;
    releaseHeld();
}

void MemoryReserve::lendToAllocator() noexcept
{
    const Lock lock;
    lender = this;
    std::set_new_handler(lendPart);
    platform::retryFailedMalloc(lendPartToMalloc);
}

bool MemoryReserve::drawPart() noexcept
{
    const Lock lock;
    if (!lender || !lender->givePartBack())
        return false;
    lender->drawn = true;
    return true;
}

void MemoryReserve::lendPart()
{
    // Lent, the allocator tries again, and calls again while it still finds none.
    if (withholding.load() == thisThread() || !drawPart())
        throw std::bad_alloc();
}

bool MemoryReserve::lendPartToMalloc(std::size_t bytes) noexcept
{
    // A block larger than the whole reserve would take all of it and likely fail still.
    return bytes <= Full + HeapBlockCount * HeapBlockSize && !holding &&
           withholding.load() != thisThread() && drawPart();
}

bool MemoryReserve::heapHasRoom() noexcept
{
    while (!heapBlocksCanBeHad()) {
        if (!drawPart())
            return false;
    }
    return true;
}

bool MemoryReserve::givePartBack() noexcept
{
    // The heap's blocks first, one at a time: small needs fit in one.
    for (void*& heapBlock : heapBlocks) {
        if (heapBlock) {
            std::free(heapBlock);
            heapBlock = nullptr;
            return true;
        }
    }
    if (!block)
        return false;
    platform::unmapBlock(block, bytes);
    block = nullptr;
    bytes = 0;
    return true;
}

void MemoryReserve::refillHeld() noexcept
{
    // The heap's blocks first: they take what the report left free in the heap, before
    // malloc_trim hands that back.
    for (void*& heapBlock : heapBlocks) {
        if (!heapBlock && (heapBlock = std::malloc(HeapBlockSize)))
            std::memset(heapBlock, 0, HeapBlockSize); // touched, so that it is really there
    }
    if (bytes == Full)
        return;           // the usual case, before every command: nothing to do
    platform::trimHeap(); // what else the report freed goes back, so that the block fits again
    if (block)
        platform::unmapBlock(block, bytes); // a part held is taken again within the larger block
    block = nullptr;
    bytes = 0;
    // In small steps, so that little room is left untaken: the reserve is for the report,
    // not for the next command.
    for (std::size_t size = Full; size >= Least; size -= Least) {
        if (void* mapped = platform::mapBlock(size)) {
            block = mapped;
            bytes = size;
            return;
        }
    }
}

void MemoryReserve::releaseHeld() noexcept
{
    if (block)
        platform::unmapBlock(block, bytes);
    block = nullptr;
    bytes = 0;
    for (void*& heapBlock : heapBlocks) {
        std::free(heapBlock);
        heapBlock = nullptr;
    }
}

MemoryReserve::Withheld::Withheld() noexcept
    : previous(withholding.exchange(thisThread()))
{}

MemoryReserve::Withheld::~Withheld()
{
    withholding = previous;
}

MemoryReserve::Lent::Lent() noexcept
{
    void* own = thisThread();
    wasWithheld = withholding.compare_exchange_strong(own, nullptr);
}

MemoryReserve::Lent::~Lent()
{
    if (wasWithheld)
        withholding = thisThread();
}
