// The order edit window's model: its working copy, the positions tab, the address clipboard and
// opening a construction position in the construction program.
#include <string>

#include "model/PositionSample.h"
#include "orders/FAuftragBearbeitenFixture.h"
#include "siblings/DocumentEntryStandIn.h"

namespace {

// Fixture for the edit model. SetUp makes an order with three positions of 1, 2 and 3 pieces and
// opens it for editing, so the rows in every test run from 0 to 2 and `m_made.positionen` holds
// the ids in their starting order.
class FAuftragEditModel : public FAuftragBearbeitenFixture {
protected:
    void SetUp() override
    {
        FAuftragBearbeitenFixture::SetUp();
        ASSERT_TRUE(m_entry.RegisterWithRegistry());
        m_made = MakeOrder("AU-7501", {1, 2, 3});
        // `Loaded` reads the order anew from the workspace, so editing starts from the saved
        // state. The model is fetched only after this call has succeeded.
        ASSERT_TRUE(m_edit->BearbeiteFAuftrag(Loaded(m_made.id)));
        m_model = m_edit->GetModel();
    }
    void TearDown() override
    {
        m_entry.UnregisterFromRegistry();
        FAuftragBearbeitenFixture::TearDown();
    }

    // Ids in the row order of the model's working copy. The stored ranks may differ until the
    // order is saved; `StoredRef` shows those.
    std::vector<Y_ID> Order() const
    {
        std::vector<Y_ID> ids;
        for (int i = 0; i < m_model->GetCountPositionsListe(); ++i) ids.push_back(m_model->GetPosition(i)->GetYid().Get());
        return ids;
    }

    // Collects what the model reports while a test runs, so tests can look for a key or count the
    // errors.
    ErrorSinkScope errors;
    Y_DocumentEntryStandIn m_entry;
    Made m_made;
    // Set at the end of SetUp and not deleted here.
    Y_Pac_Model_DorvFAuftragBearbeiten* m_model = nullptr;
};

TEST_F(FAuftragEditModel, PositionsTabSelectsAddsRemovesAndMoves)
{
    const std::vector<Y_ID>& p = m_made.positionen;
    ASSERT_EQ(Order(), p);
    // A row with no position: no change and false.
    ASSERT_TRUE(m_model->SetSelectedPosition({2}));
    // One bad row refuses the whole call: row 0 exists and row 3 does not, yet row 0 is not
    // selected either. The earlier selection of row 2 stays, which the next checks confirm.
    EXPECT_FALSE(m_model->SetSelectedPosition({0, 3}));
    EXPECT_FALSE(m_model->SetSelectedPosition({-1}));
    ASSERT_EQ(m_model->GetAnzahlSelected(), 1);
    EXPECT_EQ(m_model->GetSelectedPositions().GetAt(0), p[2]);
    EXPECT_EQ(m_model->GetRowCountForStatusBar().str(), "1 markiert");

    // Moves: the last one up, then down again; the first one up and the last down change nothing.
    ASSERT_TRUE(m_model->MoveUpInFPositionsListe());
    EXPECT_EQ(Order(), (std::vector<Y_ID>{p[0], p[2], p[1]}));
    // No new selection is made between the moves, so the selection has to travel with the
    // position: p[2] went from row 2 to row 1 and comes back from there.
    ASSERT_TRUE(m_model->MoveDownInFPositionsListe());
    // p[2] is already in the last row. The call still returns true, so the result does not tell
    // whether anything moved.
    ASSERT_TRUE(m_model->MoveDownInFPositionsListe());
    EXPECT_EQ(Order(), p);
    ASSERT_TRUE(m_model->SetSelectedPosition({0}));
    ASSERT_TRUE(m_model->MoveUpInFPositionsListe());
    EXPECT_EQ(Order(), p);

    // Removing and adding back: a duplicate is reported once and skipped, an unknown id ends it.
    ASSERT_TRUE(m_model->RemoveFromFPositionsListe());
    EXPECT_EQ(Order(), (std::vector<Y_ID>{p[1], p[2]}));
    Y_Yid_Array add;
    // p[1] and p[2] are still in the list and p[0] was just removed. Only p[0] goes in, at the end
    // rather than in its old place, and the call succeeds in spite of the duplicates.
    add.Add(p[1]);
    add.Add(p[0]);
    add.Add(p[2]);
    ASSERT_TRUE(m_model->AddToFPositionsListe(add));
    EXPECT_EQ(Order(), (std::vector<Y_ID>{p[1], p[2], p[0]}));
    EXPECT_TRUE(errors.sink.HasKey(Y_Pac_Model_DorvFAuftragBearbeiten::KeyDoppeltePosition));
    Y_Yid_Array unknown;
    unknown.Add(Y_ID(987654321));
    EXPECT_FALSE(m_model->AddToFPositionsListe(unknown));
    EXPECT_EQ(m_model->GetCountPositionsListe(), 3);

    // The list's order becomes the ranks when saved; the stored order was not touched before.
    EXPECT_EQ(StoredRef(p[0]), m_made.nummer.str() + "#1 DORV_0_VERFUEGBAR");
    ASSERT_TRUE(m_model->SpeichereFAuftrag());
    // The rank is the row plus one: p[1] in row 0 gets 1, and p[0] in row 2 gets 3.
    EXPECT_EQ(StoredRef(p[1]), m_made.nummer.str() + "#1 DORV_0_VERFUEGBAR");
    EXPECT_EQ(StoredRef(p[0]), m_made.nummer.str() + "#3 DORV_0_VERFUEGBAR");
}

TEST_F(FAuftragEditModel, LongTextsAndContactsAndTheAddressClipboard)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A tab becomes a blank and each bar a line break. At most seven lines are kept: of the eleven
    // parts in the second text, 8 to 11 are dropped, while the break after the seventh remains.
    const Case texts[] = {
        {"a\tb|c", "a b\nc"},
        {"1|2|3|4|5|6|7|8|9|10|11", "1\n2\n3\n4\n5\n6\n7\n"},
        {"", ""},
    };
    for (const Case& c : texts) {
        // The text is converted in place, so each case works on its own copy.
        Y_LStringW t(c.in);
        ASSERT_TRUE(m_model->ParseEntryLangtext(t));
        EXPECT_EQ(t.str(), c.out);
    }

