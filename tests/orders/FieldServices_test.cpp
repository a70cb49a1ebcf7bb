// Printing and exporting production orders through the print forms: the system forms installed
// from the forms folder, PDF lists and label sheets read back with poppler's tools, the CSV export
// read back by Python's csv module, the chooser's singleton.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <thread>

#include "Dorv/orders/YUcDorvFAuftragFieldServices.h"
#include "frame/FrameFixture.h"
#include "model/AuftragSample.h"

namespace {

// What the command prints on stdout; exit code in rc.
std::string RunShell(const std::string& command, int& rc)
{
    std::string out;
    // The error output is merged into the normal output, so a failing tool's own message turns up
    // in the text the assertions print.
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        // If the command cannot be started, rc is -1 and the text is empty.
        rc = -1;
        return out;
    }
    std::array<char, 4096> buffer{};
    // Each round appends just the n bytes that were read, so zero bytes in the output are kept and
    // a part-filled buffer adds nothing stale. The loop ends when fread delivers nothing more.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    // pclose gives the wait status and not the bare exit code: on Linux a command that exits with
    // 1 yields 256. Compare rc with 0 only.
    rc = ::pclose(pipe);
    return out;
}

std::string PdfText(const std::string& pdf)
{
    int rc = 0;
    // The dash sends the text to standard output, and -layout keeps words of one row on one line,
    // so phrases of several words can be searched for.
    const std::string text = RunShell("pdftotext -layout '" + pdf + "' -", rc);
    EXPECT_EQ(rc, 0) << text;
    return text;
}

// Reads the number after "Pages:", which is 6 characters long; atoi skips the blanks that follow.
// When the label is missing, for instance because the tool failed, the result is -1, which no page
// count in the tests matches.
int PdfPages(const std::string& pdf)
{
    int rc = 0;
    const std::string info = RunShell("pdfinfo '" + pdf + "'", rc);
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Every test starts with the system forms installed and with a scripted user. MakeOrders fills
// m_orders with sample orders, the tests queue the answers to the coming dialogs in m_responder,
// and then they call the use case and examine the file it wrote with tools from outside.
class FieldServicesTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The forms use case has to be registered before the system entries are created, because
        // that is where the forms are kept.
        YGetUcServer()->RegisterUseCase(Y_Uc_Forms::StaticClassName(), &Y_Uc_Forms::Create, &m_ws);
        m_uc = dynamic_cast<Y_Uc_DorvFAuftragFieldServices*>(
            YGetUcServer()->GetUseCase(Y_Uc_DorvFAuftragFieldServices::StaticClassName()));
        ASSERT_NE(m_uc, nullptr);
        ASSERT_TRUE(m_uc->CreateSystemEntries());
    }

    // Orders FA000001 ... with umlauts, each number once in the list.
    void MakeOrders(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto a = std::make_unique<Auftrag>();
            // Fill sets the sample values, so it has to run before the number and the title are
            // replaced with values of this order.
            Fill(*a);
            char nr[16];
            // Six digits with leading zeros: 7 becomes FA000007, which is 8 characters and fits
            // the buffer with its end mark.
            std::snprintf(nr, sizeof nr, "FA%06d", i);
            a->SetFAuftragNr(nr);
            a->SetBezeichnung("Fenster Süd " + Y_LStringW::FromInt(i) + " – Erdgeschoß");
            // The list gets plain pointers while m_owned keeps the orders alive. When that vector
            // grows it moves only the unique_ptrs, so the pointers in the list stay valid.
            m_orders.AddTail(a.get());
            m_owned.push_back(std::move(a));
        }
    }

    Y_Uc_DorvFAuftragFieldServices* m_uc = nullptr;
    // Has to be declared before m_scope, which takes its address and is destroyed before it.
    Y_ScriptedResponder m_responder;
    Y_ResponderScope m_scope{&m_responder};
    std::vector<std::unique_ptr<Auftrag>> m_owned;
    IStorableListe m_orders;
};

