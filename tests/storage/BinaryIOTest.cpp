/*
 * Pins the binary file format byte by byte: text fields, numbers, font blocks, header and trailer,
 * item counts and the Cyrillic code page. Most tests write with a Writer, compare the bytes as
 * hex, and read them back with a Reader over the same data. Others give the Reader hand-made bytes
 * that a Writer would not produce, to fix what it tolerates and where it throws FileFormatError.
 */
#include "storage/BinaryIO.h"
#include "storage/Cp1251.h"

#include <gtest/gtest.h>
#include <functional>

using namespace tavlo;
using namespace tavlo::bin;

namespace {

// The literals are split at field borders for the reader's eye; the compiler joins adjacent ones
// before they are decoded.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

}  // namespace

TEST(BinaryIO, TextFieldLayout)
{
    struct Case {
        QString text;
        int limit;
        QByteArray bytes;
        QString stored;
    };
    // A field is a two-byte length W followed by W bytes. W is four bytes per UTF-16 unit, the
    // text first and zeros for the rest: "abc" has 3 units, so W = 12, with 6 bytes of text and 6
    // of zeros. An empty text is just W = 0.
    const Case cases[] = {
        {QString(), 29, Hex("0000"), QString()},
        {QStringLiteral("A"), 29, Hex("0400" "4100" "0000"), QStringLiteral("A")},
        {QStringLiteral("Щи"), 29, Hex("0800" "2904" "3804" "0000" "0000"), QStringLiteral("Щи")},
        // at the limit: whole; one over: cut
        {QStringLiteral("abc"), 3, Hex("0c00" "610062006300" "000000000000"), QStringLiteral("abc")},
        {QStringLiteral("abcd"), 3, Hex("0c00" "610062006300" "000000000000"), QStringLiteral("abc")},
        // a surrogate pair is not split by the cut
        {QStringLiteral("a") + QString::fromUcs4(U"\U0001F600"), 2, Hex("0400" "6100" "0000"), QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        Writer w;
        QString value = c.text;
        // Cuts the caller's string as well as the written field, so the value in memory equals
        // what a later read returns.
        w.textInPlace(value, c.limit);
        EXPECT_EQ(w.data().toHex(), c.bytes.toHex()) << c.text.toStdString();
        EXPECT_EQ(value, c.stored);
        Reader r(w.data());
        EXPECT_EQ(r.text(), c.stored);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(BinaryIO, ReaderSkipsWholeTextFieldWhateverItHolds)
{
    // W = 8 but the zero comes after one unit: the reader takes "A" and still skips 8 bytes.
    const QByteArray bytes = Hex("0800" "4100" "0000" "4200" "4300" "2a000000");
    Reader r(bytes);
    EXPECT_EQ(r.text(), QStringLiteral("A"));
    // Reads as 42 only from offset 2 + 8 = 10, directly behind the field; stopping at the early
    // zero would start the number inside the leftover text.
    EXPECT_EQ(r.i32(), 42);
    // A field without terminating zero is taken whole.
    const QByteArray unterminated = Hex("0400" "4100" "4200");
    Reader r2(unterminated);
    EXPECT_EQ(r2.text(), QStringLiteral("AB"));
}

TEST(BinaryIO, NumbersAreLittleEndian)
{
    // The digits of 0x01020304 all differ, so a wrong byte order shows at once; -2 checks that the
    // sign survives two bytes.
    Writer w;
    w.byte(0xAB);
    w.i16(-2);
    w.i32(0x01020304);
    w.f64(1.5);
    EXPECT_EQ(w.data().toHex(), QByteArray("ab" "feff" "04030201" "000000000000f83f"));
    Reader r(w.data());
    EXPECT_EQ(r.byte(), 0xAB);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.i32(), 0x01020304);
    EXPECT_EQ(r.f64(), 1.5);
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryIO, FontBlockMapsPitch)
{
    TFon f;
    f.Ch = 204;
    f.Co = 0x00FF00FF;
    f.He = -13;
    f.Na = QStringLiteral("Arial");
    f.Si = 10;
    f.St = 5;
    for (std::uint8_t pi : {0, 1, 2}) {
        f.Pi = pi;
        Writer w;
        w.font(f);
        // The offset adds up what precedes the byte: 1 + 4 + 4, then 2 for the text length and 20
        // for "Arial", five units of four bytes. Another font name would move it.
        const std::uint8_t stored = static_cast<std::uint8_t>(w.data().at(1 + 4 + 4 + 2 + 20));
        EXPECT_EQ(stored, pi == 0 ? 1 : pi == 1 ? 2 : 4);
        Reader r(w.data());
        EXPECT_EQ(r.font(), f);
        EXPECT_TRUE(r.atEnd());
    }
    // Unknown stored pitch values read as default.
    Writer w;
    w.font(f);
    QByteArray bytes = w.data();
    // The writer produces 1, 2 or 4, so 3 is unknown. The field was 2 when written, so the 0 read
    // back comes from the reader's default.
    bytes[1 + 4 + 4 + 2 + 20] = 3;
    Reader r(bytes);
    EXPECT_EQ(r.font().Pi, 0);
}

TEST(BinaryIO, HeaderAndTrailer)
{
    Writer w;
    w.header();
    w.i32(5);
    w.trailer();
    EXPECT_EQ(w.data().toHex(), QByteArray("07" "06" "322e30397a73" "05000000" "07"));

    Reader r(w.data());
    EXPECT_TRUE(r.header());
    EXPECT_EQ(r.pos(), kHeaderSize);
    EXPECT_EQ(r.i32(), 5);
    EXPECT_NO_THROW(r.trailer());

    // Another version: readable header, but not ours.
    QByteArray other = w.data();
    // Changes the last of the eight header bytes. The reader returns false instead of throwing and
    // still moves past the header, so the caller decides what to do next.
    other[7] = 't';
    Reader r2(other);
    EXPECT_FALSE(r2.header());
    EXPECT_EQ(r2.pos(), kHeaderSize);
}

TEST(BinaryIO, ViolationsThrowInsteadOfReadingPastTheEnd)
{
    using Step = std::function<void(Reader&)>;
    struct Case {
        const char* name;
        QByteArray bytes;
        Step step;
    };
    // The counts are checked against the bytes left, given a minimum size per item: 16 items of
    // one byte do not fit in 4 bytes. In the minus-one form a stored 0 means one item, which needs
    // 4 bytes where none are left.
    const Case cases[] = {
        {"empty byte", {}, [](Reader& r) { r.byte(); }},
        {"short i32", Hex("010203"), [](Reader& r) { r.i32(); }},
        {"short f64", Hex("01020304050607"), [](Reader& r) { r.f64(); }},
        {"text length past end", Hex("0800" "4100" "0000"), [](Reader& r) { r.text(); }},
        {"text length huge", Hex("fcff" "4100"), [](Reader& r) { r.text(); }},
        {"short string past end", Hex("05" "4142"), [](Reader& r) { r.shortString(); }},
        {"negative count", Hex("feffffff"), [](Reader& r) { r.count(1); }},
        {"count larger than data", Hex("10000000" "00000000"), [](Reader& r) { r.count(1); }},
        {"huge count", Hex("ffffff7f"), [](Reader& r) { r.count(4); }},
        {"minus-one count past data", Hex("00000000"), [](Reader& r) { r.count(4, true); }},
        {"header past end", Hex("07" "06" "322e"), [](Reader& r) { r.header(); }},
        {"header length zero", Hex("00"), [](Reader& r) { r.header(); }},
        {"bad trailer", Hex("06"), [](Reader& r) { r.trailer(); }},
        {"bytes after trailer", Hex("0700"), [](Reader& r) { r.trailer(); }},
        {"skip past end", Hex("00"), [](Reader& r) { r.skip(2); }},
    };
    for (const auto& c : cases) {
        Reader r(c.bytes);
        EXPECT_THROW(c.step(r), FileFormatError) << c.name;
        // Even after a failed step the position must not lie beyond the data.
        EXPECT_LE(r.pos(), c.bytes.size()) << c.name;
    }
    // Counts within the data pass, the settings lists' minus-one form included.
    const QByteArray counts = Hex("ffffffff" "01000000" "aa");
    Reader ok(counts);
    EXPECT_EQ(ok.count(1, true), 0);
    EXPECT_EQ(ok.count(1), 1);
}

TEST(BinaryIO, Cp1251)
{
    const QString text = QStringLiteral("Ёлка щи № €");
    const QByteArray bytes = ToCp1251(text);
    EXPECT_EQ(bytes.toHex(), QByteArray("a8ebeae0" "20" "f9e8" "20" "b9" "20" "88"));
    EXPECT_EQ(FromCp1251(bytes), text);
    // Every byte decodes; every decodable character but the unassigned 0x98 encodes back.
    for (int b = 0; b < 256; ++b) {
        // Goes through char, so values from 128 up keep their bit pattern where char is signed.
        const QByteArray one(1, static_cast<char>(b));
        const QString s = FromCp1251(one);
        ASSERT_EQ(s.size(), 1);
        if (b != 0x98) {
            EXPECT_EQ(ToCp1251(s), one) << b;
        }
    }
    // A character outside the code page becomes a question mark, so encoding can lose text without
    // reporting it.
    EXPECT_EQ(ToCp1251(QStringLiteral("日")), QByteArray("?"));
}
