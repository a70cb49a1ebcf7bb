/*
 * Prints records through a form into a PDF file with cairo. Print checks the job and asks for the
 * file name, then PrintToFile collects the text of every needed field and has either RenderList or
 * RenderLabels draw it. The values are gathered before the file is written, so a record that
 * cannot deliver a field ends the print early. Layout lengths are millimetres and are converted to
 * points for drawing. Text is measured with the font currently set on the cairo context, so
 * SetFont must come before Width, Fit and Wrap, with the same font that later draws the text.
 */
#include "yui/YPrintJob.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "yui/YFileDialog.h"
#include "yui/YFileOutput.h"

namespace {

// A PDF surface measures in points, 72 to the inch of 25.4 mm: 210 mm become about 595.3 pt. Font
// sizes are points already and are not converted.
constexpr double PtPerMm = 72.0 / 25.4;
constexpr const char* FontFamily = "DejaVu Sans";
// Upper limit for the lines of a list cell; RenderList lowers it when the page body is too short
// for that many.
constexpr int MaxCellLines = 8;
const std::string Ellipsis = "\u2026";

// Text as cairo may draw it: valid UTF-8 (a malformed byte becomes U+FFFD), tabs and other control
// characters as blanks, line breaks kept for the lists to wrap at.
std::string Drawable(const Y_LStringW& text)
{
    std::u32string cps = Y_LStringW::Decode(text.str());
    std::u32string out;
    out.reserve(cps.size());
    for (char32_t c : cps) {
        // Dropping the carriage return turns a CR LF pair into one line break instead of a blank
        // and a break.
        if (c == U'\r') continue;
        if (c == U'\n') out += c;
        else if (c < 0x20 || (c >= 0x7f && c < 0xa0)) out += U' ';
        else out += c;
    }
    return Y_LStringW::Encode(out);
}

void SetFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Takes the advance, not the inked extent, so blanks at the end count and texts set side by side
// add up.
double Width(cairo_t* cr, const std::string& s)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

// The longest beginning of the code points that fits the width (at least one code point).
std::size_t FittingPrefix(cairo_t* cr, const std::u32string& cps, double width, const std::string& suffix)
{
    // Tries the full length first and drops one code point at a time, measuring the suffix along
    // with the rest. Stopping at 1 lets Wrap make progress even when the width is smaller than a
    // character or negative. Cutting code points instead of bytes keeps the UTF-8 valid.
    std::size_t n = cps.size();
    while (n > 1 && Width(cr, Y_LStringW::Encode(cps.substr(0, n)) + suffix) > width) --n;
    return n;
}

// The text cut to the width, ending in an ellipsis when it was cut (or when forced).
std::string Fit(cairo_t* cr, const std::string& text, double width, bool forceEllipsis = false)
{
    if (!forceEllipsis && Width(cr, text) <= width) return text;
    const std::u32string cps = Y_LStringW::Decode(text);
    if (cps.empty()) return forceEllipsis ? Ellipsis : text;
    // A forced ellipsis that still fits is appended without shortening the text.
    if (forceEllipsis && Width(cr, text + Ellipsis) <= width) return text + Ellipsis;
    return Y_LStringW::Encode(cps.substr(0, FittingPrefix(cr, cps, width, Ellipsis))) + Ellipsis;
}

// Word wrap to the width; a word longer than a line is broken between characters. At most maxLines;
// the last one then ends in an ellipsis.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width, int maxLines)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The "<=" lets an empty text pass once, so the result has at least one line, which RenderList
    // relies on for row heights. A missing line break is clamped to the text's end, and from = nl
    // + 1 then ends the loop.
    while (from <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', from), text.size());
        const std::string paragraph = text.substr(from, nl - from);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
            std::string word = paragraph.substr(at, blank - at);
            at = blank + 1;
            // Two blanks in a row give an empty word, so runs of blanks shrink to one and leading
            // blanks vanish.
            if (word.empty()) continue;
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (Width(cr, candidate) <= width) {
                line = candidate;
                continue;
            }
            // The word does not fit behind the current line, so that line is closed. If the word
            // alone is too wide, full pieces are split off and the remainder starts the next line,
            // where further words can join it.
            if (!line.empty()) lines.push_back(line);
            std::u32string cps = Y_LStringW::Decode(word);
            while (Width(cr, Y_LStringW::Encode(cps)) > width && cps.size() > 1) {
                const std::size_t n = FittingPrefix(cr, cps, width, "");
                lines.push_back(Y_LStringW::Encode(cps.substr(0, n)));
                cps.erase(0, n);
            }
            line = Y_LStringW::Encode(cps);
        }
        lines.push_back(line);
        from = nl + 1;
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    // With ten lines and a limit of 8, the first seven stay as they are and the eighth gets an
    // ellipsis, even if it would have fitted without one.
    if (static_cast<int>(lines.size()) > maxLines) {
        lines.resize(static_cast<std::size_t>(maxLines));
        lines.back() = Fit(cr, lines.back(), width, true);
    }
    return lines;
}