TEST_F(FieldServicesTest, AListRunsOverPagesWithEveryOrderAndItsUmlauts)
{
    // Enough orders that the list cannot fit on one page, which the page count below confirms.
    MakeOrders(70);
    const std::string pdf = m_dir.File("liste.pdf");
    // The answers are queued before printing starts: first the row of the form chooser, then the
    // name for the save dialog.
    m_responder.PushChoice(0);
    m_responder.PushFileName(Y_FileName(pdf.c_str()));
    ASSERT_TRUE(m_uc->DruckeFAuftragListe(m_orders));
    EXPECT_EQ(m_uc->GetLastOutputFile().GetFullName(), pdf);

    // The chooser offered the system list form only.
    ASSERT_EQ(m_responder.ChoiceQuestions().size(), 1u);
    // The number of rows is asserted before the first one is read.
    ASSERT_EQ(m_responder.ChoiceQuestions()[0].rows.size(), 1u);
    EXPECT_EQ(m_responder.ChoiceQuestions()[0].rows[0][0], "Dorv_FAuftragListe");

    const std::string text = PdfText(pdf);
    for (int i = 1; i <= 70; ++i) {
        char nr[16];
        std::snprintf(nr, sizeof nr, "FA%06d", i);
        EXPECT_NE(text.find(nr), std::string::npos) << nr;
    }
    for (const char* expected : {"Fertigungsaufträge", "Bezeichnung", "Druckstatus", "Fenster Süd 7 – Erdgeschoß",
                                 "Müller-Lüdenscheidt", "Görlitz", "10.02.2027"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    const int pages = PdfPages(pdf);
    ASSERT_GT(pages, 1);
    // The first and the last page number are looked for with the total. The total is known only
    // after the last page has been laid out, yet it already has to be right on page one.
    EXPECT_NE(text.find("Seite 1 von " + std::to_string(pages)), std::string::npos);
    EXPECT_NE(text.find("Seite " + std::to_string(pages) + " von " + std::to_string(pages)), std::string::npos);

    // The first page as a picture, for a person to look at.
    int rc = 0;
    // With -singlefile the tool adds just .png to the given name, without a page number, which
    // gives the liste.png read below.
    RunShell("pdftoppm -png -r 50 -f 1 -l 1 -singlefile '" + pdf + "' '" + m_dir.File("liste") + "'", rc);
    EXPECT_EQ(rc, 0);
    // A rough lower limit in bytes that shows a picture was written; it says nothing about its
    // content.
    EXPECT_GT(ReadFileBytes(m_dir.File("liste.png")).size(), 1000u);
}

TEST_F(FieldServicesTest, LabelsFillTheSheetsOfTheGrid)
{
    MakeOrders(25);   // 3 x 8 labels a sheet
    const std::string pdf = m_dir.File("etiketten.pdf");
    m_responder.PushChoice(0);
    m_responder.PushFileName(Y_FileName(pdf.c_str()));
    ASSERT_TRUE(m_uc->DruckeFAuftragLabels(m_orders));
    // A sheet holds 3 x 8 = 24 labels, so the 25th order opens a second sheet.
    EXPECT_EQ(PdfPages(pdf), 2);
    const std::string text = PdfText(pdf);
    // FA000024 is the last label of the first sheet and FA000025 the first of the next, so a label
    // lost at the change of sheets would be noticed.
    for (const char* expected : {"FA000001", "FA000024", "FA000025", "Fenster Süd 25", "Baustelle", "Wien"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(FieldServicesTest, NoFormChosenPrintsNothingAndSaysNothing)
{
    MakeOrders(2);
    ErrorSinkScope errors;
    // -1 stands for closing the chooser without a choice.
    m_responder.PushChoice(-1);
    EXPECT_FALSE(m_uc->DruckeFAuftragListe(m_orders));
    // The save dialog is cancelled the same way.
    m_responder.PushChoice(0);
    // An empty file name stands for cancelling the save dialog.
    m_responder.PushFileName(Y_FileName());
    EXPECT_FALSE(m_uc->DruckeFAuftragLabels(m_orders));
    // Cancelling returns false like a failure, but nothing may be reported. A caller can tell the
    // two apart by the reported errors only.
    EXPECT_TRUE(errors.sink.Errors().empty());
    EXPECT_TRUE(m_uc->GetLastOutputFile().IsEmpty());
}

TEST_F(FieldServicesTest, AFailedPrintIsShownAndGivesFalse)
{
    MakeOrders(1);
    // The temporary stream is closed at the end of the statement, so "datei" exists as a plain
    // file, and no path below it can be created.
    std::ofstream(m_dir.File("datei")) << "x";
    ErrorSinkScope errors;
    m_responder.PushChoice(0);
    m_responder.PushFileName(Y_FileName(m_dir.File("datei/liste.pdf").c_str()));   // below a file
    EXPECT_FALSE(m_uc->DruckeFAuftragListe(m_orders));
    // Both the general message of the use case and the cause from the printer are reported.
    EXPECT_TRUE(errors.sink.HasKey(Y_Uc_DorvFAuftragFieldServices::KeyPrintFailed));
    EXPECT_TRUE(errors.sink.HasKey(Y_PrinterController::KeyWrite));
}

TEST_F(FieldServicesTest, AnEmptyListStillChoosesAFormAndPrintsOnePage)
{
    const std::string pdf = m_dir.File("leer.pdf");
    m_responder.PushChoice(0);
    m_responder.PushFileName(Y_FileName(pdf.c_str()));
    ASSERT_TRUE(m_uc->DruckeFAuftragListe(m_orders));
    // The form is asked for even though there is no order to print.
    EXPECT_EQ(m_responder.ChoiceQuestions().size(), 1u);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_NE(PdfText(pdf).find("Seite 1 von 1"), std::string::npos);
}

TEST_F(FieldServicesTest, SystemFormsComeListFirstFromTheFormsFolder)
{
    auto* forms = dynamic_cast<Y_Uc_Forms*>(YGetUcServer()->GetUseCase(Y_Uc_Forms::StaticClassName()));
    ASSERT_NE(forms, nullptr);
    // The installation info points to the test's own folder, so the imports below read the files
    // written here and not the installed forms.
    Y_InstallationInfo folder;
    folder.SetFormsPath(Y_LStringW(m_dir.Path().string()));
    const std::unique_ptr<Y_ExchangeItemClass> item = folder.ToExchangeItem();
    ErrorSinkScope errors;

    // Only a broken list form there: the label form is not even looked for.
    std::ofstream(m_dir.File("dorv_fauftrag_list.lsl")) << "form list\ncolumn 20 FAX_AUFTRAGNR Nr\nfrobnicate\n";
    // The forms from SetUp are already counted, so a replacement must leave this number unchanged.
    const int before = forms->GetFormCount();
    EXPECT_FALSE(m_uc->CreateSystemEntries(item.get()));
    // Exactly one error shows that the import stopped at the list form; a search for the missing
    // label form would have added a second.
    ASSERT_EQ(errors.sink.Errors().size(), 1u);
    EXPECT_TRUE(errors.sink.HasKey(Y_PrintForm::KeySyntax));
    EXPECT_NE(errors.sink.Errors()[0].ToText().str().find("dorv_fauftrag_list.lsl"), std::string::npos);

    // A good list form and no label form: the list form replaces the system form, the labels fail.
    errors.sink.Clear();
    // Opening the file again truncates it, so the broken form is gone.
    std::ofstream(m_dir.File("dorv_fauftrag_list.lsl")) << "form list\ncolumn 20 FAX_AUFTRAGNR Nummer\n";
    // False because the label form is missing, yet the list form imported before it stays in
    // place: the two are not undone together.
    EXPECT_FALSE(m_uc->CreateSystemEntries(item.get()));
    EXPECT_TRUE(errors.sink.HasKey(Y_PrintForm::KeyRead));
    EXPECT_NE(errors.sink.Errors()[0].ToText().str().find("dorv_fauftrag_label.lbl"), std::string::npos);
    EXPECT_EQ(forms->GetFormCount(), before);
    const auto lists = forms->GetForms("Dorv", "Dorv_FAuftragListe");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->GetLayout().columns.at(0).heading, "Nummer");
    // The replacement is found under the fixed id of the system form.
    EXPECT_EQ(lists[0]->GetId(), Y_ID(32901));

    // A form naming a field orders do not have is refused when it is imported for them.
    errors.sink.Clear();
    std::ofstream(m_dir.File("dorv_fauftrag_label.lbl"))
        << "form label\nlabel 60 30\ngrid 2 2\nline 9 {FAX_NP_FAUFTRAG/FAX_GIBTESNICHT}\n";
    // The field names are not compared with those of the orders here; that happens when the form
    // is used for printing, which is why the next print fails.
    EXPECT_TRUE(m_uc->CreateSystemEntries(item.get()));   // the file itself is a sound form
    m_responder.PushChoice(0);
    MakeOrders(1);
    EXPECT_FALSE(m_uc->DruckeFAuftragLabels(m_orders));
    EXPECT_TRUE(errors.sink.HasKey(Y_PrintForm::KeyField));

    // Without the installation's folder nothing is imported.
    errors.sink.Clear();
    // An item without a forms path.
    Y_ExchangeItemClass empty("installation_info");
    EXPECT_FALSE(m_uc->CreateSystemEntries(&empty));
    EXPECT_NE(errors.sink.Errors().at(0).ToText().str().find("error reading installation info"), std::string::npos);
}

TEST_F(FieldServicesTest, TheExportIsOneCsvRowPerOrderThatAStandardReaderReadsBack)
{
    MakeOrders(3);
    // The three changed texts cover what CSV has to quote: separators and quotation marks, a
    // single line feed, and CR LF inside a value.
    m_owned[0]->SetBezeichnung("Fenster, Türen und \"Tore\"");
    m_owned[1]->SetBezeichnung("zwei\nZeilen");
    m_owned[2]->SetLieferText("Ärger \r\n ß");
    const std::string csv = m_dir.File("export.csv");
    // Only a file name is queued, as the export asks for no form.
    m_responder.PushFileName(Y_FileName(csv.c_str()));
    ASSERT_TRUE(m_uc->ExportiereFAuftrage(m_orders));

    // Python's csv module, told nothing but the encoding.
    const std::string script = m_dir.File("read.py");
    // newline='' leaves the line ends to the csv module, so the breaks inside values come back
    // unchanged. The script prints four chosen columns and the number of fields of each row as
    // JSON, which makes the expected text exact.
    std::ofstream(script) << "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.DictReader(f))\n"
                             "print(json.dumps([[r['FAX_AUFTRAGNR'], r['FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG'],"
                             " r['FAX_LIEFERTEXT'], r['FAX_NP_BELEG_ANSCHRIFT/FAX_NP_ANSCHRIFT/ORT'], len(r)] for r in rows],"
                             " ensure_ascii=False))\n";
    int rc = 0;
    const std::string out = RunShell("python3 '" + script + "' '" + csv + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    Y_String_Array paths;
    m_uc->GetFAuftragFieldContainerDef(nullptr)->GetFieldPaths(paths);
    // The number of columns is taken from the field definition, so the test still holds when
    // fields are added to it.
    const std::string n = std::to_string(paths.GetSize());
    // The text is JSON, so quotation marks and line breaks within values appear with backslashes.
    // One comparison covers the number of rows, their sequence, the values and the columns per
    // row.
    EXPECT_EQ(out, "[[\"FA000001\", \"Fenster, Türen und \\\"Tore\\\"\", \"vormittags\", \"Görlitz\", " + n +
                       "], [\"FA000002\", \"zwei\\nZeilen\", \"vormittags\", \"Görlitz\", " + n +
                       "], [\"FA000003\", \"Fenster Süd 3 – Erdgeschoß\", \"Ärger \\r\\n ß\", \"Görlitz\", " + n + "]]\n");
    // Lines end in CR LF, as RFC 4180 has them.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(csv);
    // The bytes are compared as written, because the csv reader would accept other line ends as
    // well.
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_NE(raw.find("FAX_AUFTRAGART,FAX_AUFTRAGNR,"), std::string::npos);
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");

    // A name ending in .xml gets the exchange XML, read back by the platform's loader.
    const std::string xml = m_dir.File("export.xml");
    m_responder.PushFileName(Y_FileName(xml.c_str()));
    // The same call as for CSV; the ending of the chosen name alone decides on the format.
    ASSERT_TRUE(m_uc->ExportiereFAuftrage(m_orders));
    Y_Error error;
    const std::unique_ptr<Y_ExchangeItem> root = Y_ExchangeItemDOMLoader::CreateFromXMLFile(Y_LStringW(xml), error);
    ASSERT_TRUE(root && root->GetExchangeItemClass()) << error.ToText().c_str();
    const Y_ExchangeItemSequence* records = root->GetExchangeItemClass()->GetItemSequence("records");
    // The records are asserted to exist and to be three before the second one is read.
    ASSERT_TRUE(records && records->GetCount() == 3);
    const Y_ExchangeItemClass* second = records->GetItemClassByIdx(1);
    EXPECT_EQ(second->GetItemValue("FAX_AUFTRAGNR")->GetStringValue(), "FA000002");
    // What is a path with a slash in the CSV header, FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG, is a nested
    // element in the XML.
    EXPECT_EQ(second->GetItemClass("FAX_NP_FAUFTRAG")->GetItemValue("FAX_BEZEICHNUNG")->GetStringValue(), "zwei\nZeilen");
}

TEST_F(FieldServicesTest, TheChooserIsOneSingletonMadeOnceWhenThreadsAskTogether)
{
    // Releases a chooser that earlier printing may have made. Otherwise the threads would just
    // fetch the existing one and the creation would not be tested.
    Y_SingletonManager::ReleaseModule("dorv_bp");
    const int before = Y_SingletonManager::GetCount("dorv_bp");
    // The vector has its full size before the threads start and does not grow, so each thread
    // writes to a slot of its own and no lock is needed.
    std::vector<Y_PrintFormChooserDef*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes i while the threads run; seen is
    // captured by reference to receive the results.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Y_Uc_DorvFAuftragFieldServices::GetPrintFormChooserDef(); });
    // All threads have to be finished before their results are read.
    for (std::thread& t : threads) t.join();
    for (Y_PrintFormChooserDef* p : seen) EXPECT_EQ(p, seen[0]);
    // Eight calls may add one singleton at most; the equal pointers alone would not show a surplus
    // instance that was registered and then dropped.
    EXPECT_EQ(Y_SingletonManager::GetCount("dorv_bp"), before + 1);

    // The report names the whole address.
    Y_Report report;
    Y_SingletonManager::ReportSingletons(report);
    char address[32];
    // The address is formatted with %p, so the report has to write it in the same form and at full
    // length to be found.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(seen[0]));
    const std::string html = report.RenderHtml().str();
    EXPECT_NE(html.find("Y_PrintFormChooserDef"), std::string::npos);
    EXPECT_NE(html.find(address), std::string::npos);

    Y_SingletonManager::ReleaseModule("dorv_bp");
    // After the release seen[0] serves as an address to look up only and must not be dereferenced.
    EXPECT_FALSE(Y_SingletonManager::IsRegistered(seen[0]));
}

}  // namespace
