/*
 * Collects a document as a flat list of entries and turns it into an HTML page, a file or an
 * archive record. The Add methods only append; nesting is worked out at output time, when Renderer
 * walks the entries in order, keeps a stack of open elements and supplies or closes tags so that
 * they nest. Texts, attributes, class names, style rules and picture paths pass filters or
 * encoders of their own on the way out. RenderHtml puts the page around the Renderer's output, and
 * WriteToFile passes it the target's folder, against which picture links are made relative.
 */
#include "yrl/YReport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

// First byte of a stored report. The loader accepts just this number, so a changed layout needs a
// new value and a decision about old archives.
constexpr std::uint8_t kArchiveVersion = 1;

// What an element may hold, and what it is when it stands inside another.
enum class Box { Flow, Phrasing, Table, Row, List };
// Cat is what an element counts as for its parent, Box is what it takes as a parent. A td is
// Cat::Cell outside and Box::Flow inside, so it stands in a row and holds paragraphs.
enum class Cat { Flow, Phrasing, Row, Cell, Item };

struct ElementInfo {
    const char* tag;
    Cat cat;
    Box box;
};

// Unlisted numbers become a span, so an unknown format from an archive still shows its text.
// Headings, p and pre take phrasing only, which is why a table or list begun in an open paragraph
// ends that paragraph.
ElementInfo InfoOf(int format)
{
    switch (format) {
    case Y_Report::FormatBold: return {"b", Cat::Phrasing, Box::Phrasing};
    case Y_Report::FormatItalic: return {"i", Cat::Phrasing, Box::Phrasing};
    case Y_Report::FormatUnderline: return {"u", Cat::Phrasing, Box::Phrasing};
    case Y_Report::FormatHeading4: return {"h4", Cat::Flow, Box::Phrasing};
    case Y_Report::FormatTitle: return {"h1", Cat::Flow, Box::Phrasing};
    case Y_Report::FormatHeading2: return {"h2", Cat::Flow, Box::Phrasing};
    case Y_Report::FormatSectionTitle: return {"h3", Cat::Flow, Box::Phrasing};
    case Y_Report::FormatTable: return {"table", Cat::Flow, Box::Table};
    case Y_Report::FormatParagraph: return {"p", Cat::Flow, Box::Phrasing};
    case Y_Report::FormatHeadCell: return {"th", Cat::Cell, Box::Flow};
    case Y_Report::FormatRow: return {"tr", Cat::Row, Box::Row};
    case Y_Report::FormatCell: return {"td", Cat::Cell, Box::Flow};
    case Y_Report::FormatList: return {"ul", Cat::Flow, Box::List};
    case Y_Report::FormatListItem: return {"li", Cat::Item, Box::Flow};
    case Y_Report::FormatPre: return {"pre", Cat::Flow, Box::Phrasing};
    case Y_Report::FormatBlock: return {"div", Cat::Flow, Box::Flow};
    case Y_Report::FormatSmall: return {"small", Cat::Phrasing, Box::Phrasing};
    default: return {"span", Cat::Phrasing, Box::Phrasing};
    }
}

// A flow box refuses rows, cells and items, while tables, rows and lists refuse bare text. Place
// bridges these gaps by supplying or closing elements.
bool Allowed(Box box, Cat cat)
{
    switch (box) {
    case Box::Flow: return cat == Cat::Flow || cat == Cat::Phrasing;
    case Box::Phrasing: return cat == Cat::Phrasing;
    case Box::Table: return cat == Cat::Row;
    case Box::Row: return cat == Cat::Cell;
    case Box::List: return cat == Cat::Item;
    }
    return false;
}

// A code point that may not appear in an HTML text: control characters, lone surrogates, code
// points beyond Unicode and noncharacters.
bool IsInvalidInHtml(char32_t c)
{
    // Tab and line breaks count as invalid here too; a caller that wants to keep them handles them
    // first, as AppendEscaped does.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c >= 0xD800 && c <= 0xDFFF) return true;
    // The mask catches the last two code points of each plane: 0x1FFFE and 0x1FFFF both give
    // 0xFFFE.
    if (c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE) return true;
    return c >= 0xFDD0 && c <= 0xFDEF;
}

