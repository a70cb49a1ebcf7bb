#pragma once
// A report of the tests' own in the shape of a production report: a header with title and logo, info
// lines, a table of positions with a picture each (or the article number when there is none), and a
// footer with the report's time stamp.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "YCS32U.h"

struct SamplePosition {
    Y_LStringW posNr;
    Y_LStringW article;
    Y_LStringW text;
    int pieces = 1;
    bool withPicture = true;
};

// A picture of the given size: a colour ramp with a dark frame, so a screenshot shows it.
inline Y_Pixmap SamplePicture(int w, int h, int seed)
{
    Y_Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const auto v = [&](int k) { return static_cast<std::uint8_t>(std::min(255, (k * 255) / (w + h))); };
            p.SetPixel(x, y, frame ? Y_Pixmap::RGB{20, 20, 20}
                                   : Y_Pixmap::RGB{v(x + seed * 40), v(y), static_cast<std::uint8_t>(200 - seed * 30)});
        }
    return p;
}

class SampleReporter : public Y_ReporterBasis {
public:
    using Y_ReporterBasis::Y_ReporterBasis;

    // Pictures are named document number + "_" + row + ".JPG". False when asked to stop.
    bool Build(Y_Report& r, const Y_LStringW& docNr, const std::vector<SamplePosition>& positions, bool printable)
    {
        if (HasToAbort()) return false;
        r.SetTitle("Auftrag: " + docNr);
        r.SetPrintable(printable);
        r.AddCSSAttribute("body, p, table { font-family: Arial, Verdana, Helvetica, sans-serif; font-size: 12pt; }");
        r.AddCSSAttribute("th { text-align: center; background-color: #009ba4; color: #ffffff; height: 35px; }");
        r.AddCSSAttribute("tr.coloured { background-color: #e5f5f6; }");
        r.AddCSSAttribute("td.bordered { border: 1px solid #000000; }");
        r.AddCSSAttribute("div.header, div.info, div.main, div.footer { margin: 40px; }");
        if (r.UsePrintableStyleSheet()) {
            r.AddPCSSAttribute("body, p, table { font-size: 10pt; }");
            r.AddPCSSAttribute("th { background-color: #b0b0b0; color: black; border: 1px solid black; }");
        }
        r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("header");
        r.AddFormat(Y_Report::FormatTable, true);
        r.AddFormat(Y_Report::FormatRow, true);
        r.AddFormat(Y_Report::FormatCell, true);
        r.AddAlignedFormat(Y_Report::FormatTitle, Y_Report::AlignInherit, 0, true);
        r.AddString("Auftrag: " + docNr);
        r.AddAlignedFormat(Y_Report::FormatTitle, Y_Report::AlignInherit, 0, false);
        r.AddFormat(Y_Report::FormatCell, false);
        r.AddAlignedFormat(Y_Report::FormatCell, Y_Report::AlignCenter, 0, true);
        r.AddPicture(GetBaseDirectory() + "\\res\\YBS\\logo.jpg", "Logo");
        r.AddFormat(Y_Report::FormatCell, false);
        r.AddFormat(Y_Report::FormatRow, false);
        r.AddFormat(Y_Report::FormatTable, false);
        r.AddFormat(Y_Report::FormatBlock, false);

        r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("info");
        r.AddString("Beleg: " + docNr);
        r.AddNewLine();
        r.AddString("Lieferdatum: ");
        r.AddNewLine();
        r.AddFormat(Y_Report::FormatBlock, false);

        r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("main");
        r.AddFormat(Y_Report::FormatSectionTitle, true);
        r.AddString("Positionsdaten");
        r.AddFormat(Y_Report::FormatSectionTitle, false);
        Y_ReportTableHeadDef head;
        head.AddColumn("Position", "key10");
        head.AddColumn("Stück", "key10");
        head.AddColumn("Artikel", "key15");
        head.AddColumn("Bezeichnung", "key25");
        head.WriteTabHeaderToReport(r, "table");
        int row = 0;
        for (const SamplePosition& p : positions) {
            r.AddFormat(Y_Report::FormatRow, true).SetCSSClassID(row % 2 ? "coloured" : "");
            Cell(r, Y_Report::AlignLeft).AddString(p.posNr);
            r.AddFormat(Y_Report::FormatCell, false);
            Cell(r, Y_Report::AlignRight).AddString(Y_LStringW::FromInt(p.pieces));
            r.AddFormat(Y_Report::FormatCell, false);
            Cell(r, Y_Report::AlignLeft);
            Y_Error error;
            const Y_LStringW name = docNr + "_" + Y_LStringW::FromInt(row) + ".JPG";
            if (!p.withPicture || !AddPicture(r, SamplePicture(120, 80, row), name, error, p.article))
                r.AddString(p.article);
            r.AddFormat(Y_Report::FormatCell, false);
            Cell(r, Y_Report::AlignLeft).AddString(p.text);
            r.AddFormat(Y_Report::FormatCell, false);
            r.AddFormat(Y_Report::FormatRow, false);
            ++row;
        }
        r.AddFormat(Y_Report::FormatTable, false);
        r.AddFormat(Y_Report::FormatBlock, false);

        r.AddFormat(Y_Report::FormatBlock, true).SetCSSClassID("footer");
        r.AddNewLine();
        r.AddString(GetReportTimeStamp());
        r.AddNewLine();
        r.AddFormat(Y_Report::FormatBlock, false);
        return true;
    }

private:
    static Y_Report& Cell(Y_Report& r, int align)
    {
        r.AddAlignedFormat(Y_Report::FormatCell, align, Y_Report::VAlignTop, true).SetCSSClassID("bordered value");
        return r;
    }
};

// Points the system settings' base, picture and report directories at a folder for one test.
class ReportFolders {
public:
    explicit ReportFolders(const std::filesystem::path& root)
        : m_settings(YGetSettings()->GetSystemSetting()),
          m_base(m_settings->GetBaseDirectory()),
          m_pictures(m_settings->GetPictureDirectory()),
          m_reports(m_settings->GetReportDirectory())
    {
        m_settings->SetValue(ISystemSettings::KeyBaseDirectory, Y_LStringW(root.string()));
        m_settings->SetValue(ISystemSettings::KeyPictureDirectory, Y_LStringW((root / "pictures").string()));
        m_settings->SetValue(ISystemSettings::KeyReportDirectory, Y_LStringW((root / "reports").string()));
    }
    ~ReportFolders()
    {
        m_settings->SetValue(ISystemSettings::KeyBaseDirectory, m_base);
        m_settings->SetValue(ISystemSettings::KeyPictureDirectory, m_pictures);
        m_settings->SetValue(ISystemSettings::KeyReportDirectory, m_reports);
    }
    ReportFolders(const ReportFolders&) = delete;
    ReportFolders& operator=(const ReportFolders&) = delete;

private:
    ISystemSettings* m_settings;
    Y_LStringW m_base, m_pictures, m_reports;
};
