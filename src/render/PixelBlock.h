#pragma once

#include <cstddef>
#include <cstdint>

// One anonymous mapping of `bytes`, aligned to a large page. It reads as zero and takes memory
// only where it is written; large pages where the system offers them, so that writing a
// whole photo costs a few page faults instead of thousands.
class PixelBlock {
public:
    explicit PixelBlock(size_t bytes);
    ~PixelBlock();
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    uint8_t* Data() const { return data_; }
    size_t Bytes() const { return bytes_; }
    // Hands the pages back: the block reads as zero again and costs no memory.
    void DropPages();
    // Writes every page in now, so that a later write into the block takes no page fault.
    void TouchPages();
    // Exchanges the memory of two blocks of the same size.
    void Swap(PixelBlock& other);

private:
    uint8_t* mapping_ = nullptr;
    size_t mappedBytes_ = 0;
    uint8_t* data_ = nullptr; // bytes_ in mapping_, aligned to a large page
    size_t bytes_ = 0;
};
