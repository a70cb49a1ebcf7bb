/*
 * Checks the exchange form of an order: the keys it writes and their order, the way through XML
 * and back, and the input that the reader repairs or refuses. Small builders supply a written
 * order and a minimal readable item, which the tests then alter one point at a time. A refused
 * read still empties the target, so success has to be checked before the order is used. The
 * contact sequences and the two hand-over forms are separate outputs with fewer entries, checked
 * at the end.
 */
#include <gtest/gtest.h>

#include "model/AuftragSample.h"
#include "support/TestSupport.h"

namespace {

std::unique_ptr<Y_ExchangeItemClass> Written(const Auftrag& a)
{
    auto item = std::make_unique<Y_ExchangeItemClass>("fauftrag");
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_TRUE(a.ToExchangeItem(item.get(), nullptr));
    return item;
}

// The smallest item a reader takes: version 2, kind, number and status.
Y_ExchangeItemClass Minimal()
{
    Y_ExchangeItemClass item("fauftrag");
    item.AddVersionEntry(2);
    // The kind is deliberately not the main order, so that the version 1 rule, which overrides it,
    // becomes visible.
    item.AddStringValue("fauftragart", Y_AtFAuftragArt::KeySonstigeFertigung);
    item.AddStringValue("fauftragnr", "FA-7");
    item.AddStringValue("status", Y_AtDorvAuftragStatus::KeyFertig);
    return item;
}

}  // namespace

TEST(FertigungsAuftragExchange, KeysInOrderAndRoundTrip)
{
    Auftrag a(Y_ID(12), static_cast<IWorkSpace*>(nullptr));
    Fill(a);
    Y_DorvFPlanungHelperRowListe rows = SampleRows(1);
    // The rows are set to show that the form leaves them out: the order read back has no plan.
    a.SetFPlanungListe(&rows);
    const auto item = Written(a);
    EXPECT_EQ(item->GetVersion(), 2);
    // Order and spelling are both part of the form, including the capital R of the two Rolladen
    // keys. The version entry is read through GetVersion and is not among the 41.
    const char* const keys[] = {
        "fauftragart", "fauftragnr", "bezeichnung", "erfdatum", "erfasser", "status", "statusdatum", "statususer",
        "druckstatus", "druckdatum", "druckuser", "gpnummer", "beleganschrift", "belegisoland", "belegland",
        "belegtelefon1", "belegteltext1", "belegtelefon2", "belegteltext2", "email", "emailtext", "lieferanschrift",
        "lieferisoland", "lieferland", "liefertelefon1", "lieferteltext1", "liefertelefon2", "lieferteltext2",
        "lieferemail", "lieferemailtext", "fertigungsbeginn", "fertigungstext", "lieferdatum", "liefertext",
        "glaslieferdatum", "glasliefertext", "Rolladenlieferdatum", "Rolladenliefertext", "montagebeginn",
        "montagetext", "technikmodule"};
    ASSERT_EQ(item->GetCount(), 41);
    for (int i = 0; i < 41; ++i) EXPECT_EQ(item->GetItemByIdx(i)->GetName().str(), keys[i]) << i;
    EXPECT_EQ(item->GetItemValue("belegland")->GetStringValue(), "DE");   // the code, not the name
    EXPECT_EQ(item->GetItemValue("fauftragart")->GetStringValue(), Y_AtFAuftragArt::KeyGlasFertigung);

    // Through the XML form and back.
    Y_Error err;
    Y_LStringW xml;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*item, xml, err));
    const std::unique_ptr<Y_ExchangeItem> parsed = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err);
    ASSERT_NE(parsed, nullptr) << err.ToText().str();
    Auftrag back;
    // Set before reading, so that the check below can tell a list left alone from one that was
    // emptied.
    back.SetPositionsSelectionList({Y_ID(1)});
    ASSERT_TRUE(back.FromExchangeItem(parsed->GetExchangeItemClass(), nullptr));
    ExpectSameStoredFields(a, back);
    // The id is not carried by the form: the source has 12, the order read back has none.
    EXPECT_TRUE(back.GetYid().IsNull());
    EXPECT_FALSE(back.HasFPlanungListe());
    EXPECT_EQ(back.GetPositionsSelectionList().GetSize(), 1);   // not part of the form: left as it was
}

