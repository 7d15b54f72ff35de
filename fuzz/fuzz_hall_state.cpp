// Arbitrary content must be read whole or rejected with a format error: never a crash, a read
// past the buffer, or any other exception.
#include "storage/HallStateFile.h"
#include "storage/BinaryIO.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        tavlo::records::HallStateContent out;
        tavlo::DecodeHallState(content, out);
    } catch (const tavlo::bin::FileFormatError&) {
    }
    return 0;
}