// The values of one record by the lower-case key path of each field the form uses.
using RecordValues = std::map<Y_LStringW, std::string>;

// A missing or null value prints as nothing. A bool prints as a text from the resources, and the
// kind test is what makes the static_cast valid.
Y_LStringW ShownValue(const Y_FieldValue& value)
{
    const X_DataType* v = value.GetValue();
    if (!v || v->IsNull()) return {};
    if (v->GetKind() == X_TypeKind::Bool)
        return YGetResource()->GetText(static_cast<const X_Bool*>(v)->Get() ? "YUI_PRINT_JA" : "YUI_PRINT_NEIN");
    return value.GetString();
}

// Builds one row of drawable texts per record. The first record that cannot deliver a field ends
// the collection with false, and values then holds only the rows before it.
bool CollectValues(const Y_PrintForm& form, const IStorableListe& records, std::vector<RecordValues>& values,
                   Y_Error& errors, Y_FieldContainerInfo* info)
{
    const std::vector<Y_LStringW> fields = form.GetUsedFields();
    values.clear();
    values.reserve(static_cast<std::size_t>(records.GetCount()));
    for (int i = 0; i < records.GetCount(); ++i) {
        const IStorable* record = records.GetAt(i);
        // A dynamic_cast of a null pointer gives null, so an empty list entry is refused here too;
        // the message then shows "null" as its class.
        const auto* source = dynamic_cast<const IFieldValueSource*>(record);
        if (!source) {
            errors.AddTailErrKey(Y_PrinterController::KeyNoFields, {record ? record->ClassName() : Y_LStringW("null")});
            return false;
        }
        RecordValues row;
        for (const Y_LStringW& field : fields) {
            Y_FieldContainerItem item(field);
            if (!source->FillFieldContainer(field, item, info)) {
                errors.AddTailErrKey(Y_PrinterController::KeyValue, {field, record->GetYid().ToString()});
                return false;
            }
            // The key is lowered here and again in ValueOf, so a form may spell the same path in
            // different letter case.
            row[field.ToLower()] = Drawable(ShownValue(item.GetValue()));
        }
        values.push_back(std::move(row));
    }
    return true;
}

const std::string& ValueOf(const RecordValues& row, const Y_LStringW& field)
{
    // Static, because the function returns a reference that must stay valid when the field is not
    // found.
    static const std::string none;
    auto it = row.find(field.ToLower());
    return it == row.end() ? none : it->second;
}

