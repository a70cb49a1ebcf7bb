/*
 * Writes production orders and documents as formatted reports into a Y_Report. The Build methods
 * put a whole report together in a fixed order: header with style sheets, info block, position
 * table, for an order the planning grid, then the footer. AddBelegBody and AddSelectionBlock write
 * parts for a caller that supplies the frame. The parts depend on each other through open formats:
 * the info methods open a block that AddFooter closes. Position rows share the helpers for cells,
 * pictures and text lines, and the row number goes into the picture file names.
 */
#include "Dorv/frame/YDorvReporter.h"

#include <filesystem>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"

namespace {

using R = Y_Report;

Y_LStringW Text(const char* key) { return YGetResource()->GetText(key); }

// A file below the base directory; the settings may give the directory with or without a closing
// separator, and in either slash.
Y_LStringW BelowBaseDirectory(const Y_LStringW& relative)
{
    // A base of "D:\app" and "res\YBS\velto_logo.png" first give "D:\app/res\YBS\velto_logo.png"
    // and, after the replacement, "D:/app/res/YBS/velto_logo.png". An empty base gets no slash,
    // which would turn the relative path into one from the root.
    Y_LStringW base = Y_ReporterBasis::GetBaseDirectory();
    if (!base.IsEmpty() && !base.EndsWith("/") && !base.EndsWith("\\")) base += "/";
    Y_LStringW path = base + relative;
    path.Replace("\\", "/");
    return path;
}

// One info line: label text, ": ", value, line break.
void AddInfoLine(Y_Report& report, const char* labelKey, const Y_LStringW& value)
{
    // An empty value still prints its label and the colon, so the info block keeps the same lines
    // for every order.
    report.AddString(Text(labelKey) + ": " + value);
    report.AddNewLine();
}

// A date with its remark; nothing for a date that is not set.
Y_LStringW DateWithText(bool isSet, const Y_Date& date, const Y_LStringW& text)
{
    // Both tests are needed: a date may be marked as set and still be invalid. The remark is
    // dropped together with the date and does not appear alone.
    return isSet && date.IsValid() ? date.ToDisplayString() + " " + text : Y_LStringW();
}

// The business partner line: name, " / " and the town of the address.
Y_LStringW PartnerText(const Y_Anschrift& address) { return address.GetName().Get() + " / " + address.GetOrt().Get(); }

// Rules with the same values on screen and on paper, written into both sheets.
const char* const kSharedRules[] = {
    "body, p, h1, h2, h3, h4, table { font-family: Arial, Verdana, Helvetica, sans-serif; }",
    "table { empty-cells: show; width: 100%; border-collapse: collapse; }",
    "table.smallTable { width: auto; }",
    "th.key5 { width: 5mm; }",
    "th.key15 { width: 15mm; }",
    "th.key20 { width: 20mm; }",
    "th.key25 { width: 25mm; }",
    "th.key50 { width: 50mm; }",
    "th.key100 { width: 100mm; }",
    "th.key150 { width: 150mm; }",
    "td.bordered { border: 1px solid #000000; }",
    "td.red { color: red; }",
    "td.bold { font-weight: bold; }",
    ".col1, .col4_b { font-weight: bold; }",
};

// The screen sheet: the look on screen, and everything the print sheet does not override.
void AddScreenSheet(Y_Report& report)
{
    // Of two equally specific CSS rules the later one wins, so the shared rules go in first and
    // the sheet's own rules can override them. A more specific rule wins regardless of order:
    // td.bordered keeps its black line against the white border of the plain td rule.
    for (const char* rule : kSharedRules) report.AddCSSAttribute(rule);
    const char* rules[] = {
        "body, p, table { font-size: 12pt; margin: 0; padding: 0; }",
        "h1 { font-size: 27pt; font-weight: normal; margin: 2px; }",
        "h2 { font-size: 16pt; font-weight: normal; }",
        "h3 { font-size: 14pt; font-weight: bold; }",
        "h4 { font-size: 12pt; font-weight: bold; }",
        "th { text-align: center; vertical-align: top; background-color: #009ba4; color: #ffffff; "
        "border: 2px solid #ffffff; height: 35px; padding: 10px; }",
        "th.key10 { width: 10mm; }",
        "tr.coloured { background-color: #e5f5f6; }",
        "td { vertical-align: top; padding: 0px 5px; border: 2px solid #ffffff; }",
        "div.report { width: 95%; }",
        "div.header table { width: 95%; font-size: 27pt; border: none; }",
        "div.header td { border: none; vertical-align: middle; }",
        "div.info { margin: 40px; }",
        "div.info table { width: 95%; font-size: 12pt; border: none; }",
        // Class names match case-sensitively in HTML5: the capitalised selector alone would never apply.
        "div.Info td, div.info td { text-align: left; }",
        "div.info td.first { width: 40mm; font-weight: bold; }",
        "div.info td.secnd { width: 50mm; }",
        "div.main { margin: 40px; }",
        "div.main table { width: 95%; }",
        "div.footer { margin: 40px; font-size: 9pt; }",
    };
    for (const char* rule : rules) report.AddCSSAttribute(rule);
    const Y_LStringW headerImage = Y_Report::PictureUrl(BelowBaseDirectory("res/YBS/header.png"), {});
    // This rule stands outside the list because the image address depends on the base directory
    // and is known only at run time.
    report.AddCSSAttribute("div.header { margin: 40px; background-image: url(\"" + headerImage +
                           "\"); background-repeat: repeat-x; background-position: center; text-align: center; "
                           "padding-top: 30px; }");
}

// The print sheet: what differs on paper (smaller type, grey head cells, black borders, no margins).
void AddPrintSheet(Y_Report& report)
{
    // AddPCSSAttribute fills the print sheet and AddCSSAttribute the screen sheet; a shared rule
    // has to go through both calls to hold in both.
    for (const char* rule : kSharedRules) report.AddPCSSAttribute(rule);
    const char* rules[] = {
        "body, p, table { font-size: 10pt; }",
        "h1 { font-size: 27pt; }",
        "h2 { font-size: 16pt; }",
        "h3 { font-size: 12pt; font-weight: bold; }",
        "h4 { font-size: 10pt; font-weight: bold; }",
        "th { background-color: #b0b0b0; color: black; border: 1px solid black; }",
        "tr.coloured { background-color: #ffffff; }",
        "td { font-size: 10pt; border: 1px solid #000000; }",
        "div.report { width: 100%; }",
        "div.header { margin: 0px; }",
        "div.header table { width: 100%; }",
        "div.info { margin: 0px; }",
        "div.info table { width: 100%; font-size: 10pt; }",
        "div.main { margin: 0px; }",
        "div.main table { width: 100%; }",
        "div.positionen { margin: 0px; }",
        "div.footer { margin: 0px; font-size: 9pt; }",
    };
    for (const char* rule : rules) report.AddPCSSAttribute(rule);
}

void AddLines(Y_Report& report, const Y_String_Array& lines)
{
    // The break is written before each line except the first, so the cell does not end with an
    // empty line; an empty array writes nothing.
    for (int i = 0; i < lines.GetSize(); ++i) {
        if (i > 0) report.AddNewLine();
        report.AddString(lines.GetAt(i));
    }
}

Y_LStringW PieceCount(const Y_DorvFertigungsPosition& position)
{
    // A count that is not set gives an empty cell, while a stored 0 is printed as "0".
    return position.GetStueck().IsNull() ? Y_LStringW() : Y_LStringW::FromInt(position.GetStueck().Get());
}

bool IsEmptyList(const Y_DorvFertigungsPositionListe* positionen) { return !positionen || positionen->GetAnzahl() == 0; }

}  // namespace

