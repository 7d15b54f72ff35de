// Decompressor on arbitrary bytes: it must never read past the stream or write past the output,
// and whatever it accepts has exactly the size the header announced.
#include "storage/Lzss.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView stream(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto out = tavlo::lzss::Decompress(stream);
    const auto announced = tavlo::lzss::UncompressedSize(stream);
    if (out.has_value() && (!announced.has_value() || qsizetype(*announced) != out->size()))
        std::abort();
    return 0;
}
