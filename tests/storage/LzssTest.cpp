// The codec: exact bytes of the stream, the compressor's choices, round trips, damaged streams.
#include "storage/Lzss.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

using namespace tavlo;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
QByteArray Repeat(char c, int n) { return QByteArray(n, c); }

// A stream read back as tokens, independently of the codec, so tests can look at the choices
// the compressor made.
struct Token {
    bool match = false;
    int byte = 0;      // literal
    int distance = 0;  // match
    int length = 0;
};

struct ParsedStream {
    quint32 size = 0;
    int windowBits = 0;
    int lengthBits = 0;
    std::vector<Token> tokens;
};

ParsedStream Parse(const QByteArray& s)
{
    ParsedStream r;
    qsizetype bit = 0;
    auto take = [&](int n) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = (v << 1) | ((static_cast<unsigned char>(s.at(bit / 8)) >> (7 - bit % 8)) & 1);
        return v;
    };
    take(32);
    r.size = quint32(take(16)) << 16;
    r.size |= quint32(take(16));
    r.windowBits = take(8);
    r.lengthBits = take(8);
    const int m = std::max(3, (r.windowBits + r.lengthBits) / 9 + 1);
    quint32 produced = 0;
    while (produced < r.size) {
        Token t;
        t.match = take(1) == 1;
        if (t.match) {
            t.distance = take(r.windowBits) + m;
            t.length = take(r.lengthBits) + m;
            produced += quint32(t.length);
        } else {
            t.byte = take(8);
            ++produced;
        }
        r.tokens.push_back(t);
    }
    return r;
}

QByteArray RandomBytes(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (auto& c : b)
        c = char(rng.bounded(256));
    return b;
}

// Something like the program's own files: length-prefixed UTF-16 names, numbers, zeros.
QByteArray RecordLike(int records)
{
    QByteArray b;
    QRandomGenerator rng(7);
    const QStringList names{QStringLiteral("Борщ"), QStringLiteral("Салат Цезарь"), QStringLiteral("Чай"), QStringLiteral("Пицца")};
    for (int i = 0; i < records; ++i) {
        const QString name = names[i % names.size()] + QString::number(i);
        const quint16 len = quint16(name.size());
        b.append(reinterpret_cast<const char*>(&len), 2);
        b.append(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        const double price = rng.bounded(10000) / 100.0;
        b.append(reinterpret_cast<const char*>(&price), sizeof price);
        const qint32 n = qint32(rng.bounded(50));
        b.append(reinterpret_cast<const char*>(&n), sizeof n);
    }
    return b;
}

}  // namespace

