/*
 * Checks how a document takes in and gives out exchange data: through its own item, from the sales
 * module's item and from a date list. The sales cases start from one complete item and then remove
 * or replace single entries, so each result hangs on the entry that was changed. Where a reader
 * fails, the tests look at the returned false and also at the error list and at the fields already
 * changed, because a failed read can leave a document partly filled.
 */
#include <gtest/gtest.h>

#include "model/BelegSample.h"
#include "yrl/YXmlExchange.h"

namespace {

// The sales module's document data with every key it sends.
std::unique_ptr<Y_ExchangeItemClass> SalesData()
{
    // Each call builds a fresh item, so a test or a loop turn may remove entries without
    // disturbing the next one.
    auto item = std::make_unique<Y_ExchangeItemClass>("service_data");
    item->AddStringValue("vorgangnummer", "V-77");
    item->AddYidValue("belegid", Y_ID(880001));
    item->AddStringValue("belegnr", "A-5001");
    item->AddStringValue("belegart", Y_AtVKBelegArt::KeyAuftrag);
    item->AddStringValue("urbelegnr", "A-5000");
    item->AddStringValue("bezeichnung", "Haustür \"Eiche\"");
    item->AddStringValue("gpnummer", "K-42");
    // The nested item already belongs to its parent when it is returned, so filling it through the
    // pointer is enough.
    Y_ExchangeItemClass* address = item->AddClass("beleganschrift");
    address->AddStringValue("vorname", "Åsa");
    address->AddStringValue("name", "Øberg");
    address->AddStringValue("strasse", "Ringweg 3");
    address->AddStringValue("plz", "8010");
    address->AddStringValue("ort", "Graz");
    address->AddStringValue("land_iso", "AT");
    Y_BelegTerminListe dates;
    // Assembly is the one date in the list; that is why the init test expects 1 June 2027 there
    // and a null delivery date.
    Y_Termin montage(Y_Date(2027, 6, 1));
    montage.SetBemerkung("Montage früh");
    dates.SetMontageTermin(montage);
    dates.ToExchangeItem(item->AddSequence("techniktermine"));
    Y_AuslieferungTour tour;
    tour.SetTourName("Süd 4");
    tour.ToExchangeItem(item->AddClass("tourinfo"));
    return item;
}

// Builds a day in April 2027 whose number later tells which entry won. With set false the state
// becomes 0 after day and remark are filled in, so the entry carries a date but does not count as
// set.
Y_Termin Dated(int day, const char* remark, bool set)
{
    Y_Termin t(Y_Date(2027, 4, day));
    t.SetBemerkung(remark);
    if (!set) t.SetState(0);
    return t;
}

}  // namespace

// The item is checked alone first and then along the whole path of document, item, XML text, item
// and document, so a value lost in either conversion shows in the final comparison.
TEST(FertigungsBelegExchange, DocumentItemRoundTrip)
{
    Beleg b(Y_ID(61), false);
    Fill(b);
    Y_ExchangeItemClass item("fbeleg");
    ASSERT_TRUE(b.ToExchangeItem(&item, nullptr));
    EXPECT_EQ(item.GetVersion(), 1);
    // Pins the number of entries, so one added to or dropped from the writer is noticed even if
    // the reader would cope with it.
    EXPECT_EQ(item.GetCount(), 22);
    EXPECT_NE(item.GetItemValue("Rolladenlieferdatum"), nullptr);
    // The item carries the status as its text key, while the table row holds a number for it.
    EXPECT_EQ(item.GetItemValue("belegstatus")->GetStringValue(), "DORV_7_TEILFERTIG");

    // Through the XML form too, as files and logs carry it.
    Y_LStringW xml;
    Y_Error error;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(item, xml, error));
    const std::unique_ptr<Y_ExchangeItem> loaded = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, error);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetExchangeItemClass(), nullptr);
    Beleg back(Y_ID(99), false);
    ASSERT_TRUE(back.FromExchangeItem(loaded->GetExchangeItemClass(), nullptr));
    EXPECT_EQ(back.GetYid(), X_Id(Y_ID(99)));   // the own id is not part of the item
    // Gives both documents the same id, which the item did not transport, before the stored fields
    // are compared.
    back.SetYid(b.GetYid());
    ExpectSameStoredFields(b, back);
    EXPECT_FALSE(b.ToExchangeItem(static_cast<Y_ExchangeItemClass*>(nullptr), nullptr));
}