    ASSERT_TRUE(m_model->SetITKontakt("LieferEMail", "bau@example.org", "Baustelle"));
    // An unknown contact key is refused. The delivery contacts keep their three rows, with the
    // e-mail in the last one and its value in text column 1.
    EXPECT_FALSE(m_model->SetITKontakt("Fax", "1", "2"));
    Y_ListItemList rows;
    ASSERT_TRUE(m_model->GetLieferITKontaktListe(rows));
    ASSERT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows.GetAt(2)->GetKey().str(), "LieferEMail");
    EXPECT_EQ(rows.GetAt(2)->GetText(1).str(), "bau@example.org");

    // The document address onto the clipboard and into the delivery address.
    Y_Anschrift* beleg = m_model->GetAnschriftForChange(false);
    // Umlauts and an ampersand have to survive the way through the clipboard, whose address form
    // is markup text.
    beleg->SetName(X_String(Y_LStringW("Müller & Söhne")));
    beleg->SetOrt(X_String(Y_LStringW("Köln")));
    ASSERT_TRUE(m_model->CopyBelegAnschriftToClipboard());
    ASSERT_TRUE(m_model->CopyLieferAnschriftFromClipboard());
    EXPECT_EQ(m_model->GetAnschrift(true)->GetName().Get().str(), "Müller & Söhne");
    // A clipboard that holds no whole address changes nothing.
    for (const char* text : {"plain text", "<class name=\"y_anschrift\"><value name=\"name\" type=\"string\">X</value></class>"}) {
        Y_Clipboard::SetData(text);
        EXPECT_FALSE(m_model->CopyLieferAnschriftFromClipboard()) << text;
        EXPECT_EQ(m_model->GetAnschrift(true)->GetName().Get().str(), "Müller & Söhne");
    }
    Y_ListItemList laender;
    ASSERT_TRUE(m_model->GetLandListe(laender));
    // The row with the id from `GetYidKeinenEintrag` comes before the countries. Their exact
    // number is left open.
    EXPECT_EQ(laender.GetAt(0)->GetData(), Y_YidFactory::GetYidKeinenEintrag());
    EXPECT_GT(laender.GetSize(), 200);
}