TEST(FertigungsAuftragExchange, ReaderRulesAndRefusals)
{
    // Version 1 always reads as a main order.
    Y_ExchangeItemClass v1 = Minimal();
    // The item already has version 2 from Minimal; this entry has to take its place for the check
    // to work.
    v1.AddVersionEntry(1);
    Auftrag a;
    ASSERT_TRUE(a.FromExchangeItem(&v1, nullptr));
    EXPECT_TRUE(a.IsFAuftrag());
    // Minimal has no print status, and a missing one reads as not printed.
    EXPECT_EQ(a.GetDruckStatusKey().Get(), Y_AtDorvAuftragDruckStatus::KeyOhne);

    Y_ExchangeItemClass odd = Minimal();
    // The valid status is taken out first so that the unknown one is what the reader finds. An
    // unknown status falls back to Erfasst, whereas a missing or null one is refused further down.
    odd.RemoveItem("status");
    odd.AddStringValue("status", "GIBT_ES_NICHT");
    odd.AddStringValue("druckstatus", "AUCH_NICHT");
    // Sixty characters exceed the limit of 50, so 47 are kept and three dots added.
    odd.AddStringValue("bezeichnung", Y_LStringW(std::string(60, 'b')));
    odd.AddValue("erfdatum", X_Date());
    // A plain text stands where the address item belongs. The reader takes it as an empty address
    // and still succeeds.
    odd.AddStringValue("beleganschrift", "kein Item");
    ASSERT_TRUE(a.FromExchangeItem(&odd, nullptr));
    EXPECT_TRUE(a.IsSonstFAuftrag());
    EXPECT_EQ(a.GetFAuftragStatusKey().Get(), Y_AtDorvAuftragStatus::KeyErfasst);
    EXPECT_EQ(a.GetDruckStatusKey().Get(), Y_AtDorvAuftragDruckStatus::KeyOhne);
    EXPECT_EQ(a.GetBezeichnung(), Y_LStringW(std::string(47, 'b')) + "...");
    EXPECT_FALSE(a.GetErfassungsDatum().IsValid());
    EXPECT_TRUE(a.GetBelegAnschrift().IsEmpty());

    struct Refusal { const char* what; std::function<void(Y_ExchangeItemClass&)> change; };
    // Each change spoils one point of an otherwise readable item, so a refusal can be put down to
    // that point.
    const Refusal refusals[] = {
        {"version 3", [](Y_ExchangeItemClass& i) { i.AddVersionEntry(3); }},
        {"no kind", [](Y_ExchangeItemClass& i) { i.RemoveItem("fauftragart"); }},
        {"unknown kind", [](Y_ExchangeItemClass& i) { i.RemoveItem("fauftragart"); i.AddStringValue("fauftragart", "UNKNOWN"); }},
        {"empty number", [](Y_ExchangeItemClass& i) { i.RemoveItem("fauftragnr"); i.AddStringValue("fauftragnr", ""); }},
        {"no status", [](Y_ExchangeItemClass& i) { i.RemoveItem("status"); }},
        {"null status", [](Y_ExchangeItemClass& i) { i.RemoveItem("status"); i.AddValue("status", X_String()); }},
    };
    ErrorSinkScope errors;
    for (const Refusal& r : refusals) {
        Y_ExchangeItemClass item = Minimal();
        r.change(item);
        Auftrag target;
        // Filling gives the target a customer number, without which the check for an emptied order
        // would prove nothing.
        Fill(target);
        EXPECT_FALSE(target.FromExchangeItem(&item, nullptr)) << r.what;
        EXPECT_EQ(target.GetBelegGPIdentNr(), "") << r.what;   // emptied all the same
    }
    // What a cleared order writes is no order to read.
    const auto cleared = Written(Auftrag(Y_ID(1), static_cast<IWorkSpace*>(nullptr)));
    EXPECT_FALSE(a.FromExchangeItem(cleared.get(), nullptr));
    // The casts choose between the overloads; a null item is refused in both directions.
    EXPECT_FALSE(a.FromExchangeItem(static_cast<const Y_ExchangeItemClass*>(nullptr), nullptr));
    EXPECT_FALSE(a.ToExchangeItem(static_cast<Y_ExchangeItemClass*>(nullptr), nullptr));
}