TEST(FertigungsBelegExchange, DocumentItemReaderRefusals)
{
    Beleg b(Y_ID(62), false);
    Fill(b);
    Y_ExchangeItemClass item("fbeleg");
    ASSERT_TRUE(b.ToExchangeItem(&item, nullptr));

    // Each case edits its own copy of the valid item, while the reading document r is reused and
    // so still holds what the previous read left in it.
    Y_ExchangeItemClass odd = item;
    odd.RemoveItem("belegstatus");
    odd.AddStringValue("belegstatus", "DORV_3_ERFUNDEN");
    Beleg r;
    ASSERT_TRUE(r.FromExchangeItem(&odd, nullptr));
    // An unknown status key does not fail the read but ends as available; a status entry that is
    // missing, as in the next case, does fail it.
    EXPECT_TRUE(r.GetFBelegStatus().IstVerfuegbar());

    Y_ExchangeItemClass noStatus = item;
    noStatus.RemoveItem("belegstatus");
    ASSERT_FALSE(r.FromExchangeItem(&noStatus, nullptr));
    EXPECT_EQ(r.GetBelegNr().Get(), "BA'10023");   // read before the missing status
    EXPECT_EQ(r.GetBelegArt().Get(), Y_AtVKBelegArt::KeyBetriebsAuftrag);
    EXPECT_TRUE(r.GetGPIdentNr().Get().IsEmpty());   // not reached

    Y_ExchangeItemClass noKind = item;
    noKind.RemoveItem("belegart");
    EXPECT_FALSE(r.FromExchangeItem(&noKind, nullptr));

    Y_ExchangeItemClass newer = item;
    // The writer stamped version 1, so an added entry 2 makes the item newer than what the reader
    // accepts.
    newer.AddVersionEntry(2);
    EXPECT_FALSE(r.FromExchangeItem(&newer, nullptr));
    EXPECT_TRUE(r.GetBelegNr().Get().IsEmpty());   // cleared first

    Y_ExchangeItemClass badAddress = item;
    badAddress.RemoveItem("beleganschrift");
    // The replacement address holds only a name of the wrong type. An address that is present but
    // unreadable fails the read of the whole document.
    badAddress.AddClass("beleganschrift")->AddInt32Value("name", 3);
    EXPECT_FALSE(r.FromExchangeItem(&badAddress, nullptr));

    // Set beforehand so that the empty number afterwards proves the clearing. Even a null item
    // empties the document here, whereas the sales reader leaves the document alone on null.
    r.SetBelegNr("x");
    EXPECT_FALSE(r.FromExchangeItem(static_cast<const Y_ExchangeItemClass*>(nullptr), nullptr));
    EXPECT_TRUE(r.GetBelegNr().Get().IsEmpty());
}