TEST_F(FAuftragEditModel, PositionsListCellsAndReachingAContact)
{
    using Model = Y_Pac_Model_DorvFAuftragBearbeiten;
    // The positions are the workspace's records: what is set on them shows in the cells.
    const Y_DorvFertigungsPosition prototype(m_made.positionen[0]);
    // `Find` rather than a reload: it must return the very record the model shows, so that the
    // values set below appear without saving.
    auto* p = dynamic_cast<Y_DorvFertigungsPosition*>(m_ws.Find(&prototype));
    ASSERT_NE(p, nullptr);
    p->SetArtikelNr("IV68-1");
    p->SetLangText("Fenster\tzweiflügelig|Oberlicht");
    p->SetMenge("2 Stk");
    p->SetPosNrArch("LV-7");
    p->SetTTechnikKey("IV68 Kiefer");
    p->SetWarenGruppe("FE");
    struct Case {
        const char* what;
        // All the cell methods share this signature, so one loop can call them through a member
        // pointer.
        bool (Model::*cell)(int, Y_ViewContainer&) const;
        // An empty text means that the loop does not compare the cell's text. The document and
        // pieces cells are checked separately after it.
        const char* text;   // the last text of the cell
    };
    const Case cases[] = {
        {"article", &Model::GetPosListe_ArtikelNr, "IV68-1"},
        {"description", &Model::GetPosListe_Beschreibung, "Fenster zweiflügelig\nOberlicht"},
        {"document", &Model::GetPosListe_FAuftragNr, ""},
        {"quantity", &Model::GetPosListe_Menge, "2 Stk"},
        {"lv", &Model::GetPosListe_PositionLvNr, "LV-7"},
        {"position", &Model::GetPosListe_PositionNr, ""},
        {"technik", &Model::GetPosListe_TechnikKey, "IV68 Kiefer"},
        {"group", &Model::GetPosListe_Warengruppe, "FE"},
        {"pieces", &Model::GetPosListe_Anzahl, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Y_ViewContainer v;
        ASSERT_TRUE((m_model->*c.cell)(0, v));
        ASSERT_GE(v.GetCount(), 2);
        EXPECT_EQ(v.GetAt(0)->number, 0);   // the plain kind
        if (*c.text) {
            EXPECT_EQ(v.GetText().str(), c.text);
        }
        // No position at the row: false and nothing added.
        for (int row : {-1, 3}) {
            Y_ViewContainer none;
            EXPECT_FALSE((m_model->*c.cell)(row, none));
            EXPECT_EQ(none.GetCount(), 0);
        }
    }
    Y_ViewContainer document;
    ASSERT_TRUE(m_model->GetPosListe_FAuftragNr(0, document));
    // Entry 1 carries the id of the position, while the text is its `BelegNr`, not the number of
    // the order.
    EXPECT_EQ(document.GetAt(1)->id, m_made.positionen[0]);
    EXPECT_EQ(document.GetText(), p->GetBelegNr().Get());
    Y_ViewContainer pieces;
    // Row 1 is the position made with two pieces. The count is held as a number in entry 1.
    ASSERT_TRUE(m_model->GetPosListe_Anzahl(1, pieces));
    EXPECT_EQ(pieces.GetAt(1)->number, 2);
    // A position with a picture shows it in the article's place.
    p->SetPictureData(X_Blob(JpegBytes(8, 8)));
    Y_ViewContainer picture;
    ASSERT_TRUE(m_model->GetPosListe_ArtikelNr(0, picture));
    // With a picture the cell has three entries: the picture takes entry 1 and the id moves to
    // entry 2.
    ASSERT_EQ(picture.GetCount(), 3);
    EXPECT_EQ(picture.GetAt(0)->number, 256);
    EXPECT_TRUE(picture.GetAt(1)->picture);
    EXPECT_EQ(picture.GetAt(2)->id, m_made.positionen[0]);

    // Contacts: the columns, and reaching one through the workstation's contact service.
    Y_ListViewColumnDefArray columns;
    m_model->GetITKontaktDisplayables(columns);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1].name.str(), "ITKONTAKT_WERT");
    EXPECT_EQ(columns[0].width, 122);
    EXPECT_EQ(columns[2].width, 260);
    // The name passed on with a contact comes from the address the contact belongs to, so the two
    // addresses get different names.
    m_model->GetAnschriftForChange(true)->SetVorname(X_String(Y_LStringW("Ute")));
    m_model->GetAnschriftForChange(true)->SetName(X_String(Y_LStringW("Bau")));
    m_model->GetAnschriftForChange(false)->SetName(X_String(Y_LStringW("Kunde")));
    ASSERT_TRUE(m_model->SetITKontakt("LieferEMail", "bau@example.org", "Baustelle"));
    ASSERT_TRUE(m_model->SetITKontakt("BelegTelefon2", "0351 4711", "Büro"));
    // Empty values are accepted when setting a contact; only connecting to it fails later.
    ASSERT_TRUE(m_model->SetITKontakt("BelegTelefon1", "", ""));
    Y_ItKontaktConnector* service = YGetItKontaktConnector();
    // The connector is reached through a global function and may hold earlier connections, so it
    // is emptied before counting.
    service->Clear();
    EXPECT_TRUE(m_model->ConnectCurItKontakt("LieferEMail"));
    // Contact keys match regardless of case.
    EXPECT_TRUE(m_model->ConnectCurItKontakt("belegtelefon2"));
    EXPECT_FALSE(m_model->ConnectCurItKontakt("BelegTelefon1"));   // nothing to dial
    EXPECT_FALSE(m_model->ConnectCurItKontakt("Fax"));
    // The two refused calls must leave no connection behind.
    ASSERT_EQ(service->GetConnections().size(), 2u);
    const Y_ItKontaktConnector::Connection& mail = service->GetConnections()[0];
    EXPECT_EQ(mail.verbindungsArt.str(), Model::KindEMail);
    EXPECT_EQ(mail.wert.str(), "bau@example.org");
    EXPECT_EQ(mail.kommentar.str(), "Baustelle");
    EXPECT_EQ(mail.name.str(), "Ute Bau");
    const Y_ItKontaktConnector::Connection& phone = service->GetConnections()[1];
    EXPECT_EQ(phone.verbindungsArt.str(), Model::KindPhone);
    EXPECT_EQ(phone.wert.str(), "0351 4711");
    // First name and name are joined with a blank. The document address was given only a name
    // here, so the blank leads.
    EXPECT_EQ(phone.name.str(), " Kunde");
    service->Clear();
}