// Splits a text at its bars into non-empty pieces. For "Holz||weiss" the first bar is at 4 and
// gives "Holz"; the search goes on at 5, finds a bar right there and drops the empty piece; from 6
// there is no further bar, so the rest, "weiss", is the last piece.
bool Y_DorvReporter::SplitPipe(const Y_LStringW& text, Y_String_Array& parts)
{
    int start = 0;
    // The limit counts what is already in parts, since the array is not emptied here. Once it is
    // reached, the rest of the text is left out.
    while (parts.GetSize() < MaxTextParts) {
        const int bar = text.Find("|", start);
        const Y_LStringW piece = bar < 0 ? text.Mid(start) : text.Mid(start, bar - start);
        if (!piece.IsEmpty()) parts.Add(piece);
        if (bar < 0) break;
        start = bar + 1;
    }
    return true;
}

// Document number and row together keep the names apart: document "4711" gives "4711_0.JPG" for
// row 0 and "4711_1.JPG" for row 1. Rows of one document in the same report must therefore not
// share a number, or their pictures would share a name.
Y_LStringW Y_DorvReporter::GetPictureFileName(const Y_DorvFertigungsPosition& position, int rowNumber)
{
    return position.GetBelegNr().Get() + "_" + Y_LStringW::FromInt(rowNumber) + ".JPG";
}

