/*
 * Checks how a card's raw bytes become its text code, and how two readers supply those bytes: a
 * simulator fed from a queue and a shared library loaded by path. A reader's request fills an
 * RfidBuffer and returns 0 on success. PollRfid turns such an answer into the code, and gives an
 * empty string when the request returns something else. Buffers start blank, filled with spaces,
 * so bytes a reader leaves alone appear as 20 in the code.
 */
#include "devices/RfidReader.h"

#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Bytes after the id stay blank. The list must fit the buffer, since std::copy does not check the
// target's end.
RfidBuffer Card(std::initializer_list<std::uint8_t> id)
{
    RfidBuffer b = BlankRfidBuffer();
    std::copy(id.begin(), id.end(), b.begin());
    return b;
}

TEST(RfidReader, CardCode)
{
    struct Case {
        RfidBuffer buffer;
        const char* code;
    } cases[] = {
        {Card({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}), "00010203040506"},
        // A..F become 0..5: "04A1B2C35D6E7F" → "04011223536475"
        {Card({0x04, 0xA1, 0xB2, 0xC3, 0x5D, 0x6E, 0x7F}), "04011223536475"},
        {Card({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "55555555555555"},
        // Only the first 7 bytes count; the rest of the buffer (spaces, or anything) is ignored.
        {Card({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x99, 0xAB}), "10203040506070"},
        {BlankRfidBuffer(), "20202020202020"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RfidCardCode(c.buffer), QString::fromLatin1(c.code)) << c.code;
}

TEST(RfidReader, SimulatorAnswersFromItsQueueAndKeepsAJournal)
{
    SimulatedRfidReader reader;
    EXPECT_TRUE(PollRfid(reader).isEmpty());
    reader.presentCard(QByteArray::fromHex("0102030405060a"));
    reader.presentCard(QByteArray::fromHex("ab"));
    // The last byte 0a gives the digits 0 and A, and A becomes 0, so the code ends in 00.
    EXPECT_EQ(PollRfid(reader), QStringLiteral("0102030405060") + QStringLiteral("0"));
    EXPECT_EQ(PollRfid(reader), QStringLiteral("01") + QStringLiteral("202020202020"));  // padded with spaces
    EXPECT_TRUE(PollRfid(reader).isEmpty());
    // Polls that found no card are logged too, with result 1; cards appear as raw hex, before
    // letters become digits.
    EXPECT_EQ(reader.journal(), (QStringList{"UL_Request 38 -> 1", "UL_Request 38 -> 0 0102030405060a",
                                             "UL_Request 38 -> 0 ab", "UL_Request 38 -> 1"}));
}

TEST(RfidReader, LoadsASharedLibraryAndCallsItsExport)
{
    LibraryRfidReader reader(QStringLiteral(TAVLO_FAKE_RFID));
    ASSERT_TRUE(reader.loaded()) << reader.errorString().toStdString();
    RfidBuffer b = BlankRfidBuffer();
    EXPECT_EQ(reader.request(kRfidReadCard, b), 0);
    EXPECT_EQ(b[7], kRfidReadCard);  // the mode byte reached the library
    // The fake library writes bytes 0 to 7 only, so byte 8 still holds its blank.
    EXPECT_EQ(b[8], ' ');
    EXPECT_EQ(PollRfid(reader), QStringLiteral("04011223536475"));
}

TEST(RfidReader, AMissingLibraryFailsEveryRequest)
{
    LibraryRfidReader reader(QStringLiteral("/nonexistent/folder/libno-reader.so"));
    EXPECT_FALSE(reader.loaded());
    EXPECT_FALSE(reader.errorString().isEmpty());
    RfidBuffer b = BlankRfidBuffer();
    EXPECT_EQ(reader.request(kRfidReadCard, b), -1);
    EXPECT_TRUE(PollRfid(reader).isEmpty());
}

}  // namespace
