/*
 * Checks how a position travels as exchange data, in two formats read by different methods.
 * ToExchangeItem and FromExchangeItem write and read the position's own item, while
 * InitFromExchangeData and UpdateFromExchangeData take in an item with another set of keys, built
 * by IncomingItem. Reading the own item empties the target first; an update works on top of what
 * is there, so production state and order links survive. Many expected literals depend on the
 * values in Fill and IncomingItem, so a change to those samples has to be matched here.
 */
#include <gtest/gtest.h>

#include "model/PositionSample.h"
#include "support/TestSupport.h"

TEST(PositionExchange, OwnItemRoundTrip)
{
    Position p(Y_ID(1), nullptr);
    Fill(p);
    Position noInfos = p;
    Y_ExchangeItemClass item("fposition");
    ASSERT_TRUE(p.ToExchangeItem(&item, nullptr));
    EXPECT_EQ(item.GetVersion(), 1);
    EXPECT_EQ(item.GetItemValue("fposstatus")->GetStringValue(), Y_AtDorvPositionStatus::KeyInFremdProduktion);
    EXPECT_EQ(item.GetItemValue("teckey")->GetStringValue(), "veltoro|holz|IV68");

    // Through its XML form too, as files and the data log carry it.
    Y_Error error;
    Y_LStringW xml;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(item, xml, error));
    std::unique_ptr<Y_ExchangeItem> parsed = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, error);
    ASSERT_TRUE(parsed) << error.ToText().str();
    ASSERT_TRUE(parsed->Equals(item));

    Position back(Y_ID(2), nullptr);
    ASSERT_TRUE(back.FromExchangeItem(parsed->GetExchangeItemClass(), nullptr));
    // Everything but the id, the modification data and the construction numbers travels.
    Y_DataContainer a = RowOf(back), b = RowOf(p);
    // Compares the stored columns 3 to 34, so the position is judged by its row and not by single
    // getters. A column added to the row can shift these bounds as well as the fixed indexes 34
    // and 35 used further down.
    for (int i = 3; i < 35; ++i) EXPECT_TRUE(a.GetAt(i)->Equals(*b.GetAt(i))) << "column " << i;
    EXPECT_EQ(back.GetYid(), X_Id(Y_ID(2)));
    EXPECT_TRUE(back.GetBauNummern().IsEmpty());
    EXPECT_TRUE(back.IstAdditionalDataNull());
    EXPECT_EQ(back.GetPicture()->GetWidth(), 24);

    // The infos are written whether or not they count as absent, and read back as present.
    Y_DataContainer nulls = RowOf(Position(Y_ID(1), nullptr));
    noInfos.FromDataContainer(&nulls);
    ASSERT_TRUE(noInfos.IstTechnikInfoNull());
    Y_ExchangeItemClass bare("fposition");
    // The fresh row left these three values null, and FromExchangeItem refuses an item that lacks
    // any of them, so they are set again before writing.
    noInfos.SetFPosStatus(Y_AtDorvPositionStatus::Fertig());
    noInfos.SetLovPosId(Y_ID(3));
    noInfos.SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
    noInfos.ToExchangeItem(&bare, nullptr);
    ASSERT_TRUE(back.FromExchangeItem(&bare, nullptr));
    // The earlier read left infos in back, but reading empties them first, so their presence here
    // comes from the bare item.
    EXPECT_FALSE(back.IstTechnikInfoNull());

    EXPECT_FALSE(p.ToExchangeItem(static_cast<Y_ExchangeItemClass*>(nullptr), nullptr));
}

