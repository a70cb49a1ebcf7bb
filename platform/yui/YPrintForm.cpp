/*
 * Turns the text of a print form into a checked layout and tells which fields that layout uses.
 * Load reads the file and gives its text to Parse, which splits each line into words: the first
 * statement fixes the kind, Parser::Statement stores the values of the others, and
 * Parser::Complete checks what can only be judged at the end. Parse fills a layout of its own and
 * moves it out on success, so a failed parse leaves the caller's layout untouched. SplitTemplate
 * serves twice, to check label lines during parsing and to cut them into pieces later.
 */
#include "yui/YPrintForm.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Sizes beyond these are no page a printer takes; they would only make the renderer loop long.
constexpr double MaxLength = 2000;   // mm
constexpr double MaxFont = 200;      // pt
constexpr int MaxGrid = 100;

// One statement during parsing. Parse reuses a single object for the whole text, so number keeps
// counting from 1 and still holds the last line read after the loop.
struct Line {
    int number = 0;
    std::vector<std::string> words;   // the statement split at blanks
    // Joins the words from the given index with single blanks, so runs of blanks in titles,
    // headings and label texts shrink to one. An index past the end gives an empty string.
    std::string rest(std::size_t from) const
    {
        std::string r;
        for (std::size_t i = from; i < words.size(); ++i) {
            if (!r.empty()) r += ' ';
            r += words[i];
        }
        return r;
    }
};

// Checks statements and writes their values into a layout. The error is held by reference and must
// outlive the parser. A value may already be stored when a later one on the same line fails, so
// the layout passed in must be one that can be dropped.
class Parser {
public:
    Parser(const Y_LStringW& file, Y_Error& error) : m_file(file), m_error(error) {}

    // The result is false in every case, so a check can report and leave in one return statement.
    bool Fail(const Line& line, const std::string& reason)
    {
        m_error.AddTailErrKey(Y_PrintForm::KeySyntax, {m_file, Y_LStringW::FromInt(line.number), Y_LStringW(reason)});
        return false;
    }

    bool Number(const Line& line, std::size_t index, double low, double high, double& out)
    {
        if (index >= line.words.size()) return Fail(line, "a number is missing");
        const std::string& w = line.words[index];
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12mm" leaves end at the "m" and
        // is refused. It also reads "nan", which would pass both range comparisons; isfinite stops
        // it.
        if (w.empty() || *end != '\0' || !std::isfinite(v) || v < low || v > high)
            return Fail(line, "'" + w + "' is no number from " + Num(low) + " to " + Num(high));
        out = v;
        return true;
    }

    bool Whole(const Line& line, std::size_t index, int low, int high, int& out)
    {
        double v = 0;
        if (!Number(line, index, low, high, v)) return false;
        // "3.0" passes, "2.5" does not. The cast below cannot overflow, because Number has held v
        // between two int bounds.
        if (v != std::floor(v)) return Fail(line, "'" + line.words[index] + "' is no whole number");
        out = static_cast<int>(v);
        return true;
    }

    bool Count(const Line& line, std::size_t count)
    {
        // The keyword is word 0, so a statement with four values has five words.
        if (line.words.size() == count + 1) return true;
        return Fail(line, "'" + line.words[0] + "' takes " + std::to_string(count) + " values");
    }

