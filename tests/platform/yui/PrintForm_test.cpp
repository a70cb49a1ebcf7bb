// The print-form files: what the reader refuses (with the line), label texts with their fields, and
// the fields a form may name.
#include <gtest/gtest.h>

#include "YUI32U.h"

namespace {

// One refused form: its text, the line the error must name and a fragment of the reason.
struct BadForm {
    const char* text;
    // Lines count from 1 and comment lines count too, so a column after one comment line is
    // refused at 2. Empty text gives 0. Something missing at the end is reported at the last line
    // read, such as 3 for a label form that stops after its grid.
    int line;
    const char* reason;
};

TEST(PrintForm, AFormThatBreaksTheFormatIsRefusedAtItsLine)
{
    const BadForm cases[] = {
        {"", 0, "begins with"},
        {"# nothing but a comment\ncolumn 20 A B\n", 2, "begins with"},
        {"form table\n", 1, "begins with"},
        {"form list\n", 1, "at least one column"},
        {"form list\ncolumn wide A B\n", 2, "no number"},
        {"form list\ncolumn 20\n", 2, "takes a width"},
        {"form list\ncolumn 20 A B\nlabel 60 30\n", 3, "unknown statement"},
        {"form list\ncolumn 20 A B\npage A4 sideways\n", 3, "portrait or landscape"},
        {"form list\ncolumn 20 A B\npage 1e9 10\n", 3, "no number"},
        {"form list\ncolumn 20 A B\nmargins 150 0 150 0\n", 3, "no room"},
        {"form list\ncolumn nan A B\n", 2, "no number"},
        {"form label\nlabel 60 30\ngrid 2.5 2\nline 9 x\n", 3, "no whole number"},
        {"form label\nlabel 60 30\ngrid 4 2\nline 9 x\n", 4, "do not fit"},
        {"form label\nlabel 60 30\ngrid 2 2\nline 9 {FAX_AUFTRAGNR\n", 4, "brace"},
        {"form label\nlabel 60 30\ngrid 2 2\nline 9 }\n", 4, "brace"},
        {"form label\nlabel 60 30\ngrid 2 2\n", 3, "at least one line"},
        {"form label\nline 9 x\n", 2, "needs 'label' and 'grid'"},
    };
    for (const BadForm& c : cases) {
        Y_PrintFormLayout layout;
        Y_Error error;
        EXPECT_FALSE(Y_PrintForm::Parse(c.text, "f.lbl", layout, error)) << c.text;
        // Exactly one entry: the reader reports the first fault and adds no further ones. The
        // assertion also guards the index below.
        ASSERT_EQ(error.GetCount(), 1) << c.text;
        const Y_ErrorEntry& e = error.GetEntries()[0];
        EXPECT_EQ(e.text, Y_PrintForm::KeySyntax);
        ASSERT_EQ(e.params.size(), 3u);
        // The line number travels as text in the second parameter, the reason in the third.
        EXPECT_EQ(e.params[1], Y_LStringW::FromInt(c.line)) << c.text;
        EXPECT_NE(e.params[2].str().find(c.reason), std::string::npos) << c.text << " -> " << e.params[2].c_str();
    }
}

TEST(PrintForm, ASoundFormKeepsWhatItSays)
{
    Y_PrintFormLayout layout;
    Y_Error error;
    // Mixes CRLF and LF line ends and puts a comment between statements. In a column the word
    // after the width is the field, and the rest of the line, spaces included, is the heading.
    ASSERT_TRUE(Y_PrintForm::Parse("form list\r\ntitle Aufträge Süd\npage A5 landscape\n# c\n"
                                   "column 30 FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG Bezeichnung des Auftrags\n",
                                   "f.lsl", layout, error))
        << error.ToText().c_str();
    EXPECT_FALSE(layout.label);
    EXPECT_EQ(layout.title, "Aufträge Süd");
    // A5 is 148 x 210 mm upright; landscape swaps the two.
    EXPECT_EQ(layout.pageWidth, 210);
    EXPECT_EQ(layout.pageHeight, 148);
    ASSERT_EQ(layout.columns.size(), 1u);
    EXPECT_EQ(layout.columns[0].field, "FAX_NP_FAUFTRAG/FAX_BEZEICHNUNG");
    EXPECT_EQ(layout.columns[0].heading, "Bezeichnung des Auftrags");
}

TEST(PrintForm, LabelTextsSplitIntoTextsAndFieldsAndOnlyKnownFieldsPass)
{
    std::vector<Y_PrintForm::TextPiece> pieces;
    // Doubled braces stand for literal ones and do not end a text piece, so " {roh} " stays whole
    // between the two fields and four pieces result.
    ASSERT_TRUE(Y_PrintForm::SplitTemplate("Nr. {A} {{roh}} {B/C}", pieces));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_FALSE(pieces[0].field);
    EXPECT_EQ(pieces[0].text, "Nr. ");
    EXPECT_TRUE(pieces[1].field);
    EXPECT_EQ(pieces[1].text, "A");
    EXPECT_EQ(pieces[2].text, " {roh} ");
    EXPECT_EQ(pieces[3].text, "B/C");
    // Refused are an empty field, a brace left open, a closing brace without an opening one, and a
    // brace opened inside a field.
    for (const char* bad : {"{}", "{A", "A}", "{A{B}}"}) EXPECT_FALSE(Y_PrintForm::SplitTemplate(bad, pieces)) << bad;

    Y_PrintFormLayout layout;
    Y_Error error;
    ASSERT_TRUE(Y_PrintForm::Parse("form label\nlabel 60 30\ngrid 2 2\nline bold 9 {A} {B/C}\nline 8 {a}\n", "f", layout, error));
    const Y_PrintForm form(Y_ID(1), "M", "F", IPrintForm::KindLabel, false, layout);
    // {A} and {a} count as one field, listed once in its first spelling and in order of
    // appearance.
    EXPECT_EQ(form.GetUsedFields(), (std::vector<Y_LStringW>{"A", "B/C"}));   // keys compare without case

    // The definition knows A and, inside container B, the field D. B/C therefore fails at its
    // second step although B exists, and it is the one field reported.
    Y_FieldContainerDef def("X");
    def.AddStringField("A", 10, "a");
    auto b = std::make_unique<Y_FieldContainerDef>("B");
    b->AddStringField("D", 10, "d");
    def.AddFieldContainerDef("B", std::move(b));
    EXPECT_FALSE(form.CheckFields(def, error));
    ASSERT_EQ(error.GetCount(), 1);
    EXPECT_EQ(error.GetEntries()[0].params, (std::vector<Y_LStringW>{"F", "B/C"}));
}

TEST(PrintForm, CsvFieldsAreQuotedAsRfc4180Says)
{
    // Quotes are added only for a comma, a quote, a line feed or a carriage return, and inner
    // quotes are doubled: say "hi" becomes "say ""hi""". Spaces and umlauts alone need none.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"plain", "plain"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"Größe 5", "Größe 5"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Y_ExportController::CsvField(in), out) << in;
}

}  // namespace
