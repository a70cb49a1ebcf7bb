/*
 * Tests Y_Resource, which maps keys to display texts, and the filling of numbered parameters that
 * error texts build on. The resource is a managed singleton that reads the directory in
 * DORV_RESOURCES when it is created, so a test has to set the variable first and then release the
 * singletons.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "YAF32U.h"

namespace {

class ResourceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both steps are needed: a resource left alive would carry its texts into the next test,
        // and a variable left set would point the next one at a deleted directory.
        unsetenv("DORV_RESOURCES");
        Y_SingletonManager::ReleaseAll();
    }
};

TEST_F(ResourceTest, TextsComeFromTheFileAndMissingKeysShowThemselves)
{
    TempDir dir;
    {
        // The inner block closes the stream, so the file is fully written before it is read. Of
        // its six lines three count: the comment, the line without a tab and the one without a key
        // are dropped.
        std::ofstream f(dir.File("texts.tsv"));
        f << "# comment\n"
          << "DORV_ALLESTATI\tAlle Stati\r\n"
          << "MULTI\tErste Zeile\\nZweite\\tZeile \\\\ Ende\n"
          << "no tab here\n"
          << "UMLAUT\tGrößenänderung\n"
          << "\tno key\n";
    }
    setenv("DORV_RESOURCES", dir.Path().c_str(), 1);
    Y_SingletonManager::ReleaseAll();

    Y_Resource* res = YGetResource();
    EXPECT_EQ(res->GetText("DORV_ALLESTATI"), "Alle Stati");
    EXPECT_EQ(res->GetText("dorv_allestati"), "Alle Stati");
    EXPECT_EQ(res->GetText("MULTI"), "Erste Zeile\nZweite\tZeile \\ Ende");
    EXPECT_EQ(res->GetText("UMLAUT"), "Größenänderung");
    EXPECT_EQ(res->GetText("NOT_THERE"), "NOT_THERE");
    EXPECT_EQ(res->GetCount(), 3);

    Y_Error err;
    EXPECT_FALSE(res->LoadFile(dir.File("missing.tsv"), &err));
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_RESOURCE_FILE"));
}

TEST_F(ResourceTest, ProjectTextsLoadAndErrorTextsUseThem)
{
    Y_Resource* res = YGetResource();
    EXPECT_TRUE(res->HasText("YAF_ERR_OBJECTLOCKED"));

    res->SetText("TEST_ERR", "Auftrag %1 fehlt in %2.");
    Y_Error err;
    err.AddTailErrKey("TEST_ERR", {"FA-1", "Lager"});
    // A key without a text is shown itself, with its parameters in brackets.
    err.AddTailErrKey("TEST_NO_TEXT", {"x"});
    EXPECT_EQ(err.ToText(), "Auftrag FA-1 fehlt in Lager.\nTEST_NO_TEXT (x)");
}

TEST_F(ResourceTest, EvaluateStringFillsNumberedParameters)
{
    struct Case {
        const char* text;
        Y_StringParam_List params;
        const char* expected;
        // False means that a number named no parameter; the placeholder then stays in the output
        // as written.
        bool ok;
    };
    // In %12 with two parameters there is no twelfth, so the run shrinks to %1 and the 2 stays as
    // text: x2. With ten parameters %10 is taken whole.
    const Case cases[] = {
        {"%1 von %2", {"a", "b"}, "a von b", true},
        {"%2, %1, %2", {"a", "b"}, "b, a, b", true},
        {"100%% fertig", {}, "100% fertig", true},
        {"50% mehr, 7%", {}, "50% mehr, 7%", true},
        {"Ende %", {}, "Ende %", true},
        {"%1", {"enthält %2"}, "enthält %2", true},      // a parameter is not evaluated again
        {"%12", {"x", "y"}, "x2", true},                 // the longest run that names a parameter
        {"%10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "zehn"}, "zehn", true},
        {"%3 fehlt", {"a"}, "%3 fehlt", false},
        {"%0", {"a"}, "%0", false},
        {"Größe %1 µm", {"5"}, "Größe 5 µm", true},
    };
    for (const Case& c : cases) {
        Y_LStringW out;
        Y_Error err;
        EXPECT_EQ(EvaluateString(out, c.text, c.params, &err), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
        EXPECT_EQ(err.ContainsKey("YAF_ERR_EVALUATE_PARAM"), !c.ok) << c.text;
    }
    EXPECT_EQ(YGetResource()->EvaluateString("%1(%2)", {"planer@host:1", "Hans"}), "planer@host:1(Hans)");
}

}  // namespace
