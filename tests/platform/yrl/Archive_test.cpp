/*
 * Round-trips a record through Y_Archive, then feeds the archive truncated, oversized and negative
 * input. Sample fixes the layout: Store writes the fields in one order and Load has to read them
 * in the same order. Other supplies a record with different contents, so a field that Load leaves
 * alone shows up when the two are compared. The last test needs no archive data; it swaps the sink
 * of the active error handler and reads back what the static report functions sent there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "YRL32U.h"

namespace {

// A versioned record layout using every store/load pair once.
struct Sample {
    std::uint8_t version = 3;
    bool flag = true;
    std::int16_t i16 = -12345;
    std::int32_t i32 = std::numeric_limits<std::int32_t>::min();
    std::uint32_t u32 = 0xFFFFFFFEu;
    std::int64_t i64 = std::numeric_limits<std::int64_t>::max();
    // One third has no exact binary form, so the comparison with == fails unless the full bit
    // pattern comes back.
    double dbl = -1.0 / 3.0;
    // Eight different bytes, so a byte lost or swapped on one side only changes the value.
    Y_ID id = Y_ID(0x0102030405060708LL);
    Y_Date date = Y_Date(2024, 2, 29);
    // Stays default-constructed: "no date" has to survive the trip as well as a real one.
    Y_Date noDate;
    // One second before the epoch, so the value behind it is negative.
    Y_DateTime stamp = Y_DateTime(Y_Date(1969, 12, 31), 23, 59, 59);
    Y_DateTime noStamp;
    // Holds characters of two, three and four UTF-8 bytes; the stored length has to count bytes,
    // not characters.
    Y_LStringW text = "Größe 東京 🙂";
    Y_LStringW empty;
    // Starts with a zero byte, which would end the data early if it were treated as a C string.
    std::vector<std::uint8_t> bytes{0, 0xFF, 7};
    char raw[3] = {'a', 'b', 'c'};
    Y_String_Array strings{"a", "", "ü"};
    Y_Yid_Array ids{Y_ID(1), Y_ID(-1)};

    // The order of these calls is the format. A field added or moved here must be added or moved
    // in Load too, or the later fields are read from the wrong bytes.
    void Store(Y_Archive& ar) const
    {
        ar.StoreUByte(version);
        ar.StoreBool(flag);
        ar.StoreInt16(i16);
        ar.StoreInt32(i32);
        ar.StoreUInt32(u32);
        ar.StoreInt64(i64);
        ar.StoreDouble(dbl);
        ar.StoreId(id);
        ar.StoreDate(date);
        ar.StoreDate(noDate);
        ar.StoreDateTime(stamp);
        ar.StoreDateTime(noStamp);
        ar.StoreString(text);
        ar.StoreString(empty);
        ar.StoreBytes(bytes);
        ar.StoreRaw(raw, sizeof raw);
        strings.StoreToArchive(ar);
        ids.StoreToArchive(ar);
    }

    bool Load(Y_Archive& ar)
    {
        // The chain stops at the first failing read, so after a false result the later fields
        // still hold their earlier values. Callers must not use a half-loaded sample.
        return ar.LoadUByte(version) && ar.LoadBool(flag) && ar.LoadInt16(i16) && ar.LoadInt32(i32) && ar.LoadUInt32(u32) &&
               ar.LoadInt64(i64) && ar.LoadDouble(dbl) && ar.LoadId(id) && ar.LoadDate(date) && ar.LoadDate(noDate) &&
               ar.LoadDateTime(stamp) && ar.LoadDateTime(noStamp) && ar.LoadString(text) && ar.LoadString(empty) &&
               ar.LoadBytes(bytes) && ar.LoadRaw(raw, sizeof raw) && strings.LoadFromArchive(ar) && ids.LoadFromArchive(ar);
    }

    bool operator==(const Sample& o) const
    {
        // Comparing dbl with == would make a NaN unequal to itself, which is why special doubles
        // are checked apart from this struct. raw needs std::equal, since == on arrays compares
        // addresses.
        return version == o.version && flag == o.flag && i16 == o.i16 && i32 == o.i32 && u32 == o.u32 && i64 == o.i64 &&
               dbl == o.dbl && id == o.id && date == o.date && noDate == o.noDate && stamp == o.stamp && noStamp == o.noStamp &&
               text == o.text && empty == o.empty && bytes == o.bytes && std::equal(raw, raw + 3, o.raw) &&
               strings == o.strings && ids == o.ids;
    }
};

// A sample whose every field differs from the default one.
Sample Other()
{
    Sample s;
    s.version = 0;
    s.flag = false;
    s.i16 = 1;
    s.i32 = 1;
    s.u32 = 1;
    s.i64 = 1;
    s.dbl = 1;
    s.id = Y_ID(1);
    s.date = Y_Date(2000, 1, 1);
    // The fields that are empty in a default sample get contents here, so loading has to clear
    // them and not merely skip them.
    s.noDate = Y_Date(2000, 1, 1);
    s.stamp = Y_DateTime(Y_Date(2000, 1, 1));
    s.noStamp = s.stamp;
    s.text = "x";
    s.empty = "x";
    s.bytes = {1};
    s.raw[0] = 'z';
    s.strings = {"x"};
    s.ids = {Y_ID(9)};
    return s;
}

}   // namespace

TEST(Archive, EveryPairRoundTripsLittleEndian)
{
    Y_Archive ar;
    const Sample s;
    s.Store(ar);
    // Little-endian on the wire, whatever the machine.
    const auto& b = ar.GetBytes();
    // The version takes byte 0 and the flag byte 1, so the 16-bit value starts at byte 2 with its
    // low byte first.
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[2], 0xC7);   // -12345 = 0xCFC7
    EXPECT_EQ(b[3], 0xCF);

    Sample back = Other();
    ASSERT_TRUE(back.Load(ar));
    EXPECT_TRUE(back == s);
    // Shows that Load consumed exactly as many bytes as Store wrote.
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_FALSE(ar.HasFailed());
    // The texts take a 4-byte count, three 4-byte lengths and 1 + 0 + 2 bytes of text, which is
    // 19. The ids take a 4-byte count and two 8-byte values, which is 20, so the sum is 39.
    EXPECT_EQ(s.strings.GetArchiveSize() + s.ids.GetArchiveSize(),
              4 + 3 * 4 + 1 + 2 /*"ü"*/ + 4 + 2 * 8);

    // Special doubles keep their bits.
    Y_Archive d;
    d.StoreDouble(std::numeric_limits<double>::quiet_NaN());
    d.StoreDouble(-0.0);
    double nan = 0, negZero = 0;
    ASSERT_TRUE(d.LoadDouble(nan) && d.LoadDouble(negZero));
    // NaN never equals itself and -0.0 equals 0.0, so == could prove neither value; isnan and
    // signbit look at the bits that matter.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_TRUE(std::signbit(negZero));
}