// What a file name should not hold either: invisible characters and direction controls, which
// make a name look like another.
bool IsControlOrFormat(char32_t c)
{
    if (IsInvalidInHtml(c)) return true;
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
        c == 0xFEFF)
        return true;                                              // invisible and direction controls
    return false;
}

// Both kinds of quotes are escaped too, so the result fits element text as well as a quoted
// attribute. Callers writing attributes or the title pass breakLines as false, because no tag can
// stand there; a line feed then becomes a blank.
void AppendEscaped(std::string& out, std::string_view text, bool breakLines)
{
    std::u32string one;
    for (char32_t c : Y_LStringW::Decode(text)) {
        switch (c) {
        case U'&': out += "&amp;"; continue;
        case U'<': out += "&lt;"; continue;
        case U'>': out += "&gt;"; continue;
        case U'"': out += "&quot;"; continue;
        case U'\'': out += "&#39;"; continue;
        case U'\t': out += '\t'; continue;
        // Dropped, so a CR LF pair yields one break and not two.
        case U'\r': continue;
        case U'\n': out += breakLines ? "<br>" : " "; continue;
        default: break;
        }
        // Direction controls stay in texts (they are legitimate there); control bytes do not.
        one.assign(1, IsInvalidInHtml(c) ? U'\uFFFD' : c);
        out += Y_LStringW::Encode(one);
    }
}

bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }

bool IsSafeName(std::string_view s)
{
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!IsNameChar(c)) return false;
    return true;
}

// Attribute text of an entry ("style=\"margin-left:40px\" title='x'") as name/value pairs. Only
// presentational attributes pass: no event handler, no link, nothing that loads.
std::vector<std::pair<std::string, std::string>> ParseAttributes(std::string_view text)
{
    // Holds every name found, whatever it is; the choice of permitted names is made in Attributes
    // through IsPresentational.
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    const auto skipBlanks = [&] { while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i; };
    // Each round moves i forward or finds the end, so malformed text cannot keep the loop running.
    while (i < text.size()) {
        skipBlanks();
        std::size_t start = i;
        while (i < text.size() && (IsNameChar(static_cast<unsigned char>(text[i])) || text[i] == ':')) ++i;
        if (i == start) {
            if (i < text.size()) ++i;   // not an attribute: skip the character
            continue;
        }
        std::string name(text.substr(start, i - start));
        // Lower case, because IsPresentational and the duplicate check compare names exactly.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value;
        skipBlanks();
        if (i < text.size() && text[i] == '=') {
            ++i;
            skipBlanks();
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i++];
                const std::size_t end = text.find(quote, i);
                // A quote that is never closed takes the rest of the text as its value.
                const std::size_t stop = end == std::string_view::npos ? text.size() : end;
                value = text.substr(i, stop - i);
                i = end == std::string_view::npos ? text.size() : end + 1;
            } else {
                start = i;
                while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
                value = text.substr(start, i - start);
            }
        }
        // A name without '=' is kept with an empty value.
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

bool IsPresentational(const std::string& name)
{
    return name == "style" || name == "title" || name == "id" || name == "colspan" || name == "rowspan";
}

const char* AlignCss(int code)
{
    switch (code) {
    case Y_Report::AlignLeft: return "text-align:left";
    case Y_Report::AlignRight: return "text-align:right";
    case Y_Report::AlignCenter: return "text-align:center";
    case Y_Report::AlignJustify: return "text-align:justify";
    default: return nullptr;
    }
}

const char* VAlignCss(int code)
{
    switch (code) {
    case Y_Report::VAlignTop: return "vertical-align:top";
    case Y_Report::VAlignBottom: return "vertical-align:bottom";
    case Y_Report::VAlignMiddle: return "vertical-align:middle";
    default: return nullptr;
    }
}