bool Y_DorvReporter::AddStyleSheets(Y_Report& report)
{
    AddScreenSheet(report);
    // The print sheet holds only differences and relies on the screen sheet for the rest, so it is
    // added on top and not instead.
    if (report.UsePrintableStyleSheet()) AddPrintSheet(report);
    return true;
}

// Writes the style sheets, the title and a one-row table with the title and, if there is one, the
// logo. The header block is closed again here, unlike the info block that follows it.
bool Y_DorvReporter::AddHeader(Y_Report& report, const Y_LStringW& title)
{
    AddStyleSheets(report);
    report.SetTitle(title);
    report.AddFormat(R::FormatBlock, true).SetCSSClassID("header");
    report.AddFormat(R::FormatTable, true);
    report.AddFormat(R::FormatRow, true);
    report.AddFormat(R::FormatCell, true);
    report.AddAlignedFormat(R::FormatTitle, R::AlignInherit, R::VAlignInherit, true);
    report.AddString(title);
    report.AddAlignedFormat(R::FormatTitle, R::AlignInherit, R::VAlignInherit, false);
    report.AddFormat(R::FormatCell, false);
    // An installation without a logo shows none, not a broken picture.
    const Y_LStringW logo = BelowBaseDirectory("res\\YBS\\velto_logo.png");
    std::error_code ec;
    // The overload with an error code does not throw: an unreadable or malformed path counts as no
    // logo, and the report goes on. The code itself is not looked at.
    if (std::filesystem::is_regular_file(std::filesystem::path(logo.str()), ec)) {
        report.AddAlignedFormat(R::FormatCell, R::AlignCenter, R::VAlignInherit, true);
        report.AddPicture(logo, "Logo");
        report.AddFormat(R::FormatCell, false);
    }
    report.AddFormat(R::FormatRow, false);
    report.AddFormat(R::FormatTable, false);
    report.AddNewLine();
    report.AddFormat(R::FormatBlock, false);
    return true;
}

// Opens the info block and leaves it open, so that the tables that follow lie inside it and the
// "div.info" rules apply to them; AddFooter closes it.
bool Y_DorvReporter::AddInfoFAuftrag(const Y_DorvFertigungsAuftrag& fAuftrag, Y_Report& report)
{
    report.AddFormat(R::FormatBlock, true).SetCSSClassID("info");
    report.AddLine();
    AddInfoLine(report, "DORV_GP", PartnerText(fAuftrag.GetBelegAnschrift()));
    AddInfoLine(report, "DORV_BEZEICHNUNG", fAuftrag.GetBezeichnung());
    report.AddNewLine();
    AddInfoLine(report, "DORV_FERTIGUNGSAUFTRAGSTATUS", fAuftrag.GetFAuftragStatus().GetT());
    AddInfoLine(report, "DORV_DRUCKSTATUS", fAuftrag.GetDruckStatus().GetT());
    report.AddNewLine();
    // The start of production is passed as set, so here only the validity of the date decides; the
    // other dates also bring their own null flag.
    AddInfoLine(report, "DORV_FERTIGUNGSBEGINN",
                DateWithText(true, fAuftrag.GetFertigungsBeginn(), fAuftrag.GetFertigungsText()));
    AddInfoLine(report, "DORV_MONTAGEBEGINN",
                DateWithText(!fAuftrag.IsMontageBeginnNull(), fAuftrag.GetMontageBeginn(), fAuftrag.GetMontageText()));
    AddInfoLine(report, "DORV_GLASLIEFERDATUM",
                DateWithText(!fAuftrag.IsGlasLieferDatumNull(), fAuftrag.GetGlasLieferDatum(),
                             fAuftrag.GetGlasLieferText()));
    AddInfoLine(report, "DORV_ROLLADENLIEFERDATUM",
                DateWithText(!fAuftrag.IsRolladenLieferDatumNull(), fAuftrag.GetRolladenLieferDatum(),
                             fAuftrag.GetRolladenLieferText()));
    AddInfoLine(report, "DORV_LIEFERDATUM",
                DateWithText(!fAuftrag.IsLieferDatumNull(), fAuftrag.GetLieferDatum(), fAuftrag.GetLieferText()));
    return true;
}

