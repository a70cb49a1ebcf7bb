/*
 * Turns mail data into MIME text and stores it as a file. ParseList splits a recipient text and
 * has IsValid check each address; Render builds the headers and base64 bodies, encoding names and
 * subject so that they stay within their own header. Write renders the message itself and puts it
 * into a new file in the given outbox folder, for which FolderFor derives a place from the
 * database path. Render does not check addresses, so they must have passed IsValid before.
 */
#include "ycs/YEmail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ydi/YConnectString.h"
#include "yrl/YBase64.h"

namespace {

bool IsAtext(unsigned char c)
{
    return std::isalnum(c) || std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

// The range leaves out control characters, line breaks among them, and every byte of a multi-byte
// UTF-8 character.
bool IsPrintableAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::string Base64Lines(const std::string& bytes)
{
    const std::string b64 =
        Y_Base64::Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::string out;
    // MIME allows at most 76 base64 characters on a line; that is 57 bytes of input. Empty input
    // gives no line at all.
    for (std::size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
    return out;
}

// An encoded word holds whole characters only, so a long text is cut between characters.
std::string EncodedWords(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        std::size_t next = i;
        // Takes whole characters while the part is shorter than 45 bytes; the inner loop carries
        // along the UTF-8 continuation bytes (binary 10xxxxxx). Of plain ASCII text 45 bytes fit,
        // which make 60 base64 characters and 72 with the frame around them.
        while (next < text.size() && next - i < 45) {
            end = next;
            ++next;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
            end = next;
        }
        const std::string part = text.substr(i, end - i);
        // The line break and blank fold the header. Readers drop the white space between
        // neighbouring encoded words, so the parts join without a gap.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" +
               Y_Base64::Base64Encode(reinterpret_cast<const std::uint8_t*>(part.data()), part.size()) + "?=";
        i = end;
    }
    return out;
}

std::string MailBox(const Y_MailAddress::Entry& e)
{
    if (e.name.IsEmpty()) return e.address.str();
    const std::string& n = e.name.str();
    std::string shown;
    // A name that contains "=?" is encoded although it is ASCII, since a reader could otherwise
    // take it for an encoded word.
    if (IsPrintableAscii(n) && n.find("=?") == std::string::npos) {
        // A name with specials ("," "<" ...) in quotes, so it cannot be read as a further address.
        shown = "\"";
        for (char c : n) {
            // Quote and backslash are escaped, or they would end the quoted name early or swallow
            // the next character.
            if (c == '"' || c == '\\') shown += '\\';
            shown += c;
        }
        shown += "\"";
    } else {
        shown = Y_EmailMessage::EncodeHeaderText(e.name);
    }
    return shown + " <" + e.address.str() + ">";
}

std::string RfcDate(const Y_DateTime& dt)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Y_Date& d = dt.GetDate();
    char buf[64];
    // Days count from 1 for Sunday: (1 + 6) % 7 is 0, "Sun", and 7 gives 6, "Sat". December gives
    // (12 + 11) % 12 = 11. The zone is fixed at +0000, so the caller has to supply the time in
    // UTC.
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[(d.GetDayOfWeek() + 6) % 7],
                  d.GetDay(), months[(d.GetMonth() + 11) % 12], d.GetYear(), dt.GetHour(), dt.GetMinute(),
                  dt.GetSecond());
    return buf;
}

// RFC 2231: the file name as UTF-8, every byte outside the unreserved characters percent-encoded.
std::string FileNameParameter(const Y_LStringW& name)
{
    std::string out = "filename*=UTF-8''";
    for (unsigned char c : name.str()) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the terminating zero; "ä" becomes "%C3%A4".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

bool Y_MailAddress::IsValid(const Y_LStringW& address)
{
    const std::string& s = address.str();
    if (s.empty() || s.size() > static_cast<std::size_t>(MaxLength)) return false;
    // Split at the last "@": an earlier one ends up in the local part, where IsAtext refuses it.
    // The position is also the length of the local part, limited to 64.
    const std::size_t at = s.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= s.size() || at > 64) return false;
    const std::string local = s.substr(0, at), domain = s.substr(at + 1);
    // Local part: dot-atom (no leading, trailing or double dot).
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos) return false;
    for (unsigned char c : local)
        if (c != '.' && !IsAtext(c)) return false;
    // Domain: labels of letters, digits and hyphens, at least two of them.
    if (domain.find('.') == std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = domain.find('.', start);
        const std::string label = domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A leading, trailing or double dot in the domain yields an empty label and is refused
        // here.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return true;
}