// y is the baseline, not the top of the text, which is why callers add the font size to the top
// edge.
void ShowText(cairo_t* cr, double x, double y, const std::string& text)
{
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Works in two passes: it wraps all cells and divides the rows into pages, then draws. The total
// must be known before the first page is finished, since each footer shows the page number and the
// page count.
void RenderList(cairo_t* cr, const Y_PrintFormLayout& l, const Y_LStringW& caption, const std::vector<RecordValues>& rows)
{
    const double pageW = l.pageWidth * PtPerMm, pageH = l.pageHeight * PtPerMm;
    const double left = l.marginLeft * PtPerMm, top = l.marginTop * PtPerMm;
    const double usable = pageW - left - l.marginRight * PtPerMm;
    double total = 0;
    for (const Y_PrintFormColumn& c : l.columns) total += c.width * PtPerMm;
    // Columns that are too wide together shrink in proportion, but narrow ones are not stretched.
    // Two columns of 120 mm on 180 mm of usable width get the scale 0.75 and 90 mm each.
    const double scale = total > usable ? usable / total : 1.0;
    std::vector<double> widths;
    for (const Y_PrintFormColumn& c : l.columns) widths.push_back(c.width * PtPerMm * scale);

    const double pad = 1.2 * PtPerMm;
    const double lineH = l.fontSize * 1.25;
    const double titleSize = l.fontSize + 5;
    const double headerTop = top + titleSize * 1.6;
    const double bodyBottom = pageH - l.marginBottom * PtPerMm;

    // The headings are drawn bold, so they must be measured bold for the wrapping to hold.
    SetFont(cr, l.fontSize, true);
    std::vector<std::vector<std::string>> headings;
    std::size_t headLines = 1;
    for (std::size_t c = 0; c < l.columns.size(); ++c) {
        headings.push_back(Wrap(cr, Drawable(l.columns[c].heading), widths[c] - 2 * pad, 3));
        headLines = std::max(headLines, headings.back().size());
    }
    const double headerH = static_cast<double>(headLines) * lineH + 2 * pad;
    const double bodyTop = headerTop + headerH;
    // Limits a cell to the lines one page can hold below the headings, so a single row does not
    // run over the bottom. At font size 8 a line takes 10 pt and the padding 6.8 pt, so a body of
    // 75 pt allows 6 lines.
    const int maxLines = std::clamp(static_cast<int>((bodyBottom - bodyTop - 2 * pad) / lineH), 1, MaxCellLines);

    SetFont(cr, l.fontSize, false);
    std::vector<std::vector<std::vector<std::string>>> cells(rows.size());
    std::vector<double> heights(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t n = 1;
        for (std::size_t c = 0; c < l.columns.size(); ++c) {
            cells[r].push_back(Wrap(cr, ValueOf(rows[r], l.columns[c].field), widths[c] - 2 * pad, maxLines));
            n = std::max(n, cells[r].back().size());
        }
        // The tallest cell sets the height of the row.
        heights[r] = static_cast<double>(n) * lineH + 2 * pad;
    }

    // Rows per page: as many as fit below the headings; a page holds at least one row.
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    // Each page is a range from its first row up to, but not including, the second number. With a
    // body of 100 pt and three rows of 40 pt, the pages are (0, 2) and (2, 3). Taking the first
    // row without a test keeps the loop moving even if that row is too high.
    for (std::size_t i = 0; i < rows.size();) {
        const std::size_t start = i;
        double y = bodyTop;
        while (i < rows.size() && (i == start || y + heights[i] <= bodyBottom)) y += heights[i++];
        pages.emplace_back(start, i);
    }
    // A list without records still prints one page with title and headings.
    if (pages.empty()) pages.emplace_back(0, 0);

    const Y_LStringW title = l.title.IsEmpty() ? caption : l.title;
    const std::string printed = Drawable(Y_Date::GetCurrentDate().ToDisplayString());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        SetFont(cr, titleSize, true);
        // The title gets three quarters of the width, which leaves the rest for the date at the
        // right edge.
        ShowText(cr, left, top + titleSize, Fit(cr, Drawable(title), usable * 0.75));
        SetFont(cr, l.fontSize, false);
        ShowText(cr, left + usable - Width(cr, printed), top + titleSize, printed);

        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_rectangle(cr, left, headerTop, usable * std::min(1.0, total * scale / usable), headerH);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        SetFont(cr, l.fontSize, true);
        double x = left;
        for (std::size_t c = 0; c < l.columns.size(); ++c) {
            for (std::size_t k = 0; k < headings[c].size(); ++k)
                ShowText(cr, x + pad, headerTop + pad + l.fontSize + static_cast<double>(k) * lineH, headings[c][k]);
            x += widths[c];
        }

        SetFont(cr, l.fontSize, false);
        double y = bodyTop;
        for (std::size_t r = pages[p].first; r < pages[p].second; ++r) {
            x = left;
            // The rule below the previous row has left the colour grey, so black is set again for
            // each row.
            cairo_set_source_rgb(cr, 0, 0, 0);
            for (std::size_t c = 0; c < l.columns.size(); ++c) {
                for (std::size_t k = 0; k < cells[r][c].size(); ++k)
                    ShowText(cr, x + pad, y + pad + l.fontSize + static_cast<double>(k) * lineH, cells[r][c][k]);
                x += widths[c];
            }
            y += heights[r];
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
            cairo_set_line_width(cr, 0.4);
            cairo_move_to(cr, left, y);
            cairo_line_to(cr, left + total * scale, y);
            cairo_stroke(cr);
        }

        cairo_set_source_rgb(cr, 0, 0, 0);
        const std::string pageText = Drawable(YGetResource()->GetText(
            "YUI_PRINT_SEITE", {Y_LStringW::FromInt(static_cast<long long>(p + 1)), Y_LStringW::FromInt(static_cast<long long>(pages.size()))}));
        // Centred on the whole page, not between the side margins, and placed halfway down the
        // bottom margin.
        ShowText(cr, (pageW - Width(cr, pageText)) / 2, bodyBottom + l.marginBottom * PtPerMm / 2, pageText);
        cairo_show_page(cr);
    }
}

