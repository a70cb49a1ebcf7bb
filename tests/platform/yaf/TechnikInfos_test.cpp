/*
 * Puts Y_TechnikInfos through its archive, exchange and print-field forms, and Y_TechnikModulKey
 * through its text form. SampleInfos supplies one filled feature record and Stored turns infos
 * into archive bytes, which the tests then load whole, cut short, patched or built by hand.
 * Targets are often filled before a load, so that a load which forgets to clear old content shows
 * up. An ErrorSinkScope is opened before the load where the reported error keys matter.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "YAF32U.h"

namespace {

// Each count gets 10 plus its enum index, so a mixed-up index shows as a wrong number:
// TMI_ANZFLUEGEL prints 12 and GetAnzahlSprAuf gives 21, hence indexes 2 and 11. Lists that are
// not set here stay empty, which PrintFields relies on.
Y_TechnikInfos SampleInfos()
{
    Y_TechnikMerkmalInfo m;
    for (int c = 0; c < Y_TechnikMerkmalInfo::CountCount; ++c) m.SetCount(static_cast<Y_TechnikMerkmalInfo::Count>(c), 10 + c);
    m.SetList(Y_TechnikMerkmalInfo::Beschlagsarten, "|DK#2|D#1|");
    m.SetList(Y_TechnikMerkmalInfo::GlasArten, "|Wärmeschutz 4/16/4|");
    m.SetList(Y_TechnikMerkmalInfo::AFluegelsystem, "|IV68|");
    Y_TechnikInfos infos;
    infos.SetTechnikMerkmalInfo(m);
    return infos;
}

// The size is computed before anything is written, so the round trip can compare the prediction
// with the bytes really stored.
Y_Archive Stored(const Y_TechnikInfos& infos)
{
    Y_Archive ar(infos.GetArchiveSize());
    infos.StoreToArchive(ar, nullptr);
    return ar;
}

}  // namespace

TEST(TechnikInfos, ArchiveRoundTripWithAndWithoutFeatureRecord)
{
    for (const Y_TechnikInfos& original : {SampleInfos(), Y_TechnikInfos()}) {
        Y_Archive ar = Stored(original);
        EXPECT_EQ(ar.GetSize(), original.GetArchiveSize());
        ar.Reset();
        // Starts out filled, because the second pass loads infos without a record: the load has to
        // remove the sample record, not just add nothing.
        Y_TechnikInfos back = SampleInfos();
        ErrorSinkScope scope;
        ASSERT_TRUE(back.LoadFromArchive(ar, nullptr));
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(back, original);
        EXPECT_EQ(back.ContainsTechnikMerkmalInfo(), original.ContainsTechnikMerkmalInfo());
        EXPECT_TRUE(scope.sink.Errors().empty());
    }
    EXPECT_EQ(SampleInfos().GetTechnikMerkmalInfo()->GetAnzahlSprAuf(), 21);
    EXPECT_EQ(SampleInfos().GetTechnikMerkmalInfo()->GetGlasArten(), "|Wärmeschutz 4/16/4|");
}

TEST(TechnikInfos, EveryShortArchiveFailsCleanlyAndIsReported)
{
    const std::vector<std::uint8_t> full = Stored(SampleInfos()).GetBytes();
    for (std::size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        Y_Archive ar(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        // Filled on purpose: after a failed load the object must be empty, neither keeping its old
        // record nor holding the half that was read.
        Y_TechnikInfos infos = SampleInfos();
        ErrorSinkScope scope;
        EXPECT_FALSE(infos.LoadFromArchive(ar, nullptr));
        EXPECT_TRUE(infos.IsEmpty());
        EXPECT_TRUE(scope.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT"));
    }
}

TEST(TechnikInfos, HostileArchives)
{
    const std::vector<std::uint8_t> good = Stored(SampleInfos()).GetBytes();
    // Overwrites bytes in a copy of the good archive and keeps its length. There is no bounds
    // check, so the offset plus the patch size must stay inside the archive.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        std::vector<std::uint8_t> b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // Offsets follow the layout: version byte at 0, entry count at 1 to 4, length of the first
    // name at 5 to 8, then the 20 characters of Y_TechnikMerkmalInfo and a 4-byte record length.
    // The version byte of the record is therefore at 5 + 4 + 20 + 4 = 33.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
        const char* key;
    } cases[] = {
        {"negative entry count", with(1, {0xFF, 0xFF, 0xFF, 0xFF}), false, "YRL_ERR_ARCHIVE_CORRUPT"},
        {"entry count beyond the data", with(1, {0x00, 0x00, 0x00, 0x10}), false, "YRL_ERR_ARCHIVE_CORRUPT"},
        {"entry name longer than the archive", with(5, {0xFF, 0xFF, 0xFF, 0x7F}), false, "YRL_ERR_ARCHIVE_CORRUPT"},
        // A newer layout is reported; this reader then reads on in its own layout.
        {"newer version", with(0, {2}), true, "YRL_ERR_ARCHIVE_VERSION"},
        {"newer record version", with(5 + 4 + 20 + 4, {9}), true, "YRL_ERR_ARCHIVE_VERSION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Y_Archive ar(c.bytes);
        Y_TechnikInfos infos;
        ErrorSinkScope scope;
        EXPECT_EQ(infos.LoadFromArchive(ar, nullptr), c.loads);
        EXPECT_TRUE(scope.sink.HasKey(c.key));
        if (c.loads) {
            EXPECT_EQ(infos, SampleInfos());
        }
    }
}

TEST(TechnikInfos, ArchiveEntriesOfUnknownKindsAreSkipped)
{
    // The length that StoreBytes puts before the entry lets the reader step over the 4 bytes of a
    // kind it does not know. The known record comes second, so it loads correctly only if the skip
    // ends exactly at its name.
    Y_Archive inner;
    inner.StoreInt32(42);
    Y_Archive ar;
    ar.StoreUByte(1);
    ar.StoreInt32(2);
    ar.StoreString("Y_TechnikProfilInfo");
    ar.StoreBytes(inner.GetBytes());
    Y_Archive record;
    SampleInfos().GetTechnikMerkmalInfo()->StoreToArchive(record, nullptr);
    ar.StoreString("Y_TechnikMerkmalInfo");
    ar.StoreBytes(record.GetBytes());
    ar.Reset();
    Y_TechnikInfos infos;
    ASSERT_TRUE(infos.LoadFromArchive(ar, nullptr));
    EXPECT_EQ(infos, SampleInfos());
}

TEST(TechnikInfos, ExchangeRoundTripAndForeignShapes)
{
    Y_ExchangeItemSequence seq("technikinfos");
    ASSERT_TRUE(SampleInfos().ToExchangeItem(&seq, nullptr));
    seq.AddItem(std::make_unique<Y_ExchangeValue>("stray", "x"));   // elements that are no records are skipped
    Y_TechnikInfos back;
    ASSERT_TRUE(back.FromExchangeItem(&seq, nullptr));
    EXPECT_EQ(back, SampleInfos());

    Y_ExchangeItemSequence empty("technikinfos");
    ASSERT_TRUE(Y_TechnikInfos().ToExchangeItem(&empty, nullptr));
    EXPECT_EQ(empty.GetCount(), 0);
    // The target still holds the sample record here, so an empty sequence has to clear it.
    ASSERT_TRUE(back.FromExchangeItem(&empty, nullptr));
    EXPECT_TRUE(back.IsEmpty());

    Y_ExchangeValue value("technikinfos", "x");
    EXPECT_FALSE(back.FromExchangeItem(&value, nullptr));
    EXPECT_FALSE(back.FromExchangeItem(nullptr, nullptr));
    EXPECT_FALSE(SampleInfos().ToExchangeItem(&value, nullptr));

    // A record of a newer exchange version is reported and left out.
    Y_ExchangeItemSequence newer("technikinfos");
    SampleInfos().ToExchangeItem(&newer, nullptr);
    // Raises the version of the record, not of the sequence, so the load as a whole still
    // succeeds.
    newer.GetItemClassByIdx(0)->AddVersionEntry(2);
    ErrorSinkScope scope;
    ASSERT_TRUE(back.FromExchangeItem(&newer, nullptr));
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_TRUE(scope.sink.HasKey("YRL_ERR_EXCHANGE_VERSION"));
}

TEST(TechnikInfos, PrintFields)
{
    Y_FieldContainerDef def("FAP_NP_POSMERKMALE", 0);
    ASSERT_TRUE(Y_TechnikInfos::CreateFieldContainerDef(&def, nullptr));
    EXPECT_EQ(def.GetFieldCount(), Y_TechnikMerkmalInfo::CountCount + Y_TechnikMerkmalInfo::ListCount);
    ASSERT_NE(def.FindField("TMI_ANZFLUEGEL"), nullptr);
    EXPECT_EQ(def.FindField("TMI_ANZFLUEGEL")->GetKind(), Y_FieldKind::Int32);

    struct Case {
        const char* key;
        // Tells whether the key names a field, not whether the field has a value:
        // TMI_SICHERHEITSSTUFEN is answered with an empty text, TMI_UNBEKANNT is refused.
        bool answered;
        const char* text;
    } cases[] = {
        {"TMI_ANZFLUEGEL", true, "12"},
        {"tmi_anzsprauf", true, "21"},
        {"TMI_BESCHLAGSARTEN", true, "|DK#2|D#1|"},
        {"TMI_SICHERHEITSSTUFEN", true, ""},
        {"TMI_UNBEKANNT", false, ""},
    };
    const Y_TechnikInfos infos = SampleInfos();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Y_FieldContainerItem item(c.key);
        EXPECT_EQ(infos.FillFieldContainer(c.key, item, nullptr), c.answered);
        EXPECT_EQ(item.GetValue().GetString(), c.text);
        // Without a record the same keys are answered, but the value stays empty; a count must not
        // turn into 0.
        Y_FieldContainerItem none(c.key);
        EXPECT_EQ(Y_TechnikInfos().FillFieldContainer(c.key, none, nullptr), c.answered);
        EXPECT_TRUE(none.GetValue().IsEmpty());
    }
}

// Empty parts at the end lose their bars, while those before a filled part keep them, since the
// position tells which part is meant: an empty section gives veltoro||IV68. Reading splits at the
// first two bars only.
TEST(TechnikModulKey, TextForm)
{
    struct Case {
        Y_TechnikModulKey key;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"veltoro", "holz", "IV68"}, "veltoro|holz|IV68"},
        {{"veltoro", "", ""}, "veltoro"},
        {{"veltoro", "alu", ""}, "veltoro|alu"},
        {{"veltoro", "", "IV68"}, "veltoro||IV68"},
        {{"", "", "IV68"}, "||IV68"},
        {{"m", "s", "a|b"}, "m|s|a|b"},   // the class takes the rest
        {{"außen", "Ölzeug", "Tür|Größe"}, "außen|Ölzeug|Tür|Größe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.key.ToString(), c.text);
        // Old values in the three parts show that FromString also resets parts the text leaves
        // out. The parts are compared one by one because key equality ignores case.
        Y_TechnikModulKey back("old", "old", "old");
        EXPECT_TRUE(back.FromString(c.text));
        EXPECT_EQ(back.GetModulName(), c.key.GetModulName());
        EXPECT_EQ(back.GetSection(), c.key.GetSection());
        EXPECT_EQ(back.GetClass(), c.key.GetClass());
    }
    EXPECT_TRUE(Y_TechnikModulKey().IsEmpty());
    EXPECT_EQ(Y_TechnikModulKey("VELTORO", "Holz", "x"), Y_TechnikModulKey("veltoro", "holz", "X"));
}

// The seeds and findings of the archive fuzzer: each loads or fails with a report.
TEST(TechnikInfos, FuzzCorpusIsHandled)
{
    const auto files = FixtureFiles("fuzz/technikinfos");
    // With no files the loop would pass without having tested anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        Y_Archive ar(ReadFileBytes(file));
        Y_TechnikInfos infos;
        ErrorSinkScope scope;
        if (!infos.LoadFromArchive(ar, nullptr)) {
            EXPECT_TRUE(scope.sink.HasKey("YRL_ERR_ARCHIVE_CORRUPT")) << file;
            EXPECT_TRUE(infos.IsEmpty());
        }
    }
}
