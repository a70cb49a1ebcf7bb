/*
 * Checks that exchange trees written as XML load back equal, and that input the loader must not
 * accept is refused with a definite error key. Trees come from a shared sample extended with
 * awkward values, pass through the writer to a file or a string, and return through the DOM
 * loader. Refusals share one helper, which expects no tree, the key, and the source as first
 * parameter. The size and node caps are static settings of the loader, so a test that changes one
 * must put the old value back for the tests that run after it in the same process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "YRL32U.h"
#include "platform/yrl/ExchangeSample.h"
#include "support/TestSupport.h"

namespace {

// The folder comes from the macro DORV_TEST_FIXTURES, which the build has to define;
// Fixture("malformed.xml") gives that folder followed by /xml/malformed.xml.
std::string Fixture(const std::string& name) { return std::string(DORV_TEST_FIXTURES) + "/xml/" + name; }

void WriteFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary that closes at the end of this statement, so the whole text has
    // left the stream's buffer before a caller hands the path to the loader. Binary mode writes
    // the bytes as they are, which the size checks and the invalid UTF-8 rely on.
    std::ofstream(path, std::ios::binary) << text;
}

// The sample tree with the values that are hardest to carry through XML.
std::unique_ptr<Y_ExchangeItemClass> HardTree()
{
    auto root = SampleTree();
    Y_ExchangeItemSequence* texts = root->AddSequence("texte");
    // XML 1.0 has no form for control characters such as 0x01, nor for U+FFFF (the bytes EF BF
    // BF), and a parser turns a plain CR LF into LF. These texts therefore come back only if the
    // writer encodes them in some other way. The order matters: the round-trip test reads
    // "cr\r\nlf" by its index 2.
    for (const char* t : {"  leading and trailing  ", "line\nbreak", "cr\r\nlf", "\ttab", "]]> &amp; \"q\" 'a'",
                          "ctrl\x01\x1F", "bad utf8 \xFF\xFE", "\xEF\xBF\xBF", "\n", " "})
        texts->AddItem(std::make_unique<Y_ExchangeValue>("t", t));
    Y_ExchangeItemClass* nums = root->AddClass("zahlen");
    // The smallest value is one further from zero than the largest, so a reader that parses the
    // digits first and negates afterwards overflows on it.
    nums->AddInt32Value("i32min", std::numeric_limits<std::int32_t>::min());
    nums->AddInt32Value("i32max", std::numeric_limits<std::int32_t>::max());
    nums->AddInt64Value("i64min", std::numeric_limits<std::int64_t>::min());
    nums->AddInt64Value("i64max", std::numeric_limits<std::int64_t>::max());
    // These need care in text form: the sign of zero, a value near the top of the range, the
    // smallest subnormal (5e-324), a fraction that takes 17 significant digits to come back
    // exactly, and an infinity, which has no digits at all. All five go in under the one name "d".
    for (double d : {-0.0, 1e308, 5e-324, 1.0 / 3.0, -std::numeric_limits<double>::infinity()})
        nums->AddDoubleValue("d", d);
    nums->AddYidValue("noentry", Y_YidFactory::GetYidKeinenEintrag());
    // Arguments run year, month, day. The two dates sit at the ends of the years that fit four
    // digits, and year 1 needs leading zeros to fill them.
    nums->AddDateValue("d1", Y_Date(1, 1, 1));
    nums->AddDateValue("d2", Y_Date(9999, 12, 31));
    // At midnight the three time parts are zero, and the value must still come back as a date with
    // a time.
    nums->AddDateTimeValue("dt", Y_DateTime(Y_Date(2021, 1, 3), 0, 0, 0));
    nums->AddBoolValue("no", false);
    // A blob without bytes is a value, not a null, and the round trip has to keep the two apart.
    nums->AddItem(std::make_unique<Y_ExchangeValue>("emptyblob", X_Blob(std::vector<std::uint8_t>{})));
    std::vector<std::uint8_t> all(256);
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end. The result holds each byte value once, zero included, so text handling that stops at a
    // NUL shows up.
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    nums->AddItem(std::make_unique<Y_ExchangeValue>("allbytes", X_Blob(all)));
    root->AddItem(std::make_unique<Y_ExchangeValue>("Größe ✓", "name with non-ASCII"));
    return root;
}

// What a refused load must look like: no tree, and the expected key with the source as first parameter.
void ExpectRefused(const std::unique_ptr<Y_ExchangeItem>& tree, const Y_Error& err, const char* key, const std::string& source)
{
    // EXPECT lets the check of the key run even when a tree came back, so one failure shows both
    // facts.
    EXPECT_EQ(tree, nullptr);
    // ASSERT leaves this helper before GetAt(0) is reached on an error object that may be empty.
    // It returns from the helper only; the calling test carries on, which lets the cap tests
    // restore their settings.
    ASSERT_TRUE(err.ContainsKey(key)) << err.ToText().str();
    EXPECT_EQ(err.GetAt(0)->params.at(0), Y_LStringW(source));
}

}   // namespace

// Writes the hard tree to a file, loads it and compares with Equals, then reads single values
// directly from the loaded tree.
TEST(XmlExchange, TreeMakesAnExactRoundTripThroughAFile)
{
    TempDir dir;
    const std::string path = dir.File("tree.xml");
    auto tree = HardTree();
    Y_Error err;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLFile(*tree, path, err)) << err.ToText().str();

    std::unique_ptr<Y_ExchangeItem> back = Y_ExchangeItemDOMLoader::CreateFromXMLFile(path, err);
    ASSERT_NE(back, nullptr) << err.ToText().str();
    // The same error object served the write and the load, so an empty one shows that both passed
    // without a report.
    EXPECT_TRUE(err.IsEmpty());
    EXPECT_TRUE(back->Equals(*tree));
    // Spot checks, so that a writer and reader that drop the same thing cannot agree on it.
    const Y_ExchangeItemClass* cls = back->GetExchangeItemClass();
    // Index 2 is the third text of HardTree. The CR survives only if the writer escaped it, since
    // XML line-end handling would otherwise leave "cr\nlf".
    EXPECT_EQ(cls->GetItemSequence("texte")->GetItemValueByIdx(2)->GetStringValue(), "cr\r\nlf");
    EXPECT_EQ(cls->GetItemValue("belegnr")->GetStringValue(), "A-4711 'x' <&> Größe 東京 🙂");
    // A null that has a type keeps it: the kind is still Int32 although there is no number. The
    // item "unset" below differs in having no value object at all.
    EXPECT_TRUE(cls->GetItemValue("null_int32")->HasKind(X_TypeKind::Int32));
    EXPECT_TRUE(cls->GetItemValue("null_int32")->IsNull());
    EXPECT_EQ(cls->GetItemValue("unset")->GetValue(), nullptr);
    EXPECT_EQ(cls->GetVersion("y_creator"), 1);
    EXPECT_EQ(cls->GetItemClass("zahlen")->GetItemValue("allbytes")->GetBlobValue()->GetSize(), 256);
    EXPECT_NE(cls->GetItemValue("Größe ✓"), nullptr);

    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// Covers the string path with the same tree, then a handwritten fixture, so that the loader is
// also tested on text the writer did not produce.
TEST(XmlExchange, StringFormRoundTripsAndReadsTheDocumentedVocabulary)
{
    auto tree = HardTree();
    Y_LStringW xml;
    Y_Error err;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*tree, xml, err));
    auto back = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err);
    ASSERT_NE(back, nullptr) << err.ToText().str();
    EXPECT_TRUE(back->Equals(*tree));

    // A file written by another program, by hand.
    auto order = Y_ExchangeItemDOMLoader::CreateFromXMLFile(Fixture("external_order.xml"), err);
    ASSERT_NE(order, nullptr) << err.ToText().str();
    const Y_ExchangeItemClass* root = order->GetExchangeItemClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CheckVersionRange(1, 1, "test", 1), 1);
    // The loaded text holds a plain ampersand, which the XML source can only carry in escaped
    // form, so this also shows that the loader decodes it.
    EXPECT_EQ(root->GetItemValue("fer_bezeich")->GetStringValue(), "Fenster Haus Müller & Söhne");
    EXPECT_EQ(root->GetItemValue("fer_beginn")->GetDateValue(), Y_Date(2024, 3, 4));
    EXPECT_TRUE(root->GetItemValue("fer_text")->IsNull());
    const Y_ExchangeItemSequence* docs = root->GetItemSequence("auf_liste");
    // ASSERT, because the lines below take elements 0 and 1 and would index past the end of a
    // shorter list.
    ASSERT_EQ(docs->GetCount(), 2);
    EXPECT_EQ(docs->GetItemClassByIdx(0)->GetItemSequence("pos_liste")->GetItemClassByIdx(1)->GetItemValue("pos_nr")->GetStringValue(), "20");
    // An empty list in the file gives a sequence with a count of 0, not a missing item; the call
    // chain would otherwise run through a null pointer.
    EXPECT_EQ(docs->GetItemClassByIdx(1)->GetItemSequence("pos_liste")->GetCount(), 0);
}

TEST(XmlExchange, WriterRefusesANameXmlCannotCarry)
{
    Y_ExchangeItemClass root("ok");
    // The same control character is carried inside a value of HardTree, but a name has no encoded
    // form to fall back on, so the writer has to fail here.
    root.AddStringValue("bad\x01name", "x");
    Y_LStringW xml;
    Y_Error err;
    EXPECT_FALSE(Y_ExchangeItemXMLWriter::WriteToXMLString(root, xml, err));
    EXPECT_TRUE(err.ContainsKey("YRL_ERR_XML_WRITE"));

    TempDir dir;
    Y_Error fileErr;
    EXPECT_FALSE(Y_ExchangeItemXMLWriter::WriteToXMLFile(root, dir.File("x.xml"), fileErr));
    // The refusal must leave nothing under the target name, or a later reader could take a partial
    // file for a finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.xml")));
    Y_Error dirErr;
    // The tree itself is valid here. What fails is the folder "missing", which does not exist and
    // which the writer does not create; the key is the same as for the bad name.
    EXPECT_FALSE(Y_ExchangeItemXMLWriter::WriteToXMLFile(Y_ExchangeItemClass("ok"), dir.File("missing/x.xml"), dirErr));
    EXPECT_TRUE(dirErr.ContainsKey("YRL_ERR_XML_WRITE"));
}

// Runs the loader over paths that are dangerous to open or to parse and expects the matching key
// for each. Three groups appear: documents with a DOCTYPE, malformed text, and paths that are not
// regular files or do not exist.
TEST(XmlExchange, HostileFilesAreRefusedWholly)
{
    TempDir dir;
    const std::string secret = dir.File("secret.txt");
    WriteFile(secret, "TOP-SECRET-4711");
    const std::string xxe = dir.File("xxe.xml");
    // The entity names a real, readable file. If the parser resolved it, the value "v" would hold
    // the text of secret.txt, so the test would notice an actual read and not just a missing
    // error.
    WriteFile(xxe, "<?xml version=\"1.0\"?>\n<!DOCTYPE class [<!ENTITY s SYSTEM \"file://" + secret +
                       "\">]>\n<class name=\"x\"><value name=\"v\" type=\"string\">&s;</value></class>\n");
    const std::string param = dir.File("param.xml");
    // A parameter entity is expanded inside the DTD itself. The content holds no reference, so a
    // check that looks only at the elements would miss it.
    WriteFile(param, "<?xml version=\"1.0\"?>\n<!DOCTYPE class [<!ENTITY % p SYSTEM \"file://" + secret +
                         "\"> %p;]>\n<class name=\"x\"/>\n");
    const std::string fifo = dir.File("fifo.xml");
    // Nobody writes to this pipe, and a plain blocking open for reading would wait for a writer
    // without end. The loader has to see that it is no regular file without getting stuck, or the
    // test hangs here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string badUtf8 = dir.File("utf8.xml");
    WriteFile(badUtf8, "<class name=\"\xFF\xFE\"/>");

    struct Case {
        std::string path;
        const char* key;
    };
    // The key tells which check stopped the input. The directory, the pipe and /dev/zero are
    // turned down by type; /dev/zero in particular has no end, so reading it through first would
    // not work.
    const Case cases[] = {
        {Fixture("billion_laughs.xml"), "YRL_ERR_XML_DOCTYPE"},
        {Fixture("external_dtd.xml"), "YRL_ERR_XML_DOCTYPE"},
        {xxe, "YRL_ERR_XML_DOCTYPE"},
        {param, "YRL_ERR_XML_DOCTYPE"},
        {Fixture("malformed.xml"), "YRL_ERR_XML_MALFORMED"},
        {badUtf8, "YRL_ERR_XML_MALFORMED"},
        {dir.Path().string(), "YRL_ERR_XML_NOT_A_FILE"},
        {fifo, "YRL_ERR_XML_NOT_A_FILE"},
        {"/dev/zero", "YRL_ERR_XML_NOT_A_FILE"},
        {dir.File("missing.xml"), "YRL_ERR_XML_OPEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Y_Error err;
        auto tree = Y_ExchangeItemDOMLoader::CreateFromXMLFile(c.path, err);
        ExpectRefused(tree, err, c.key, c.path);
        // A missing tree is not enough: the text of the error must not repeat the foreign file's
        // content either.
        EXPECT_EQ(err.ToText().str().find("TOP-SECRET"), std::string::npos);
    }
    // The malformed file's detail carries the parser's message and line.
    Y_Error err;
    Y_ExchangeItemDOMLoader::CreateFromXMLFile(Fixture("malformed.xml"), err);
    // Two entries are expected, the key and then the parser's detail; ASSERT guards the access to
    // entry 1 below.
    ASSERT_EQ(err.GetCount(), 2);
    EXPECT_EQ(err.GetAt(1)->kind, Y_ErrorEntry::Kind::Detail);
    EXPECT_TRUE(err.GetAt(1)->text.StartsWith("line 7")) << err.GetAt(1)->text.str();
}

// Sets the cap to the exact byte length of a document and then to one byte less, which pins the
// limit as inclusive for files and strings.
TEST(XmlExchange, InputOverTheCapIsRefusedBeforeParsing)
{
    TempDir dir;
    Y_LStringW xml;
    Y_Error err;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*SampleTree(), xml, err));
    const std::string path = dir.File("big.xml");
    WriteFile(path, xml.str());

    // Kept so that the last line can restore it. The test body has no ASSERT between the first
    // change and that line, so a failed check still reaches the restore.
    const std::size_t old = Y_ExchangeItemDOMLoader::GetMaxInputSize();
    EXPECT_EQ(old, Y_ExchangeItemDOMLoader::DefaultMaxInputSize);
    Y_ExchangeItemDOMLoader::SetMaxInputSize(xml.ByteLength());
    Y_Error atCap;
    EXPECT_NE(Y_ExchangeItemDOMLoader::CreateFromXMLFile(path, atCap), nullptr) << atCap.ToText().str();

    Y_ExchangeItemDOMLoader::SetMaxInputSize(xml.ByteLength() - 1);
    Y_Error overFile, overString;
    ExpectRefused(Y_ExchangeItemDOMLoader::CreateFromXMLFile(path, overFile), overFile, "YRL_ERR_XML_TOO_LARGE", path);
    // The second parameter is the real size of the input, not the cap it exceeded.
    EXPECT_EQ(overFile.GetAt(0)->params.at(1), Y_LStringW::FromInt(static_cast<long long>(xml.ByteLength())));
    ExpectRefused(Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, overString, "log"), overString, "YRL_ERR_XML_TOO_LARGE", "log");
    Y_ExchangeItemDOMLoader::SetMaxInputSize(old);
}

// Elements and attributes cost far more memory than their bytes: beyond the node cap an input is
// refused while it is parsed, from a file and from memory alike.
TEST(XmlExchange, InputWithMoreNodesThanTheCapIsRefused)
{
    // The input has exactly 11 counted nodes: it loads at a cap of 11 and is refused at 10. The
    // three blanks and the digits inside the values are text, and the load at 11 shows that text
    // is not counted.
    TempDir dir;
    // A sequence of three values of two attributes each: 1 + 1 + 3 * 3 elements and attributes.
    const std::string xml = "<sequence name=\"s\">" + std::string(3, ' ') +
                            "<value name=\"a\" type=\"int32\">1</value><value name=\"b\" type=\"int32\">2</value>"
                            "<value name=\"c\" type=\"int32\">3</value></sequence>";
    const std::string path = dir.File("nodes.xml");
    WriteFile(path, xml);
    const std::size_t old = Y_ExchangeItemDOMLoader::GetMaxNodeCount();
    EXPECT_EQ(old, Y_ExchangeItemDOMLoader::DefaultMaxNodeCount);
    Y_ExchangeItemDOMLoader::SetMaxNodeCount(11);
    Y_Error atCap;
    EXPECT_NE(Y_ExchangeItemDOMLoader::CreateFromXMLFile(path, atCap), nullptr) << atCap.ToText().str();
    Y_ExchangeItemDOMLoader::SetMaxNodeCount(10);
    Y_Error overFile, overString;
    ExpectRefused(Y_ExchangeItemDOMLoader::CreateFromXMLFile(path, overFile), overFile, "YRL_ERR_XML_TOO_MANY_NODES", path);
    // Here the second parameter is the cap, unlike the size refusal, which gives the actual size.
    // Parsing stops at the cap, so a total is not known.
    EXPECT_EQ(overFile.GetAt(0)->params.at(1), Y_LStringW("10"));
    ExpectRefused(Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, overString, "log"), overString,
                  "YRL_ERR_XML_TOO_MANY_NODES", "log");
    Y_ExchangeItemDOMLoader::SetMaxNodeCount(old);
}

#if !defined(__SANITIZE_ADDRESS__)
// A file just under the size cap made of nearly two million empty elements is refused at the node
// cap, and reading it stays far from the gigabyte its whole tree would take (measured in a process
// of its own; the sanitizers' bookkeeping would hide the figure).
TEST(XmlExchange, AFileAtTheSizeCapOfEmptyElementsStaysSmall)
{
    TempDir dir;
    const std::string path = dir.File("many.xml");
    {
        // The inner block closes the stream before file_size is taken; with output still buffered
        // the size would come out too small.
        std::ofstream out(path, std::ios::binary);
        out << "<sequence name=\"s\">";
        const std::string element = "<value name=\"v\"/>";
        // One element is 17 bytes, so the file has 1,900,000 * 17 + 19 + 11 = 32,300,030 bytes. It
        // has to stay under the size cap, or the size check would refuse it and the node cap would
        // go untested.
        for (std::size_t n = 0; n < 1900000; ++n) out << element;
        out << "</sequence>";
    }
    ASSERT_LT(std::filesystem::file_size(path), Y_ExchangeItemDOMLoader::DefaultMaxInputSize);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into gtest, where it would run the remaining tests a second time.
    // It reports through its exit code and leaves with _exit, which skips the exit handlers and
    // output buffers copied from the parent.
    if (child == 0) {
        Y_Error err;
        const bool refused = !Y_ExchangeItemDOMLoader::CreateFromXMLFile(path, err) &&
                             err.ContainsKey("YRL_ERR_XML_TOO_MANY_NODES");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Code 2 takes precedence over 3, so the memory figure counts only for a proper refusal.
        // The limit is 200 * 1024 = 204,800 KiB.
        _exit(!refused ? 2 : usage.ru_maxrss >= 200 * 1024 ? 3 : 0);   // ru_maxrss counts KiB
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal, for example when memory runs out, fails here; the exit code
    // below has a meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not refused at the node cap, 3: 200 MB or more";
}
#endif

// The seeds and findings of the exchange-XML fuzzer: each gives a tree and no report, which writes
// and reads back to the same text, or a report of the XML errors and no tree.
TEST(XmlExchange, FuzzCorpusLoadsWhollyOrIsRefused)
{
    const auto files = FixtureFiles("fuzz/exchangexml");
    // Without this an empty or misplaced corpus folder would pass, since the loop would have
    // nothing to check.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
        // Building the string from the byte range keeps NUL bytes inside an input; a C string
        // would end at the first one.
        const Y_LStringW xml(std::string(bytes.begin(), bytes.end()));
        Y_Error err;
        const std::unique_ptr<Y_ExchangeItem> tree = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err);
        if (!tree) {
            ASSERT_GT(err.GetCount(), 0);
            EXPECT_TRUE(err.GetAt(0)->text.StartsWith("YRL_ERR_XML_")) << err.ToText().str();
            continue;
        }
        EXPECT_TRUE(err.IsEmpty()) << err.ToText().str();
        // Compares the first and second output, not the input, because a corpus file may use other
        // spacing or quoting than the writer. After one pass through the writer the text must no
        // longer change.
        Y_LStringW once, twice;
        ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*tree, once, err));
        const std::unique_ptr<Y_ExchangeItem> back = Y_ExchangeItemDOMLoader::CreateFromXMLString(once, err);
        ASSERT_NE(back, nullptr) << err.ToText().str();
        ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*back, twice, err));
        EXPECT_EQ(once, twice);
    }
}

TEST(XmlExchange, ContentOutsideTheVocabularyIsRefused)
{
    // Each case is well-formed XML with a single break of the format. Examples: 2147483648 is one
    // above the int32 maximum, 2023 has no 29 February, "QUJD=" adds padding to a complete group
    // of four, and a version after a value comes in the wrong order.
    const char* cases[] = {
        R"(<class name="r"><value name="v" type="int32">12x</value></class>)",
        R"(<class name="r"><value name="v" type="int32">2147483648</value></class>)",
        R"(<class name="r"><value name="v" type="int64"> 5</value></class>)",
        R"(<class name="r"><value name="v" type="double"></value></class>)",
        R"(<class name="r"><value name="v" type="date">2023-02-29</value></class>)",
        R"(<class name="r"><value name="v" type="date">01.02.2023</value></class>)",
        R"(<class name="r"><value name="v" type="datetime">2023-02-01 10:00:00</value></class>)",
        R"(<class name="r"><value name="v" type="bool">1</value></class>)",
        R"(<class name="r"><value name="v" type="blob">QUJD=</value></class>)",
        R"(<class name="r"><value name="v" type="blob">QQ==QUJD</value></class>)",
        R"(<class name="r"><value name="v" type="string" encoding="hex">41</value></class>)",
        R"(<class name="r"><value name="v" type="number">1</value></class>)",
        R"(<class name="r"><value name="v" type="int32" null="true">1</value></class>)",
        R"(<class name="r"><value name="v">text without type</value></class>)",
        R"(<class name="r"><value name="v" type="string"><b/></value></class>)",
        R"(<class name="r">stray text</class>)",
        R"(<class name="r"><item name="v"/></class>)",
        R"(<class name="r" extra="1"/>)",
        R"(<class name="r"><value name="v"/><version number="1"/></class>)",
        R"(<class name="r"><version number="one"/></class>)",
        R"(<sequence name="r"><version number="1"/></sequence>)",
        R"(<x:class xmlns:x="urn:x" name="r"/>)",
    };
    for (const char* xml : cases) {
        Y_Error err;
        auto tree = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err, "case");
        SCOPED_TRACE(xml);
        ExpectRefused(tree, err, "YRL_ERR_XML_CONTENT", "case");
        EXPECT_EQ(err.GetCount(), 2);   // the key and a detail naming the problem
    }
}

// Mixes good and refused loads in the same threads, so that parser state left behind by a refusal
// would disturb the next good load.
TEST(XmlExchange, LoadsInParallelThreads)
{
    Y_LStringW xml;
    Y_Error err;
    auto tree = SampleTree();
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*tree, xml, err));
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    // The threads share the text and the tree for reading only, and each load has its own error
    // object. Results go into an atomic counter and are judged after the threads have ended.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                Y_Error e;
                auto back = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, e);
                Y_Error hostile;
                auto refused = Y_ExchangeItemDOMLoader::CreateFromXMLString("<!DOCTYPE a []><a/>", hostile);
                if (back && back->Equals(*tree) && !refused && hostile.ContainsKey("YRL_ERR_XML_DOCTYPE")) ++good;
            }
        });
    // The threads hold references to locals of this test, so they must be joined before the count
    // is read and the locals go away. 8 threads * 25 rounds = 200.
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 200);
}

TEST(XmlExchange, DeepNestingIsRefusedByTheParser)
{
    std::string xml;
    // Opening and closing tags balance, so the depth of 5000 is the only thing wrong. It still
    // arrives under the key for malformed input, because the limit lies in the parser and not in
    // the check of the content.
    for (int i = 0; i < 5000; ++i) xml += "<class name=\"c\">";
    for (int i = 0; i < 5000; ++i) xml += "</class>";
    Y_Error err;
    auto tree = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, err, "deep");
    ExpectRefused(tree, err, "YRL_ERR_XML_MALFORMED", "deep");

    // Nesting of the depth real data have loads.
    std::string ok;
    for (int i = 0; i < 100; ++i) ok += "<sequence name=\"s\">";
    for (int i = 0; i < 100; ++i) ok += "</sequence>";
    Y_Error okErr;
    EXPECT_NE(Y_ExchangeItemDOMLoader::CreateFromXMLString(ok, okErr), nullptr) << okErr.ToText().str();
}

// Applies random damage to a good document and checks one rule: there is no tree exactly when
// there are errors. Either outcome is fine, since a changed letter inside a text still loads.
TEST(XmlExchange, DamagedDocumentsLoadOrFailButNeverHalfway)
{
    Y_LStringW xml;
    Y_Error err;
    ASSERT_TRUE(Y_ExchangeItemXMLWriter::WriteToXMLString(*HardTree(), xml, err));
    const std::string good = xml.str();
    // The seed is fixed and the standard defines the output of mt19937, so the round number in a
    // failure message is enough to produce the same damage again.
    std::mt19937 rng(4711);
    const char alphabet[] = "<>/=\"'&;!?[] -\x01\xC3\xFFxa0";
    for (int round = 0; round < 1500; ++round) {
        std::string s = good;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % s.size();
            switch (rng() % 3) {
            // The size of the array includes the closing NUL; subtracting 1 keeps it out of the
            // choice.
            case 0: s[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: s.erase(at, 1 + rng() % 8); break;
            // Cuts the text off at the position, as a broken transfer would. Position 0 leaves
            // nothing.
            default: s.resize(at); break;
            }
            // Keeps at least one character, because the next edit takes a remainder by the size,
            // and a remainder by zero is undefined.
            if (s.empty()) s = "<";
        }
        Y_Error e;
        auto tree = Y_ExchangeItemDOMLoader::CreateFromXMLString(Y_LStringW(s), e);
        // ASSERT stops at the first bad round; up to 1500 similar failures would not tell more.
        ASSERT_EQ(tree == nullptr, e.HasErrors()) << "round " << round;
    }
}