// A reply of the sales-document module for a construction with attachments.
Y_ExchangeItemClass PosData()
{
    Y_ExchangeItemClass reply("service_data");
    reply.AddStringValue("modulsektion", "FENSTER");
    reply.AddStringValue("modulname", "veltoro");
    reply.AddStringValue("modulclass", "KUNSTSTOFF");
    // `AddClass` returns the new child, so the value lands inside it and not in the reply itself.
    reply.AddClass("grunddaten")->AddStringValue("nummer", "FE-1");
    reply.AddClass("technikdaten")->AddInt32Value("breite", 1230);
    reply.AddStringValue("auswertebasis", "veltoro");
    Y_ExchangeItemSequence* ext = reply.AddSequence("posextensionliste");
    // Only attachments named "anbaute", in either case, reach the command. Of these three,
    // "sonstiges" is left out and two remain.
    for (const char* name : {"anbaute", "sonstiges", "ANBAUTE"}) {
        auto e = std::make_unique<Y_ExchangeItemClass>(name);
        // Each value names its origin, such as "anbaute-nummer", so the test can tell which field
        // of which attachment arrived in the command.
        for (const char* key : {"modulsektion", "modulname", "modulclass", "nummer", "kurzbezeichnung", "auswertebasis"})
            e->AddStringValue(key, std::string(name) + "-" + key);
        // The sequence takes over ownership of the attachment.
        ext->AddItem(std::move(e));
    }
    reply.AddBoolValue("call_return", true);
    reply.AddBoolValue("return", true);
    return reply;
}

