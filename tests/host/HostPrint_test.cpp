// dorv print and export on the demo's database: the PDF files hold every order of the demo, the
// export reads back as CSV, the options pick orders, forms and files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/HostRun.h"
#include "support/TestSupport.h"

namespace {

// Runs dorv as a separate process through the shell and checks what it leaves behind: exit code,
// printed text, PDF, CSV and picture files. Each test gets its own fixture object, and SetUp fills
// a new demo database for it, so an order marked printed in one test doesn't affect another. Dorv
// builds the command line and hands it to Shell, which changes into the temporary directory first.
// The CSV export supplies the order numbers that the PDF texts are searched for. The external
// tools python3, pdftotext and pdftoppm have to be installed.
class HostPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The result is kept because the first test looks for the printed file paths in it. A
        // fatal failure here makes gtest skip the test body.
        m_demo = Dorv("demo");
        ASSERT_EQ(m_demo.exitCode, 0) << m_demo.out << m_demo.err;
    }

    DorvRun Shell(const std::string& command) const
    {
        // Relative names such as orders.csv or eins.pdf land in the test's directory because of
        // the cd; the && stops the command from running elsewhere if the cd fails.
        return RunInShell(m_dir, "cd '" + m_dir.Path().string() + "' && " + command);
    }
    // args goes in unquoted so that the shell splits it into words; a value with blanks needs its
    // own quotes from the caller.
    DorvRun Dorv(const std::string& args) const { return Shell("'" + BuiltProgram("dorv") + "' --db '" + m_dir.Database("demo.db") + "' " + args); }

    // The order numbers of the export, read by Python's csv module.
    std::vector<std::string> ExportedNumbers(const std::string& csv) const
    {
        // The file name travels as sys.argv[1], outside the Python text. newline='' leaves line
        // breaks inside quoted fields to the csv module, and a missing FAX_AUFTRAGNR column ends
        // the script with an error.
        const DorvRun run = Shell("python3 -c \"import csv,sys; [print(r['FAX_AUFTRAGNR']) for r in "
                                  "csv.DictReader(open(sys.argv[1], newline='', encoding='utf-8'))]\" '" + csv + "'");
        // ASSERT_ macros need a void function, so a failure here still returns a list, perhaps an
        // empty one. Callers check its size before they index it.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> numbers;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);) numbers.push_back(line);
        return numbers;
    }

    std::string PdfText(const std::string& pdf) const
    {
        // The final - sends the text to standard output, and -layout keeps the columns of the
        // page.
        const DorvRun run = Shell("pdftotext -layout '" + pdf + "' -");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    TempDir m_dir;
    DorvRun m_demo;
};

TEST_F(HostPrint, TheDemoPrintsAListAndLabelsOfEveryOrder)
{
    const std::string list = (m_dir.Path() / "prints" / "Dorv_FAuftragListe.pdf").string();
    const std::string labels = (m_dir.Path() / "prints" / "Dorv_FAuftragEtiketten.pdf").string();
    EXPECT_NE(m_demo.out.find("  list: " + list + "\n"), std::string::npos) << m_demo.out;
    EXPECT_NE(m_demo.out.find("  labels: " + labels + "\n"), std::string::npos) << m_demo.out;

    const DorvRun exported = Dorv("export --out orders.csv");
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, (m_dir.Path() / "orders.csv").string() + "\n");
    const std::vector<std::string> numbers = ExportedNumbers("orders.csv");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GE(numbers.size(), 3u);
    const std::string listText = PdfText(list), labelText = PdfText(labels);
    for (const std::string& nr : numbers) {
        EXPECT_NE(listText.find(nr), std::string::npos) << nr;
        EXPECT_NE(labelText.find(nr), std::string::npos) << nr;
    }
    // The form's headings and the demo's umlauts.
    for (const char* expected : {"Fertigungsaufträge", "Auftrag", "Bezeichnung", "Kunde", "Druckstatus", "Weiß", "München"})
        EXPECT_NE(listText.find(expected), std::string::npos) << expected;
    EXPECT_NE(labelText.find("Weiß"), std::string::npos);

    // The first page of the list as a picture.
    const DorvRun png = Shell("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + list + "' liste");
    // With -singlefile the picture is named liste.png, without a page number.
    EXPECT_EQ(png.exitCode, 0) << png.err;
    EXPECT_GT(ReadFileBytes(m_dir.File("liste.png")).size(), 1000u);
}

