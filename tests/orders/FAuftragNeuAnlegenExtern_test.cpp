// Orders from an external production file: what the file gives the order, the reasons a file is
// refused (each once), the file dialog, hostile files and the fuzzer's corpus.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Dorv/settings/YUcDorvEinstellungen.h"
#include "Dorv/orders/YPacModelDorvFAuftragNeuAnlegen.h"
#include "orders/FAuftragNeuAnlegenFixture.h"
#include "yui/YScriptedResponder.h"

namespace {

// The expectations of the first test (number FA000100, start 5 May 2025, the positions of
// BA-2024-0007 in reverse order) are the contents of this file, so changing it means changing them
// too.
std::string SampleFile() { return Y_Resource::GetResourceDirectory() + "/externe_fertigung.xml"; }

// A production file of the given documents; each document is (number, kind or "", position numbers).
struct Doc {
    const char* nr;
    // An empty string leaves the auf_art element out of the file altogether. Null is not allowed,
    // because File() looks at the first character.
    const char* art;
    std::vector<const char*> positionen;
};

// Name, type and value go in as they are, without XML escaping. The entity tests depend on this:
// "&x;" has to reach the loader as a reference, not as text.
std::string Value(const char* name, const char* value, const char* type = "string")
{
    return std::string("<value name=\"") + name + "\" type=\"" + type + "\">" + value + "</value>";
}

// The head is put before the document list as finished XML, and documents and positions keep the
// order given. For example {"A-2024-1001", "", {"2"}} becomes one auf_daten with that auf_nr, no
// auf_art, and a pos_liste holding a single pos_daten with pos_nr 2. Without documents the
// auf_liste is still there, but empty.
std::string File(const std::string& head, const std::vector<Doc>& docs)
{
    std::string xml = "<class name=\"fertigung\">" + head + "<sequence name=\"auf_liste\">";
    for (const Doc& d : docs) {
        xml += "<class name=\"auf_daten\">" + Value("auf_nr", d.nr);
        if (*d.art) xml += Value("auf_art", d.art);
        xml += "<sequence name=\"pos_liste\">";
        for (const char* p : d.positionen) xml += "<class name=\"pos_daten\">" + Value("pos_nr", p) + "</class>";
        xml += "</sequence></class>";
    }
    return xml + "</sequence></class>";
}

class FAuftragNeuAnlegenExtern : public FAuftragNeuAnlegenFixture {
protected:
    // The order matters: the base set-up comes before m_sales is used, and the sample data has to
    // be loaded before its documents can be taken over. A fatal failure here makes GoogleTest skip
    // the test body.
    void SetUp() override
    {
        FAuftragNeuAnlegenFixture::SetUp();
        Y_Error error;
        ASSERT_GT(m_sales->LoadSampleData(error), 0) << error.ToText().c_str();
        for (const char* nr : {"A-2024-1001", "A-2024-1003"}) TakeOver(Y_AtVKBelegArt::KeyAuftrag, nr);
        TakeOver(Y_AtVKBelegArt::KeyBetriebsAuftrag, "BA-2024-0007");
        // Reading through m_root fills this second instance of the use case, registered under
        // "Neu", and the tests look there for the result. It must be a different object from m_uc,
        // or the checks that the planner's own inputs stay untouched would mean nothing.
        m_extern = dynamic_cast<Uc*>(YGetUcServer()->GetUseCase("Y_Uc_DorvFAuftragNeuAnlegen|Neu"));
        ASSERT_NE(m_extern, nullptr);
        ASSERT_NE(m_extern, m_uc);
    }

    std::string Write(const std::string& name, const std::string& xml)
    {
        const std::string path = m_dir.File(name);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out. An existing file of the same name is
        // overwritten, which the loops over cases use.
        std::ofstream(path, std::ios::binary) << xml;
        return path;
    }

