#pragma once
#include <vector>

#include "YUI32U.h"

// E-mail addresses as the outbox accepts them: a plain addr-spec (local part of the dot-atom
// characters, a domain of letters, digits and hyphens in dot-separated labels), nothing that could
// end a header line or start another one.
class Y_MailAddress {
public:
    static constexpr int MaxLength = 254;

    static bool IsValid(const Y_LStringW& address);

    struct Entry {
        Y_LStringW name;      // display name, may be empty
        Y_LStringW address;
    };
    // A recipient text: addresses, each optionally as "Name <address>", separated by "," or ";".
    // False (with the offending part in the error) for an empty list, a CR or LF anywhere, or an
    // entry that is no address.
    static bool ParseList(const Y_LStringW& text, std::vector<Entry>& entries, Y_Error& error);
};

// One e-mail as the outbox writes it: RFC 5322 with MIME, UTF-8 throughout. Header texts that are
// not plain ASCII are written as encoded words; CR and LF in a subject become blanks, so no text
// can add a header line. The body is text/plain in base64; an attachment follows as a MIME part.
struct Y_EmailMessage {
    Y_MailAddress::Entry from;
    std::vector<Y_MailAddress::Entry> to;
    Y_LStringW subject;
    Y_LStringW text;
    Y_LStringW attachmentName;               // empty: no attachment
    std::vector<std::uint8_t> attachment;
    Y_LStringW attachmentType = "application/octet-stream";
    Y_DateTime date;
    Y_LStringW messageId;                    // without the angle brackets

    // The message as bytes; lines end with CR LF.
    std::string Render() const;
    // A header text as one line: encoded words when it is not printable ASCII.
    static std::string EncodeHeaderText(const Y_LStringW& text);
};

// Writes e-mails into the outbox folder beside the database ("<database name>-outbox"; "outbox" in
// the working folder for a database on a server): one file "<number>.eml" per e-mail, readable by
// its owner only. Nothing is sent.
class Y_EmailOutbox {
public:
    // The folder for the database file or server connection.
    static Y_LStringW FolderFor(const Y_LStringW& dataBasePath);
    // Writes the message under the file name (a plain name, no path) into the folder, made when
    // missing; false with the reason in the error.
    static bool Write(const Y_LStringW& folder, const Y_LStringW& fileName, const Y_EmailMessage& message,
                      Y_LStringW& path, Y_Error& error);
};
