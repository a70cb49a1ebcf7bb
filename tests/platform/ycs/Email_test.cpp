// E-mail addresses, header texts and text marks of the outbox.
#include <gtest/gtest.h>

#include <filesystem>

#include "YCS32U.h"
#include "yrl/YBase64.h"

TEST(MailAddress, PlainAddressesOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"weiss@example.de", true},
        {"a.b+c@mail.example.co.uk", true},
        {"no-at-sign", false},
        {"@example.de", false},
        {"weiss@localhost", false},
        {"we..iss@example.de", false},
        {"weiss@exa_mple.de", false},
        {"weiss@-example.de", false},
        {"we iss@example.de", false},
        {"weiss@example.de\r\nBcc: x@example.org", false},
        {"\"quoted\"@example.de", false},
    };
    for (auto [address, valid] : cases) EXPECT_EQ(Y_MailAddress::IsValid(address), valid) << address;

    std::vector<Y_MailAddress::Entry> list;
    Y_Error error;
    ASSERT_TRUE(Y_MailAddress::ParseList("Jürgen Weiß <weiss@example.de>; bau@example.de,", list, error));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name.str(), "Jürgen Weiß");
    EXPECT_EQ(list[1].address.str(), "bau@example.de");
    EXPECT_FALSE(Y_MailAddress::ParseList("a@example.de\nb@example.de", list, error));
    EXPECT_TRUE(error.ContainsKey("YCS_ERR_MAIL_ZEILENUMBRUCH"));
    EXPECT_FALSE(Y_MailAddress::ParseList(" , ", list, error));
    EXPECT_TRUE(error.ContainsKey("YCS_ERR_MAIL_KEIN_EMPFAENGER"));
}

TEST(EmailMessage, HeadersStayOneLineEachAndBodyAndAttachmentAreMimeParts)
{
    Y_EmailMessage mail;
    mail.from = {"Fertigung", "fertigung@example.de"};
    mail.to = {{"Weiß, Jürgen", "weiss@example.de"}, {"Bau \"Nord\", GmbH", "bau@example.de"}};
    mail.subject = "Größe\r\nBcc: spion@example.org";
    mail.text = "Zeile 1\nZeile 2 <b>";
    mail.attachmentName = "Liste Ä.xml";
    mail.attachment = {'<', 'a', '/', '>'};
    mail.date = Y_DateTime(Y_Date(2025, 3, 4), 9, 5, 7);
    mail.messageId = "1234@example.de";
    const std::string eml = mail.Render();
    const std::string headers = eml.substr(0, eml.find("\r\n\r\n"));
    EXPECT_EQ(headers.find("Bcc"), std::string::npos);
    EXPECT_NE(headers.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(headers.find("Date: Tue, 04 Mar 2025 09:05:07 +0000"), std::string::npos);
    EXPECT_NE(headers.find("\"Bau \\\"Nord\\\", GmbH\" <bau@example.de>"), std::string::npos);
    EXPECT_NE(headers.find("=?UTF-8?B?"), std::string::npos);
    // No bare LF anywhere: every line ends with CR LF.
    for (std::size_t i = eml.find('\n'); i != std::string::npos; i = eml.find('\n', i + 1)) ASSERT_EQ(eml[i - 1], '\r');
    EXPECT_NE(eml.find("filename*=UTF-8''Liste%20%C3%84.xml"), std::string::npos);
    // The body in its canonical form, lines ending with CR LF.
    const std::string body = Y_Base64::Base64Encode(reinterpret_cast<const std::uint8_t*>("Zeile 1\r\nZeile 2 <b>"), 20);
    EXPECT_NE(eml.find(body), std::string::npos);
}

TEST(TextMarken, FilledOnceUnknownMarksAreRefused)
{
    Y_TextMarken marks{{"BELEG_NR", "{GP_NR}"}, {"GP_NR", "K-1"}};
    Y_LStringW out;
    Y_Error error;
    ASSERT_TRUE(Y_TextMarkenFueller::FillMarken("Beleg {beleg_nr} {{x} {VORGANG_NR}.", marks, out, error));
    EXPECT_EQ(out.str(), "Beleg {GP_NR} {x} .");   // a value is never read as a mark
    EXPECT_FALSE(Y_TextMarkenFueller::FillMarken("{BELEGNUMMER}", marks, out, error));
    EXPECT_TRUE(error.ContainsKey("YCS_ERR_MSG_TEXTMARKE"));
    EXPECT_FALSE(Y_TextMarkenFueller::FillMarken("{BELEG_NR", marks, out, error));
    EXPECT_TRUE(error.ContainsKey("YCS_ERR_MSG_TEXTMARKE_OFFEN"));
}

TEST(EmailOutbox, BesideTheDatabaseFileOrInTheWorkingFolderForAServer)
{
    const std::string here = std::filesystem::current_path().string();
    const std::pair<const char*, std::string> cases[] = {
        {"/data/werk/dorv.db", "/data/werk/dorv-outbox"},
        // A connection names no folder: its password or host must not turn into one.
        {"postgresql://avor:***@db1/dorv", here + "/outbox"},
        {"host=/run/postgresql dbname=dorv password=***", here + "/outbox"},
    };
    for (const auto& [db, folder] : cases) EXPECT_EQ(Y_EmailOutbox::FolderFor(db).str(), folder) << db;
}