bool Y_MailAddress::ParseList(const Y_LStringW& text, std::vector<Entry>& entries, Y_Error& error)
{
    entries.clear();
    const std::string& s = text.str();
    // Refused before splitting, because names and addresses are later written into header lines.
    if (s.find_first_of("\r\n") != std::string::npos) {
        error.AddTailErrKey("YCS_ERR_MAIL_ZEILENUMBRUCH", {});
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = s.find_first_of(",;", start);
        Y_LStringW part(s.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        part.Trim();
        // Empty parts are skipped, so doubled or trailing separators do no harm.
        if (!part.IsEmpty()) {
            Entry e;
            const std::string& p = part.str();
            const std::size_t lt = p.rfind('<');
            if (lt != std::string::npos && p.back() == '>') {
                e.name = Y_LStringW(p.substr(0, lt));
                e.name.Trim();
                // The length leaves out everything up to "<" and the closing ">": for "X <ab>"
                // that is 6 - 2 - 2 = 2 characters.
                e.address = Y_LStringW(p.substr(lt + 1, p.size() - lt - 2));
                e.address.Trim();
            } else {
                e.address = part;
            }
            if (!IsValid(e.address)) {
                error.AddTailErrKey("YCS_ERR_MAIL_ADRESSE", {part});
                // The entries read so far stay in the list, so callers must go by the return
                // value.
                return false;
            }
            entries.push_back(std::move(e));
        }
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    if (entries.empty()) {
        error.AddTailErrKey("YCS_ERR_MAIL_KEIN_EMPFAENGER", {});
        return false;
    }
    return true;
}

std::string Y_EmailMessage::EncodeHeaderText(const Y_LStringW& text)
{
    // A text that held a line break is encoded as a whole: what followed the break stays part of
    // the text and can never be read as a header of its own.
    const bool plain = IsPrintableAscii(text.str());
    std::string s = text.str();
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // The limit of 900 keeps the header line, with its name, below the 998 characters that the
    // mail format allows.
    if (plain && s.size() <= 900 && s.find("=?") == std::string::npos) return s;
    return EncodedWords(s);
}

std::string Y_EmailMessage::Render() const
{
    std::string out;
    out += "From: " + MailBox(from) + "\r\n";
    std::string toLine;
    // Each further recipient goes on a folded line of its own; the leading blank marks it as a
    // continuation of the To header.
    for (const Y_MailAddress::Entry& e : to) toLine += (toLine.empty() ? "" : ",\r\n ") + MailBox(e);
    out += "To: " + toLine + "\r\n";
    out += "Subject: " + EncodeHeaderText(subject) + "\r\n";
    out += "Date: " + RfcDate(date) + "\r\n";
    out += "Message-ID: <" + messageId.str() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // A text body is encoded in its canonical form: lines end with CR LF.
    std::string canonical;
    for (char c : text.str()) {
        // Dropping CR and writing it anew before each LF brings "a\nb" and "a\r\nb" to the same
        // form, without doubling a CR.
        if (c == '\r') continue;
        if (c == '\n') canonical += '\r';
        canonical += c;
    }
    const std::string body = Base64Lines(canonical);
    if (attachmentName.IsEmpty()) {
        out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
        return out;
    }
    // The base64 alphabet has no underscore, so this boundary cannot turn up inside an encoded
    // body.
    const std::string boundary = "=_dorv_" + messageId.str();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           body;
    out += "--" + boundary + "\r\nContent-Type: " + attachmentType.str() +
           "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; " +
           FileNameParameter(attachmentName) + "\r\n\r\n" +
           Base64Lines(std::string(attachment.begin(), attachment.end()));
    // The two closing hyphens mark the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

Y_LStringW Y_EmailOutbox::FolderFor(const Y_LStringW& dataBasePath)
{
    // A server has no local folder to sit beside, so the outbox goes under the current directory.
    // For a file "/data/shop.db" the result is "/data/shop-outbox".
    if (Y_ConnectString::IsServer(dataBasePath.str())) return Y_LStringW(std::filesystem::absolute("outbox").string());
    const std::filesystem::path db(dataBasePath.str());
    return Y_LStringW((db.parent_path() / (db.stem().string() + "-outbox")).string());
}

bool Y_EmailOutbox::Write(const Y_LStringW& folder, const Y_LStringW& fileName, const Y_EmailMessage& message,
                          Y_LStringW& path, Y_Error& error)
{
    const std::string name = fileName.str();
    // The name must be a plain file name, so that the target stays inside the folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        error.AddTailErrKey("YCS_ERR_MAIL_DATEI", {fileName, "invalid name"});
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder.str(), ec);
    if (ec) {
        error.AddTailErrKey("YCS_ERR_MAIL_DATEI", {folder, ec.message()});
        return false;
    }
    // Mails carry addresses and customer data: the folder and the files are the owner's only.
    std::filesystem::permissions(folder.str(), std::filesystem::perms::owner_all, ec);
    const std::string target = (std::filesystem::path(folder.str()) / name).string();
    const std::string content = message.Render();
    // O_EXCL makes the call fail if the file exists, so a stored mail is never overwritten.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool ok = fd >= 0;
    if (ok) {
        std::size_t done = 0;
        // A write may take fewer bytes than offered or be interrupted by a signal; the loop goes
        // on from the bytes already done.
        while (ok && done < content.size()) {
            const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        // The calls stand before "&& ok", so the descriptor is closed after a failed write as
        // well. The fsync comes first, so that success means the data was handed to the disk.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok) {
        error.AddTailErrKey("YCS_ERR_MAIL_DATEI", {Y_LStringW(target), Y_LStringW(std::strerror(errno))});
        // Removes a half-written mail. Without a descriptor nothing was created here, and a file
        // already bearing that name must stay.
        if (fd >= 0) ::unlink(target.c_str());
        return false;
    }
    path = Y_LStringW(target);
    return true;
}