// The attributes of the element an entry writes, starting with a blank (or empty).
std::string Attributes(const Y_ReportEntry& e, bool isCell)
{
    std::string out;
    const Y_LStringW classes = Y_Report::SafeClassList(e.GetCSSClassID());
    if (!classes.IsEmpty()) out += " class=\"" + classes.str() + "\"";

    std::string style;
    // Adds the semicolon a declaration lacks: right alignment and margin-left:40px give
    // text-align:right;margin-left:40px. The entry's own style follows the alignment codes, so it
    // wins where both set the same property.
    const auto addStyle = [&style](std::string_view decl) {
        if (decl.empty()) return;
        if (!style.empty() && style.back() != ';') style += ';';
        style += decl;
    };
    if (e.GetKind() == Y_ReportEntry::Kind::Format) {
        if (const char* a = AlignCss(e.GetAlign())) addStyle(a);
        if (const char* v = VAlignCss(e.GetVAlign())) addStyle(v);
    }
    // Names already written; the first accepted value of a repeated attribute counts. A rejected
    // value is not entered here, so a later usable one still gets in.
    std::vector<std::string> seen;
    for (const auto& [name, value] : ParseAttributes(e.GetCSSAttribute().str())) {
        if (!IsPresentational(name)) continue;
        // Collected instead of written, since an element can carry one style attribute only and
        // the alignment may already have put something there.
        if (name == "style") {
            addStyle(value);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        if (name == "colspan" || name == "rowspan") {
            // Spans are for cells and take one to four digits: 12 passes, while -1, 2x and 10000
            // are dropped.
            if (!isCell || value.empty() || value.size() > 4 ||
                value.find_first_not_of("0123456789") != std::string::npos)
                continue;
        }
        if (name == "id" && !IsSafeName(value)) continue;
        seen.push_back(name);
        out += " " + name + "=\"";
        AppendEscaped(out, value, false);
        out += "\"";
    }
    if (!style.empty()) {
        out += " style=\"";
        AppendEscaped(out, style, false);
        out += "\"";
    }
    return out;
}

// A style sheet rule inside <style>: nothing in it may end the element.
void AppendCssRule(std::string& out, const Y_LStringW& rule)
{
    for (unsigned char c : rule.str()) {
        // The text a<b becomes a\3c b, the CSS escape of the character; its trailing blank ends
        // the hex digits and is no text. Bytes of 0x80 and above pass unchanged, so UTF-8 stays
        // whole.
        if (c == '<') out += "\\3c ";
        else if (c < 0x20 && c != '\t' && c != '\n') out += ' ';
        else out += static_cast<char>(c);
    }
    out += '\n';
}

// Writes entries to m_out while m_stack mirrors the tags open there: a push goes with a start tag,
// a pop with an end tag. The bottom element is the exception, as RenderHtml writes both its tags.
// One object serves one Run, because the stack and output are not reset at its start.
class Renderer {
public:
    explicit Renderer(const Y_LStringW& baseDirectory) : m_base(baseDirectory) {}

    std::string Run(const std::vector<Y_ReportEntry>& entries)
    {
        m_stack.push_back({0, "div", Box::Flow, false, npos});   // the report's own block
        m_pending.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) Write(entries[i], i);
        while (m_stack.size() > 1) Close();
        return std::move(m_out);
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    struct Open {
        int format;
        const char* tag;
        Box box;
        bool implicit;
        // Index of the "on" entry that opened the element, npos for a supplied one. WriteOff
        // searches by it, so an "off" never picks a supplied element as its target.
        std::size_t entry;
    };

    void Close()
    {
        m_out += "</";
        m_out += m_stack.back().tag;
        m_out += ">";
        // After a phrasing box a line feed could show up as a blank in the running text.
        if (m_stack.back().box != Box::Phrasing) m_out += '\n';
        m_stack.pop_back();
    }

    void PushImplicit(int format)
    {
        const ElementInfo info = InfoOf(format);
        m_out += "<";
        m_out += info.tag;
        m_out += ">";
        m_stack.push_back({format, info.tag, info.box, true, npos});
    }

    // Supplies or closes elements until an element of the category can stand at the top.
    void Place(Cat cat)
    {
        // Each round changes the stack by one element and looks again. Text directly in a table
        // gets a row, then a cell, and then fits. A row arriving while a cell is open closes the
        // td, then the tr, and the table takes it. The reference to the top must be fetched anew
        // each round, because pushing and popping invalidate it. The bottom element is a flow box
        // outside any cell, so it is never closed here.
        for (;;) {
            const Open& top = m_stack.back();
            if (Allowed(top.box, cat)) return;
            switch (top.box) {
            case Box::Phrasing: Close(); break;
            case Box::Table: PushImplicit(Y_Report::FormatRow); break;
            case Box::Row:
                if (cat == Cat::Row) Close();
                else PushImplicit(Y_Report::FormatCell);
                break;
            case Box::List: PushImplicit(Y_Report::FormatListItem); break;
            case Box::Flow:
                if (cat == Cat::Cell || cat == Cat::Row) {
                    // A new cell or row ends the cell that is open, as in HTML.
                    const bool inCell = top.format == Y_Report::FormatCell || top.format == Y_Report::FormatHeadCell;
                    // Ends a td or th only when it is the top element. With a div open inside the
                    // cell, the new row or cell starts a table of its own in that div.
                    if (inCell && m_stack.size() > 1) Close();
                    else PushImplicit(Y_Report::FormatTable);
                } else {
                    PushImplicit(Y_Report::FormatList);   // a list item needs a list
                }
                break;
            }
        }
    }

    void WriteOn(const Y_ReportEntry& e, std::size_t index)
    {
        const ElementInfo info = InfoOf(e.GetFormat());
        // Must run before the start tag is written, since it may itself write end tags and
        // supplied start tags.
        Place(info.cat);
        m_out += "<";
        m_out += info.tag;
        m_out += Attributes(e, info.cat == Cat::Cell);
        m_out += ">";
        // Line breaks only where they are no text of the element.
        if (info.box == Box::Table || info.box == Box::Row || info.box == Box::List) m_out += '\n';
        m_stack.push_back({e.GetFormat(), info.tag, info.box, false, index});
        m_pending[e.GetFormat()].push_back(index);
    }

    // An "off" belongs to the latest "on" of the same format number not yet switched off. Its
    // index in m_pending leads to the stack element, which is closed with all it contains.
    void WriteOff(const Y_ReportEntry& e)
    {
        auto it = m_pending.find(e.GetFormat());
        if (it == m_pending.end() || it->second.empty()) return;   // nothing to switch off
        const std::size_t opened = it->second.back();
        // Removed even if the element has long been closed, so that the next "off" is matched with
        // the "on" before it.
        it->second.pop_back();
        // Looks from the top down to index 1, leaving out the report's own block. Bold on, italic
        // on, bold off closes the i and then the b; the later italic off finds its element gone
        // and writes nothing, so text after the bold off is no longer italic.
        for (std::size_t k = m_stack.size(); k-- > 1;) {
            if (m_stack[k].entry != opened) continue;
            while (m_stack.size() > k) Close();
            return;
        }
        // Already closed by what came after it.
    }

    void WriteSpanned(const Y_ReportEntry& e, const std::string& content)
    {
        // An element is needed only to carry attributes; a plain text goes out bare.
        const std::string attrs = Attributes(e, false);
        if (attrs.empty()) {
            m_out += content;
        } else {
            m_out += "<span" + attrs + ">" + content + "</span>";
        }
    }

    void Write(const Y_ReportEntry& e, std::size_t index)
    {
        switch (e.GetKind()) {
        case Y_ReportEntry::Kind::Format:
            if (e.IsOn()) WriteOn(e, index);
            else WriteOff(e);
            return;
        case Y_ReportEntry::Kind::Text: {
            Place(Cat::Phrasing);
            std::string content;
            AppendEscaped(content, e.GetText().str(), true);
            WriteSpanned(e, content);
            return;
        }
        case Y_ReportEntry::Kind::NewLine:
            Place(Cat::Phrasing);
            m_out += "<br" + Attributes(e, false) + ">\n";
            return;
        case Y_ReportEntry::Kind::Line:
            // A rule is flow content, so an open paragraph, heading or bold run ends here, and its
            // later "off" has no effect.
            Place(Cat::Flow);
            m_out += "<hr" + Attributes(e, false) + ">\n";
            return;
        case Y_ReportEntry::Kind::Picture: {
            Place(Cat::Phrasing);
            // The URL goes in without escaping, because PercentEncode leaves no quote, ampersand
            // or angle bracket in it. The alternative text has no such guarantee and is escaped.
            m_out += "<img src=\"" + Y_Report::PictureUrl(e.GetText(), m_base).str() + "\" alt=\"";
            AppendEscaped(m_out, e.GetAltText().str(), false);
            m_out += "\"" + Attributes(e, false) + ">";
            return;
        }
        }
    }

    Y_LStringW m_base;
    std::string m_out;
    std::vector<Open> m_stack;
    std::map<int, std::vector<std::size_t>> m_pending;   // format number -> "on" entries not yet off
};

// Works byte by byte, so one character may give several triples: ä, stored as C3 A4, becomes
// %C3%A4. The slash is kept because it separates the parts of the path.
void PercentEncode(std::string& out, std::string_view path)
{
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
}

bool IsForbiddenInFileName(char32_t c)
{
    // U+FFFD has to be listed, since IsInvalidInHtml lets it pass.
    switch (c) {
    case U'/': case U'\\': case U':': case U'*': case U'?': case U'"': case U'<': case U'>': case U'|':
    case U'\uFFFD':
        return true;
    default: return IsControlOrFormat(c);
    }
}

}  // namespace