    long long Orders() { return Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSAUFTRAG"); }

    // The detail of the one report of a refused file.
    Y_LStringW RefusalDetail()
    {
        // A refusal has two entries: the first carries the file's path as its parameter, the
        // second the text with all the reasons. Without such a report the result is empty, so a
        // reason looked for in it is counted zero times.
        for (const Y_Error& e : errors.sink.Errors())
            if (e.ContainsKey(Uc::KeyExtEinlesen) && e.GetCount() == 2) return e.GetAt(1)->text;
        return {};
    }

    // Lives as long as the fixture and gathers reports across calls, so tests that read several
    // files clear the sink before each one.
    ErrorSinkScope errors;
    Uc* m_extern = nullptr;   // owned by the use-case server
};

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa". An empty part would match at each place, giving 4 for "abc", so a reason text that
    // came out empty does not pass as found once in a filled detail.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(FAuftragNeuAnlegenExtern, SampleFileGivesItsOrderWithTheNamedPositions)
{
    const std::vector<Y_ID> ausstellung = PositionIds(Y_AtVKBelegArt::KeyBetriebsAuftrag, "BA-2024-0007");
    ASSERT_EQ(ausstellung.size(), 2u);

    ASSERT_TRUE(m_root->ExterneFertigungEinlesen(SampleFile())) << RefusalDetail().str();
    EXPECT_TRUE(errors.sink.Errors().empty());
    EXPECT_TRUE(m_extern->IsExterneFertigung());
    EXPECT_EQ(m_extern->GetExtFertigungFile().str(), SampleFile());
    EXPECT_EQ(m_extern->GetFAuftragNr().str(), "FA000100");
    // A start date given by the file makes the date choice manual. The file without fer_beginn in
    // a later test leaves it automatic.
    EXPECT_TRUE(m_extern->GetDatumsAuswahl().IstManuell());
    // The positions in the file's order.
    const Y_Yid_Array& selection = m_extern->GetPosSelectionList();
    ASSERT_EQ(selection.GetSize(), 2);
    EXPECT_EQ(selection.GetAt(0), ausstellung[1]);
    EXPECT_EQ(selection.GetAt(1), ausstellung[0]);
    // The planner's own creation is untouched.
    EXPECT_TRUE(m_uc->GetPosSelectionList().IsEmpty());

    // Storing also ends the external state: the mark and the selection are gone afterwards, so the
    // result has to be checked on the stored order and positions.
    ASSERT_TRUE(m_extern->GetModel()->ErzeugeFertigungsAuftragExtern());
    EXPECT_FALSE(m_extern->IsExterneFertigung());
    EXPECT_TRUE(m_extern->GetPosSelectionList().IsEmpty());
    const Y_DorvFertigungsAuftrag* order = StoredOrder("FA000100");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetBezeichnung().str(), "Musterelemente für die Ausstellung");
    EXPECT_EQ(order->GetFertigungsBeginn(), Y_Date(2025, 5, 5));
    EXPECT_EQ(order->GetFertigungsText().str(), "Vorgabe der Arbeitsvorbereitung");
    EXPECT_EQ(order->GetBelegGPIdentNr().str(), "INTERN");
    const Y_ID orderId = order->GetYid().Get();
    // The rank follows the file, not the document: the file names the document's second position
    // first, so that one gets rank 1.
    EXPECT_EQ(StoredPosition(ausstellung[1])->GetFAuftragRang().Get(), 1);
    for (const Y_ID& id : ausstellung) EXPECT_EQ(StoredPosition(id)->GetFAuftragId().Get(), orderId);
}

TEST_F(FAuftragNeuAnlegenExtern, TwoDocumentsGiveTheirPositionsInFileOrderAndTheFirstGivesTheData)
{
    // The ids come in the order of the position numbers, starting at index 0. Positions "3" and
    // "2" of this document are therefore zollhaus[2] and zollhaus[1], and position "1" of the
    // other is weiss[0].
    const std::vector<Y_ID> zollhaus = PositionIds(Y_AtVKBelegArt::KeyAuftrag, "A-2024-1003");
    const std::vector<Y_ID> weiss = PositionIds(Y_AtVKBelegArt::KeyAuftrag, "A-2024-1001");
    const std::string path =
        Write("two.xml", File(Value("fer_beginn", "2025-05-05", "date"), {{"A-2024-1003", "", {"3", "2"}}, {"A-2024-1001", "", {"1"}}}));
    ASSERT_TRUE(m_root->ExterneFertigungEinlesen(path)) << RefusalDetail().str();
    const Y_Yid_Array& selection = m_extern->GetPosSelectionList();
    ASSERT_EQ(selection.GetSize(), 3);
    EXPECT_EQ(selection.GetAt(0), zollhaus[2]);
    EXPECT_EQ(selection.GetAt(1), zollhaus[1]);
    EXPECT_EQ(selection.GetAt(2), weiss[0]);
    // The file names A-2024-1003 first, yet the document data is expected from A-2024-1001. The
    // order in the file decides the selection, not which document supplies number and customer.
    EXPECT_EQ(m_extern->GetBelegNr().str(), "A-2024-1001");
    ASSERT_NE(m_extern->GetInitialBelegData(), nullptr);
    EXPECT_EQ(m_extern->GetInitialBelegData()->GetItemValue("gpnummer")->GetStringValue().str(), "K-10102");
    // The file's start stays.
    EXPECT_EQ(m_extern->GetFertigungsBeginn(), Y_Date(2025, 5, 5));
}

TEST_F(FAuftragNeuAnlegenExtern, WithoutAStartOrAKindTheDocumentDecides)
{
    const std::string path = Write("plain.xml", File(Value("fer_bezeich", "Nur Fenster"), {{"A-2024-1001", "", {"2"}}}));
    ASSERT_TRUE(m_root->ExterneFertigungEinlesen(path)) << RefusalDetail().str();
    EXPECT_TRUE(m_extern->GetDatumsAuswahl().IstAutomatisch());
    // The production document's start (the sample's first document starts on 24.02.2025).
    EXPECT_EQ(m_extern->GetFertigungsBeginn(), Y_Date(2025, 2, 24));
    // The file has no auf_art, and the document is then looked up as a KeyAuftrag. The refusal
    // texts expected for documents without a kind rest on the same default.
    EXPECT_EQ(m_extern->GetBelegArt().str(), Y_AtVKBelegArt::KeyAuftrag);
    EXPECT_EQ(m_extern->GetPosSelectionList().GetSize(), 1);

    // An empty position list selects nothing and succeeds.
    const std::string empty = Write("empty.xml", File("", {{"A-2024-1001", "", {}}}));
    // The reading before this one left one position selected. That none is left now shows that a
    // reading replaces the earlier selection and does not add to it.
    ASSERT_TRUE(m_root->ExterneFertigungEinlesen(empty));
    EXPECT_TRUE(m_extern->GetPosSelectionList().IsEmpty());
}

// Each reason is reported once, in one report naming the file; the reading fails as a whole, also
// when a later document would have been fine.
TEST_F(FAuftragNeuAnlegenExtern, ReasonsAreReportedOnceAndTheReadingFails)
{
    // The first position of the works order goes into an order of its own.
    const std::vector<Y_ID> ausstellung = PositionIds(Y_AtVKBelegArt::KeyBetriebsAuftrag, "BA-2024-0007");
    // The planner's own use case stores this order, which makes position 1 of the works order not
    // free for the cases below, while position 2 stays available.
    m_uc->ResetBelegSelection();
    m_uc->Init();
    m_uc->SetFAuftragNr(NextNumber());
    ASSERT_TRUE(m_uc->AddSelectedPositionen(Y_Yid_Array{ausstellung[0]}));
    ASSERT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
    // Counted after the order above was stored, so the comparison at the end covers just the
    // refused readings.
    const long long orders = Orders();

    Y_Resource* r = YGetResource();
    // The expected reasons are built from the same resource texts and kind names that the report
    // uses, so the test does not depend on the wording.
    const Y_LStringW auftrag = Y_AtVKBelegArt(Y_AtVKBelegArt::KeyAuftrag).GetT();
    const Y_LStringW ba = Y_AtVKBelegArt(Y_AtVKBelegArt::KeyBetriebsAuftrag).GetT();
    struct Case {
        const char* what;
        std::string xml;
        std::vector<Y_LStringW> reasons;
    };
    // Several cases would give repeated reasons if each position were reported separately:
    // position 1 of the works order is named twice, and the unknown document has three positions,
    // yet one reason is expected for each. The case with position 77 and an empty number expects
    // two different reasons, so reading goes on after the first problem to collect the rest.
    const Case cases[] = {
        {"a position not found, then a good document",
         File("", {{"A-2024-1001", "", {"1", "99"}}, {"A-2024-1003", "", {"2"}}}),
         {r->GetText(Uc::KeyFPositionNotFound, {auftrag, "A-2024-1001", "99"})}},
        {"a position not free, named twice",
         File("", {{"BA-2024-0007", Y_AtVKBelegArt::KeyBetriebsAuftrag, {"1", "2", "1"}}}),
         {r->GetText(Uc::KeyFPositionNotFree, {ba, "BA-2024-0007", "1"})}},
        {"an unknown document with positions",
         File("", {{"A-0000", "", {"1", "2", "3"}}, {"A-2024-1001", "", {"1"}}}),
         {r->GetText(Uc::KeyBelegNotFound, {auftrag + ": A-0000"})}},
        {"a document of a kind it is not", File("", {{"A-2024-1001", Y_AtVKBelegArt::KeyBetriebsAuftrag, {"1"}}}),
         {r->GetText(Uc::KeyBelegNotFound, {ba + ": A-2024-1001"})}},
        {"no document list", "<class name=\"fertigung\">" + Value("fer_nr", "FA000100") + "</class>",
         {r->GetText(Uc::KeyMissingValue, {"auf_liste"})}},
        {"a document without number",
         "<class name=\"f\"><sequence name=\"auf_liste\"><class name=\"auf_daten\"><sequence "
         "name=\"pos_liste\"/></class></sequence></class>",
         {r->GetText(Uc::KeyMissingValue, {"auf_nr"})}},
        {"a document element that is a value",
         "<class name=\"f\"><sequence name=\"auf_liste\">" + Value("auf_daten", "x") + "</sequence></class>",
         {r->GetText(Uc::KeyMissingValue, {"auf_daten"})}},
        {"a document without position list",
         "<class name=\"f\"><sequence name=\"auf_liste\"><class name=\"auf_daten\">" + Value("auf_nr", "A-2024-1001") +
             "</class></sequence></class>",
         {r->GetText(Uc::KeyMissingValue, {"pos_liste"})}},
        {"a position without number, after one not found",
         "<class name=\"f\"><sequence name=\"auf_liste\"><class name=\"auf_daten\">" + Value("auf_nr", "A-2024-1001") +
             "<sequence name=\"pos_liste\"><class name=\"pos_daten\">" + Value("pos_nr", "77") +
             "</class><class name=\"pos_daten\"><value name=\"pos_nr\" type=\"string\" null=\"true\"/></class>"
             "</sequence></class></sequence></class>",
         {r->GetText(Uc::KeyFPositionNotFound, {auftrag, "A-2024-1001", "77"}), r->GetText(Uc::KeyMissingValue, {"pos_nr"})}},
        {"a start that is no date", File(Value("fer_beginn", "05.05.2025"), {{"A-2024-1001", "", {"1"}}}),
         {r->GetText("DORV_ERR_EXTERNE_FERTIGUNG_WERT", {"fer_beginn", "date"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.sink.Clear();
        const std::string path = Write("case.xml", c.xml);
        EXPECT_FALSE(m_root->ExterneFertigungEinlesen(path));
        const std::string detail = RefusalDetail().str();
        // One report even where a case has two reasons, since both stand in its detail. The count
        // only holds because the sink was cleared for this case.
        EXPECT_EQ(errors.sink.Errors().size(), 1u) << detail;
        for (const Y_LStringW& reason : c.reasons) EXPECT_EQ(Occurrences(detail, reason.str()), 1) << detail;
        // The check of the count above does not stop the test, so this one must, before the first
        // report is accessed.
        ASSERT_FALSE(errors.sink.Errors().empty());
        EXPECT_EQ(errors.sink.Errors()[0].GetAt(0)->params, std::vector<Y_LStringW>{Y_LStringW(path)});
    }
    EXPECT_EQ(Orders(), orders);
}

TEST_F(FAuftragNeuAnlegenExtern, TheDialogStartsInTheSettingsFolderAndOnlyItsCancelGivesTrue)
{
    // The module settings name the folder of production files.
    auto* settings = UseCase<Y_Uc_DorvEinstellungen>();
    ASSERT_NE(settings, nullptr);
    Y_DorvEinstellungen* record = settings->GibDorvEinstellungen(m_uc);
    ASSERT_NE(record, nullptr);
    record->SetExtFertigungPfad(m_dir.Path().string());
    // The folder has to be stored before the first reading, because the dialog is expected to open
    // there.
    ASSERT_TRUE(settings->SpeichereDorvEinstellungen(record));
    const std::string path = Write("chosen.xml", File("", {{"A-2024-1001", "", {"3"}}}));

    Y_ScriptedResponder responder;
    // Declared after the responder, so the scope ends first and never refers to a responder that
    // is gone.
    Y_ResponderScope scope(&responder);
    // The answers are used in the order pushed, one for each reading with an empty path: first an
    // empty name, which is a cancel, then the file.
    responder.PushFileName(Y_FileName());
    responder.PushFileName(Y_FileName(path));
    // Cancelled: true, nothing read, the inputs reset and marked external.
    EXPECT_TRUE(m_root->ExterneFertigungEinlesen(""));
    EXPECT_TRUE(m_extern->GetExtFertigungFile().IsEmpty());
    EXPECT_TRUE(m_extern->IsExterneFertigung());
    EXPECT_TRUE(m_extern->GetPosSelectionList().IsEmpty());
    // Chosen: read.
    EXPECT_TRUE(m_root->ExterneFertigungEinlesen(""));
    EXPECT_EQ(m_extern->GetExtFertigungFile().str(), path);
    EXPECT_EQ(m_extern->GetPosSelectionList().GetSize(), 1);
    const auto asked = responder.FileQuestions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].startFolder.str(), m_dir.Path().string());
    EXPECT_EQ(asked[0].title, YGetResource()->GetText(Uc::KeyExtDialogTitel));
    ASSERT_EQ(asked[0].filter.GetItems().size(), 1u);
    EXPECT_EQ(asked[0].filter.GetItems()[0].GetExtension().str(), ".xml");

    // A name that was given and names no file is a failure, not a cancel.
    EXPECT_FALSE(m_root->ExterneFertigungEinlesen(m_dir.File("missing.xml")));
    EXPECT_TRUE(errors.sink.HasKey(Uc::KeyExtFileMissing));
}

// Hostile files are refused with the loader's reason shown and nothing read; hostile values are
// matched literally and store nothing.
TEST_F(FAuftragNeuAnlegenExtern, HostileFilesAndValuesAreRefused)
{
    // The marker in this file is searched for in the reports below. It could only turn up there if
    // the loader had followed the external entity and shown what it read.
    const std::string secret = Write("secret.txt", "TOP-SECRET-4711");
    const std::string fifo = m_dir.File("fifo.xml");
    // Opening a FIFO for reading normally blocks until a writer appears, and here none does. A
    // loader that opened it like a plain file would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = m_dir.File("huge.xml");
    {
        std::ofstream(huge) << "<class name=\"f\">";
        std::filesystem::resize_file(huge, 100u * 1024 * 1024);   // sparse: costs no disk
    }
    std::string deep;
    // The 3000 opening tags are matched by as many closing ones, so only the depth is wrong with
    // this file, although it is reported as malformed.
    for (int i = 0; i < 3000; ++i) deep += "<sequence name=\"s\">";
    for (int i = 0; i < 3000; ++i) deep += "</sequence>";
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE f [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY a" + std::to_string(i) + " \"";
        // Each entity repeats the one before it ten times. The first stands for 10 characters, a1
        // for 100, and a9 for 10 to the power of 10, from a file of a few hundred bytes. The case
        // i == 1 is separate because the base entity is called "a", without a digit.
        for (int k = 0; k < 10; ++k) laughs += i == 1 ? "&a;" : "&a" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]>" + File(Value("fer_text", "&a9;"), {});

    struct Case {
        const char* what;
        std::string path;
        const char* key;
    };
    // The harmless internal entity is refused with the same key as the other two, so the
    // declaration itself is the reason and not what it expands to. In the last case the byte C3
    // announces a two-byte character, but 28 cannot continue one.
    const Case cases[] = {
        {"internal entities",
         Write("internal.xml", "<!DOCTYPE f [<!ENTITY x \"FA000100\">]>" + File(Value("fer_nr", "&x;"), {})),
         "YRL_ERR_XML_DOCTYPE"},
        {"an external entity",
         Write("external.xml", "<!DOCTYPE f [<!ENTITY s SYSTEM \"file://" + secret + "\">]>" +
                                   File(Value("fer_text", "&s;"), {})),
         "YRL_ERR_XML_DOCTYPE"},
        {"billion laughs", Write("laughs.xml", laughs), "YRL_ERR_XML_DOCTYPE"},
        {"100 MB", huge, "YRL_ERR_XML_TOO_LARGE"},
        {"deep nesting", Write("deep.xml", deep), "YRL_ERR_XML_MALFORMED"},
        {"a FIFO", fifo, "YRL_ERR_XML_NOT_A_FILE"},
        {"a device", "/dev/zero", "YRL_ERR_XML_NOT_A_FILE"},
        {"invalid UTF-8", Write("utf8.xml", File(Value("fer_bezeich", "Fenster \xC3\x28"), {})), "YRL_ERR_XML_MALFORMED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.sink.Clear();
        EXPECT_FALSE(m_root->ExterneFertigungEinlesen(c.path));
        EXPECT_TRUE(errors.sink.HasKey(c.key));
        for (const Y_Error& e : errors.sink.Errors()) EXPECT_EQ(e.ToText().str().find("TOP-SECRET"), std::string::npos);
        EXPECT_TRUE(m_extern->GetPosSelectionList().IsEmpty());
    }

    // Numbers holding a quote or SQL are text: the document is not found, the order number is
    // refused when the order is stored, and every table stays as it was.
    const long long positions = Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION");
    // The same text serves as document number and as position number. The first value ends in a
    // single quote; the second would close an SQL literal and add a statement if it were pasted
    // into a query.
    for (const char* hostile : {"A-2024-1001'", "'; DROP TABLE FERTIGUNGSPOSITION; --"}) {
        SCOPED_TRACE(hostile);
        errors.sink.Clear();
        const std::string path = Write("sql.xml", File("", {{hostile, "", {hostile}}}));
        EXPECT_FALSE(m_root->ExterneFertigungEinlesen(path));
        // The reason has to quote the value unchanged, which shows that it was carried through as
        // plain text.
        EXPECT_NE(RefusalDetail().str().find(hostile), std::string::npos) << RefusalDetail().str();
    }
    const std::string number = Write("nr.xml", File(Value("fer_nr", "FA'; DROP TABLE FERTIGUNGSAUFTRAG; --"),
                                                    {{"A-2024-1001", "", {"1"}}}));
    ASSERT_TRUE(m_root->ExterneFertigungEinlesen(number));
    EXPECT_FALSE(m_extern->GetModel()->ErzeugeFertigungsAuftragExtern());
    EXPECT_EQ(Orders(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION"), positions);
    // The position was selected before storing failed, so this also checks that the refused order
    // left no reference on it.
    EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL"), 0);
}

// The seeds and findings of the production-file fuzzer: each is read or refused with a report,
// and reading never stores anything.
TEST_F(FAuftragNeuAnlegenExtern, FuzzCorpusIsReadOrRefused)
{
    const auto files = FixtureFiles("fuzz/extfertigung");
    // With an empty folder the loop would check nothing and the test would still pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        errors.sink.Clear();
        const bool read = m_root->ExterneFertigungEinlesen(file.string());
        // A file may be read or refused, but a refusal without a report fails the test.
        EXPECT_TRUE(read || !errors.sink.Errors().empty());
    }
    EXPECT_EQ(Orders(), 0);
}

}  // namespace
