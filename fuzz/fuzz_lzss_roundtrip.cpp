// Compressor on arbitrary input at every level: whatever it writes must decompress to the input.
#include "storage/Lzss.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int level = 1 + data[0] % tavlo::lzss::kMaxLevel;
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto packed = tavlo::lzss::Compress(input, level);
    if (!packed)
        return 0;
    if (packed->size() >= input.size())
        std::abort();
    const auto back = tavlo::lzss::Decompress(*packed);
    if (!back || *back != input)
        std::abort();
    return 0;
}
