#pragma once
// LZSS codec of the program's own files (settings, hall state, history). The bit stream and the
// compressor's search are fixed, so the same input always gives the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace tavlo::lzss {

constexpr int kDefaultLevel = 4;  // the level the program writes
constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 5;      // 5: the small-window setting (W = 10, chains of 2)

constexpr qsizetype kMinInputSize = 32;   // shorter inputs are never compressed
constexpr qsizetype kRequiredSaving = 16; // the stream must stay this many bytes under the input
constexpr qsizetype kHeaderSize = 10;     // "LZSS", size (32 bits), W, L

// Compressed stream of `input` at level 1..5; nullopt when the input cannot be compressed
// (empty, too large for the size field, or a level out of range).
// Cannot be compressed also means: shorter than kMinInputSize, or the compressor's output reached
// input size - kRequiredSaving before the whole input was encoded.
std::optional<QByteArray> Compress(QByteArrayView input, int level = kDefaultLevel);

// The original bytes, or nullopt for a damaged stream (rejected whole; never reads past `stream`).
std::optional<QByteArray> Decompress(QByteArrayView stream);

// The uncompressed size the stream's header announces, or nullopt when the header is damaged or
// announces more than that many bytes could ever hold.
std::optional<std::uint32_t> UncompressedSize(QByteArrayView stream);

}  // namespace tavlo::lzss