// The counterpart for a document, with the start of production as its only date. It too leaves the
// info block open for AddFooter.
bool Y_DorvReporter::AddInfoBeleg(const Y_DorvFertigungsBeleg& beleg, Y_Report& report)
{
    report.AddFormat(R::FormatBlock, true).SetCSSClassID("info");
    report.AddLine();
    AddInfoLine(report, "DORV_GP", PartnerText(beleg.GetAnschrift()));
    AddInfoLine(report, "DORV_BEZEICHNUNG", beleg.GetBezeichnung().Get());
    report.AddNewLine();
    AddInfoLine(report, "DORV_FERTIGUNGSBEGINN",
                DateWithText(!beleg.IsFertigungsDatumNull(), beleg.GetFertigungsBeginn().Get(),
                             beleg.GetFertigungsText().Get()));
    return true;
}

bool Y_DorvReporter::AddPositionTable(const Y_DorvFertigungsPositionListe& positionen, bool mitBelegSpalte,
                                      Y_Report& report)
{
    // Nothing is written for an empty list, not even the section title. The false makes
    // BuildFAuftragReport return false although it still writes the remaining parts.
    if (positionen.GetAnzahl() == 0) return false;
    report.AddFormat(R::FormatSectionTitle, true);
    report.AddString(Text("REPORT_LOV_POSITIONSDATEN"));
    report.AddFormat(R::FormatSectionTitle, false);

    // The eight head columns must stay in the order in which AddPositionRow writes its eight
    // cells; a column added or moved here has to be changed there as well.
    Y_ReportTableHeadDef head;
    head.AddColumn(Text("POSITION"), "key10");
    head.AddColumn(Text("DORV_POSITIONLVNR"), "key10");
    head.AddColumn(Text("QTEL_BAUNR"), "key10");
    head.AddColumn(Text("DORV_STUECK"), "key10");
    head.AddColumn(Text("ARTIKEL"), "key15");
    head.AddColumn(Text("DORV_BEZEICHNUNG"), "key25");
    // An order's report names the document of each position and a document's report names the
    // order. The same flag picks the value in AddPositionRow, so both must get the same one.
    head.AddColumn(Text(mitBelegSpalte ? "BELEG" : "FAUFTRAG"), "key10");
    head.AddColumn(Text("DORV_FAUFTRAGSTATUS"), "key10");
    head.WriteTabHeaderToReport(report, "table");

    int row = 0;
    // A null element is skipped without using up a row number: position, null, position gives rows
    // 0 and 1.
    for (int i = 0; i < positionen.GetAnzahl(); ++i)
        if (const Y_DorvFertigungsPosition* position = positionen.GetElement(i))
            AddPositionRow(*position, row++, mitBelegSpalte, report);
    report.AddFormat(R::FormatTable, false);
    report.AddNewLine();
    return true;
}

bool Y_DorvReporter::AddPositionRow(const Y_DorvFertigungsPosition& position, int rowNumber, bool mitBelegSpalte,
                                    Y_Report& report)
{
    report.AddFormat(R::FormatRow, true);
    OpenValueCell(report, R::AlignLeft).AddString(position.GetPosNr().Get());
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft);
    report.AddString(position.GetPosNrArch().Get());
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft);
    AddLines(report, position.GetBauNummern());
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignRight).AddString(PieceCount(position));
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft);
    AddPictureOrArticle(position, rowNumber, report);
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft);
    AddTextLines(position, report);
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft)
        .AddString(mitBelegSpalte ? position.GetBelegNr().Get() : position.GetFAuftragNr().Get());
    report.AddFormat(R::FormatCell, false);
    // An available position that already names an order is on its way into production.
    const Y_AtDorvPositionStatus status = position.GetFPosStatus();
    // The replacement needs both conditions. An available position without an order number shows
    // its own status, and so does a position in another status that names an order.
    OpenValueCell(report, R::AlignLeft)
        .AddString(status.IstVerfuegbar() && !position.GetFAuftragNr().Get().IsEmpty()
                       ? Y_AtDorvBelegStatus::InProduktion().GetT()
                       : status.GetT());
    report.AddFormat(R::FormatCell, false);
    report.AddFormat(R::FormatRow, false);
    return true;
}