// Streams worked out bit by bit from the layout: header, 9-bit literals, 1+W+4-bit matches,
// a 16-bit end mark and the 32-bit flush. Runs of 'a' show the search: three literals, then
// matches that never reach the byte being encoded; at level 1 the small chains have lost
// position 0 by p = 12, so matches of 9 follow; at level 5 only the last three positions survive.
TEST(LzssCompress, ExactBytesOfSmallInputs)
{
    struct Case {
        const char* name;
        QByteArray input;
        int level;
        const char* hex;
    } cases[] = {
        // lit a a a, (3,3) (6,6) (12,12) (24,18) (42,18) (60,4): 237 bits, 29 pending at the flush
        {"64a-level4", Repeat('a', 64), 4, "4c5a5353000000400e0430984c3000020019c0099802bf009fe01c880000"},
        // lit a a a, (3,3) (6,6) (9,9) x5 (9,7)
        {"64a-level1", Repeat('a', 64), 1, "4c5a5353000000400d0430984c30000400670033400cd0033400cd0033400c800000"},
        // lit a a a, (3,3) x31
        {"96a-level5", Repeat('a', 96), 5,
         "4c5a5353000000600a0430984c3000200040008001000200040008001000200040008001000200040008001000200040008001000200040"
         "0080010002000400080010002000400000000"},
        // lit a a a, (3,3) x27: exactly 528 bits, so the flush holds only the end mark and 16
        // bits of padding, and still writes all 4 bytes
        {"84a-level5", Repeat('a', 84), 5,
         "4c5a5353000000540a0430984c30002000400080010002000400080010002000400080010002000400080010002000400080010002000400"
         "080010002000400000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = lzss::Compress(c.input, c.level);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->toHex(), Hex(c.hex).toHex());
    }
}

TEST(LzssCompress, RefusesWhatItCannotShrink)
{
    struct Case {
        const char* name;
        QByteArray input;
        int level;
    } cases[] = {
        {"empty", QByteArray(), 4},
        {"one byte", QByteArray("x"), 4},
        {"31 bytes", Repeat('a', 31), 4},
        {"32 equal bytes: header and flush leave no room", Repeat('a', 32), 4},
        {"40 bytes of text without repeats", QByteArray("The quick brown fox jumps over a lazy dg"), 4},
        {"random", RandomBytes(5000, 1), 4},
        // 20 matches of 3 fit, but the last literal starts at 48 written bytes = 64 - 16
        {"64a-level5", Repeat('a', 64), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(lzss::Compress(c.input, c.level).has_value());
    }
    EXPECT_TRUE(lzss::Compress(Repeat('a', 33) + Repeat('b', 15), 4).has_value());
}

// Levels outside 1..5 are not refused: like level 5 they take the small-window shape.
TEST(LzssCompress, AnyOtherLevelIsTheSmallWindowShape)
{
    const QByteArray input = Repeat('a', 300) + RandomBytes(200, 7) + Repeat('b', 300);
    const auto level5 = lzss::Compress(input, 5);
    ASSERT_TRUE(level5.has_value());
    EXPECT_EQ(static_cast<unsigned char>(level5->at(8)), 10);
    for (int level : {0, -1, 6, 100}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(lzss::Compress(input, level), level5);
    }
}

// What Compress will not shrink is still a valid stream of the format: literals only.
TEST(LzssStore, LiteralStreamsOfAnyContentDecompress)
{
    struct Case {
        const char* name;
        QByteArray input;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("x")},
        {"31 bytes", Repeat('a', 31)},
        {"40 bytes of text", QByteArray("The quick brown fox jumps over a lazy dg")},
        {"random", RandomBytes(5000, 3)},
        {"odd length", RandomBytes(77, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = lzss::StoreLiterals(c.input);
        ASSERT_TRUE(stream.has_value());
        EXPECT_TRUE(stream->startsWith("LZSS"));
        EXPECT_EQ(lzss::UncompressedSize(*stream), std::uint32_t(c.input.size()));
        EXPECT_EQ(lzss::Decompress(*stream), c.input);
        // Header, 9 bits a byte, the end mark, then the 32-bit flush.
        EXPECT_EQ(stream->size(), 10 + 2 * ((9 * c.input.size() + 16) / 16) + 2);
    }
    EXPECT_EQ(lzss::StoreLiterals(QByteArray("ab"))->toHex(),
              QByteArray("4c5a5353" "00000002" "0e04" "3098" "8000" "0000"));
}

TEST(LzssCompress, RunOfEqualBytesIsThreeLiteralsThenMatches)
{
    const QByteArray input = Repeat('z', 1000);
    const auto out = lzss::Compress(input);
    ASSERT_TRUE(out.has_value());
    const ParsedStream s = Parse(*out);
    EXPECT_EQ(s.size, 1000u);
    EXPECT_EQ(s.windowBits, 14);
    EXPECT_EQ(s.lengthBits, 4);
    ASSERT_GT(s.tokens.size(), 3u);
    for (std::size_t i = 0; i < s.tokens.size(); ++i) {
        SCOPED_TRACE(i);
        const Token& t = s.tokens[i];
        EXPECT_EQ(t.match, i >= 3);
        if (t.match) {
            EXPECT_GE(t.distance, 3);
            EXPECT_LE(t.length, 18);
            EXPECT_GE(t.distance, t.length);  // never overlaps its source
        }
    }
    EXPECT_EQ(lzss::Decompress(*out), input);
}

// At p = 15 the match at p is "abc" (3) but at p + 1 "bcde" (4): the compressor writes the
// literal and the longer match. At p = 11 there is nothing at p, so "XYZ" at p + 1 wins.
TEST(LzssCompress, PrefersLongerMatchOneByteLater)
{
    const QByteArray input = QByteArray("abcQbcdeXYZ_XYZabcdeF") + Repeat('z', 60);
    const auto out = lzss::Compress(input);
    ASSERT_TRUE(out.has_value());
    const ParsedStream s = Parse(*out);
    std::string shape;
    for (const Token& t : s.tokens)
        shape += t.match ? "(" + std::to_string(t.distance) + "," + std::to_string(t.length) + ")" : std::string(1, char(t.byte));
    EXPECT_EQ(shape, "abcQbcdeXYZ_(4,3)a(12,4)Fzzz(3,3)(6,6)(12,12)(24,18)(42,18)");
    EXPECT_EQ(lzss::Decompress(*out), input);
}

TEST(LzssCompress, SameInputSameBytes)
{
    const QByteArray input = RecordLike(3000);
    for (int level = lzss::kMinLevel; level <= lzss::kMaxLevel; ++level) {
        SCOPED_TRACE(level);
        const auto a = lzss::Compress(input, level);
        const auto b = lzss::Compress(input, level);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a, b);
        EXPECT_EQ(static_cast<unsigned char>(a->at(8)), level == 5 ? 10 : level == 4 || level == 3 ? 14 : 13);
    }
}

TEST(LzssRoundTrip, VariedContentAtEveryLevel)
{
    const QByteArray text = QByteArray(
        "Столик 12: борщ, 2 порции; салат; чай с лимоном. Table 12: soup, two portions; salad; tea with lemon.\n");
    QByteArray alternating;
    for (int i = 0; i < 5000; ++i)
        alternating.append(char(i % 2 ? 0 : 'A' + i % 7));
    QByteArray randomWithRuns = RandomBytes(3000, 2);
    for (int i = 0; i < randomWithRuns.size(); i += 300)
        randomWithRuns.replace(i, 100, Repeat(char(i), 100));
    const QByteArray block = RandomBytes(600, 3);
    const QByteArray farRepeat = block + RecordLike(100).left(2000) + block + RecordLike(500).right(14000) + block;

    std::vector<std::pair<std::string, QByteArray>> inputs{
        {"32 equal bytes plus tail", Repeat('q', 33) + Repeat('r', 15)},
        {"run 1000", Repeat('\0', 1000)},
        {"run 70000", Repeat('\xff', 70000)},
        {"text", text.repeated(40)},
        {"alternating", alternating},
        {"random with runs", randomWithRuns},
        {"record like", RecordLike(2000)},
        {"repeat beyond the small window", farRepeat},
    };
    // Sizes around the window lengths (2^W - 1 + 3) and the longest match (18).
    // Short inputs near the smallest that can save 16 bytes; matches end right at the end.
    for (int size : {47, 48, 49, 50, 53, 54, 55}) {
        const QByteArray b = QByteArray("xyz").repeated(20).left(size);
        inputs.emplace_back("period 3, " + std::to_string(size) + " bytes", b);
    }
    // A period of 17 gives matches one byte short of the longest, then the longest.
    for (int size : {160, 161, 162}) {
        const QByteArray b = QByteArray("abcdefghijklmnopq").repeated(10).left(size);
        inputs.emplace_back("period 17, " + std::to_string(size) + " bytes", b);
    }
    for (int size : {1026, 1027, 1028, 8194, 8195, 16386, 16387, 16388}) {
        const QByteArray b = RecordLike(size / 20 + 1).left(size);
        inputs.emplace_back("record like, " + std::to_string(size) + " bytes", b);
    }

    for (const auto& [name, input] : inputs) {
        for (int level = lzss::kMinLevel; level <= lzss::kMaxLevel; ++level) {
            SCOPED_TRACE(name + ", level " + std::to_string(level));
            const auto packed = lzss::Compress(input, level);
            if (!packed) {
                // Random bytes cannot save 16 bytes; at level 5 short inputs may not either.
                EXPECT_TRUE(name.rfind("random", 0) == 0 || (level == 5 && input.size() < 100))
                    << "refused " << input.size() << " bytes";
                continue;
            }
            EXPECT_LT(packed->size(), input.size());
            const ParsedStream s = Parse(*packed);
            for (const Token& t : s.tokens) {
                if (t.match) {
                    ASSERT_GE(t.distance, t.length);
                    ASSERT_LE(t.distance, (1 << s.windowBits) - 1 + 3);
                }
            }
            EXPECT_EQ(lzss::UncompressedSize(*packed), std::optional<std::uint32_t>(quint32(input.size())));
            const auto back = lzss::Decompress(*packed);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, input);
        }
    }
}

// Streams the compressor never writes but another writer may: the fields travel in the header.
TEST(LzssDecompress, AcceptsOverlappingMatchesAndWideFields)
{
    EXPECT_EQ(lzss::Decompress(Hex("4c5a53530000000a0e0430988c7000100000")), QByteArray("abcabcabca"));
    EXPECT_EQ(lzss::Decompress(Hex("4c5a5353000000040e0430988c6640000000")), QByteArray("abcd"));
    EXPECT_EQ(lzss::Decompress(Hex("4c5a5353000000040e0430988c66400000")), QByteArray("abcd"));  // end mark need not be there

    // W = 16, L = 16 (shortest match 4): "xyzw" and one match of 65538 bytes from 4 back.
    const auto wide = lzss::Decompress(Hex("4c5a53530001000610103c1e4f47780007fff0000000"));
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(*wide, QByteArray("xyzw").repeated(16386).left(65542));
}

TEST(LzssDecompress, RejectsDamagedStreams)
{
    const QByteArray good = *lzss::Compress(Repeat('a', 64));
    auto with = [&](int at, const char* bytes) {
        QByteArray b = good;
        const QByteArray patch = Hex(bytes);
        b.replace(at, patch.size(), patch);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray stream;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut", good.left(9)},
        {"header only", good.left(10)},
        {"wrong magic", with(0, "4c5a5354")},
        {"lower-case magic", with(0, "6c7a7373")},
        {"W = 0", with(8, "00")},
        {"W = 17", with(8, "11")},
        {"L = 0", with(9, "00")},
        {"L = 17", with(9, "11")},
        {"ends before the size is reached", good.left(good.size() - 8)},
        // "abcd": the last literal ends in byte 14, but the reader takes words, so 15 bytes are short
        {"last word needed but only its first byte there", Hex("4c5a5353000000040e0430988c6640")},
        // the end mark and padding read as two zero literals; a third one is missing
        {"size larger than stored", with(4, "00000043")},
        {"size no stream this long could hold", with(4, "ffffffff")},
        {"match before the start of the output", Hex("4c5a53530000000a0e04800006100000")},
        {"match past the size", Hex("4c5a5353000000050e0430988c7000000000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(lzss::Decompress(c.stream).has_value());
    }
    EXPECT_FALSE(lzss::UncompressedSize(with(4, "ffffffff")).has_value());
    EXPECT_FALSE(lzss::UncompressedSize(good.left(9)).has_value());
    EXPECT_EQ(lzss::UncompressedSize(good), std::optional<std::uint32_t>(64));
}

// Whatever a damaged stream says, the result is the whole original or nothing, and the view
// given is all that is read (the sanitizer build catches a read past it).
TEST(LzssDecompress, EveryCutAndFlipIsWholeOrNothing)
{
    const QByteArray input = RecordLike(40);
    const QByteArray good = *lzss::Compress(input);
    for (qsizetype n = 0; n <= good.size(); ++n) {
        const QByteArray cut(good.constData(), n);  // own allocation, so a read past it is caught
        const auto out = lzss::Decompress(cut);
        if (out) {
            EXPECT_EQ(*out, input) << n;
        }
        // The tokens end inside the last 4 bytes; anything shorter than the end mark's word is
        // incomplete.
        if (n < good.size() - 4) {
            EXPECT_FALSE(out.has_value()) << n;
        }
    }
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray b = good;
            b[at] = char(b[at] ^ (1 << bit));
            const auto out = lzss::Decompress(b);
            if (out) {
                EXPECT_EQ(out->size(), lzss::UncompressedSize(b).value());
            }
        }
    }
}