// The creation time is taken here; it goes into the page head and takes part in operator==, so
// reports with the same contents but different times compare unequal.
Y_Report::Y_Report() : m_timeStamp(Y_RuntimeClock::Now()) {}

// The returned reference points into the vector and holds only until the next entry is added,
// which may move the elements. Set the class or attributes on it at once.
Y_ReportEntry& Y_Report::Append(Y_ReportEntry entry)
{
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

Y_ReportEntry& Y_Report::AddFormat(int format, bool on) { return AddAlignedFormat(format, AlignInherit, VAlignInherit, on); }

Y_ReportEntry& Y_Report::AddAlignedFormat(int format, int align, int valign, bool on)
{
    Y_ReportEntry e(Y_ReportEntry::Kind::Format);
    e.m_format = format;
    e.m_on = on;
    e.m_align = align;
    e.m_valign = valign;
    return Append(std::move(e));
}

Y_ReportEntry& Y_Report::AddString(const Y_LStringW& text) { return Append(Y_ReportEntry(Y_ReportEntry::Kind::Text, text)); }
Y_ReportEntry& Y_Report::AddNewLine() { return Append(Y_ReportEntry(Y_ReportEntry::Kind::NewLine)); }
Y_ReportEntry& Y_Report::AddLine() { return Append(Y_ReportEntry(Y_ReportEntry::Kind::Line)); }

Y_ReportEntry& Y_Report::AddPicture(const Y_LStringW& file, const Y_LStringW& altText)
{
    Y_ReportEntry e(Y_ReportEntry::Kind::Picture, file);
    e.m_altText = altText;
    return Append(std::move(e));
}

void Y_Report::AddErrorLog(const Y_ErrorLog& log)
{
    AddFormat(FormatTable, true).SetCSSClassID("errorlog");
    for (const Y_ErrorLog::Entry& entry : log.GetEntries()) {
        const char* kind = entry.kind == Y_ErrorLog::Kind::Error     ? "error"
                           : entry.kind == Y_ErrorLog::Kind::Warning ? "warning"
                                                                     : "hint";
        // The class ties the row to the style sheets; the default sheet has a rule for error rows
        // but none for warnings and hints.
        AddFormat(FormatRow, true).SetCSSClassID(kind);
        AddFormat(FormatCell, true);
        AddString(entry.error.ToText());
        AddFormat(FormatCell, false);
        AddFormat(FormatRow, false);
    }
    AddFormat(FormatTable, false);
}

// Title, language, time stamp and the two switches keep their values.
void Y_Report::RemoveAll()
{
    m_entries.clear();
    m_screenSheet.clear();
    m_printSheet.clear();
}

const char* Y_Report::GetDefaultStyleSheet()
{
    return "body { font-family: sans-serif; font-size: 11pt; margin: 8px; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { padding: 2px 6px; vertical-align: top; text-align: left; }\n"
           "th { background: #e0e0e0; }\n"
           "img { max-width: 100%; }\n"
           "tr.error td { color: #b00000; }\n";
}

Y_LStringW Y_Report::EscapeHtml(const Y_LStringW& text)
{
    std::string out;
    AppendEscaped(out, text.str(), false);
    return Y_LStringW(std::move(out));
}

// A word that fails IsSafeName is dropped whole: "a b<c d" gives "a d". Repeated blanks produce
// empty parts, which drop out the same way.
Y_LStringW Y_Report::SafeClassList(const Y_LStringW& classes)
{
    std::string out;
    for (const Y_LStringW& part : classes.Split(U' ')) {
        if (!IsSafeName(part.str())) continue;
        if (!out.empty()) out += ' ';
        out += part.str();
    }
    return Y_LStringW(std::move(out));
}

// Relative paths stay relative and are only encoded. An absolute one is rewritten against the
// base: /a/b/pic/x.png seen from /a/b gives pic/x.png, and from /a/c it gives ../b/pic/x.png.
Y_LStringW Y_Report::PictureUrl(const Y_LStringW& file, const Y_LStringW& baseDirectory)
{
    std::string path = file.str();
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string out;
    if (!path.empty() && path.front() == '/') {
        const std::filesystem::path base(baseDirectory.str());
        if (!baseDirectory.IsEmpty() && base.is_absolute()) {
            // A purely textual calculation: neither path has to exist, and symbolic links are not
            // resolved.
            const std::filesystem::path rel =
                std::filesystem::path(path).lexically_normal().lexically_relative(base.lexically_normal());
            if (!rel.empty()) {
                PercentEncode(out, rel.generic_string());
                return Y_LStringW(std::move(out));
            }
        }
        out = "file://";
    }
    PercentEncode(out, path);
    return Y_LStringW(std::move(out));
}

Y_LStringW Y_Report::RenderHtml(const Y_LStringW& baseDirectory, const Y_LStringW& fallbackTitle) const
{
    Y_LStringW title = m_title;
    if (title.IsEmpty()) title = fallbackTitle;
    if (title.IsEmpty()) title = "Report";
    // The language goes into the tag without escaping, so it must be a plain name; an empty or
    // unfit one gives way to "de".
    const std::string lang = IsSafeName(m_lang.str()) ? m_lang.str() : "de";

    std::string out = "<!DOCTYPE html>\n<html lang=\"" + lang + "\">\n<head>\n<meta charset=\"utf-8\">\n";
    if (m_timeStamp.IsValid()) out += "<meta name=\"dcterms.created\" content=\"" + m_timeStamp.ToISO().str() + "\">\n";
    out += "<title>";
    AppendEscaped(out, title.str(), false);
    out += "</title>\n";
    // The order of the sheets matters, as later rules win over earlier ones of equal weight:
    // default, then the report's own, then print. The report's own sheet names no medium and so
    // applies on paper too, where the print rules can override it.
    if (m_useDefaultSheet) {
        out += "<style>\n";
        out += GetDefaultStyleSheet();
        out += "</style>\n";
    }
    if (!m_screenSheet.empty()) {
        out += "<style>\n";
        for (const Y_LStringW& rule : m_screenSheet) AppendCssRule(out, rule);
        out += "</style>\n";
    }
    if (m_printable && !m_printSheet.empty()) {
        out += "<style media=\"print\">\n";
        for (const Y_LStringW& rule : m_printSheet) AppendCssRule(out, rule);
        out += "</style>\n";
    }
    out += "</head>\n<body>\n<div class=\"report\">\n";
    // The div around this call is the block that Renderer keeps at the bottom of its stack and
    // never closes itself.
    out += Renderer(baseDirectory).Run(m_entries);
    out += "</div>\n</body>\n</html>\n";
    return Y_LStringW(std::move(out));
}

bool Y_Report::WriteToFile(const Y_LStringW& path, Y_Error& error, const Y_LStringW& fallbackTitle) const
{
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(path.str()), ec);
    // The empty path is tested on its own, so the outcome does not hang on what absolute makes of
    // it.
    if (path.IsEmpty() || ec) {
        error.AddTailErrKey("YRL_ERR_REPORT_NOT_WRITTEN", {path});
        return false;
    }
    // The file's folder serves as base, so links to pictures below it keep working when the folder
    // is moved as a whole.
    const Y_LStringW html = RenderHtml(Y_LStringW(file.parent_path().string()), fallbackTitle);
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error.AddTailErrKey("YRL_ERR_REPORT_NOT_WRITTEN", {path});
        error.AddTailDetailError(std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(html.str().data(), 1, html.ByteLength(), f) == html.ByteLength();
    // Closed whether or not the writing succeeded. The result counts as well, because buffered
    // bytes may reach the disk, and fail, only at this point.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error.AddTailErrKey("YRL_ERR_REPORT_NOT_WRITTEN", {path});
        return false;
    }
    return true;
}