    bool Page(const Line& line, Y_PrintFormLayout& layout)
    {
        if (line.words.size() != 3) return Fail(line, "'page' takes a size and an orientation, or a width and a height");
        struct Size {
            const char* name;
            double w, h;
        };
        static const Size sizes[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}};
        // A first word that matches no name falls out of the loop and is read as a width in
        // millimetres. "page A4 landscape" swaps the sides and gives 297 wide by 210 high.
        for (const Size& s : sizes) {
            if (!Y_LStringW(line.words[1]).EqualsNoCase(s.name)) continue;
            const Y_LStringW orientation(line.words[2]);
            if (orientation.EqualsNoCase("portrait")) {
                layout.pageWidth = s.w;
                layout.pageHeight = s.h;
            } else if (orientation.EqualsNoCase("landscape")) {
                layout.pageWidth = s.h;
                layout.pageHeight = s.w;
            } else {
                return Fail(line, "the orientation is portrait or landscape");
            }
            return true;
        }
        return Number(line, 1, 20, MaxLength, layout.pageWidth) && Number(line, 2, 20, MaxLength, layout.pageHeight);
    }

    // Statements of one kind test layout.label first, so "column" in a label form ends as an
    // unknown statement. A repeated "font" or "page" overwrites the earlier one, while columns and
    // lines add up.
    bool Statement(const Line& line, Y_PrintFormLayout& layout)
    {
        const Y_LStringW key(line.words[0]);
        if (key.EqualsNoCase("title")) {
            layout.title = Y_LStringW(line.rest(1));
            return true;
        }
        if (key.EqualsNoCase("page")) return Page(line, layout);
        if (key.EqualsNoCase("margins")) {
            // The order is top, right, bottom, left. Whether room remains is left to Complete,
            // since "page" may follow later in the file.
            return Count(line, 4) && Number(line, 1, 0, MaxLength, layout.marginTop) &&
                   Number(line, 2, 0, MaxLength, layout.marginRight) &&
                   Number(line, 3, 0, MaxLength, layout.marginBottom) && Number(line, 4, 0, MaxLength, layout.marginLeft);
        }
        if (key.EqualsNoCase("font")) return Count(line, 1) && Number(line, 1, 4, MaxFont, layout.fontSize);
        if (!layout.label && key.EqualsNoCase("column")) {
            if (line.words.size() < 3) return Fail(line, "'column' takes a width, a field and a heading");
            Y_PrintFormColumn column;
            if (!Number(line, 1, 1, MaxLength, column.width)) return false;
            column.field = Y_LStringW(line.words[2]);
            // The heading may be empty: keyword, width and field are enough.
            column.heading = Y_LStringW(line.rest(3));
            layout.columns.push_back(column);
            return true;
        }
        if (layout.label && key.EqualsNoCase("label"))
            return Count(line, 2) && Number(line, 1, 5, MaxLength, layout.labelWidth) &&
                   Number(line, 2, 5, MaxLength, layout.labelHeight);
        if (layout.label && key.EqualsNoCase("grid"))
            return Count(line, 2) && Whole(line, 1, 1, MaxGrid, layout.gridColumns) &&
                   Whole(line, 2, 1, MaxGrid, layout.gridRows);
        if (layout.label && key.EqualsNoCase("gap"))
            return Count(line, 2) && Number(line, 1, 0, MaxLength, layout.gapX) && Number(line, 2, 0, MaxLength, layout.gapY);
        if (layout.label && key.EqualsNoCase("padding")) return Count(line, 1) && Number(line, 1, 0, MaxLength, layout.padding);
        if (layout.label && key.EqualsNoCase("line")) {
            Y_PrintFormLine out;
            // Index of the size: 1, or 2 after "bold". In "line bold 12 {A}" the size is word 2
            // and the text starts at word 3.
            std::size_t at = 1;
            if (at < line.words.size() && Y_LStringW(line.words[at]).EqualsNoCase("bold")) {
                out.bold = true;
                ++at;
            }
            if (!Number(line, at, 4, MaxFont, out.size)) return false;
            out.text = Y_LStringW(line.rest(at + 1));
            std::vector<Y_PrintForm::TextPiece> pieces;
            // Only the result matters here; the pieces are dropped. A bad template is caught while
            // its line number is known, so later users of a parsed form need not look at what
            // SplitTemplate returns.
            if (!Y_PrintForm::SplitTemplate(out.text, pieces)) return Fail(line, "a brace is not closed or not doubled");
            layout.lines.push_back(out);
            return true;
        }
        return Fail(line, "unknown statement '" + line.words[0] + "'");
    }

    // After the last statement: what a form of the kind cannot do without.
    bool Complete(const Line& last, Y_PrintFormLayout& layout)
    {
        // An A4 page in portrait with the default margins of 15 mm leaves 180 by 267 mm.
        const double usableW = layout.pageWidth - layout.marginLeft - layout.marginRight;
        const double usableH = layout.pageHeight - layout.marginTop - layout.marginBottom;
        if (usableW <= 10 || usableH <= 10) return Fail(last, "the margins leave no room on the page");
        if (!layout.label) {
            if (layout.columns.empty()) return Fail(last, "a list needs at least one column");
            return true;
        }
        // "label" sets width and height together, "grid" columns and rows, and all start at 0, so
        // one value of each pair shows whether the statement was given.
        if (layout.labelWidth <= 0 || layout.gridColumns <= 0) return Fail(last, "a label form needs 'label' and 'grid'");
        if (layout.lines.empty()) return Fail(last, "a label form needs at least one line");
        // A row of n labels has n - 1 gaps: three labels of 60 mm with gaps of 5 mm need 3 * 60 +
        // 2 * 5 = 190 mm. The 0.01 mm in the test below absorbs rounding in these sums.
        const double sheetW = layout.gridColumns * layout.labelWidth + (layout.gridColumns - 1) * layout.gapX;
        const double sheetH = layout.gridRows * layout.labelHeight + (layout.gridRows - 1) * layout.gapY;
        if (sheetW > usableW + 0.01 || sheetH > usableH + 0.01) return Fail(last, "the labels do not fit on the page");
        return true;
    }

