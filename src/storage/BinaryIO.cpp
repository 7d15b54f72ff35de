/*
 * Reads and writes the little-endian fields of a binary format: numbers, length-prefixed texts,
 * fonts, header and trailer. Reader moves one position through its data, and each read goes
 * through take(), which throws FileFormatError instead of running past the end. Writer appends to
 * one buffer. Fields carry no tags, so both sides must handle them in the same order and width.
 */
#include "storage/BinaryIO.h"

#include <QtEndian>
#include <cstring>
#include <limits>

namespace tavlo::bin {

QString CutText(const QString& text, int limit)
{
    // A negative limit means no limit.
    if (limit < 0 || text.size() <= limit)
        return text;
    qsizetype n = limit;
    // Steps back when the cut would split a surrogate pair: with limit 5 and a high surrogate as
    // the fifth unit, 4 units remain.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// ---- Reader -------------------------------------------------------------------------------------

const char* Reader::take(qsizetype n)
{
    // Checked before the position moves, so a failed read leaves it where it was. The pointer
    // returned leads into the reader's own data.
    if (n < 0 || n > remaining())
        throw FileFormatError("field past the end of the data");
    const char* p = data_.data() + pos_;
    pos_ += n;
    return p;
}

void Reader::skip(qsizetype n)
{
    take(n);
}

std::uint8_t Reader::byte()
{
    return static_cast<std::uint8_t>(*take(1));
}

std::int16_t Reader::i16()
{
    return qFromLittleEndian<qint16>(take(2));
}

std::int32_t Reader::i32()
{
    return qFromLittleEndian<qint32>(take(4));
}

double Reader::f64()
{
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString Reader::text()
{
    // The length word is unsigned; the cast restores values above 32767, which i16() returns as
    // negative.
    const auto w = static_cast<std::uint16_t>(i16());
    const char* p = take(w);
    QString out;
    out.reserve(w / 2);
    for (qsizetype i = 0; i + 1 < w; i += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(p + i);
        // Text ends at the first zero unit, but take() has already passed all W bytes, so the
        // padding is skipped too.
        if (unit == 0)
            break;
        out.append(QChar(unit));
    }
    return out;
}

TFon Reader::font()
{
    TFon f;
    f.Ch = byte();
    f.Co = static_cast<std::uint32_t>(i32());
    f.He = i32();
    f.Na = text();
    // Mirrors Writer::font, which stores Pi 2 as 4, 1 as 2 and anything else as 1.
    switch (byte()) {
    case 4: f.Pi = 2; break;  // fixed
    case 2: f.Pi = 1; break;  // variable
    default: f.Pi = 0; break;
    }
    f.Si = i32();
    f.St = byte();
    return f;
}

QByteArray Reader::shortString()
{
    const int n = byte();
    const char* p = take(n);
    return QByteArray(p, n);
}

std::int32_t Reader::count(int minRecordBytes, bool minusOne)
{
    // Held in 64 bits so that adding one to the largest stored value cannot overflow. With
    // minusOne, a stored -1 means no records.
    std::int64_t n = i32();
    if (minusOne)
        ++n;
    if (n < 0)
        throw FileFormatError("negative record count");
    if (minRecordBytes < 1)
        minRecordBytes = 1;
    // Stops a damaged count before a caller allocates or loops by it: with 100 bytes left and
    // records of at least 8, 12 is the most accepted.
    if (n > remaining() / minRecordBytes)
        throw FileFormatError("record count larger than the data");
    return static_cast<std::int32_t>(n);
}

bool Reader::header()
{
    // Byte 0 holds the header's remaining length; the version text is the length-prefixed string
    // after it, and the fields begin at 1 + byte 0.
    const int start = byte();
    if (start < 1 || start > remaining())
        throw FileFormatError("header past the end of the data");
    const int len = static_cast<std::uint8_t>(data_[pos_]);
    QByteArray version;
    // A text length that does not fit the header leaves the version empty, so the result is false
    // rather than an exception.
    if (len + 1 <= start)
        version = QByteArray(data_.data() + pos_ + 1, len);
    skip(start);
    return version == QByteArrayView(kVersionText);
}

void Reader::trailer()
{
    if (byte() != kTrailerByte)
        throw FileFormatError("bad trailer");
    if (!atEnd())
        throw FileFormatError("data after the trailer");
}

// ---- Writer -------------------------------------------------------------------------------------

void Writer::i16(std::int16_t v)
{
    char b[2];
    qToLittleEndian<qint16>(v, b);
    buf_.append(b, 2);
}

void Writer::i32(std::int32_t v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    buf_.append(b, 4);
}

void Writer::f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof v);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    buf_.append(b, 8);
}

QString Writer::text(const QString& value, int limit)
{
    QString t = CutText(value, limit);
    // The word W = 4 x code units must fit 16 bits; no limit of ours comes near that.
    if (t.size() > std::numeric_limits<std::uint16_t>::max() / 4)
        t = CutText(t, std::numeric_limits<std::uint16_t>::max() / 4);
    const auto units = t.size();
    // W is twice the bytes the text needs: "Bar" has 3 units, so W is 12, with 6 bytes of text and
    // 6 of zeros.
    const auto w = static_cast<std::uint16_t>(units * 4);
    i16(static_cast<std::int16_t>(w));
    if (w == 0)
        return t;
    const qsizetype start = buf_.size();
    // The zero fill matters because the loop below writes only the first half, and Reader::text
    // stops at the first zero.
    buf_.resize(start + w, '\0');
    char* p = buf_.data() + start;
    for (qsizetype i = 0; i < units; ++i)
        qToLittleEndian<quint16>(t.at(i).unicode(), p + 2 * i);
    // Returns the text as stored, so the caller can see whether it was cut.
    return t;
}

void Writer::font(const TFon& f)
{
    byte(f.Ch);
    i32(static_cast<std::int32_t>(f.Co));
    i32(f.He);
    text(f.Na, 49);
    byte(f.Pi == 2 ? 4 : f.Pi == 1 ? 2 : 1);
    i32(f.Si);
    byte(f.St);
}

void Writer::shortString(QByteArrayView bytes)
{
    // The length has to fit one byte, so longer input is cut to 255.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 255);
    byte(static_cast<std::uint8_t>(n));
    buf_.append(bytes.data(), n);
}

void Writer::header()
{
    // Reader::header takes this byte as the length of the rest of the header, so kTrailerByte has
    // to equal the version text's length plus one for its length byte.
    byte(kTrailerByte);
    shortString(QByteArrayView(kVersionText));
}

}  // namespace tavlo::bin