TEST(Archive, TruncatedArchiveFailsCleanlyAtEveryCut)
{
    Y_Archive full;
    Sample().Store(full);
    const std::vector<std::uint8_t>& bytes = full.GetBytes();
    // Runs over each proper prefix, from the empty archive to one byte short. The full length is
    // left out because that load succeeds.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        Y_Archive ar(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        Sample s;
        EXPECT_FALSE(s.Load(ar)) << "cut at " << cut;
        EXPECT_TRUE(ar.HasFailed()) << "cut at " << cut;
        // Once failed, the archive stays failed: a careless reader cannot pick up mid-stream.
        std::uint8_t b = 0x5A;
        EXPECT_FALSE(ar.LoadUByte(b));
        // A refused read leaves its target alone.
        EXPECT_EQ(b, 0x5A);
    }
    // Reset clears the failed mark.
    Y_Archive ar(std::vector<std::uint8_t>{1});
    std::int32_t v = 0;
    // Four bytes are wanted and one is there. After Reset that same byte can still be read, so the
    // failed attempt did not use it up.
    EXPECT_FALSE(ar.LoadInt32(v));
    ar.Reset();
    std::uint8_t b = 0;
    EXPECT_TRUE(ar.LoadUByte(b));
    EXPECT_EQ(b, 1);
}

TEST(Archive, HugeCountsAndLengthsAreRefusedUpFront)
{
    // A text or byte string claiming 4 GiB in an archive of a few bytes.
    Y_Archive text;
    // A bounds check that adds in 32 bits would be fooled here: 4 + 0xFFFFFFFF wraps to 3, which
    // lies inside the archive.
    text.StoreUInt32(0xFFFFFFFFu);
    text.StoreRaw("abc", 3);
    Y_LStringW s = "keep";
    EXPECT_FALSE(text.LoadString(s));
    EXPECT_EQ(s, "keep");
    // The length prefix is given back on refusal, so the position is where it was before the call.
    EXPECT_EQ(text.GetReadPosition(), 0u);

    Y_Archive blob;
    blob.StoreUInt32(0x7FFFFFFFu);
    std::vector<std::uint8_t> bytes{1};
    EXPECT_FALSE(blob.LoadBytes(bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{1});

    // Lists check count * element size against what is left before they allocate anything.
    for (std::int32_t count : {std::numeric_limits<std::int32_t>::max(), -1, 2}) {
        Y_Archive ar;
        // As ids, count 2 needs 16 bytes and only 8 follow. As texts, two empty ones would fit in
        // 8 bytes, but the first length reads as 7 with 4 bytes left. The largest count times 8
        // would overflow 32 bits.
        ar.StoreInt32(count);
        ar.StoreInt64(7);   // room for one id only
        Y_Yid_Array ids{Y_ID(5)};
        EXPECT_FALSE(ids.LoadFromArchive(ar)) << count;
        // Unlike LoadString and LoadBytes, a failed list load empties the target instead of
        // keeping its old contents.
        EXPECT_TRUE(ids.IsEmpty());
        // Rewinds and clears the failed mark, so the same bytes can be read again as texts.
        ar.Reset();
        Y_String_Array strings{"x"};
        EXPECT_FALSE(strings.LoadFromArchive(ar)) << count;
        EXPECT_TRUE(strings.IsEmpty());
    }
}

TEST(Archive, VersionAndLoadErrorsReachTheActiveHandler)
{
    Y_RecordingErrorHandler rec;
    IErrorHandler* old = YGetActiveErrorHandler()->SetSink(&rec);
    Y_Archive::VersionError("Y_DorvSample", "Dorv\\YDorvSample", 321, 9, 1, 3);
    Y_Archive::ReportLoadError("Y_DorvSample", "Dorv\\YDorvSample", 400);
    // The sink points at a local object, so the old one goes back before the first ASSERT, which
    // could leave the test early.
    YGetActiveErrorHandler()->SetSink(old);

    const std::vector<Y_Error> errors = rec.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetAt(0)->text, "YRL_ERR_ARCHIVE_VERSION");
    // The parameters keep the order of the call's arguments, with the numbers turned into text.
    EXPECT_EQ(errors[0].GetAt(0)->params, (std::vector<Y_LStringW>{"Y_DorvSample", "Dorv\\YDorvSample", "321", "9", "1", "3"}));
    EXPECT_EQ(errors[1].GetAt(0)->text, "YRL_ERR_ARCHIVE_CORRUPT");
    EXPECT_EQ(errors[1].GetAt(0)->params, (std::vector<Y_LStringW>{"Y_DorvSample", "Dorv\\YDorvSample", "400"}));
}