TEST(PositionExchange, OwnItemRefusalsAndDefaults)
{
    Position source(Y_ID(1), nullptr);
    Fill(source);
    // Builds a complete item from source on each call and then drops one key, so no case sees the
    // removals of another. A null key returns the complete item.
    auto itemWithout = [&](const char* key) {
        auto item = std::make_unique<Y_ExchangeItemClass>("fposition");
        source.ToExchangeItem(item.get(), nullptr);
        if (key) item->RemoveItem(key);
        return item;
    };
    for (const char* key : {"lovposid", "belegart", "fposstatus"}) {
        SCOPED_TRACE(key);
        Position p(Y_ID(1), nullptr);
        Fill(p);
        // Refusal does not leave the old contents in place: Fill gave p its infos, and they are
        // gone although the read failed. A caller that needs the old position after a failure has
        // to keep a copy.
        EXPECT_FALSE(p.FromExchangeItem(itemWithout(key).get(), nullptr));
        EXPECT_TRUE(p.IstTechnikInfoNull());   // emptied first
    }
    {
        auto item = itemWithout(nullptr);
        // The position writes version 1 itself, so an item marked 2 must be rejected as a whole,
        // even though its values are all present.
        item->AddVersionEntry(2);
        Position p;
        ErrorSinkScope scope;
        EXPECT_FALSE(p.FromExchangeItem(item.get(), nullptr));
        EXPECT_TRUE(scope.sink.HasKey("YRL_ERR_EXCHANGE_VERSION"));
    }
    EXPECT_FALSE(Position().FromExchangeItem(static_cast<const Y_ExchangeItemClass*>(nullptr), nullptr));

    // A status that is no position status becomes "available".
    auto item = itemWithout("fposstatus");
    item->AddStringValue("fposstatus", "DORV_5_IRGENDWAS");
    Position p;
    ASSERT_TRUE(p.FromExchangeItem(item.get(), nullptr));
    EXPECT_EQ(p.GetFPosStatusKey(), X_String(Y_AtDorvPositionStatus::KeyVerfuegbar));

    // An item without a main order keeps the order id (ids survive emptying), not its number or rank.
    Position linked(Y_ID(1), nullptr);
    // The values 99 and FA-99 differ from those in the sample item, which shows where each result
    // comes from. With faid missing, the id stays 99 while the number is still read from the item
    // as FA-1. With farang missing, the rank falls to -1.
    linked.SetFAuftragId(Y_ID(99));
    linked.SetFAuftragNr("FA-99");
    ASSERT_TRUE(linked.FromExchangeItem(itemWithout("faid").get(), nullptr));
    EXPECT_EQ(linked.GetFAuftragId(), X_Id(Y_ID(99)));
    EXPECT_EQ(linked.GetFAuftragNr(), X_String("FA-1"));
    ASSERT_TRUE(linked.FromExchangeItem(itemWithout("farang").get(), nullptr));
    EXPECT_EQ(linked.GetFAuftragRang(), X_Int32(-1));
}

