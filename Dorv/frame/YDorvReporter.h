#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftrag;
class Y_DorvFertigungsBeleg;
class Y_DorvFertigungsPosition;
class Y_DorvFertigungsPositionListe;
class Y_Pac_Model_DorvFAuftragBearbeiten;

// Writes a production order, a production document or the positions chosen for a new order into
// a platform report: a header with title and logo, an info block of label-value lines, the table
// of positions with the picture of each (written as a JPEG file into the picture folder) and a
// footer with the report's time stamp. The info block stays open around the position table; the
// footer closes it.
class DORV_EXPORT Y_DorvReporter : public Y_ReporterBasis {
    Y_DECLARE_CLASSNAME(Y_DorvReporter)
public:
    Y_DorvReporter() = default;
    // The thread is not owned; the builders stop before writing anything when it asks to abort.
    explicit Y_DorvReporter(IWorkerThread* thread) : Y_ReporterBasis(thread) {}
    ~Y_DorvReporter() override = default;

    // Header (order kind and number), the order's info lines, the positions with their document
    // numbers, footer. False, with nothing written, without order or list or when asked to abort.
    // With a plan (the edit model with the order's grid built), the planning grid follows the
    // positions.
    bool BuildFAuftragReport(const Y_DorvFertigungsAuftrag* fAuftrag, const Y_DorvFertigungsPositionListe* positionen,
                             Y_Report& report, Y_Pac_Model_DorvFAuftragBearbeiten* plan = nullptr);
    // The planning grid as a table, each cell in the colour the grid gives it (overloads, the grey
    // sum row). False (and nothing written) without planning columns or rows.
    bool AddFPlanungTable(Y_Pac_Model_DorvFAuftragBearbeiten& plan, Y_Report& report);
    // A printable report without the platform's plain sheet: header (document kind and number),
    // the document's info lines, the positions with their order numbers, footer. False, with
    // nothing written, without document, for a missing or empty list or when asked to abort.
    bool BuildBelegReport(const Y_DorvFertigungsBeleg* beleg, const Y_DorvFertigungsPositionListe* positionen,
                          Y_Report& report);
    // The document's info lines and its position table only; the caller adds header and footer.
    bool AddBelegBody(const Y_DorvFertigungsBeleg* beleg, const Y_DorvFertigungsPositionListe* positionen,
                      Y_Report& report);
    // One row of the selection for a new order: document number, position number, picture (or
    // article number), text lines and piece count. The row number names the picture file and is
    // advanced by one.
    bool AddSelectionBlock(const Y_DorvFertigungsPosition* position, int& rowNumber, Y_Report& report);

    bool AddStyleSheets(Y_Report& report);
    bool AddHeader(Y_Report& report, const Y_LStringW& title);
    bool AddInfoFAuftrag(const Y_DorvFertigungsAuftrag& fAuftrag, Y_Report& report);
    bool AddInfoBeleg(const Y_DorvFertigungsBeleg& beleg, Y_Report& report);
    // False (and nothing written) for an empty list. With the document column the seventh column
    // holds the document number, otherwise the order number.
    bool AddPositionTable(const Y_DorvFertigungsPositionListe& positionen, bool mitBelegSpalte, Y_Report& report);
    bool AddPositionRow(const Y_DorvFertigungsPosition& position, int rowNumber, bool mitBelegSpalte,
                        Y_Report& report);
    bool AddFooter(Y_Report& report);

    // Appends the non-empty pieces of a "|"-separated text to the array until it holds seven
    // entries (entries already there count); the rest is dropped.
    static bool SplitPipe(const Y_LStringW& text, Y_String_Array& parts);
    static constexpr int MaxTextParts = 7;

    // The picture file of a position's row: document number + "_" + row + ".JPG" (made safe for
    // one path component when it is written).
    static Y_LStringW GetPictureFileName(const Y_DorvFertigungsPosition& position, int rowNumber);

private:
    // The position's picture, saved into the picture folder; the article number when it has none
    // or when saving fails (the failure is reported and the report goes on).
    void AddPictureOrArticle(const Y_DorvFertigungsPosition& position, int rowNumber, Y_Report& report);
    // The long-text pieces one per line, or the short description when there are none.
    static void AddTextLines(const Y_DorvFertigungsPosition& position, Y_Report& report);
    static Y_Report& OpenValueCell(Y_Report& report, int align);
};