private:
    // A stream writes 2000 as "2000", where std::to_string would add six decimals to the message.
    static std::string Num(double v)
    {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    Y_LStringW m_file;
    Y_Error& m_error;
};

}  // namespace

// Takes the layout as given; the checks are made in Parse and Load.
Y_PrintForm::Y_PrintForm(Y_ID id, Y_LStringW modul, Y_LStringW name, Y_LStringW kind, bool systemForm,
                         Y_PrintFormLayout layout)
    : m_id(id), m_modul(std::move(modul)), m_name(std::move(name)), m_kind(std::move(kind)), m_system(systemForm),
      m_layout(std::move(layout))
{
}

bool Y_PrintForm::Parse(const std::string& text, const Y_LStringW& fileName, Y_PrintFormLayout& layout, Y_Error& error)
{
    Parser parser(fileName, error);
    Y_PrintFormLayout result;
    std::istringstream in(text);
    std::string raw;
    Line line;
    bool haveKind = false;
    while (std::getline(in, raw)) {
        ++line.number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        line.words.clear();
        std::istringstream words(raw);
        for (std::string w; words >> w;) line.words.push_back(w);
        // A "#" counts only at the start of the first word; later in a line it is ordinary text.
        // Skipped lines are already counted, so reported numbers match the file.
        if (line.words.empty() || line.words[0][0] == '#') continue;
        // The kind must come first because Statement decides by it what is allowed. A second
        // "form" line goes to Statement and is refused as unknown.
        if (!haveKind) {
            const Y_LStringW key(line.words[0]);
            if (!key.EqualsNoCase("form") || line.words.size() != 2 ||
                !(Y_LStringW(line.words[1]).EqualsNoCase("list") || Y_LStringW(line.words[1]).EqualsNoCase("label")))
                return parser.Fail(line, "a form begins with 'form list' or 'form label'");
            result.label = Y_LStringW(line.words[1]).EqualsNoCase("label");
            haveKind = true;
            continue;
        }
        if (!parser.Statement(line, result)) return false;
    }
    if (!haveKind) return parser.Fail(line, "a form begins with 'form list' or 'form label'");
    // Faults of the form as a whole are reported with the number of the last line read.
    if (!parser.Complete(line, result)) return false;
    layout = std::move(result);
    return true;
}

