#pragma once
// Field primitives of the program's own binary files (settings, hall state, history, log):
// little-endian numbers, the 16-bit-prefixed UTF-16 text field, the font block, the version
// header and trailer, and the LZSS framing. The reader is bounded: whatever the bytes say, it never
// reads past its buffer; a violation throws FileFormatError and the caller rejects the whole file.

#include "platform/Version.h"
#include "storage/Lzss.h"
#include "model/Settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tavlo::bin {

// Version text of every file this program writes; byte 0 of a file holds its length + 1.
inline constexpr const char* kVersionText = kFileVersionText;
inline constexpr std::uint8_t kTrailerByte = 7;  // length of the version text + 1
inline constexpr int kHeaderSize = 8;

class FileFormatError : public std::runtime_error {
public:
    explicit FileFormatError(const char* what) : std::runtime_error(what) {}
};

// The text as stored with a limit of n characters. A surrogate pair is never split, so the cut
// text stays valid UTF-16.
QString CutText(const QString& text, int limit);

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}
    // The reader only views its data: a temporary array would be gone before the first read.
    explicit Reader(QByteArray&&) = delete;

    std::uint8_t byte();
    std::int16_t i16();
    std::int32_t i32();
    double f64();
    // Text field: the characters up to the terminating zero, then W bytes skipped in any case.
    QString text();
    TFon font();
    // A length-prefixed 8-bit string (raw bytes).
    QByteArray shortString();

    // A record count as stored (`minusOne`: the settings file's lists hold count - 1). A negative
    // count, or one that could not fit in the bytes left at `minRecordBytes` each, is a violation.
    std::int32_t count(int minRecordBytes, bool minusOne = false);

    // Reads the header and moves to the first field. Returns whether the version text is ours;
    // a header that does not fit in the data is a violation.
    bool header();
    // The trailer byte 7, which must be the last byte.
    void trailer();

    void skip(qsizetype n);
    qsizetype pos() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    const char* take(qsizetype n);
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

class Writer {
public:
    void byte(std::uint8_t v) { buf_.append(static_cast<char>(v)); }
    void flag(bool v) { byte(v ? 1 : 0); }
    void i16(std::int16_t v);
    void i32(std::int32_t v);
    void f64(double v);
    // Writes the text cut to `limit` characters and returns what was written, so the caller can
    // cut its value in memory as well.
    QString text(const QString& value, int limit);
    // Same, and cuts `value` in place.
    void textInPlace(QString& value, int limit) { value = text(value, limit); }
    void font(const TFon& f);
    void shortString(QByteArrayView bytes);  // at most 255 bytes are kept
    void header();
    void trailer() { byte(kTrailerByte); }
    void raw(QByteArrayView bytes) { buf_.append(bytes.data(), bytes.size()); }

    const QByteArray& data() const { return buf_; }
    QByteArray take() { return std::move(buf_); }
    qsizetype size() const { return buf_.size(); }

private:
    QByteArray buf_;
};

// The LZSS framing at the program's level; nullopt when the codec refuses.
inline std::optional<QByteArray> Pack(QByteArrayView content)
{
    return lzss::Compress(content, lzss::kDefaultLevel);
}
// The LZSS framing for content of any size: compressed when the codec compresses it, else the
// same framing holding literals only, so a small or random content is still saved.
inline QByteArray PackAnySize(QByteArrayView content)
{
    if (auto packed = Pack(content))
        return *std::move(packed);
    return lzss::StoreLiterals(content, lzss::kDefaultLevel).value();
}
// nullopt for a damaged stream.
inline std::optional<QByteArray> Unpack(QByteArrayView stream)
{
    return lzss::Decompress(stream);
}

}  // namespace tavlo::bin