bool operator==(const Y_Report& a, const Y_Report& b)
{
    return a.m_entries == b.m_entries && a.m_screenSheet == b.m_screenSheet && a.m_printSheet == b.m_printSheet &&
           a.m_title == b.m_title && a.m_lang == b.m_lang && a.m_timeStamp == b.m_timeStamp &&
           a.m_printable == b.m_printable && a.m_useDefaultSheet == b.m_useDefaultSheet;
}

// The sequence of calls is the format: LoadFromArchive reads the same fields in the same order, so
// the two must change together.
void Y_Report::SaveToArchive(Y_Archive& ar) const
{
    ar.StoreUByte(kArchiveVersion);
    ar.StoreString(m_title);
    ar.StoreString(m_lang);
    ar.StoreBool(m_printable);
    ar.StoreBool(m_useDefaultSheet);
    ar.StoreDateTime(m_timeStamp);
    for (const auto* sheet : {&m_screenSheet, &m_printSheet}) {
        ar.StoreInt32(static_cast<std::int32_t>(sheet->size()));
        for (const Y_LStringW& rule : *sheet) ar.StoreString(rule);
    }
    ar.StoreInt32(static_cast<std::int32_t>(m_entries.size()));
    for (const Y_ReportEntry& e : m_entries) {
        ar.StoreUByte(static_cast<std::uint8_t>(e.m_kind));
        ar.StoreInt32(e.m_format);
        ar.StoreBool(e.m_on);
        ar.StoreInt32(e.m_align);
        ar.StoreInt32(e.m_valign);
        ar.StoreString(e.m_text);
        ar.StoreString(e.m_altText);
        ar.StoreString(e.m_cssClass);
        ar.StoreString(e.m_cssAttribute);
    }
}

