#include "rez/LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#define JIBELOOM_LARGE_BUFFER_MAPS 1
#endif

namespace jibeloom {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Mappings start at one huge page; anything smaller stays on the heap.
constexpr std::size_t kMapFrom = kHugePage;
// Address space reserved at most at once; past it the buffer regrows.
constexpr std::size_t kMaxReserve = std::size_t{1} << 30;
// Contents under this size leave their mapping on Fit: a huge page they
// barely use would cost more than it saves.
constexpr std::size_t kKeepMappedFrom = kHugePage / 2;
// Smallest heap block when growing.
constexpr std::size_t kMinHeapGrowth = 64 * 1024;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

#ifdef JIBELOOM_LARGE_BUFFER_MAPS

// `bytes` (a multiple of kHugePage) of zero pages at a 2 MiB boundary, or null.
unsigned char* MapAligned(std::size_t bytes) {
    const std::size_t span = bytes + kHugePage;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    const std::uintptr_t tail = aligned + bytes;
    if (start + span > tail) {
        ::munmap(reinterpret_cast<void*>(tail), start + span - tail);
    }
    auto* data = reinterpret_cast<unsigned char*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(data, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it still works
#endif
    return data;
}

#endif

}  // namespace

LargeBuffer::~LargeBuffer() {
    Release();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : m_pData(std::exchange(other.m_pData, nullptr)),
      m_nCapacity(std::exchange(other.m_nCapacity, 0)),
      m_bMapped(std::exchange(other.m_bMapped, false)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        m_pData = std::exchange(other.m_pData, nullptr);
        m_nCapacity = std::exchange(other.m_nCapacity, 0);
        m_bMapped = std::exchange(other.m_bMapped, false);
    }
    return *this;
}

void LargeBuffer::Release() noexcept {
#ifdef JIBELOOM_LARGE_BUFFER_MAPS
    if (m_bMapped) {
        ::munmap(m_pData, m_nCapacity);
    } else
#endif
    {
        std::free(m_pData);
    }
    m_pData = nullptr;
    m_nCapacity = 0;
    m_bMapped = false;
}

void LargeBuffer::Reset(std::size_t bytes, std::size_t expected) {
    Release();
#ifdef JIBELOOM_LARGE_BUFFER_MAPS
    const std::size_t reserve = std::max(bytes, std::min(expected, kMaxReserve));
    if (reserve >= kMapFrom) {
        const std::size_t size = RoundUp(reserve, kHugePage);
        if (unsigned char* data = MapAligned(size)) {
            m_pData = data;
            m_nCapacity = size;
            m_bMapped = true;
            return;
        }
    }
#else
    (void)expected;
#endif
    if (bytes > 0) {
        Regrow(bytes, 0);
    }
}

void LargeBuffer::Regrow(std::size_t bytes, std::size_t used) {
    // No object is larger than PTRDIFF_MAX bytes: a doubling past that asks
    // for the largest there can be (and then for what is needed).
    constexpr std::size_t kLargestObject = static_cast<std::size_t>(PTRDIFF_MAX);
    const std::size_t want =
        std::max(bytes, m_nCapacity > kLargestObject / 2 ? kLargestObject : 2 * m_nCapacity);
    unsigned char* data = nullptr;
    std::size_t size = 0;
    bool mapped = false;
#ifdef JIBELOOM_LARGE_BUFFER_MAPS
    if (want >= kMapFrom && want <= SIZE_MAX - 2 * kHugePage) {
        size = RoundUp(want, kHugePage);
        data = MapAligned(size);
        mapped = data != nullptr;
    }
#endif
    if (data == nullptr) {
        size = std::max(want, kMinHeapGrowth);
        data = static_cast<unsigned char*>(std::calloc(size, 1));
        if (data == nullptr && size > bytes) {
            size = bytes;  // the doubling was too much; exactly what is needed may still fit
            data = static_cast<unsigned char*>(std::calloc(size, 1));
        }
        if (data == nullptr) {
            throw std::bad_alloc();
        }
    }
    if (used > 0) {
        std::memcpy(data, m_pData, used);
    }
    Release();
    m_pData = data;
    m_nCapacity = size;
    m_bMapped = mapped;
}

void LargeBuffer::Fit(std::size_t used) noexcept {
#ifdef JIBELOOM_LARGE_BUFFER_MAPS
    if (!m_bMapped) {
        return;
    }
    if (used < kKeepMappedFrom) {
        auto* data = static_cast<unsigned char*>(std::malloc(std::max<std::size_t>(used, 1)));
        if (data == nullptr) {
            return;  // stays where it is
        }
        if (used > 0) {
            std::memcpy(data, m_pData, used);
        }
        Release();
        m_pData = data;
        m_nCapacity = used;
        return;
    }
    const std::size_t keep = RoundUp(used, kHugePage);
    if (keep < m_nCapacity) {
        ::munmap(m_pData + keep, m_nCapacity - keep);  // address space only: never touched
        m_nCapacity = keep;
    }
#else
    (void)used;
#endif
}

}  // namespace jibeloom
