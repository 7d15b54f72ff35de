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

// Compressed stream of `input`; nullopt when the input cannot be compressed (too large for the
// size field, shorter than kMinInputSize, or the compressor's output reached input size -
// kRequiredSaving before the whole input was encoded). Levels 1 to 4 have shapes of their own;
// every other level, 5 included, gives the small-window shape (W = 10, chains of 2).
std::optional<QByteArray> Compress(QByteArrayView input, int level = kDefaultLevel);

// A valid stream of `input` made of literals only, with the header of `level`: what a file holds
// when its content is too small or too random for Compress. Any reader of the format takes it.
// nullopt only when the input is too large for the size field.
std::optional<QByteArray> StoreLiterals(QByteArrayView input, int level = kDefaultLevel);

// The original bytes, or nullopt for a damaged stream (rejected whole; never reads past `stream`).
std::optional<QByteArray> Decompress(QByteArrayView stream);

// The uncompressed size the stream's header announces, or nullopt when the header is damaged or
// announces more than that many bytes could ever hold.
std::optional<std::uint32_t> UncompressedSize(QByteArrayView stream);

}  // namespace tavlo::lzss