// Fills the sheets row by row, one label per record. The templates are split once up front; each
// prepared line points into the layout, which must stay in place while drawing.
void RenderLabels(cairo_t* cr, const Y_PrintFormLayout& l, const std::vector<RecordValues>& rows)
{
    struct Line {
        const Y_PrintFormLine* line;
        std::vector<Y_PrintForm::TextPiece> pieces;
    };
    std::vector<Line> lines;
    for (const Y_PrintFormLine& line : l.lines) {
        Line prepared{&line, {}};
        Y_PrintForm::SplitTemplate(line.text, prepared.pieces);
        lines.push_back(std::move(prepared));
    }
    // Must not be 0, as it is the divisor below; Parse accepts only grids of at least 1 by 1.
    const std::size_t perSheet = static_cast<std::size_t>(l.gridColumns) * static_cast<std::size_t>(l.gridRows);
    const double w = l.labelWidth * PtPerMm, h = l.labelHeight * PtPerMm, pad = l.padding * PtPerMm;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // On a grid of 3 by 8, record index 4 goes to column 1, row 1, counted from 0. Index 24 is
        // back at position 0 and starts a new sheet.
        const std::size_t pos = k % perSheet;
        if (k > 0 && pos == 0) cairo_show_page(cr);
        const double x = (l.marginLeft + static_cast<double>(pos % static_cast<std::size_t>(l.gridColumns)) * (l.labelWidth + l.gapX)) * PtPerMm;
        const double y = (l.marginTop + static_cast<double>(pos / static_cast<std::size_t>(l.gridColumns)) * (l.labelHeight + l.gapY)) * PtPerMm;
        // The clip cuts off whatever runs over the label's edge. cairo_clip can only narrow the
        // current region, so without the matching restore the next label would be clipped away.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        double ty = y + pad;
        for (const Line& line : lines) {
            std::string text;
            for (const Y_PrintForm::TextPiece& piece : line.pieces)
                text += piece.field ? ValueOf(rows[k], piece.text) : Drawable(piece.text);
            // A label line is drawn as a single line, so breaks inside a value become blanks.
            std::replace(text.begin(), text.end(), '\n', ' ');
            SetFont(cr, line.line->size, line.line->bold);
            // Moves down to the baseline, then 0.3 of the size as spacing. After a 12 pt line, a 9
            // pt line has its baseline at 12 + 3.6 + 9 = 24.6 pt below the padding.
            ty += line.line->size;
            ShowText(cr, x + pad, ty, Fit(cr, text, w - 2 * pad));
            ty += line.line->size * 0.3;
        }
        cairo_restore(cr);
    }
    // Finishes the last sheet, since the loop only ends a sheet when another label follows.
    cairo_show_page(cr);
}