TEST_F(FAuftragEditModel, AConstructionPositionOpensWithExactlyTheCommandChildren)
{
    // The reply must be scripted before the position is opened, because the model builds its
    // command from it.
    m_sales->ScriptReply(Y_SalesDocumentStandIn::ServiceGetPosData, PosData());
    ASSERT_TRUE(m_model->ViewKonstruktionsPosition(0));
    const auto command = m_entry.GetLastRequest(Y_DocumentEntryStandIn::ServiceProcessPosCmd);
    ASSERT_NE(command, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < command->GetCount(); ++i) names.push_back(command->GetItemByIdx(i)->GetName().str());
    // Names and order must both match. The reply's `auswertebasis` and `posextensionliste` do not
    // appear under these names.
    EXPECT_EQ(names, (std::vector<std::string>{"access", "id", "belegnr", "belegart", "key_belegart", "nr", "kurzbez",
                                               "positionsnr", "grunddaten_kurzbez", "gp_sprachcode", "sprachcode",
                                               "modulsektion", "modulname", "modulclass", "grunddaten", "technikdaten",
                                               "technikauswertart", "anbauten"}));
    EXPECT_EQ(command->GetItemValue("belegart")->GetStringValue().str(),
              command->GetItemValue("key_belegart")->GetStringValue().str());
    EXPECT_EQ(command->GetItemValue("sprachcode")->GetStringValue().str(), "de");
    const Y_ExchangeItemSequence* anbauten = command->GetItemSequence("anbauten");
    ASSERT_EQ(anbauten->GetCount(), 2);
    // The reply gives the attachments no ids, so the command has to supply a different one for
    // each.
    EXPECT_NE(anbauten->GetItemClassByIdx(0)->GetItemValue("id")->GetYidValue(),
              anbauten->GetItemClassByIdx(1)->GetItemValue("id")->GetYidValue());
    // The reply's `nummer` arrives as `nr`.
    EXPECT_EQ(anbauten->GetItemClassByIdx(0)->GetItemValue("nr")->GetStringValue().str(), "anbaute-nummer");

    // Replies that are missing a part or hold one of the wrong kind send nothing; neither does a
    // row past the last position.
    m_entry.ClearCalls();
    EXPECT_FALSE(m_model->ViewKonstruktionsPosition(3));
    struct Broken {
        const char* what;
        void (*spoil)(Y_ExchangeItemClass&);
    };
    const Broken broken[] = {
        {"no attachments", [](Y_ExchangeItemClass& r) { r.RemoveItem("posextensionliste"); }},
        {"attachments as text", [](Y_ExchangeItemClass& r) { r.RemoveItem("posextensionliste"); r.AddStringValue("posextensionliste", "x"); }},
        {"basic data as text", [](Y_ExchangeItemClass& r) { r.RemoveItem("grunddaten"); r.AddStringValue("grunddaten", "x"); }},
        {"module name as number", [](Y_ExchangeItemClass& r) { r.RemoveItem("modulname"); r.AddInt32Value("modulname", 1); }},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        // A fresh reply for each case, so that the damage of one does not carry over into the
        // next.
        Y_ExchangeItemClass reply = PosData();
        b.spoil(reply);
        m_sales->ScriptReply(Y_SalesDocumentStandIn::ServiceGetPosData, reply);
        EXPECT_FALSE(m_model->ViewKonstruktionsPosition(0));
    }
    EXPECT_EQ(m_entry.CountCalls(Y_DocumentEntryStandIn::ServiceProcessPosCmd), 0);
    // A refused call is shown once.
    m_sales->ScriptFailure(Y_SalesDocumentStandIn::ServiceGetPosData);
    // Drops whatever the earlier attempts reported, so the count of one belongs to the refused
    // call alone.
    errors.sink.Clear();
    EXPECT_FALSE(m_model->ViewKonstruktionsPosition(0));
    EXPECT_EQ(errors.sink.Errors().size(), 1u);
}

}  // namespace