TEST_F(HostPrint, OptionsPickOrdersFormsAndFiles)
{
    const std::vector<std::string> numbers = [this] {
        EXPECT_EQ(Dorv("export").exitCode, 0);
        return ExportedNumbers((m_dir.Path() / "prints" / "fauftrag.csv").string());
    }();
    // Two orders are needed: the filter picks numbers[1], and numbers[0] must be absent from the
    // PDF.
    ASSERT_GE(numbers.size(), 2u);

    // The form name is accepted in lower case, although the demo's own list file spells it
    // Dorv_FAuftragListe.
    const DorvRun one = Dorv("print list --search number:" + numbers[1] + " --form dorv_fauftragliste --out eins.pdf");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(one.out, (m_dir.Path() / "eins.pdf").string() + "\n");
    const std::string text = PdfText("eins.pdf");
    EXPECT_NE(text.find(numbers[1]), std::string::npos);
    EXPECT_EQ(text.find(numbers[0]), std::string::npos);

    const DorvRun noForm = Dorv("print labels --form Etiketten-gross --out x.pdf");
    EXPECT_EQ(noForm.exitCode, 1);
    EXPECT_NE(noForm.err.find("there is no print form 'Etiketten-gross' (forms: Dorv_FAuftragEtiketten)"), std::string::npos)
        << noForm.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("x.pdf")));

    EXPECT_EQ(Dorv("print table").exitCode, 2);
    EXPECT_EQ(Dorv("print list FA000001").exitCode, 2);   // orders are chosen by filters

    // A file that cannot be written is a failure, told with its reason.
    std::ofstream(m_dir.File("datei")) << "x";
    // datei is a plain file, so no directory of that name can exist and the write fails whatever
    // rights the user has.
    const DorvRun blocked = Dorv("print list --out datei/liste.pdf");
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.err.find("could not be written"), std::string::npos) << blocked.err;
}

TEST_F(HostPrint, WorkPreparationListsGoToTheProductionModuleAndMarkTheOrdersPrinted)
{
    EXPECT_EQ(Dorv("print av-lists").exitCode, 2);   // they change orders: the filters say which
    // Counts line ends, so a head line and three orders give 4 - 1 = 3. It runs before and after
    // the print to measure the change.
    auto unprinted = [this] {
        const DorvRun list = Dorv("orders --print-status none");
        EXPECT_EQ(list.exitCode, 0) << list.err;
        return static_cast<int>(std::count(list.out.begin(), list.out.end(), '\n')) - 1;   // less the head line
    };
    const int before = unprinted();
    const DorvRun run = Dorv("print av-lists --print-status none");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    int sent = -1, selected = -1;
    // A result of 2 means both numbers were read; sscanf doesn't report whether the word after the
    // second one matched.
    ASSERT_EQ(std::sscanf(run.out.c_str(), "sent to veltoro: %d of %d orders", &sent, &selected), 2) << run.out;
    EXPECT_EQ(selected, before);
    EXPECT_GE(sent, 1);
    // Orders selected but not sent must stay unprinted: with 5 before and 3 sent, 2 remain.
    EXPECT_EQ(unprinted(), before - sent);
    EXPECT_NE(run.err.find("Mengenlisten 2D"), std::string::npos) << run.err;   // the module's report, shown

    // The batch entry, as another module sends it.
    std::ofstream(m_dir.File("stapel.xml"))
        << "<class name=\"service_data\"><value name=\"modulname\" type=\"string\">veltoro</value>"
           "<sequence name=\"fauftragliste\"><value name=\"nr\" type=\"string\">FA000001</value>"
           "<value name=\"nr\" type=\"string\">FA-NIX</value></sequence></class>\n";
    // The request names FA000001 and FA-NIX in one sequence, and the call must still return true.
    const DorvRun stapel = Dorv("call y2d StapelAVListenDrucken --request stapel.xml");
    ASSERT_EQ(stapel.exitCode, 0) << stapel.err;
    EXPECT_NE(stapel.out.find("<value name=\"return\" type=\"bool\">true</value>"), std::string::npos) << stapel.out;
    // The test entry stays shut unless the installation opens it.
    const DorvRun test = Dorv("call y2d GetAllFAuftragForTest");
    EXPECT_NE(test.out.find("<value name=\"call_return\" type=\"bool\">false</value>"), std::string::npos) << test.out;
}

}  // namespace
