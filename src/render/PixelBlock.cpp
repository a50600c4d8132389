/*
 * Reserves one large page more than the rounded size, so the data can start on a 2 MiB boundary
 * and still fit, and asks for large pages there. DropPages and TouchPages work on that aligned
 * span, Swap exchanges all four fields, and the destructor unmaps the whole mapping.
 */
#include "render/PixelBlock.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace {
constexpr size_t HugePage = size_t(2) << 20;
size_t hugeRounded(size_t bytes) {
    return (bytes + HugePage - 1) / HugePage * HugePage;
}
} // namespace

PixelBlock::PixelBlock(size_t bytes) : mappedBytes_(hugeRounded(bytes) + HugePage), bytes_(bytes) {
    void* p =
        mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mapping_ = static_cast<uint8_t*>(p);
    const auto address = reinterpret_cast<uintptr_t>(p);
    // The outer modulo gives 0 when the address is already aligned; at 0x1FF000 the data starts
    // 0x1000 bytes in.
    data_ = mapping_ + ((HugePage - address % HugePage) % HugePage);
    madvise(data_, hugeRounded(bytes_), MADV_HUGEPAGE);
}

PixelBlock::~PixelBlock() {
    munmap(mapping_, mappedBytes_);
}

void PixelBlock::DropPages() {
    madvise(data_, hugeRounded(bytes_), MADV_DONTNEED);
}

void PixelBlock::TouchPages() {
    // A byte of every small page written back as it is: the pixels stay what they were.
    volatile uint8_t* bytes = data_;
    // Steps of 4096 bytes reach every small page of the span.
    for (size_t at = 0; at < bytes_; at += 4096)
        bytes[at] = bytes[at];
}

void PixelBlock::Swap(PixelBlock& other) {
    std::swap(mapping_, other.mapping_);
    std::swap(mappedBytes_, other.mappedBytes_);
    std::swap(data_, other.data_);
    std::swap(bytes_, other.bytes_);
}