TEST(PositionIncoming, BuildsANewPosition)
{
    Position p(Y_ID(1), nullptr);
    Y_Error error;
    ASSERT_TRUE(p.InitFromExchangeData(IncomingItem().get(), 0, error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(p.GetLovPosId(), X_Id(Y_ID(5001)));
    EXPECT_EQ(p.GetBelegId(), X_Id(Y_ID(900001)));
    EXPECT_EQ(p.GetBelegNr(), X_String("BA'10023"));
    EXPECT_EQ(p.GetUrAuftragNr(), X_String("A-10023"));
    EXPECT_EQ(p.GetPosNr(), X_String("10"));
    EXPECT_EQ(p.GetPosNrArch(), X_String("F-Süd-1"));
    EXPECT_EQ(p.GetPosRang(), X_Int32(0));
    EXPECT_EQ(p.GetStueck(), X_Int32(3));
    EXPECT_EQ(p.GetArtikelNr(), X_String("IV68-2F"));
    EXPECT_EQ(p.GetArtikelNrIntern(), X_String("int-77"));
    EXPECT_EQ(p.GetKurzBez(), X_String("Fenster 2-flg."));
    EXPECT_EQ(p.GetSortKz(), X_String("S1"));
    EXPECT_EQ(p.GetWarenGruppe(), X_String("WG-FE"));
    EXPECT_EQ(p.GetTTechnikKey(), X_String("Holz IV68"));
    EXPECT_EQ(p.GetLangText(), X_String("Fenster mit Oberlicht – Wärmeschutzglas"));
    EXPECT_EQ(p.GetTechnicKey().GetSection(), "holz");
    EXPECT_EQ(p.GetFPosStatusKey(), X_String(Y_AtDorvPositionStatus::KeyVerfuegbar));
    EXPECT_EQ(p.GetFPosMerkmale(), SampleMerkmale());
    EXPECT_FALSE(p.IstTechnikInfoNull());
    EXPECT_EQ(p.GetBauNummern(), (Y_String_Array{"BN-1", "BN-2"}));
    EXPECT_TRUE(p.GetVorgangNr().IsNull());
    EXPECT_TRUE(p.GetFAuftragId().IsNull());
    ASSERT_TRUE(p.GetPicture());
    EXPECT_EQ(p.GetPicture()->GetHeight(), 16);
}

TEST(PositionIncoming, MissingRequiredValuesStopTheUpdate)
{
    // Each required key, in the order the update reads them.
    const char* required[] = {"lovposid", "belegid", "belegnr", "belegart", "posnummer",
                              "posnummerarchitekt", "postype", "stueck", "menge", "nummer"};
    for (const char* key : required) {
        // Removing the value and setting it to null must fail alike, giving 20 runs for the 10
        // keys. Item, position and error are rebuilt in each run, so a value taken over earlier
        // cannot hide a failure.
        for (bool asNull : {false, true}) {
            SCOPED_TRACE(std::string(key) + (asNull ? " null" : " missing"));
            auto item = IncomingItem();
            if (asNull) {
                item->GetItemValue(key)->SetNull();
            } else {
                item->RemoveItem(key);
            }
            Position p(Y_ID(1), nullptr);
            Y_Error error;
            EXPECT_FALSE(p.InitFromExchangeData(item.get(), 2, error));
            ASSERT_EQ(error.GetCount(), 1);
            EXPECT_EQ(error.GetAt(0)->text, "YAF_ERR_MISSING_XVALUE");
            EXPECT_EQ(error.GetAt(0)->params, std::vector<Y_LStringW>{key});
            EXPECT_TRUE(p.GetArtikelNrIntern().IsNull());   // later steps did not run
        }
    }
    // What came before the missing value has been taken over.
    auto item = IncomingItem();
    // This key is sixth in the order above, so the values before it are already in the position
    // while postype, the seventh, is still null. Nothing is rolled back: a position whose update
    // returns false can be half filled.
    item->RemoveItem("posnummerarchitekt");
    Position p;
    Y_Error error;
    EXPECT_FALSE(p.InitFromExchangeData(item.get(), 2, error));
    EXPECT_EQ(p.GetLovPosId(), X_Id(Y_ID(5001)));
    EXPECT_EQ(p.GetBelegArt(), X_String(Y_AtVKBelegArt::KeyBetriebsAuftrag));
    EXPECT_EQ(p.GetUrAuftragNr(), X_String("A-10023"));
    EXPECT_EQ(p.GetPosNr(), X_String("10"));
    EXPECT_TRUE(p.GetPosType().IsNull());

    // A value of the wrong kind counts as missing; an item that is no class item is refused silently.
    auto wrongKind = IncomingItem();
    wrongKind->RemoveItem("stueck");
    wrongKind->AddStringValue("stueck", "3");
    Y_Error kindError;
    EXPECT_FALSE(Position().InitFromExchangeData(wrongKind.get(), 0, kindError));
    EXPECT_TRUE(kindError.ContainsKey("YAF_ERR_MISSING_XVALUE"));
    Y_ExchangeItemSequence seq("position");
    Y_Error none;
    // No error entry accompanies these two refusals, so a caller has to check the return value and
    // not just the error list.
    EXPECT_FALSE(Position().InitFromExchangeData(&seq, 0, none));
    EXPECT_FALSE(Position().InitFromExchangeData(nullptr, 0, none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(PositionIncoming, RefreshKeepsProductionStateAndFollowsTheData)
{
    // Pairs a status before the update with the one expected after it. Fertig and
    // InFremdProduktion are kept; an unknown key or no status at all gives way to Verfuegbar.
    struct Case {
        const char* before;   // null: never set
        const char* after;
    } cases[] = {
        {Y_AtDorvPositionStatus::KeyFertig, Y_AtDorvPositionStatus::KeyFertig},
        {Y_AtDorvPositionStatus::KeyInFremdProduktion, Y_AtDorvPositionStatus::KeyInFremdProduktion},
        {"UNKNOWN", Y_AtDorvPositionStatus::KeyVerfuegbar},
        {nullptr, Y_AtDorvPositionStatus::KeyVerfuegbar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "null");
        Position p;
        if (c.before) p.SetFPosStatus(Y_AtDorvPositionStatus(Y_LStringW(c.before)));
        p.SetFAuftragId(Y_ID(7001));
        Y_Error error;
        ASSERT_TRUE(p.UpdateFromExchangeData(IncomingItem().get(), 1, error));
        EXPECT_EQ(p.GetFPosStatusKey(), X_String(c.after));
        EXPECT_EQ(p.GetFAuftragId(), X_Id(Y_ID(7001)));
    }

    // A statistic without feature record and an empty number list: no infos, and no numbers.
    Position p(Y_ID(1), nullptr);
    Fill(p);
    auto item = IncomingItem();
    item->RemoveItem("statistik");
    // A default statistic writes itself into the newly added class item, so the key is present but
    // brings no features, and the update must clear the infos that Fill put in.
    Y_LovPosStatistik().ToExchangeItem(item->AddClass("statistik"), nullptr);
    item->RemoveItem("baunummernliste");
    item->AddSequence("baunummernliste");
    Y_Error error;
    ASSERT_TRUE(p.UpdateFromExchangeData(item.get(), 1, error));
    EXPECT_TRUE(p.IstTechnikInfoNull());
    EXPECT_TRUE(p.GetFPosMerkmale().IsEmpty());
    EXPECT_TRUE(p.GetBauNummern().IsEmpty());
    // An empty list still counts as given: the additional data is present with zero numbers, not
    // null.
    EXPECT_FALSE(p.IstAdditionalDataNull());
    Y_DataContainer row = RowOf(p);
    EXPECT_TRUE(row.GetAt(34)->IsNull());
    // Pins the stored bytes of the empty list, so a change to the blob layout shows up here.
    EXPECT_EQ(static_cast<const X_Blob*>(row.GetAt(35))->GetBytes(), (std::vector<std::uint8_t>{2, 0, 0, 0, 0}));

    // Without the number list the numbers go, and the flag stays as it was.
    item->RemoveItem("baunummernliste");
    ASSERT_TRUE(p.UpdateFromExchangeData(item.get(), 1, error));
    EXPECT_FALSE(p.IstAdditionalDataNull());

    // A new picture in the data is decoded on the next request.
    Position withPicture;
    ASSERT_TRUE(withPicture.InitFromExchangeData(IncomingItem().get(), 0, error));
    // Asking for the width makes the position decode the first picture before the new data
    // arrives. The update must not let that result live on, or the last check would still see 24
    // instead of 40.
    ASSERT_EQ(withPicture.GetPicture()->GetWidth(), 24);
    auto other = IncomingItem();
    other->RemoveItem("imagedata");
    auto picture = std::make_unique<Y_ExchangeValue>("imagedata");
    picture->SetBlobValue(JpegBytes(40, 8));
    other->AddItem(std::move(picture));
    ASSERT_TRUE(withPicture.UpdateFromExchangeData(other.get(), 0, error));
    EXPECT_EQ(withPicture.GetPicture()->GetWidth(), 40);
}