// The sales data carry no status. This constructor starts with UNKNOWN, so the available status
// found afterwards was set by the init itself.
TEST(FertigungsBelegExchange, InitFromSalesDataFillsANewDocument)
{
    Beleg b(Y_ID(70), static_cast<IWorkSpace*>(nullptr));
    b.SetLovBelegId(Y_ID(5));
    Y_Error error;
    const auto data = SalesData();
    ASSERT_TRUE(b.InitFromExchangeData(data.get(), error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(b.GetVorgangNr().Get(), "V-77");
    EXPECT_EQ(b.GetBelegId(), X_Id(Y_ID(880001)));
    EXPECT_EQ(b.GetBelegNr().Get(), "A-5001");
    EXPECT_EQ(b.GetBelegArt().Get(), Y_AtVKBelegArt::KeyAuftrag);
    EXPECT_EQ(b.GetUrAuftragNr().Get(), "A-5000");
    EXPECT_EQ(b.GetBezeichnung().Get(), "Haustür \"Eiche\"");
    EXPECT_TRUE(b.GetFBelegStatus().IstVerfuegbar());
    EXPECT_EQ(b.GetGPIdentNr().Get(), "K-42");
    EXPECT_EQ(b.GetAnschrift().GetVorname().Get(), "Åsa");
    EXPECT_EQ(b.GetAnschrift().GetPlzStrasse().Get(), "8010");
    // The data send the ISO code AT; the document keeps the country's name instead.
    EXPECT_EQ(b.GetLand().Get(), "Österreich");
    EXPECT_EQ(b.GetMontageBeginn(), X_Date(Y_Date(2027, 6, 1)));
    EXPECT_EQ(b.GetMontageText().Get(), "Montage früh");
    EXPECT_TRUE(b.IsLieferDatumNull());
    EXPECT_EQ(b.GetTour().Get(), "Süd 4");
    EXPECT_EQ(b.GetLovBelegId(), X_Id(Y_ID(5)));   // not part of the data
}

// Unlike the init, an update leaves the status alone. The entries taken out below each follow
// their own rule when absent: dates and country stay, the tour is cleared, and the number is
// looked for under a second key.
TEST(FertigungsBelegExchange, UpdateKeepsStatusAndWhatTheDataLeaveOut)
{
    Beleg b(Y_ID(71), false);
    Fill(b);   // partly finished, Austrian
    auto data = SalesData();
    data->RemoveItem("techniktermine");
    data->RemoveItem("tourinfo");
    data->GetItemClass("beleganschrift")->RemoveItem("land_iso");
    data->RemoveItem("belegnr");
    // With belegnr gone, belegnummer is accepted in its place.
    data->AddStringValue("belegnummer", "A-5001-B");
    Y_Error error;
    ASSERT_TRUE(b.UpdateFromExchangeData(data.get(), error));
    EXPECT_TRUE(b.GetFBelegStatus().IstTeilFertig());
    EXPECT_EQ(b.GetBelegNr().Get(), "A-5001-B");
    EXPECT_EQ(b.GetLand().Get(), "Österreich");
    EXPECT_EQ(b.GetLieferDatum(), X_Date(Y_Date(2027, 3, 1)));   // no date list: the dates stay
    EXPECT_TRUE(b.GetTour().Get().IsEmpty());                     // no tour: cleared
    // Cleared means an empty text, not null.
    EXPECT_FALSE(b.GetTour().IsNull());

    // A code that is sent but unknown empties the country, while a code that is not sent, as
    // above, keeps it.
    data->GetItemClass("beleganschrift")->AddStringValue("land_iso", "ZZ");
    ASSERT_TRUE(b.UpdateFromExchangeData(data.get(), error));
    EXPECT_TRUE(b.GetLand().Get().IsEmpty());

    // The column holds 20 characters; a longer country name is cut to fit.
    data->GetItemClass("beleganschrift")->RemoveItem("land_iso");
    data->GetItemClass("beleganschrift")->AddStringValue("land_iso", "AE");
    ASSERT_TRUE(b.UpdateFromExchangeData(data.get(), error));
    // Vereinigte Arabische Emirate has 28 characters, so the last 8 are lost.
    EXPECT_EQ(b.GetLand().Get().GetLength(), 20);
    EXPECT_TRUE(b.GetLand().Get().StartsWith("Vereinigte"));
}

// Any one of six missing keys ends the init with a single error, whose parameter names the key.
TEST(FertigungsBelegExchange, MissingRequiredValuesAreReportedByKey)
{
    struct Case {
        const char* remove;
        const char* reported;
    };
    const Case cases[] = {
        {"vorgangnummer", "vorgangnummer"}, {"belegid", "belegid"},         {"belegnr", "belegnr"},
        {"belegart", "belegart"},           {"bezeichnung", "bezeichnung"}, {"gpnummer", "gpnummer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        auto data = SalesData();
        data->RemoveItem(c.remove);
        Beleg b(Y_ID(72), static_cast<IWorkSpace*>(nullptr));
        Y_Error error;
        EXPECT_FALSE(b.InitFromExchangeData(data.get(), error));
        // Asserted rather than expected, since the next lines read the first entry.
        ASSERT_EQ(error.GetCount(), 1);
        EXPECT_EQ(error.GetAt(0)->text, "YAF_ERR_MISSING_XVALUE");
        EXPECT_EQ(error.GetAt(0)->params, std::vector<Y_LStringW>{c.reported});
    }
    // Without the partner number, description and status were already taken.
    auto data = SalesData();
    data->RemoveItem("gpnummer");
    Beleg b(Y_ID(73), static_cast<IWorkSpace*>(nullptr));
    Y_Error error;
    EXPECT_FALSE(b.InitFromExchangeData(data.get(), error));
    EXPECT_EQ(b.GetBezeichnung().Get(), "Haustür \"Eiche\"");
    EXPECT_TRUE(b.GetFBelegStatus().IstVerfuegbar());
    // The data do contain a tour, but reading stopped at the partner number. Nothing is rolled
    // back, so after a false result the document may hold a mixture of new and old values.
    EXPECT_TRUE(b.GetTour().Get().IsEmpty());

    // A null value, or one of another type, counts as missing.
    auto wrong = SalesData();
    wrong->RemoveItem("belegid");
    // The digits would make a valid id, but a text is not converted.
    wrong->AddStringValue("belegid", "880001");
    Y_Error e2;
    EXPECT_FALSE(b.InitFromExchangeData(wrong.get(), e2));
    EXPECT_TRUE(e2.ContainsKey("YAF_ERR_MISSING_XVALUE"));
    auto nulled = SalesData();
    nulled->GetItemValue("bezeichnung")->SetNull();
    // A new error list for each call, so that its first entry belongs to this call.
    Y_Error e3;
    EXPECT_FALSE(b.InitFromExchangeData(nulled.get(), e3));
    EXPECT_EQ(e3.GetAt(0)->params, std::vector<Y_LStringW>{"bezeichnung"});
}

// Data of the wrong outer shape are refused before a field is touched and without an error entry,
// so a caller has to look at the result and not only at the error list.
TEST(FertigungsBelegExchange, MalformedSalesDataIsRefusedWithoutReport)
{
    Beleg b(Y_ID(74), false);
    b.SetBelegNr("bleibt");
    Y_Error error;
    EXPECT_FALSE(b.InitFromExchangeData(nullptr, error));
    // The name is the expected one, so it is the shape alone that leads to the refusal.
    Y_ExchangeItemSequence seq("service_data");
    EXPECT_FALSE(b.InitFromExchangeData(&seq, error));
    Y_ExchangeValue value("service_data", "text");
    EXPECT_FALSE(b.UpdateFromExchangeData(&value, error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(b.GetBelegNr().Get(), "bleibt");

    // Nested parts of the wrong shape are skipped, not followed.
    auto data = SalesData();
    data->RemoveItem("techniktermine");
    data->AddStringValue("techniktermine", "morgen");
    data->RemoveItem("beleganschrift");
    data->AddSequence("beleganschrift");
    ASSERT_TRUE(b.InitFromExchangeData(data.get(), error));
    EXPECT_TRUE(b.GetAnschrift().GetOrt().IsNull());
}

// Each date has several candidates. Delivery skips the unset nupa entry of day 1 and takes day 2;
// glass takes tarx day 3 before the plain day 4; production takes nupa day 7 before day 6. The
// shutter has only the unset day 5 and so gets no date.
TEST(FertigungsBelegExchange, DatesFromADateListPreferSetPlanningDates)
{
    Y_BelegTerminListe list;
    list.SetNupaLieferTermin(Dated(1, "nupa unmarkiert", false));
    list.SetLieferTermin(Dated(2, "liefer", true));
    list.SetTarxGlasLieferTermin(Dated(3, "tarx glas", true));
    list.SetGlasLieferTermin(Dated(4, "glas", true));
    list.SetTarxRolladenLieferTermin(Dated(5, "nur unmarkiert", false));
    list.SetFertigungsBeginn(Dated(6, "fertigung", true));
    list.SetNupaFertigungsBeginn(Dated(7, "nupa fertigung", true));

    Beleg b(Y_ID(75), false);
    // The sample brings shutter and assembly dates of its own, so the nulls expected below show
    // that a date list clears what it does not set. Without a list the dates stay, as the update
    // test shows.
    Fill(b);
    ASSERT_TRUE(b.UpdateBelegTermine(list));
    struct Case {
        X_Date date;
        X_String text;
        int day;   // 0: null
        const char* remark;
    };
    const Case cases[] = {
        {b.GetLieferDatum(), b.GetLieferText(), 2, "liefer"},
        {b.GetGlasLieferDatum(), b.GetGlasLieferText(), 3, "tarx glas"},
        {b.GetRolladenLieferDatum(), b.GetRolladenLieferText(), 0, ""},
        {b.GetFertigungsBeginn(), b.GetFertigungsText(), 7, "nupa fertigung"},
        {b.GetMontageBeginn(), b.GetMontageText(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remark);
        if (c.day == 0) EXPECT_TRUE(c.date.IsNull());
        else EXPECT_EQ(c.date, X_Date(Y_Date(2027, 4, c.day)));
        // The text goes empty together with its date but never null, because the text columns
        // beside the dates do not allow null.
        EXPECT_FALSE(c.text.IsNull());
        EXPECT_EQ(c.text.Get(), c.remark);
    }
}