bool Y_Report::LoadFromArchive(Y_Archive& ar)
{
    // Everything is read into a separate report and moved over at the end, so a failed load leaves
    // this object as it was.
    Y_Report loaded;
    // The line is passed in because __LINE__ inside the lambda would be the same for each failure.
    const auto fail = [](int line) {
        Y_Archive::ReportLoadError("Y_Report", __FILE__, line);
        return false;
    };
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) return fail(__LINE__);
    if (version != kArchiveVersion) {
        Y_Archive::VersionError("Y_Report", __FILE__, __LINE__, version, kArchiveVersion, kArchiveVersion);
        return false;
    }
    if (!ar.LoadString(loaded.m_title) || !ar.LoadString(loaded.m_lang) || !ar.LoadBool(loaded.m_printable) ||
        !ar.LoadBool(loaded.m_useDefaultSheet) || !ar.LoadDateTime(loaded.m_timeStamp))
        return fail(__LINE__);
    for (auto* sheet : {&loaded.m_screenSheet, &loaded.m_printSheet}) {
        std::int32_t n = 0;
        if (!ar.LoadCount(n, 4)) return fail(__LINE__);
        for (std::int32_t i = 0; i < n; ++i) {
            Y_LStringW rule;
            if (!ar.LoadString(rule)) return fail(__LINE__);
            sheet->push_back(std::move(rule));
        }
    }
    std::int32_t n = 0;
    // The 30 is 1 + 4 + 1 + 4 + 4 for kind, format, switch and both alignments, plus 4 for each of
    // the four strings. It has to follow any change to the entry layout.
    if (!ar.LoadCount(n, 30)) return fail(__LINE__);   // the fixed part of an entry
    for (std::int32_t i = 0; i < n; ++i) {
        Y_ReportEntry e;
        std::uint8_t kind = 0;
        std::int32_t format = 0, align = 0, valign = 0;
        if (!ar.LoadUByte(kind) || !ar.LoadInt32(format) || !ar.LoadBool(e.m_on) || !ar.LoadInt32(align) ||
            !ar.LoadInt32(valign) || !ar.LoadString(e.m_text) || !ar.LoadString(e.m_altText) ||
            !ar.LoadString(e.m_cssClass) || !ar.LoadString(e.m_cssAttribute))
            return fail(__LINE__);
        // Checked before the cast, as Renderer's switch has a case for known kinds only. The test
        // relies on Format being the lowest and Picture the highest value. Format and alignment
        // numbers go unchecked, since unknown ones fall to a default when rendered.
        if (kind < static_cast<std::uint8_t>(Y_ReportEntry::Kind::Format) ||
            kind > static_cast<std::uint8_t>(Y_ReportEntry::Kind::Picture)) {
            // The bytes were read without error, so the archive has to be told that their content
            // is bad.
            ar.SetFailed();
            return fail(__LINE__);
        }
        e.m_kind = static_cast<Y_ReportEntry::Kind>(kind);
        e.m_format = format;
        e.m_align = align;
        e.m_valign = valign;
        loaded.m_entries.push_back(std::move(e));
    }
    *this = std::move(loaded);
    return true;
}