TEST(FertigungsAuftragExchange, ContactSequences)
{
    Auftrag a;
    Fill(a);
    Y_ExchangeItemSequence beleg("itkontaktliste"), liefer("itkontaktliste");
    ASSERT_TRUE(a.GetBelegItKontaktSequence(&beleg, nullptr));
    ASSERT_TRUE(a.GetLieferItKontaktSequence(&liefer, nullptr));
    // The rank is the fixed place of the contact in the address: first phone 0, second phone 1,
    // e-mail 2. Gaps are not closed.
    struct Expected { const char* art; int rang; const char* wert; const char* kommentar; };
    const Expected belegRows[] = {{Y_AtVerbindungsArt::KeyPhone, 0, "+49 1", "Büro"},
                                  {Y_AtVerbindungsArt::KeyPhone, 1, "+49 2", "Mobil"},
                                  {Y_AtVerbindungsArt::KeyEMail, 2, "j@example.org", "privat"}};
    // The delivery address has no second phone: the e-mail keeps its rank 2.
    const Expected lieferRows[] = {{Y_AtVerbindungsArt::KeyPhoneLiefer, 0, "+43 1", "Polier"},
                                   {Y_AtVerbindungsArt::KeyEMailLiefer, 2, "bau@example.org", ""}};
    // The ASSERT macros leave only this lambda, so the delivery rows are still checked when the
    // document rows fail.
    auto check = [](const Y_ExchangeItemSequence& seq, const Expected* rows, int n) {
        ASSERT_EQ(seq.GetCount(), n);
        for (int i = 0; i < n; ++i) {
            const Y_ExchangeItemClass* item = seq.GetItemClassByIdx(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetName(), "itkontakt");
            Y_ItKontakt k;
            ASSERT_TRUE(k.FromExchangeItem(item));
            EXPECT_EQ(k.GetVerbindungsArtKey().Get(), rows[i].art);
            EXPECT_EQ(k.GetRang().Get(), rows[i].rang);
            EXPECT_EQ(k.GetWert().Get(), rows[i].wert);
            EXPECT_EQ(k.GetKommentar().Get(), rows[i].kommentar);
            // A contact without a remark, such as the delivery e-mail, carries an empty text and
            // not null.
            EXPECT_FALSE(k.GetKommentar().IsNull());
        }
    };
    check(beleg, belegRows, 3);
    check(liefer, lieferRows, 2);

    Auftrag none;
    Y_ExchangeItemSequence empty("itkontaktliste");
    // An order without contacts is a success with zero entries; false is kept for the missing
    // target sequence.
    EXPECT_TRUE(none.GetBelegItKontaktSequence(&empty, nullptr));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_FALSE(none.GetBelegItKontaktSequence(nullptr, nullptr));
}

TEST(FertigungsAuftragExchange, HandOverForms)
{
    Auftrag a(Y_ID(31), static_cast<IWorkSpace*>(nullptr));
    Fill(a);
    Y_ExchangeItemClass selected("fauftrag");
    ASSERT_TRUE(a.FillSelectedFAuftrag(&selected, nullptr));
    // This form carries the order number and nothing else; the one below adds id, kind,
    // description and print state.
    ASSERT_EQ(selected.GetCount(), 1);
    EXPECT_EQ(selected.GetItemValue("key")->GetStringValue(), "FA'2027-0042");

    Y_ExchangeItemClass ro("fauftrag");
    ASSERT_TRUE(a.FillSelectedFAuftragForRO(&ro, nullptr));
    const char* const keys[] = {"key", "belegid", "belegart", "translated_belegart", "belegbez", "originalgedruckt"};
    ASSERT_EQ(ro.GetCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ro.GetItemByIdx(i)->GetName().str(), keys[i]);
    EXPECT_EQ(ro.GetItemValue("belegid")->GetYidValue(), Y_ID(31));
    EXPECT_EQ(ro.GetItemValue("belegart")->GetStringValue(), Y_AtFAuftragArt::KeyGlasFertigung);
    // The kind is given twice, as the stable key above and as the translated text here.
    EXPECT_EQ(ro.GetItemValue("translated_belegart")->GetStringValue(), Y_AtFAuftragArt::GlasFertigung().GetT());
    EXPECT_TRUE(ro.GetItemValue("originalgedruckt")->GetBoolValue());

    Auftrag unknown(Y_ID(32), static_cast<IWorkSpace*>(nullptr));
    Y_ExchangeItemClass ro2("fauftrag");
    unknown.FillSelectedFAuftragForRO(&ro2, nullptr);
    // The print status of this order is still UNKNOWN, which must not count as printed.
    EXPECT_FALSE(ro2.GetItemValue("originalgedruckt")->GetBoolValue());
    EXPECT_FALSE(a.FillSelectedFAuftrag(nullptr, nullptr));
}