// Writes one row of five cells into a table that the caller has opened and will close. The caller
// also keeps rowNumber across calls, so that the picture names go on counting from block to block.
bool Y_DorvReporter::AddSelectionBlock(const Y_DorvFertigungsPosition* position, int& rowNumber, Y_Report& report)
{
    if (!position) return false;
    report.AddFormat(R::FormatRow, true);
    OpenValueCell(report, R::AlignLeft).AddString(position->GetBelegNr().Get());
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft).AddString(position->GetPosNr().Get());
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft);
    AddPictureOrArticle(*position, rowNumber, report);
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignLeft);
    AddTextLines(*position, report);
    report.AddFormat(R::FormatCell, false);
    OpenValueCell(report, R::AlignRight).AddString(PieceCount(*position));
    report.AddFormat(R::FormatCell, false);
    report.AddFormat(R::FormatRow, false);
    // Raised after the picture has taken its name from the old value. A null position returns
    // earlier and leaves the counter as it was.
    ++rowNumber;
    return true;
}

bool Y_DorvReporter::AddFooter(Y_Report& report)
{
    report.AddNewLine();
    report.AddString(GetReportTimeStamp());
    report.AddNewLine();
    // No block is opened in this method: this closes the one from AddInfoFAuftrag or AddInfoBeleg,
    // so the footer must come after one of them.
    report.AddFormat(R::FormatBlock, false);
    return true;
}

bool Y_DorvReporter::BuildFAuftragReport(const Y_DorvFertigungsAuftrag* fAuftrag,
                                         const Y_DorvFertigungsPositionListe* positionen, Y_Report& report,
                                         Y_Pac_Model_DorvFAuftragBearbeiten* plan)
{
    // An abort is noticed only here, before the first output; once begun, the report is written to
    // its end. An empty position list is let through, so an order without positions still gets its
    // header, info and footer, but the result is false.
    if (!fAuftrag || !positionen || HasToAbort()) return false;
    bool ok = AddHeader(report, fAuftrag->GetFAuftragArt().GetT() + ": " + fAuftrag->GetFAuftragNr());
    // The call stands to the left of && on purpose: with ok in front, one failed part would keep
    // the later ones from being written, among them the footer that closes the block.
    ok = AddInfoFAuftrag(*fAuftrag, report) && ok;
    ok = AddPositionTable(*positionen, true, report) && ok;
    // An order without planning columns has no grid to show; that is no failure.
    if (plan) AddFPlanungTable(*plan, report);
    ok = AddFooter(report) && ok;
    return ok;
}

bool Y_DorvReporter::BuildBelegReport(const Y_DorvFertigungsBeleg* beleg,
                                      const Y_DorvFertigungsPositionListe* positionen, Y_Report& report)
{
    // Unlike the order report, a document without positions is refused before anything is written.
    if (!beleg || IsEmptyList(positionen) || HasToAbort()) return false;
    // Both settings come before AddHeader, because the style sheets are written there and the
    // report is asked at that point whether it uses a printable one.
    report.SetPrintable(true);
    report.SetUseDefaultStyleSheet(false);
    bool ok = AddHeader(report, beleg->GetBelegArtT() + ": " + beleg->GetBelegNr().Get());
    ok = AddInfoBeleg(*beleg, report) && ok;
    ok = AddPositionTable(*positionen, false, report) && ok;
    ok = AddFooter(report) && ok;
    return ok;
}

bool Y_DorvReporter::AddBelegBody(const Y_DorvFertigungsBeleg* beleg, const Y_DorvFertigungsPositionListe* positionen,
                                  Y_Report& report)
{
    // The same conditions as in BuildBelegReport, but without header, style sheets and footer. The
    // info block is still open on return, so closing it is up to the caller.
    if (!beleg || IsEmptyList(positionen) || HasToAbort()) return false;
    const bool ok = AddInfoBeleg(*beleg, report);
    return AddPositionTable(*positionen, false, report) && ok;
}