std::unique_ptr<Y_PrintForm> Y_PrintForm::Load(const Y_FileName& file, Y_ID id, const Y_LStringW& modul,
                                               const Y_LStringW& name, const Y_LStringW& kind, bool systemForm,
                                               Y_Error& error)
{
    std::ifstream in(file.GetFullName().str(), std::ios::binary);
    if (!file.IsRegularFile() || !in) {
        error.AddTailErrKey(KeyRead, {file.GetFullName()});
        return nullptr;
    }
    std::string text;
    // Asks for one byte more than allowed: a file of exactly 1048576 bytes passes, a longer one
    // fills the extra byte and is refused without being read to its end.
    text.resize(MaxFileSize + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MaxFileSize) {
        error.AddTailErrKey(KeyRead, {file.GetFullName()});
        error.AddTailDetailError("the form file is larger than 1 MiB");
        return nullptr;
    }
    Y_PrintFormLayout layout;
    if (!Parse(text, file.GetFullName(), layout, error)) return nullptr;
    const bool wantsLabel = kind.EqualsNoCase(KindLabel);
    if (!wantsLabel && !kind.EqualsNoCase(KindList)) {
        error.AddTailErrKey(KeyKind, {file.GetFullName(), kind});
        return nullptr;
    }
    // Keeps the kind string and layout.label in step: IsLabel goes by the string, the renderer by
    // the layout.
    if (layout.label != wantsLabel) {
        error.AddTailErrKey(KeyKind, {file.GetFullName(), kind});
        return nullptr;
    }
    return std::make_unique<Y_PrintForm>(id, modul, name, kind, systemForm, std::move(layout));
}

// Scans once from left to right: "No. {A}/{B}" gives the literal "No. ", field A, the literal "/"
// and field B. After a false result, pieces may hold those found before the fault.
bool Y_PrintForm::SplitTemplate(const Y_LStringW& text, std::vector<TextPiece>& pieces)
{
    pieces.clear();
    const std::string& s = text.str();
    std::string literal;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Doubled braces are tested first. In "{{{A}}}" the first two make a literal "{", the
        // third opens field A, and the last two make a literal "}".
        if ((c == '{' || c == '}') && i + 1 < s.size() && s[i + 1] == c) {
            literal += c;
            ++i;
            continue;
        }
        if (c == '}') return false;
        if (c != '{') {
            literal += c;
            continue;
        }
        const std::size_t close = s.find('}', i + 1);
        const std::size_t reopen = s.find('{', i + 1);
        // Refuses a field that is not closed, one with another "{" inside, and the empty "{}".
        if (close == std::string::npos || (reopen != std::string::npos && reopen < close) || close == i + 1) return false;
        // Empty literals are not stored, so "{A}{B}" gives two fields in a row.
        if (!literal.empty()) pieces.push_back({false, Y_LStringW(literal)});
        literal.clear();
        pieces.push_back({true, Y_LStringW(s.substr(i + 1, close - i - 1))});
        i = close;
    }
    if (!literal.empty()) pieces.push_back({false, Y_LStringW(literal)});
    return true;
}

std::vector<Y_LStringW> Y_PrintForm::GetUsedFields() const
{
    std::vector<Y_LStringW> fields;
    // Compares without regard to letter case and keeps the first spelling.
    auto add = [&fields](const Y_LStringW& f) {
        for (const Y_LStringW& known : fields)
            if (known.EqualsNoCase(f)) return;
        fields.push_back(f);
    };
    for (const Y_PrintFormColumn& c : m_layout.columns) add(c.field);
    for (const Y_PrintFormLine& l : m_layout.lines) {
        std::vector<TextPiece> pieces;
        SplitTemplate(l.text, pieces);
        for (const TextPiece& p : pieces)
            if (p.field) add(p.text);
    }
    return fields;
}

bool Y_PrintForm::CheckFields(const Y_FieldContainerDef& def, Y_Error& error) const
{
    bool ok = true;
    for (const Y_LStringW& field : GetUsedFields()) {
        // The loop goes on after a missing field, so the error names them all at once.
        if (def.FindFieldByPath(field)) continue;
        error.AddTailErrKey(KeyField, {m_name, field});
        ok = false;
    }
    return ok;
}