// Writes the heading row and leaves the table open: the caller adds the data rows and the "off"
// entry for the table.
void Y_ReportTableHeadDef::WriteTabHeaderToReport(Y_Report& report, const Y_LStringW& tableClass) const
{
    Y_ReportEntry* last = report.GetLastEntry();
    // A table switched on by the very last entry is reused, so the caller may set it up first. Its
    // class is replaced only by a non-empty one. The pointer must be used before the next entry is
    // added, which may move the entries.
    const bool justOpened = last && last->GetKind() == Y_ReportEntry::Kind::Format &&
                            last->GetFormat() == Y_Report::FormatTable && last->IsOn();
    if (justOpened) {
        if (!tableClass.IsEmpty()) last->SetCSSClassID(tableClass);
    } else {
        report.AddFormat(Y_Report::FormatTable, true).SetCSSClassID(tableClass);
    }
    report.AddFormat(Y_Report::FormatRow, true);
    for (const Column& col : m_columns) {
        report.AddFormat(Y_Report::FormatHeadCell, true).SetCSSClassID(col.cssClass);
        report.AddString(col.text);
        report.AddFormat(Y_Report::FormatHeadCell, false);
    }
    report.AddFormat(Y_Report::FormatRow, false);
}

// Forbidden characters are replaced one for one, then the name is cut to maxBytes of UTF-8.
// "Überweisung.pdf" has 16 bytes; with a limit of 10 the extension takes 4, the stem gets 6, and
// "Überw.pdf" results, the Ü counting as two bytes.
Y_LStringW YMakeSafeFileName(const Y_LStringW& text, std::size_t maxBytes)
{
    std::u32string name = Y_LStringW::Decode(text.str());
    for (char32_t& c : name)
        if (IsForbiddenInFileName(c)) c = U'_';
    // Leading dots go, so the result is never "." or ".." nor a hidden name: "../x" has become
    // ".._x" by now and ends as "___x".
    for (char32_t& c : name) {
        if (c != U'.') break;
        c = U'_';
    }
    if (name.empty()) name = U"_";
    // The result is never empty, so a limit of 0 is treated as 1.
    if (maxBytes < 1) maxBytes = 1;
    if (Y_LStringW::Encode(name).size() <= maxBytes) return Y_LStringW(Y_LStringW::Encode(name));

    // Too long: keep a short extension and cut the stem at a character boundary.
    std::u32string ext;
    const std::size_t dot = name.rfind(U'.');
    if (dot != std::u32string::npos && dot > 0 && name.size() - dot <= 16) ext = name.substr(dot);
    // The extension is given up if it would not leave at least one byte for the stem; the whole
    // name is then cut like a stem.
    if (Y_LStringW::Encode(ext).size() + 1 > maxBytes) ext.clear();
    std::u32string stem = name.substr(0, name.size() - ext.size());
    const std::size_t room = maxBytes - Y_LStringW::Encode(ext).size();
    std::string out;
    std::u32string one;
    for (char32_t c : stem) {
        one.assign(1, c);
        const std::string bytes = Y_LStringW::Encode(one);
        // Stops at the first character that does not fit, even if a shorter one follows, so the
        // stem stays an unbroken beginning of the name.
        if (out.size() + bytes.size() > room) break;
        out += bytes;
    }
    // Happens when the first character alone is too long: "Ü.pdf" with a limit of 5 leaves one
    // byte and becomes "_.pdf".
    if (out.empty()) out = "_";
    return Y_LStringW(out + Y_LStringW::Encode(ext));
}