bool Y_DorvReporter::AddFPlanungTable(Y_Pac_Model_DorvFAuftragBearbeiten& plan, Y_Report& report)
{
    const Y_DorvFPlanungListe* spalten = plan.GetFPlanungSpalten();
    // Without columns or rows not even the section title appears. The caller ignores this false,
    // as a missing grid does not spoil the order report.
    if (!spalten || spalten->Anzahl() == 0 || plan.GetAnzahlFPlanungRows() == 0) return false;
    report.AddFormat(R::FormatSectionTitle, true);
    report.AddString(Text("DORV_FPLANUNG"));
    report.AddFormat(R::FormatSectionTitle, false);

    Y_ListViewColumnDefArray columns;
    plan.GettFAuftragFPlanungDisplayables(columns);
    Y_ReportTableHeadDef head;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The first FixedColumnCount columns carry resource keys and are translated; from that
        // index on the name is printed as it stands.
        const bool fixed = i < static_cast<std::size_t>(Y_Pac_Model_DorvFAuftragBearbeiten::FixedColumnCount);
        // The planning columns are named by their keys, which are no resource keys.
        head.AddColumn(fixed ? Text(columns[i].name.c_str()) : columns[i].name, "key10");
    }
    head.WriteTabHeaderToReport(report, "table");

    Y_ListItemList rows;
    plan.GetFAuftragFPlanungListe(rows);
    const Y_ColorValue background(255, 255, 255);
    // The plan gets the same white that the loop compares with, and has to get it before the first
    // colour is asked for.
    plan.SetFPlanungBackColor(background);
    for (int r = 0; r < rows.GetSize(); ++r) {
        report.AddFormat(R::FormatRow, true);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = static_cast<int>(i);
            Y_ReportEntry& cell = report.AddAlignedFormat(R::FormatCell, columns[i].attribute == 1 ? R::AlignRight : R::AlignLeft,
                                                          R::VAlignInherit, true);
            cell.SetCSSClassID("bordered value");
            // Starting from the background means that a cell for which the plan sets no colour
            // needs no style. The row index r serves both rows and the plan's colours, so the list
            // must not be sorted or filtered in between.
            Y_ColorValue colour = background;
            if (plan.GetFPlanungItemColor(r, column, colour) && !(colour == background))
                cell.SetCSSAttribute("style=\"background-color:" + colour.ToHtml() + "\"");
            report.AddString(rows.GetAt(r)->GetText(column));
            report.AddFormat(R::FormatCell, false);
        }
        report.AddFormat(R::FormatRow, false);
    }
    report.AddFormat(R::FormatTable, false);
    report.AddNewLine();
    return true;
}

// Fills the article cell with the picture or, failing that, with the article number. A picture
// that cannot be added has its errors handled here and does not stop the report.
void Y_DorvReporter::AddPictureOrArticle(const Y_DorvFertigungsPosition& position, int rowNumber, Y_Report& report)
{
    const Y_LStringW article = position.GetArtikelNr().Get();
    if (const Y_PictureRef& picture = position.GetPicture()) {
        Y_Error error;
        error.MitSammelModus();
        // Leaving here keeps the article number from being printed a second time below the
        // picture.
        if (AddPicture(report, *picture, GetPictureFileName(position, rowNumber), error, article)) return;
        error.HandleErrors();
    }
    report.AddString(article);
}

void Y_DorvReporter::AddTextLines(const Y_DorvFertigungsPosition& position, Y_Report& report)
{
    Y_String_Array parts;
    SplitPipe(position.GetLangText().Get(), parts);
    // The short name steps in when splitting leaves nothing, which is so for an empty long text
    // and also for one made up of bars alone, such as "||".
    if (parts.IsEmpty()) report.AddString(position.GetKurzBez().Get());
    else AddLines(report, parts);
}

// Only opens the cell; each caller has to close it with FormatCell false. It returns the report,
// not the new entry, so that AddString can be chained to it.
Y_Report& Y_DorvReporter::OpenValueCell(Y_Report& report, int align)
{
    report.AddAlignedFormat(R::FormatCell, align, R::VAlignInherit, true).SetCSSClassID("bordered value");
    return report;
}