// cairo calls this with each block of PDF data. A short write is returned as an error, which cairo
// keeps as the status of the surface, where PrintToFile finds it.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

Y_LStringW Y_PrintJob::GetPrintDirectory()
{
    ISystemSettings* system = YGetSettings()->GetSystemSetting();
    // An empty setting counts as none and leads to "prints" below the base directory.
    if (system->HasValue(SettingPrintDirectory) && !system->GetValue(SettingPrintDirectory).IsEmpty())
        return system->GetValue(SettingPrintDirectory);
    return Y_LStringW((std::filesystem::path(system->GetBaseDirectory().str()) / "prints").string());
}

bool Y_PrinterController::Print(Y_PrintJob& job, const Y_FieldContainerDef* def, const IStorableListe& records,
                                Y_Error& errors, Y_FieldContainerInfo* info)
{
    // Cleared first, so a job that fails or is cancelled does not keep the file of an earlier
    // print.
    job.SetOutputFile({});
    // Null both for a job without a form and for another implementation of IPrintForm, since only
    // Y_PrintForm has a layout to draw.
    const auto* form = dynamic_cast<const Y_PrintForm*>(job.GetForm());
    if (!form) {
        errors.AddTailErrKey(Y_PrintForm::KeyRead, {job.GetCaption()});
        return false;
    }
    if (job.GetDestination() != Y_PrintJob::DestinationPdf) {
        errors.AddTailErrKey(KeyDestination, {Y_LStringW::FromInt(job.GetDestination())});
        return false;
    }
    if (def && !form->CheckFields(*def, errors)) return false;
    Y_FileFilter filter;
    filter.Add("PDF", ".pdf");
    const Y_FileName file = Y_FileDialog::GetSaveFileName(job.GetCaption(), Y_PrintJob::GetPrintDirectory(), filter,
                                                          YMakeSafeFileName(form->GetFormName()) + ".pdf");
    // Closing the dialog without a name also returns false, with its own key so that callers can
    // tell it from a failure.
    if (file.IsEmpty()) {
        errors.AddTailErrKey(KeyCancelled);
        return false;
    }
    if (!PrintToFile(*form, job.GetCaption(), records, file, errors, info)) return false;
    job.SetOutputFile(file);
    return true;
}

bool Y_PrinterController::PrintToFile(const Y_PrintForm& form, const Y_LStringW& caption, const IStorableListe& records,
                                      const Y_FileName& file, Y_Error& errors, Y_FieldContainerInfo* info)
{
    std::vector<RecordValues> values;
    if (!CollectValues(form, records, values, errors, info)) return false;

    const Y_PrintFormLayout& layout = form.GetLayout();
    // Lives outside the lambda so that cairo's reason can still be reported after the write has
    // ended.
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    const bool ok = YWriteFileWhole(file.GetFullName().str(), [&](std::FILE* out) {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteToFile, out, layout.pageWidth * PtPerMm,
                                                                       layout.pageHeight * PtPerMm);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, Drawable(caption).c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "dorv");
        cairo_t* cr = cairo_create(surface);
        // No status is checked while drawing: a cairo context in an error state ignores further
        // calls and keeps its first error.
        if (layout.label) RenderLabels(cr, layout, values);
        else RenderList(cr, layout, caption, values);
        status = cairo_status(cr);
        cairo_destroy(cr);
        // Finishing writes the remaining PDF data through WriteToFile, so it must happen while the
        // stream is open, and the surface's status is conclusive only afterwards. The context's
        // own error is read before it is destroyed and takes precedence.
        cairo_surface_finish(surface);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        return status == CAIRO_STATUS_SUCCESS;
    });
    if (!ok) {
        errors.AddTailErrKey(KeyWrite, {file.GetFullName()});
        // If cairo reports success, the failure came from the file handling and there is no cairo
        // text to add.
        if (status != CAIRO_STATUS_SUCCESS) errors.AddTailDetailError(cairo_status_to_string(status));
        return false;
    }
    return true;
}
